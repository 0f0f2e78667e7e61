// Not built yet.
#include "effects/transitions.h"

namespace zyt {

void playTransition() {}
void scrollOffWipe(std::uint16_t) {}

}  // namespace zyt

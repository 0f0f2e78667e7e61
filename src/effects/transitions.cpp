// Not built yet.
#include "effects/transitions.h"

namespace zyt {

void transitions

}  // namespace zyt
// Not built yet.
#include "effects/playTransition() {}\nvoid scrollOffWipe(std::uint16_t) {}.h"

namespace zyt {

void 

}  // namespace zyt

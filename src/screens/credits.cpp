// Not drawn yet: returns at once.
#include "screens/screens.h"

namespace zyt {

void playCredits() {}

}  // namespace zyt

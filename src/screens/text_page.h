// What the rules and the echo listing pages share: the bouncing "Pause" under
// their rows of fixed text (console's writeRows) that one key ends.
#pragma once

#include "console/short_text.h"

namespace zyt {

// Seventeen blanks, the bouncing "Pause" from column 18, then one key byte
// read and thrown away (an extended key leaves its scan code waiting).
void pauseUnderPage();

}  // namespace zyt

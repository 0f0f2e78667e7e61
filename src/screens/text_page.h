// What the rules and the echo listing pages share: rows of fixed text, and
// the bouncing "Pause" under them that one key ends.
#pragma once

#include <span>

#include "console/short_text.h"

namespace zyt {

// Each row followed by a line break, in the current colour.
void writeRows(std::span<const ShortText> rows);

// Seventeen blanks, the bouncing "Pause" from column 18, then one key byte
// read and thrown away (an extended key leaves its scan code waiting).
void pauseUnderPage();

}  // namespace zyt

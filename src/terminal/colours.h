// The 16 PC text colours on a terminal: as SGR colour numbers, or as the
// exact VGA values by 24-bit SGR.
#pragma once

#include <string_view>

#include "console/pc_colours.h"  // vgaPalette, ansiColourOfPc

namespace zyt {

// The SGR parameters that set the foreground (PC colour 0-15) or the
// background (0-7): 30-37 or 90-97, 40-47; "38;2;R;G;B" and "48;2;R;G;B"
// when truecolor.
std::string_view foregroundParameters(int colour, bool truecolor);
std::string_view backgroundParameters(int colour, bool truecolor);

}  // namespace zyt

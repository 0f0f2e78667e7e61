// The 16 PC text colours on a terminal: as SGR colour numbers, or as the
// exact VGA values by 24-bit SGR.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zyt {

struct Rgb {
    std::uint8_t red, green, blue;
};

// The VGA text palette, by PC colour number (0 black ... 15 white).
extern const std::array<Rgb, 16> vgaPalette;

// The ANSI colour (0-7: black red green yellow blue magenta cyan white) that
// PC colour 0-7 is: the PC numbers blue 1 and red 4, cyan 3 and brown 6 the
// other way round.
constexpr std::array<int, 8> ansiColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The SGR parameters that set the foreground (PC colour 0-15) or the
// background (0-7): 30-37 or 90-97, 40-47; "38;2;R;G;B" and "48;2;R;G;B"
// when truecolor.
std::string_view foregroundParameters(int colour, bool truecolor);
std::string_view backgroundParameters(int colour, bool truecolor);

}  // namespace zyt

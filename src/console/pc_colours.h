// The sixteen colours of the PC's text mode by their numbers. A cell's
// attribute (video_buffer.h) is foreground + 16 * background, + 128 to blink;
// backgrounds are the first eight.
#pragma once

#include <array>
#include <cstdint>

namespace zyt {

using PcColour = std::uint8_t;

inline constexpr PcColour black = 0;
inline constexpr PcColour blue = 1;
inline constexpr PcColour green = 2;
inline constexpr PcColour cyan = 3;
inline constexpr PcColour red = 4;
inline constexpr PcColour magenta = 5;
inline constexpr PcColour brown = 6;
inline constexpr PcColour lightGrey = 7;
inline constexpr PcColour darkGrey = 8;
inline constexpr PcColour lightBlue = 9;
inline constexpr PcColour lightGreen = 10;
inline constexpr PcColour lightCyan = 11;
inline constexpr PcColour lightRed = 12;
inline constexpr PcColour lightMagenta = 13;
inline constexpr PcColour yellow = 14;
inline constexpr PcColour white = 15;

inline constexpr std::uint8_t blinkBit = 0x80;

// How they look: the VGA text palette, by colour number. Brown is a colour of
// its own, not a dark yellow.
struct Rgb {
    std::uint8_t red, green, blue;
};
// Laid out four colours a row, for the formatter to keep:
// clang-format off
inline constexpr std::array<Rgb, 16> vgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};
// clang-format on

// The ANSI colour (0-7: black red green yellow blue magenta cyan white) that
// PC colour 0-7 is, and 8-15 the bright one of: the PC numbers blue 1 and
// red 4, cyan 3 and brown 6 the other way round.
inline constexpr std::array<int, 8> ansiColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace zyt

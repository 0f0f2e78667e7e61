// The sixteen colours of the PC's text mode by their numbers. A cell's
// attribute (video_buffer.h) is foreground + 16 * background, + 128 to blink;
// backgrounds are the first eight.
#pragma once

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

}  // namespace zyt

// The code page 437 glyph table: byte to Unicode and back.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zyt {

// The glyph each byte shows on a PC screen. 0, 32 and 255 show as blanks; the
// control range 1-31 and 127 show as their pictures (1 a smiling face, ...).
extern const std::array<char32_t, 256> cp437ToUnicode;

// 0, 32 and 255 show as blank cells; only their background can be seen.
constexpr bool isBlankGlyph(std::uint8_t byte) { return byte == 0 || byte == 32 || byte == 255; }

// The byte whose glyph is this code point. With picturesToo false only
// printable ASCII and the upper half (128-255) are considered: that is what a
// key typed on a terminal may stand for.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint, bool picturesToo = true);

}  // namespace zyt

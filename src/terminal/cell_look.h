// A cell as the terminal shows it, which is what the renderer compares: the
// glyph key (the screen byte, or the byte actually written to a raw
// terminal; every blank as 32) and the attribute, of which a blank keeps
// only its background. Two cells look the same exactly when they are equal.
#pragma once

#include <cstdint>

namespace zyt {

struct CellLook {
    std::uint8_t glyph = 0;
    std::uint8_t attr = 0;
    friend bool operator==(const CellLook&, const CellLook&) = default;
};

constexpr std::uint8_t blankGlyph = ' ';
// A cell whose look is not known (the attribute 0), or that holds what the
// terminal showed before the program (the attribute then tells which row).
constexpr std::uint8_t unknownGlyph = 0;

constexpr int foregroundOf(std::uint8_t attr) { return attr & 15; }
constexpr int backgroundOf(std::uint8_t attr) { return (attr >> 4) & 7; }
constexpr bool blinkOf(std::uint8_t attr) { return (attr >> 7) != 0; }

// A blank cell in this background (0-7).
constexpr CellLook blankLook(int background) {
    return {blankGlyph, static_cast<std::uint8_t>(background << 4)};
}

}  // namespace zyt

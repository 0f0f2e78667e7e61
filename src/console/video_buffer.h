// The screen: 80 columns by 25 rows of (character, attribute) cells, row by
// row, two bytes a cell. Other parts of the system write these bytes directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zyt {

constexpr int screenColumns = 80;
constexpr int screenRows = 25;
constexpr std::size_t screenCells = screenColumns * screenRows;

using TextAttribute = std::uint8_t;  // bits 0-3 foreground, 4-6 background, 7 blink
using VideoBuffer = std::array<std::uint8_t, screenCells * 2>;

extern VideoBuffer videoBuffer;

// Byte offset of the cell at 1-based (x, y).
constexpr std::size_t cellOffset(int x, int y) {
    return (static_cast<std::size_t>(y - 1) * screenColumns + static_cast<std::size_t>(x - 1)) * 2;
}
inline std::uint8_t& cellChar(int x, int y) { return videoBuffer[cellOffset(x, y)]; }
inline std::uint8_t& cellAttr(int x, int y) { return videoBuffer[cellOffset(x, y) + 1]; }

}  // namespace zyt

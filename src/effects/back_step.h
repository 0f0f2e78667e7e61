// The back-step that the effects use to return over what they just wrote.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console/console.h"

namespace zyt {

// Byte 8: the cursor goes one column left, the cell keeps its glyph.
constexpr std::uint8_t backStep = 0x08;

// Brings the cursor back onto the first of the n characters just written.
inline void writeBackSteps(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) writeChar(backStep);
}

}  // namespace zyt

// How each screen byte is written to a terminal: its glyph as UTF-8 or as a
// raw code page 437 byte, and whether every terminal agrees on its width.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/cp437.h"  // isBlankGlyph

namespace zyt {

struct TerminalGlyph {
    std::string_view bytes;  // what to write for the cell
    // False where some terminals draw the glyph two cells wide (emoji forms
    // of the control-range pictures, East Asian ambiguous symbols): the
    // renderer then places the cursor itself after writing it.
    bool steadyWidth = true;
};

// The glyph of a screen byte: UTF-8 of its code page 437 picture, or the
// raw byte for a code page 437 terminal. A raw terminal would obey bytes
// 1-31 and 127 as controls, so those are written as the nearest printable
// look-alike (arrows as ^ v < >, bullets and faces as o, the rest as *),
// see rawStandIns.
TerminalGlyph terminalGlyph(std::uint8_t byte, bool utf8);

// The byte written to a raw code page 437 terminal for each screen byte.
extern const std::array<std::uint8_t, 256> rawStandIns;

}  // namespace zyt

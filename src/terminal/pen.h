// The pen: the colours and blink the terminal draws the next glyph with, and
// the shortest SGR that changes it to what a cell needs.
#pragma once

#include <optional>
#include <string>

#include "terminal/cell_look.h"

namespace zyt {

// Each part empty where not known, or where it is the terminal's own
// default rather than one of the PC colours.
struct Pen {
    std::optional<int> foreground;  // PC colour 0-15
    std::optional<int> background;  // PC colour 0-7
    std::optional<bool> blink;
    friend bool operator==(const Pen&, const Pen&) = default;
};

// The pen after SGR 0.
constexpr Pen resetPen{std::nullopt, std::nullopt, false};

// True when the pen draws the cell as it looks: a blank needs only its
// background.
bool penDraws(const Pen& pen, CellLook cell);

// Appends the SGR that makes the pen draw the cell (nothing when it does
// already) and changes the pen so; 24-bit colours when truecolor.
void changePen(std::string& out, Pen& pen, CellLook cell, bool truecolor);

}  // namespace zyt

// Where rows of the screen moved up or down (a console scroll, a deleted
// line), the terminal can move them too, inside scroll margins, instead of
// having every cell written again. The plan is the scroll that saves the
// most cells: those of the rows that then show right, less the other rows
// it moves and the rows it brings in, which are counted as written in full
// (a row brought in blank in the right background comes in right).
#pragma once

#include <optional>
#include <span>

#include "terminal/cell_look.h"

namespace zyt {

// Rows top to bottom (1-based) moved by `shift` rows: up (shift > 0) as
// line feeds at the bottom margin move them, or down as reverse index at
// the top margin does. The rows the scroll brings in come in blank in
// `background`, or of a look not known when there is none.
struct Scroll {
    int top = 0;
    int bottom = 0;
    int shift = 0;
    std::optional<int> background;
    friend bool operator==(const Scroll&, const Scroll&) = default;
};

// A screen of `width` cells a row, row 1 first.
struct ScreenRows {
    std::span<const CellLook> cells;
    int width = 0;
    int rows() const { return width ? static_cast<int>(cells.size()) / width : 0; }
    std::span<const CellLook> row(int row) const {
        return cells.subspan(static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width),
                             static_cast<std::size_t>(width));
    }
};

// The best scroll from the rows shown to the rows wanted (the same size),
// if any saves more than the scroll's own bytes cost. `blanksInBackground`:
// the terminal fills the rows it brings in with the current background, so
// that they can come in blank in the background most blanks wanted have.
std::optional<Scroll> planScroll(ScreenRows wanted, ScreenRows shown, bool blanksInBackground);

// The rows shown after the scroll.
void applyScroll(std::span<CellLook> shown, int width, const Scroll& scroll);

}  // namespace zyt

// What the terminal showed before the program, while parts of it stay. The
// console cannot read it and starts with a blank screen, which stands for it
// cell by cell: the rows the console removes (a deleted line, a scroll at
// the bottom) move it up as they would on a PC, and a cell stops standing
// for it once the program changes that cell in any other way. The
// renderer leaves such cells as the terminal shows them, moving them with
// the terminal's own scroll.
#pragma once

#include <cstdint>
#include <vector>

#include "console/video_buffer.h"
#include "terminal/cell_look.h"

namespace zyt {

class EarlierPicture {
public:
    // Every cell of the terminal's first `rows` rows, `width` columns,
    // holds what the terminal showed.
    void keep(int width, int rows);
    void forget();
    bool any() const { return cellsHeld_ > 0; }

    // The console removed this row: the rows below it moved up one, and the
    // last row is the program's own.
    void rowRemoved(int row);
    // The program's screen at a frame: a cell that changed since the last
    // frame is the program's own from now on. (At the first frame there is
    // nothing to compare with: the screen is the console's blank start.)
    void screenNow(const VideoBuffer& cells);
    // The terminal row whose earlier content this cell holds, 0 for none.
    int rowHeld(int row, int column) const { return held_[indexOf(row, column)]; }
    void drop(int row, int column);

    // How a cell that holds the earlier content of a terminal row looks to
    // the renderer: no glyph it could write, alike along that row.
    static CellLook look(int rowHeld) { return {unknownGlyph, static_cast<std::uint8_t>(rowHeld)}; }

private:
    std::size_t indexOf(int row, int column) const {
        return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(column - 1);
    }

    int width_ = 0;
    int rows_ = 0;
    std::vector<std::uint8_t> held_;  // width_ x rows_
    int cellsHeld_ = 0;
    VideoBuffer
        seen_{};  // the program's screen at the last frame, rows removed since as the console did
    bool seenValid_ = false;
};

}  // namespace zyt

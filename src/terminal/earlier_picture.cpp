/*
 * Tracks which cells still show what preceded the program, using a grid of original row numbers, a
 * count of cells left and a copy of the last frame. After keep, each removed row must be reported
 * before the next screenNow, or cells that merely moved would count as changed.
 */
#include "terminal/earlier_picture.h"

#include <algorithm>
#include <cstring>

namespace zyt {

void EarlierPicture::keep(int width, int rows) {
    width_ = width;
    rows_ = rows;
    held_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows), 0);
    // Each cell starts with its own row number; once row 1 is removed, row 1 holds 2.
    for (int row = 1; row <= rows; ++row)
        std::fill_n(held_.begin() + static_cast<std::ptrdiff_t>(indexOf(row, 1)), width, row);
    cellsHeld_ = width * rows;
    seenValid_ = false;
}

void EarlierPicture::forget() {
    held_.assign(held_.size(), 0);
    cellsHeld_ = 0;
}

void EarlierPicture::rowRemoved(int row) {
    if (!any() || row < 1 || row > screenRows) return;
    std::uint8_t* seen = seen_.data();
    // The last frame moves up too, so that screenNow compares each cell with its own earlier
    // content.
    std::memmove(seen + cellOffset(1, row), seen + cellOffset(1, row) + screenColumns * 2,
                 cellOffset(1, screenRows) - cellOffset(1, row));
    if (row > rows_) return;
    // The removed row's cells leave the count before the copy overwrites them.
    for (int column = 1; column <= width_; ++column)
        if (held_[indexOf(row, column)]) --cellsHeld_;
    auto first = held_.begin() + static_cast<std::ptrdiff_t>(indexOf(row, 1));
    std::copy(first + width_, held_.end(), first);
    std::fill(held_.end() - width_, held_.end(), std::uint8_t{0});
}

void EarlierPicture::screenNow(const VideoBuffer& cells) {
    if (!any()) return;
    if (seenValid_) {
        for (int row = 1; row <= rows_; ++row)
            for (int column = 1; column <= width_; ++column) {
                const std::size_t at = cellOffset(column, row);
                if (held_[indexOf(row, column)] &&
                    (cells[at] != seen_[at] || cells[at + 1] != seen_[at + 1]))
                    drop(row, column);
            }
    }
    seen_ = cells;
    seenValid_ = true;
}

void EarlierPicture::drop(int row, int column) {
    std::uint8_t& held = held_[indexOf(row, column)];
    // A second drop of the same cell must not lower the count again.
    if (!held) return;
    held = 0;
    --cellsHeld_;
}

}  // namespace zyt

// The shortest bytes that take the terminal's cursor from where it stands
// to a cell: an absolute move, a relative one, a carriage return and line
// feeds, backspaces, or the cells on the way written again.
#pragma once

#include <functional>
#include <string>

namespace zyt {

// Where the terminal's cursor stands, 1-based; 0 for a coordinate that is
// not known (after the last column, where terminals differ, or after a glyph
// of doubtful width).
struct CursorPlace {
    int row = 0;
    int column = 0;
    friend bool operator==(const CursorPlace&, const CursorPlace&) = default;
};

// The bytes that write the cells of a row from column `from` up to `to`
// (not included) again as the terminal shows them, or empty where that
// cannot be done (a cell not shown yet, another pen, a doubtful glyph).
using Rewrite = std::function<std::string(int row, int from, int to)>;

// The shortest move from `from` to (row, column); empty when already there.
std::string shortestMove(CursorPlace from, int row, int column, const Rewrite& rewrite);

}  // namespace zyt

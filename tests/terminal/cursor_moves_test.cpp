// The shortest cursor move, by what it is made of: an absolute move, a
// relative one, a carriage return and line feeds, backspaces, or the cells
// on the way written again.
#include <gtest/gtest.h>

#include "terminal/cursor_moves.h"

namespace zyt {
namespace {

TEST(CursorMoves, TheShortestWay) {
    struct Case {
        const char* what;
        CursorPlace from;
        int row, column;
        bool cellsRewritable;
        std::string expected;
    };
    const Case cases[] = {
        {"from nowhere known", {0, 0}, 5, 10, true, "\x1b[5;10H"},
        {"home from nowhere known", {0, 0}, 1, 1, true, "\x1b[H"},
        {"already there", {5, 10}, 5, 10, true, ""},
        {"two right, the cells written again", {5, 10}, 5, 12, true, "jk"},
        {"two right, the cells not writable", {5, 10}, 5, 12, false, "\x1b[2C"},
        {"five right: a move is shorter", {5, 10}, 5, 15, true, "\x1b[5C"},
        {"two left", {5, 10}, 5, 8, true, "\b\b"},
        {"five left", {5, 10}, 5, 5, true, "\x1b[5D"},
        {"to the start of the next rows", {5, 10}, 7, 1, true, "\r\n\n"},
        {"up, the same column", {5, 10}, 2, 10, true, "\x1b[3A"},
        {"the column not known", {12, 0}, 12, 40, true, "\x1b[40G"},
        {"the column not known, the first column", {12, 0}, 13, 1, true, "\r\n"},
        {"far", {1, 1}, 20, 70, true, "\x1b[20;70H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cells written again are the letters of their columns.
        Rewrite rewrite = [&](int, int from, int to) {
            std::string cells;
            for (int column = from; column < to && c.cellsRewritable; ++column)
                cells += static_cast<char>('a' + column - 1);
            return cells;
        };
        EXPECT_EQ(shortestMove(c.from, c.row, c.column, rewrite), c.expected);
    }
}

}  // namespace
}  // namespace zyt

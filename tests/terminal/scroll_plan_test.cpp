// The scroll planner on small screens of letters: rows moved by a console
// scroll, a deleted or inserted line, a block moved; and where no scroll
// pays, none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/scroll_plan.h"

namespace zyt {
namespace {

// screen() reads exactly this many characters from each row, so a string handed to it must be at
// least this long; shorter ones in the cases are stretched first.
constexpr int width = 10;

// One row a string of `width` characters, in light grey on black; a blank
// shows only its background, so ' ' is a black blank and '~' a blue one.
std::vector<CellLook> screen(const std::vector<std::string>& rows) {
    std::vector<CellLook> cells;
    for (const std::string& row : rows)
        for (int column = 0; column < width; ++column) {
            char c = row[static_cast<std::size_t>(column)];
            cells.push_back(c == ' '   ? blankLook(0)
                            : c == '~' ? blankLook(1)
                                       : CellLook{static_cast<std::uint8_t>(c), 0x07});
        }
    return cells;
}

// What is shown at the start of each case. Each row has its own letter, so a row found elsewhere
// in the wanted screen can have come from one place only.
const std::vector<std::string> before = {"aaaaaaaaaa", "bbbbbbbbbb", "cccccccccc", "dddddddddd",
                                         "eeeeeeeeee", "ffffffffff", "gggggggggg", "hhhhhhhhhh"};
const std::string blank(width, ' ');

TEST(ScrollPlan, FindsTheRowsThatMoved) {
    struct Case {
        const char* what;
        std::vector<std::string> wanted;
        bool blanksInBackground;
        // Top, bottom, shift and background, with rows counted from 1 and both ends included. A
        // positive shift moves rows up: {3, 8, 2, 0} takes rows 5 to 8 to rows 3 to 6 and leaves
        // rows 7 and 8 black.
        std::optional<Scroll> expected;
    };
    const Case cases[] = {
        {"nothing changed", before, true, std::nullopt},
        {"two rows changed, too few to scroll",
         {"aaaaaaaaaa", "bbbbbbbbbb", "xxxxxxxxxx", "dddddddddd", "eeeeeeeeee", "ffffffffff",
          "yyyyyyyyyy", "hhhhhhhhhh"},
         true,
         std::nullopt},
        {"every row changed in place",
         {"s", "t", "u", "v", "w", "x", "y", "z"},
         true,
         std::nullopt},
        {"the console's scroll: up one, a blank row in",
         {"bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee", "ffffffffff", "gggggggggg",
          "hhhhhhhhhh", blank},
         true,
         Scroll{1, 8, 1, 0}},
        {"the same where the terminal's blanks are its own",
         {"bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee", "ffffffffff", "gggggggggg",
          "hhhhhhhhhh", blank},
         false,
         Scroll{1, 8, 1, std::nullopt}},
        {"the blanks come in the background most blanks have",
         {"bbbbbbbbbb", "cccccccccc", "dddddddddd", "eeeeeeeeee", "ffffffffff", "gggggggggg",
          "hhhhhhhhhh", std::string(width, '~')},
         true,
         Scroll{1, 8, 1, 1}},
        {"two lines deleted at row 3",
         {"aaaaaaaaaa", "bbbbbbbbbb", "eeeeeeeeee", "ffffffffff", "gggggggggg", "hhhhhhhhhh", blank,
          blank},
         true,
         Scroll{3, 8, 2, 0}},
        {"a line inserted at row 3, the last row lost",
         {"aaaaaaaaaa", "bbbbbbbbbb", "nnnnnnnnnn", "cccccccccc", "dddddddddd", "eeeeeeeeee",
          "ffffffffff", "gggggggggg"},
         true,
         Scroll{3, 8, -1, 0}},
        {"a block moved up, the rows below it kept",
         {"aaaaaaaaaa", "cccccccccc", "dddddddddd", "eeeeeeeeee", "xxxxxxxxxx", "ffffffffff",
          "gggggggggg", "hhhhhhhhhh"},
         true,
         Scroll{2, 5, 1, 0}},
        {"one row moved saves less than a scroll costs",
         {"bbbbbbbbbb", "xxxxxxxxxx", "yyyyyyyyyy", "dddddddddd", "eeeeeeeeee", "ffffffffff",
          "gggggggggg", "hhhhhhhhhh"},
         true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> wanted = c.wanted;
        // Stretches a short row with its first letter, so "s" becomes ten of them and an empty row
        // ten spaces. Full rows stay as they are.
        for (std::string& row : wanted) row.resize(width, row.empty() ? ' ' : row[0]);
        const std::vector<CellLook> wantedCells = screen(wanted);
        std::vector<CellLook> shownCells = screen(before);
        const std::optional<Scroll> scroll =
            planScroll({wantedCells, width}, {shownCells, width}, c.blanksInBackground);
        // A wrong plan ends the whole test, later cases included, since the cell checks below
        // would mean nothing for it.
        ASSERT_EQ(scroll, c.expected);
        if (!scroll) continue;
        // The rows the scroll moved show what is wanted; those brought in
        // are blank, or of a look not known.
        applyScroll(shownCells, width, *scroll);
        const int distance = std::abs(scroll->shift);
        for (int row = scroll->top; row <= scroll->bottom; ++row) {
            // Rows come in at the edge the others move away from: shift 1 over rows 1 to 8 brings
            // in row 8, shift -1 over rows 3 to 8 brings in row 3.
            const bool broughtIn =
                scroll->shift > 0 ? row > scroll->bottom - distance : row < scroll->top + distance;
            // A row brought in is held against a blank, not against the wanted screen: in the
            // moved block, row 5 wants x but is still black after the scroll. Rows count from 1
            // and cells from 0, so row 3 begins at cell 20.
            const CellLook expected = !broughtIn
                                          ? wantedCells[static_cast<std::size_t>((row - 1) * width)]
                                      : scroll->background ? blankLook(*scroll->background)
                                                           : CellLook{unknownGlyph, 0};
            // The first cell stands for its row, as each row of these screens has one look
            // throughout.
            EXPECT_EQ(shownCells[static_cast<std::size_t>((row - 1) * width)], expected)
                << "row " << row;
        }
    }
}

}  // namespace
}  // namespace zyt

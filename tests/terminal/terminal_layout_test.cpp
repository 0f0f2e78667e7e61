// What the renderer keeps of a terminal of each size: the screen's columns
// and rows that fit, and where the notice to enlarge it goes.
#include <gtest/gtest.h>

#include "terminal/terminal_layout.h"

namespace zyt {
namespace {

TEST(TerminalLayout, BySize) {
    struct Case {
        int columns, rows;
        int width, screenRowsShown, noticeRow, height;
    };
    const Case cases[] = {
        {80, 25, 80, 25, 0, 25},   // exact
        {120, 40, 80, 25, 0, 25},  // larger: the top-left corner
        {80, 24, 80, 23, 24, 24},  // too short: the notice takes the last row
        {70, 30, 70, 25, 26, 26},  // too narrow only: the notice below the screen
        {60, 20, 60, 19, 20, 20},  // both
        {1, 1, 1, 0, 1, 1},        // the notice alone
        {0, 0, 80, 25, 0, 25},     // a terminal that does not say: the screen's size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
        const TerminalLayout layout = layoutFor(c.columns, c.rows);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.screenRowsShown, c.screenRowsShown);
        EXPECT_EQ(layout.noticeRow, c.noticeRow);
        EXPECT_EQ(layout.height, c.height);
    }
    EXPECT_EQ(enlargeNotice(layoutFor(60, 20)),
              " Please enlarge the terminal to 80x25; it is 60x20.");
}

}  // namespace
}  // namespace zyt

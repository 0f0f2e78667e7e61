// The pen: only the parts of SGR that change, a blank's foreground and blink
// never set, blink turned off by a reset where that is shorter.
#include <gtest/gtest.h>

#include "terminal/pen.h"

namespace zyt {
namespace {

TEST(Pen, TheShortestChange) {
    constexpr Pen greyOnBlack{7, 0, false};
    struct Case {
        const char* what;
        Pen from;
        CellLook cell;
        bool truecolor;
        std::string expected;
        Pen after;
    };
    // PC brown on red is ANSI yellow on red; with nothing known, or blink
    // to turn off besides both colours, a reset (0) is the shorter way.
    const Case cases[] = {
        {"nothing known", {}, {'x', 0x07}, false, "\x1b[0;37;40m", greyOnBlack},
        {"after a reset", resetPen, {'x', 0x07}, false, "\x1b[37;40m", greyOnBlack},
        {"the same pen", greyOnBlack, {'x', 0x07}, false, "", greyOnBlack},
        {"brown on red", greyOnBlack, {'x', 0x46}, false, "\x1b[33;41m", {6, 4, false}},
        {"a bright foreground", greyOnBlack, {'x', 0x0C}, false, "\x1b[91m", {12, 0, false}},
        {"blink on", greyOnBlack, {'x', 0x87}, false, "\x1b[5m", {7, 0, true}},
        {"blink off alone", {7, 0, true}, {'x', 0x07}, false, "\x1b[25m", greyOnBlack},
        {"blink off, colours", {15, 1, true}, {'x', 0x0C}, false, "\x1b[0;91;40m", {12, 0, false}},
        {"blank: bg only", {15, 0, true}, blankLook(0), false, "", {15, 0, true}},
        {"blank, new bg", greyOnBlack, blankLook(1), false, "\x1b[44m", {7, 1, false}},
        {"truecolor",
         resetPen,
         {'x', 0x6C},
         true,
         "\x1b[38;2;255;85;85;48;2;170;85;0m",
         {12, 6, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pen pen = c.from;
        std::string out;
        changePen(out, pen, c.cell, c.truecolor);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(pen, c.after);
        EXPECT_TRUE(penDraws(pen, c.cell));
    }
}

}  // namespace
}  // namespace zyt

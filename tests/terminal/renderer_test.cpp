// The renderer's bytes where their number matters: nothing for an unchanged
// screen, one move and one glyph for one cell, colour changes only where the
// colours change, and with the fewest parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "terminal/escape_sequences.h"
#include "terminal/renderer.h"

namespace zyt {
namespace {

struct Edit {
    int x, y;
    std::uint8_t ch, attr;
};

VideoBuffer filled(std::uint8_t ch, std::uint8_t attr) {
    VideoBuffer cells;
    for (std::size_t i = 0; i < screenCells; ++i) {
        cells[i * 2] = ch;
        cells[i * 2 + 1] = attr;
    }
    return cells;
}

// A different letter in every cell, each row in its own attribute.
VideoBuffer letters(std::uint8_t (*attrOfRow)(int)) {
    VideoBuffer cells{};
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            cells[cellOffset(x, y)] = static_cast<std::uint8_t>('A' + (x * 7 + y * 3) % 26);
            cells[cellOffset(x, y) + 1] = attrOfRow(y);
        }
    return cells;
}

struct Case {
    const char* what;
    std::vector<Edit> edits;
    int cursorX, cursorY;
    std::string expected;
    TerminalStyle style = {true, false};
};

TEST(RendererBytes, ChangesFromAScreenOfLetters) {
    const Case cases[] = {
        {"one cell, the cursor back home", {{40, 12, 'X', 0x07}}, 1, 1, "\x1b[12;40HX\x1b[H"},
        {"one cell, the cursor after it", {{40, 12, 'X', 0x07}}, 41, 12, "\x1b[12;40HX"},
        {"the cursor alone", {}, 5, 3, "\x1b[3;5H"},
        {"a cell redrawn under the cursor", {{40, 12, 'X', 0x07}}, 40, 12, "\x1b[12;40HX\b"},
        {"two neighbours", {{40, 12, 'X', 0x07}, {41, 12, 'Y', 0x07}}, 42, 12, "\x1b[12;40HXY"},
        {"an unchanged cell between is written through",
         {{40, 12, 'X', 0x07}, {42, 12, 'Y', 0x07}},
         43,
         12,
         "\x1b[12;40HXxY"},
        {"a longer gap is jumped",
         {{40, 12, 'X', 0x07}, {50, 12, 'Y', 0x07}},
         51,
         12,
         "\x1b[12;40HX\x1b[9CY"},
        {"a gap in another colour is jumped",
         {{40, 12, 'X', 0x07}, {41, 12, 'x', 0x0F}, {42, 12, 'x', 0x0F}},
         43,
         12,
         "\x1b[12;40HX\x1b[97mxx"},
        {"end of a row to the start of the next",
         {{80, 11, 'X', 0x07}, {1, 12, 'Y', 0x07}},
         2,
         12,
         "\x1b[11;80HX\r\nY"},
        {"the foreground only", {{40, 12, 'X', 0x0C}}, 41, 12, "\x1b[12;40H\x1b[91mX"},
        {"the background only", {{40, 12, 'X', 0x17}}, 41, 12, "\x1b[12;40H\x1b[44mX"},
        {"blink only", {{40, 12, 'X', 0x87}}, 41, 12, "\x1b[12;40H\x1b[5mX"},
        {"PC red and brown are ANSI red and yellow",
         {{40, 12, 'X', 0x46}},
         41,
         12,
         "\x1b[12;40H\x1b[33;41mX"},
        {"colours back for the next cell",
         {{40, 12, 'X', 0x1E}, {41, 12, 'Y', 0x07}},
         42,
         12,
         "\x1b[12;40H\x1b[93;44mX\x1b[37;40mY"},
        {"truecolor: the exact VGA colours",
         {{40, 12, 'X', 0x6C}},
         41,
         12,
         "\x1b[12;40H\x1b[38;2;255;85;85;48;2;170;85;0mX",
         {true, true}},
        {"a picture as UTF-8",
         {{40, 12, 1, 0x07}, {41, 12, 196, 0x07}},
         1,
         1,
         "\x1b[12;40H\u263A\x1b[41G\u2500\x1b[H"},
        {"raw code page 437, a control as its stand-in",
         {{40, 12, 1, 0x07}, {41, 12, 196, 0x07}},
         42,
         12,
         "\x1b[12;40Ho\xC4",
         {false, false}},
        {"a doubtful glyph placed again after",
         {{40, 12, 3, 0x07}, {41, 12, 'Y', 0x07}},
         42,
         12,
         "\x1b[12;40H\u2665\x1b[41GY"},
        {"the last column of a row", {{80, 12, 'X', 0x07}}, 1, 13, "\x1b[12;80HX\r\n"},
        {"the bottom-right cell is pushed into place",
         {{80, 25, 'X', 0x07}},
         1,
         1,
         "\x1b[25;79HX\b\x1b[@x\x1b[H"},
        {"a doubtful glyph pushed into the last column",
         {{79, 12, 'a', 0x07}, {80, 12, 1, 0x07}},
         1,
         13,
         "\x1b[12;79H\u263A\x1b[79G\x1b[@a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Renderer renderer(c.style);
        renderer.resize(80, 25);
        renderer.start();
        VideoBuffer cells = filled('x', 0x07);
        renderer.frame(cells, 1, 1);
        for (const Edit& e : c.edits) {
            cells[cellOffset(e.x, e.y)] = e.ch;
            cells[cellOffset(e.x, e.y) + 1] = e.attr;
        }
        EXPECT_EQ(renderer.frame(cells, c.cursorX, c.cursorY), c.expected);
        EXPECT_EQ(renderer.frame(cells, c.cursorX, c.cursorY), "") << "the same screen again";
    }
}

TEST(RendererBytes, BlankCellsShowOnlyTheirBackground) {
    Renderer renderer({true, false});
    renderer.resize(80, 25);
    renderer.start();
    VideoBuffer cells = filled(' ', 0x07);
    renderer.frame(cells, 1, 1);
    // 0, 32 and 255 look alike, and a blank's foreground or blink is unseen.
    cells[cellOffset(10, 5)] = 0;
    cells[cellOffset(11, 5)] = 255;
    cells[cellOffset(12, 5) + 1] = 0x8F;
    EXPECT_EQ(renderer.frame(cells, 1, 1), "");
    cells[cellOffset(13, 5) + 1] = 0x1F;  // a new background is seen
    EXPECT_EQ(renderer.frame(cells, 1, 1), "\x1b[5;13H\x1b[44m \x1b[H");
}

TEST(RendererBytes, AFullRepaintWritesEachRowThrough) {
    Renderer renderer({true, false});
    renderer.resize(80, 25);
    renderer.start();
    std::string rows;
    for (int y = 1; y <= 24; ++y) rows += std::string(80, ' ') + "\r\n";
    rows += std::string(79, ' ') + "\b\x1b[@ ";  // the bottom-right cell pushed into place
    // Hidden cursor while drawing, one colour change, each row through, home.
    EXPECT_EQ(renderer.frame(filled(' ', 0x07), 1, 1),
              "\x1b[?25l\x1b[40m" + rows + "\x1b[H\x1b[?25h");
}

TEST(RendererBytes, InvalidateRepaintsAndResizeClearsFirst) {
    Renderer renderer({true, false});
    renderer.resize(80, 25);
    renderer.start();
    VideoBuffer cells = filled('x', 0x07);
    renderer.frame(cells, 1, 1);
    renderer.invalidate();
    std::string again = renderer.frame(cells, 1, 1);
    EXPECT_EQ(std::count(again.begin(), again.end(), 'x'), 2000) << "every cell once";
    EXPECT_EQ(again.find("\x1b[2J"), std::string::npos);
    renderer.resize(80, 25);
    std::string afterResize = renderer.frame(cells, 1, 1);
    EXPECT_NE(afterResize.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(std::count(afterResize.begin(), afterResize.end(), 'x'), 2000)
        << "the same screen, every cell again";
    EXPECT_EQ(renderer.frame(cells, 1, 1), "");
}

// Rows that moved are moved by the terminal, inside scroll margins: the
// console's scroll costs the new row, not the screen.
TEST(RendererBytes, MovedRowsAreScrolled) {
    Renderer renderer({true, false});
    renderer.resize(80, 25);
    renderer.start();
    VideoBuffer cells = letters([](int y) { return static_cast<std::uint8_t>(1 + y % 15); });
    renderer.frame(cells, 1, 25);
    std::copy(cells.begin() + 160, cells.end(), cells.begin());  // up one, as the console scrolls
    for (int x = 1; x <= 80; ++x) cells[cellOffset(x, 25)] = ' ';
    std::string up = renderer.frame(cells, 1, 25);
    EXPECT_EQ(up.substr(0, 16), "\x1b[1;25r\x1b[25H\n\x1b[r");
    EXPECT_LT(up.size(), 120u);
    std::copy_backward(cells.begin() + 10 * 160, cells.begin() + 24 * 160,
                       cells.end());  // rows 11-24 down one
    std::string down = renderer.frame(cells, 1, 25);
    EXPECT_EQ(down.substr(0, 18), "\x1b[11;25r\x1b[11H\x1bM\x1b[r");
    EXPECT_LT(down.size(), 160u);
}

// The row a scroll brings in comes blank in the current background where the
// terminal erases so: then only a blank row of another background needs the
// pen set first, and nothing is written into it. Elsewhere it is written.
TEST(RendererBytes, RowsBroughtInBlankAreWrittenOnlyWithoutBackgroundErase) {
    struct ScrollCase {
        bool backgroundErase;
        std::uint8_t newRowAttr;
        std::string scroll;  // what the step begins with
        bool newRowWritten;
    };
    const ScrollCase cases[] = {
        {true, 0x07, "\x1b[1;25r\x1b[25H\n\x1b[r", false},
        {true, 0x17, "\x1b[44m\x1b[1;25r\x1b[25H\n\x1b[r", false},
        {false, 0x07, "\x1b[1;25r\x1b[25H\n\x1b[r", true},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "backgroundErase " << c.backgroundErase << ", attr " << int(c.newRowAttr));
        Renderer renderer({true, false, c.backgroundErase});
        renderer.resize(80, 25);
        renderer.start();
        VideoBuffer cells = letters([](int) { return std::uint8_t{0x07}; });
        renderer.frame(cells, 1, 1);
        std::copy(cells.begin() + 160, cells.end(), cells.begin());
        for (int x = 1; x <= 80; ++x) {
            cells[cellOffset(x, 25)] = ' ';
            cells[cellOffset(x, 25) + 1] = c.newRowAttr;
        }
        std::string step = renderer.frame(cells, 1, 1);
        EXPECT_EQ(step.substr(0, c.scroll.size()), c.scroll);
        // (The last cell of the bottom row is pushed into place on its own.)
        EXPECT_EQ(step.find(std::string(79, ' ')) != std::string::npos, c.newRowWritten) << step;
    }
}

// Where terminals differ, by TERM: GNU screen's blanks are its own.
TEST(RendererBytes, TerminalDifferencesByName) {
    EXPECT_FALSE(terminalDifferences("screen").backgroundErase);
    EXPECT_FALSE(terminalDifferences("screen.xterm-256color").backgroundErase);
    EXPECT_TRUE(terminalDifferences("xterm-256color").backgroundErase);
    EXPECT_TRUE(terminalDifferences("tmux-256color").backgroundErase);
    EXPECT_TRUE(terminalDifferences("").backgroundErase);
}

}  // namespace
}  // namespace zyt

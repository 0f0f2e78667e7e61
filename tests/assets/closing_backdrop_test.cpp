// The closing backdrop's cells that the credits rely on: the time stamp, the
// box whose 26 blank cells take the network's name, and the wings beside it.
#include <gtest/gtest.h>

#include <string>

#include "assets/screen_images.h"
#include "console/crunched_image.h"
#include "support/console_fixture.h"
#include "support/picture_cells.h"

namespace zyt::test {
namespace {

class ClosingBackdrop : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        ASSERT_GT(closingBackdrop.length, 0) << "the picture is not drawn";
        drawOnClearedScreen(closingBackdrop);
    }
    static std::string attrs(int from, int to, int y) {
        std::string out;
        for (int x = from; x <= to; ++x) out += std::to_string(cellAttr(x, y)) + " ";
        return out;
    }
    static std::string attrsOf(int n, TextAttribute a) {
        std::string out;
        for (int i = 0; i < n; ++i) out += std::to_string(a) + " ";
        return out;
    }
};

std::string repeated(const std::string& glyph, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += glyph;
    return out;
}

TEST_F(ClosingBackdrop, TimeStampAndBoxStandExactly) {
    EXPECT_EQ(screenText(72, 1, 9), "11:00:32p");
    EXPECT_EQ(attrs(72, 80, 1), attrsOf(9, 0x17));
    EXPECT_EQ(screenText(1, 1, 71), std::string(71, ' '));
    EXPECT_EQ(attrs(1, 71, 1), attrsOf(71, 0x00)) << "written black, under the credits' text";

    EXPECT_EQ(screenText(25, 3, 28), "┌" + repeated("─", 26) + "┐");
    EXPECT_EQ(screenText(25, 5, 28), "└" + repeated("─", 26) + "┘");
    EXPECT_EQ(screenText(24, 4, 30), "─┤" + std::string(26, ' ') + "├─");
    EXPECT_EQ(attrs(25, 52, 3), attrsOf(28, 0x01));
    EXPECT_EQ(attrs(25, 52, 5), attrsOf(28, 0x01));
    EXPECT_EQ(attrs(24, 53, 4), attrsOf(30, 0x01))
        << "the name's 26 cells are blanks on black, written";
    for (int y = 3; y <= 5; ++y) {
        EXPECT_EQ(screenText(23, y, 1), "▌");
        EXPECT_EQ(screenText(54, y, 1), "▐");
        EXPECT_EQ(cellAttr(23, y), 0x0F);
        EXPECT_EQ(cellAttr(54, y), 0x0F);
    }
    for (int y = 8; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            ASSERT_TRUE(untouched(x, y)) << "below the wings: " << x << "," << y;
}

TEST_F(ClosingBackdrop, WingsHaveTheirShapeAndColoursAndMirrorEachOther) {
    // The cells the left wing covers in columns 13-23 of rows 2-7 (the right one
    // is x -> 77 - x): a single cell on row 2, the full width on row 5, columns
    // 17-18 on row 7; between them the leading edge curving out, to column 16
    // on row 3 and column 14 on row 4, and under the wing tip the feathers'
    // tips stepping down: row 6 runs from column 15 to column 21.
    const struct {
        int y;
        const char* cells;
    } outline[] = {{2, "        x  "}, {3, "   xxxxxxxx"}, {4, " xxxxxxxxxx"},
                   {5, "xxxxxxxxxxx"}, {6, "  xxxxxxx  "}, {7, "    xx     "}};
    for (const auto& row : outline) {
        std::string wrong;
        for (int x = 1; x <= 24; ++x) {
            if (row.y == 4 && x == 24) continue;  // the box's "─"
            bool inWing = x >= 13 && x <= 23 && row.cells[x - 13] == 'x';
            if (showsNothing(x, row.y) == inWing) wrong += std::to_string(x) + " ";
        }
        EXPECT_EQ(wrong, "") << "the left wing on row " << row.y;
        for (int x = 13; x <= 23; ++x) {
            if (row.cells[x - 13] != 'x') continue;
            int mirror = 77 - x;
            std::string glyph = screenText(x, row.y, 1);
            EXPECT_EQ(facedTheOtherWay(cellChar(x, row.y)), cellChar(mirror, row.y))
                << glyph << " at " << x << "," << row.y;
            EXPECT_EQ(cellAttr(x, row.y), cellAttr(mirror, row.y)) << x << "," << row.y;
            if (x == 23) continue;  // the white bar against the box
            EXPECT_TRUE(glyph == "▀" || glyph == "▄") << x << "," << row.y;
            // Both halves of every wing cell show: feathers in blue, light blue or
            // light cyan on blue or cyan, none on black, out to the tips.
            int fg = cellAttr(x, row.y) & 0x0F, bg = cellAttr(x, row.y) >> 4;
            EXPECT_TRUE((fg == 1 || fg == 9 || fg == 11) && (bg == 1 || bg == 3))
                << "blues and cyans at " << x << "," << row.y;
        }
    }
}

}  // namespace
}  // namespace zyt::test

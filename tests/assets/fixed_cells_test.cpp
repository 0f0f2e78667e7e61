// The cells of the menu backdrop, the welcome emblem and the personal details
// form that other screens rely on: the places they write into, the cells an
// image must write or leave alone, and the colours of the form's fields.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "assets/screen_images.h"
#include "console/crunched_image.h"
#include "console/video_buffer.h"
#include "support/console_fixture.h"
#include "support/picture_cells.h"

namespace zyt::test {
namespace {

class FixedCells : public ConsoleTest {
protected:
    void draw(const CrunchedImage& image) {
        ASSERT_GT(image.length, 0) << "the picture is not drawn";
        drawOnClearedScreen(image);
    }
};

// Cells (x from..to, row y) that fail `test`, as "x,y" for the message.
template <class Test>
std::string failing(int from, int to, int y, Test test) {
    std::string found;
    for (int x = from; x <= to; ++x)
        if (!test(x, y)) found += std::to_string(x) + "," + std::to_string(y) + " ";
    return found;
}

bool isSingleLineBox(int x, int y) {
    return std::string("\xC4\xB3\xDA\xBF\xC0\xD9\xC3\xB4\xC2\xC1\xC5")
               .find(static_cast<char>(cellChar(x, y))) != std::string::npos;
}

// Greyscale pictures carry no text: no letter or digit anywhere.
bool noText(int x, int y) { return !std::isalnum(cellChar(x, y)); }

TEST_F(FixedCells, MenuBackdropLeavesItsBoxAndPanelToTheMenu) {
    draw(menuBackdrop);
    // The double-cornered box and its walls.
    EXPECT_EQ(screenText(27, 13, 2), "┌┌");
    EXPECT_EQ(screenText(51, 13, 2), "┐┐");
    EXPECT_EQ(screenText(27, 19, 2), "└└");
    EXPECT_EQ(screenText(51, 19, 2), "┘┘");
    for (int y : {13, 19}) {
        EXPECT_EQ(screenText(29, y, 1), "─");
        EXPECT_EQ(screenText(50, y, 1), "─");
        EXPECT_NE(screenText(29, y, 22).find("═"), std::string::npos) << "row " << y;
    }
    for (int y = 14; y <= 18; ++y) {
        const char* wall = y == 16 ? "┼" : "│";
        EXPECT_EQ(screenText(28, y, 1), wall) << "row " << y;
        EXPECT_EQ(screenText(51, y, 1), wall) << "row " << y;
        EXPECT_EQ(failing(29, 50, y, blankOnBlack), "") << "the labels' cells must be empty";
    }
    EXPECT_EQ(screenText(18, 16, 10), "· ∙ - --──");
    EXPECT_EQ(screenText(52, 16, 10), "─--- - ∙ ·");

    // The frame around the panel.
    EXPECT_EQ(screenText(10, 7, 1), ".");
    EXPECT_EQ(screenText(66, 7, 1), ".");
    EXPECT_EQ(screenText(10, 8, 1), ":");
    EXPECT_EQ(screenText(66, 8, 1), ":");
    EXPECT_EQ(screenText(17, 10, 1), "┬");
    EXPECT_EQ(screenText(59, 10, 1), "┬");
    EXPECT_EQ(failing(16, 60, 10, isSingleLineBox), "") << "the inner rule";
    EXPECT_EQ(screenText(17, 11, 1), "└");
    EXPECT_EQ(screenText(59, 11, 1), "┘");
    EXPECT_EQ(
        screenText(10, 12, 57), "└" + [] {
            std::string rule;
            for (int i = 0; i < 55; ++i) rule += "─";
            return rule;
        }() + "┘");
    // The description lines are written on rows 8 and 9 from column 16 to 63:
    // nothing of the backdrop may stand there.
    EXPECT_EQ(failing(16, 63, 8, blankOnBlack), "");
    EXPECT_EQ(failing(16, 61, 9, blankOnBlack), "");

    // The ledge that the skull rests on and the hands grip; the emblem ends with
    // row 6, and row 7 holds only the frame's corner marks.
    EXPECT_EQ(failing(17, 59, 5, isSingleLineBox), "") << "the ledge";
    EXPECT_EQ(
        failing(1, 80, 7, [](int x, int y) { return x == 10 || x == 66 || showsNothing(x, y); }),
        "");

    for (int y = 1; y <= 19; ++y) {
        EXPECT_EQ(failing(1, 80, y, noText), "");
        EXPECT_EQ(failing(1, 80, y,
                          [](int x, int row) {
                              int fg = cellAttr(x, row) & 0x0F, bg = cellAttr(x, row) >> 4;
                              bool grey = fg == 0 || fg == 7 || fg == 8 || fg == 15;
                              return untouched(x, row) || (grey && (bg == 0 || bg == 7));
                          }),
                  "")
            << "greyscale only";
    }
    for (int y = 20; y <= 25; ++y) EXPECT_EQ(failing(1, 80, y, untouched), "");
}

// The two hands, and the ledge beside the skull, mirror each other about column
// 38: cell for cell the same colours, and each glyph faced the other way.
TEST_F(FixedCells, MenuBackdropHandsMirrorEachOther) {
    draw(menuBackdrop);
    for (int y = 1; y <= 6; ++y)
        EXPECT_EQ(failing(1, 31, y,
                          [&](int x, int row) {
                              int other = 76 - x;
                              if (showsNothing(x, row) || showsNothing(other, row))
                                  return showsNothing(x, row) && showsNothing(other, row);
                              return cellAttr(x, row) == cellAttr(other, row) &&
                                     facedTheOtherWay(cellChar(x, row)) == cellChar(other, row);
                          }),
                  "")
            << "row " << y << ": cells that differ from their mirror image";
}

TEST_F(FixedCells, WelcomeEmblemWritesBlackBlanksLeftOfItAndNothingElse) {
    draw(welcomeBackdrop);
    for (int y = 1; y <= 9; ++y) {
        EXPECT_EQ(failing(1, 32, y, blankOnBlack), "") << "blanks written black on black";
        EXPECT_EQ(failing(49, 80, y, untouched), "");
        EXPECT_EQ(failing(33, 48, y, noText), "");
        // The emblem's columns are all written: where it draws nothing, they show
        // black, not the cleared screen.
        EXPECT_EQ(failing(33, 48, y,
                          [](int x, int row) {
                              return !untouched(x, row) && (cellAttr(x, row) & 0x70) != 0x30;
                          }),
                  "")
            << "row " << y;
        // The streaks are light blue on blue down to their ends: no light blue cell
        // stands alone on black.
        EXPECT_EQ(failing(33, 48, y,
                          [](int x, int row) {
                              return cellChar(x, row) == ' ' || (cellAttr(x, row) & 0x0F) != 9 ||
                                     cellAttr(x, row) == 0x19;
                          }),
                  "")
            << "row " << y;
    }
    for (int y = 10; y <= 25; ++y)
        EXPECT_EQ(failing(1, 80, y, untouched), "") << "the title's rows";

    EXPECT_NE(cellChar(34, 1), ' ') << "left horn";
    EXPECT_NE(cellChar(46, 1), ' ') << "right horn";
    for (int x : {38, 42}) {
        EXPECT_EQ(screenText(x, 4, 1), "■");
        EXPECT_EQ(cellAttr(x, 4) & 0x0F, 1) << "a blue eye";
    }
    bool streakLow = false;
    for (int y = 8; y <= 9; ++y)
        for (int x = 33; x <= 48; ++x) streakLow = streakLow || cellAttr(x, y) == 0x19;
    EXPECT_TRUE(streakLow) << "light blue on blue streaks reach rows 8-9";
}

TEST_F(FixedCells, FormHasItsBoxLabelsAndDotFieldsInPlace) {
    draw(personalDetailsForm);
    EXPECT_EQ(screenText(14, 1, 32), "┌──────────────────────────────┐");
    EXPECT_EQ(screenText(14, 2, 32), "│░▒▓█▓▒░  General Info  ░▒▓█▓▒░│");
    EXPECT_EQ(screenText(14, 3, 32), "└──────────────────────────────┘");
    for (int y = 1; y <= 3; ++y) {
        EXPECT_EQ(cellAttr(14, y), 0x0F);
        EXPECT_EQ(cellAttr(45, y), 0x0F);
    }
    EXPECT_EQ(failing(15, 44, 1, [](int x, int y) { return cellAttr(x, y) == 0x0F; }), "");
    EXPECT_EQ(failing(15, 44, 3, [](int x, int y) { return cellAttr(x, y) == 0x0F; }), "");
    for (int x : {15, 16, 17, 18, 19, 20, 21, 38, 39, 40, 41, 42, 43, 44})
        EXPECT_EQ(cellAttr(x, 2), 0x08) << x;
    EXPECT_EQ(failing(24, 35, 2, [](int x, int y) { return cellAttr(x, y) == 0x07; }), "");
    for (int x : {22, 23, 36, 37}) EXPECT_TRUE(blankOnBlack(x, 2)) << x;

    struct Line {
        int x, y;
        std::string text;
    };
    const std::string dots(29, '.');
    const Line lines[] = {
        {1, 7, "1. Full Name: [" + dots + "]"},
        {1, 8, "2. Address:   [" + dots + "]"},
        {15, 9, "[" + dots + "]"},
        {1, 10, "3. City:      [" + dots + "]"},
        {1, 11, "4. State:     [..]"},
        {1, 12, "5. Zip Code:  [.....]"},
        {1, 13, "6. Voice Phone Number: [(...)...-....]"},
        {1, 14, "7. Date Of Birth: [../../..]"},
    };
    for (const Line& line : lines) {
        const int end = line.x + static_cast<int>(line.text.size()) - 1;
        const TextAttribute colour = line.y % 2 ? 0x09 : 0x0B;
        EXPECT_EQ(screenText(line.x, line.y, end - line.x + 1), line.text);
        EXPECT_EQ(
            failing(line.x, end, line.y, [&](int x, int y) { return cellAttr(x, y) == colour; }),
            "")
            << "row " << line.y;
        EXPECT_EQ(failing(1, line.x - 1, line.y, blankOnBlack), "");
        // Between the fields and the skull nothing is drawn: the answers that
        // run past a field (a long date) stay readable.
        EXPECT_EQ(failing(end + 1, 53, line.y, blankOnBlack), "") << "row " << line.y;
    }

    EXPECT_EQ(cellAttr(59, 13), 0x0A) << "left eye light green";
    EXPECT_EQ(cellAttr(65, 13), 0x2A) << "right eye light green on green";
    for (int y = 1; y <= 22; ++y) {
        EXPECT_EQ(failing(79, 80, y, untouched), "") << "nothing right of the skull";
        EXPECT_EQ(failing(46, 53, y, showsNothing), "")
            << "nothing between the fields and the skull";
    }
    bool blueStreak = false;
    for (int y = 2; y <= 8; ++y)
        for (int x = 54; x <= 78; ++x)
            blueStreak = blueStreak || (cellChar(x, y) != ' ' && (cellAttr(x, y) & 0x0F) == 1);
    EXPECT_TRUE(blueStreak) << "blue streaks above the skull";
    for (int y = 23; y <= 25; ++y)
        EXPECT_EQ(failing(1, 80, y, untouched), "") << "nothing below row 22";
}

}  // namespace
}  // namespace zyt::test

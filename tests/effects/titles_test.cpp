// The title effects: the centring column, the growing rule step by step, and
// the single sweep of a white highlight along a title.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "effects/titles.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using Titles = ConsoleTest;

// The expected columns are 40 - length / 2 in whole numbers: 23 characters give 40 - 11 = 29, and
// 79 give column 1. From 80 characters on the result is below 1, and rows 0 and 26 lie off the
// screen, so in those cases the text must start where the cursor already was.
TEST_F(Titles, WriteCentredStartsAtTheNearestColumnOrWhereTheCursorIs) {
    struct Case {
        int length;
        int row;
        int column;  // 0: the move is ignored and the text starts at (5, 3)
    };
    const Case cases[] = {
        {23, 11, 29}, {10, 12, 35}, {8, 12, 36}, {3, 1, 39},   {25, 25, 28}, {79, 10, 1},
        {0, 10, 40},  {80, 10, 0},  {81, 10, 0}, {255, 10, 0}, {10, 0, 0},   {10, 26, 0},
    };
    for (const Case& c : cases) {
        clearScreen();
        // The case before left colour 14 behind. Starting from 7 makes the 0x0E checks below prove
        // that the call sets the colour itself.
        setTextColor(7);
        gotoXY(5, 3);
        std::string text;
        // Neighbouring characters differ, so text shifted by a single cell fails the comparison.
        for (int i = 0; i < c.length; ++i) text += static_cast<char>('A' + i % 26);
        const std::string label =
            std::to_string(c.length) + " characters on row " + std::to_string(c.row);

        writeCentred(14, static_cast<std::uint8_t>(c.row), ShortText(text));

        const int startX = c.column ? c.column : 5;
        const int startY = c.column ? c.row : 3;
        // For 255 characters from (5, 3) this is 2 * 80 + 4 = 164. The text ends before cell 419,
        // which puts the cursor at column 20 of row 6.
        const int start = (startY - 1) * 80 + startX - 1;  // cell index; long texts wrap on
        // A blank to the left shows that the text did not begin earlier. Column 1 has no such
        // neighbour on its row.
        if (startX > 1) {
            EXPECT_EQ(cellChar(startX - 1, startY), 32) << label;
        }
        for (int i = 0; i < c.length; ++i) {
            int x = (start + i) % 80 + 1, y = (start + i) / 80 + 1;
            ASSERT_EQ(cellChar(x, y), text[i]) << label << " character " << i + 1;
            ASSERT_EQ(cellAttr(x, y), 0x0E) << label;
        }
        EXPECT_EQ(whereX(), (start + c.length) % 80 + 1) << label;
        EXPECT_EQ(whereY(), (start + c.length) / 80 + 1) << label;
        EXPECT_EQ(textAttribute(), 0x0E) << label;
    }
}

// The columns of the rule on a row, or {0, 0} without one; every cell between
// must be a light grey bar.
std::pair<int, int> ruleOn(const VideoBuffer& cells, int row) {
    // Columns count from 1, so 0 can stand for "no bar found".
    int first = 0, last = 0;
    for (int x = 1; x <= 80; ++x)
        if (cells[cellOffset(x, row)] != 32) {
            if (!first) first = x;
            last = x;
        }
    // Testing first keeps a blank row from being read at column 0. A gap inside the rule is
    // reported here, as the scan above finds only the two ends.
    for (int x = first; first && x <= last; ++x) {
        EXPECT_EQ(cells[cellOffset(x, row)], 0xC4) << "column " << x << " row " << row;
        EXPECT_EQ(cells[cellOffset(x, row) + 1], 0x07) << "column " << x << " row " << row;
    }
    return {first, last};
}

TEST_F(Titles, GrowRuleGrowsTwelveStepsOutwardsAfterEachDelayTheSameOnEveryCall) {
    setTextColor(3);
    platform.type("k");
    for (int call = 1; call <= 2; ++call) {
        clearScreen();
        platform.clearRecord();
        // Times are measured from here, so the second call is held to the same figures as the
        // first although the clock has moved on.
        const std::uint64_t start = platform.nowUs();

        growRule();

        // The frame shown during the delay of step k holds the rules of step
        // k - 1: nothing at first, then 3, 5, ..., 23 bars.
        const auto& frames = platform.frames();
        // The loop below indexes twelve frames, so a wrong count has to stop the test here.
        ASSERT_EQ(frames.size(), 12u) << "call " << call;
        for (int k = 0; k < 12; ++k) {
            // Step 1 sees columns 39 to 41, which is 3 bars, and step 11 sees 29 to 51, which is
            // 23.
            const std::pair<int, int> expected = k ? std::pair(40 - k, 40 + k) : std::pair(0, 0);
            EXPECT_EQ(frames[k].timeUs - start, us(50) * k) << "call " << call;
            EXPECT_EQ(ruleOn(frames[k].cells, 10), expected) << "call " << call << " step " << k;
            EXPECT_EQ(ruleOn(frames[k].cells, 13), expected) << "call " << call << " step " << k;
            EXPECT_EQ(ruleOn(frames[k].cells, 11), std::pair(0, 0));
            EXPECT_EQ(ruleOn(frames[k].cells, 12), std::pair(0, 0));
        }
        EXPECT_EQ(platform.nowUs() - start, us(600)) << "call " << call;
        // The twelfth growth, to 25 bars, comes after the last delay. No frame holds it, so it is
        // looked for in the live buffer.
        EXPECT_EQ(ruleOn(videoBuffer, 10), std::pair(28, 52)) << "call " << call;
        EXPECT_EQ(ruleOn(videoBuffer, 13), std::pair(28, 52)) << "call " << call;
        EXPECT_EQ(whereX(), 53) << "call " << call;
        EXPECT_EQ(whereY(), 13) << "call " << call;
        EXPECT_EQ(textAttribute(), 0x07) << "call " << call;
    }
    // The key typed before the first call is still waiting: neither call may read it or be cut
    // short by it.
    EXPECT_EQ(platform.keysLeft(), 1u);
}

// A title of n characters takes n - 1 frames, so the 26 characters of the long title take 25. A
// single character is the exception: it still gets one frame, in which it is white.
TEST_F(Titles, SweepTitleHighlightsAllButTheLastCharacterOnce) {
    struct Case {
        const char* text;
        std::uint8_t base;
        std::uint16_t delay;
        int frames;
    };
    const Case cases[] = {
        {"Zephyr Yonder Talkline Net", 8, 70, 25},
        {"Zephyr Yonder Talkline Net", 0, 60, 25},
        {"AB", 8, 60, 1},
        {"A", 8, 60, 1},
    };
    for (const Case& c : cases) {
        // A new platform for each case starts the clock and the frame record afresh, so the times
        // below need no starting point subtracted.
        platform = TestPlatform{};
        startConsole(platform);
        const int n = static_cast<int>(std::string(c.text).size());
        const std::string label = std::string(c.text) + " in " + std::to_string(c.base);
        // The title is drawn from the cursor, so its character i stands in column 25 + i.
        gotoXY(26, 4);
        setTextColor(3);
        platform.type("k");

        sweepTitle(c.text, c.base, c.delay);

        const auto& frames = platform.frames();
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.frames)) << label;
        for (int k = 1; k <= c.frames; ++k) {
            const Frame& f = frames[k - 1];
            EXPECT_EQ(f.timeUs, us(c.delay) * (k - 1)) << label;
            EXPECT_EQ(f.text(26, 4, n), c.text) << label;
            // In frame k only character k is white. The one before it must already be back in the
            // base colour, and the later ones must show in that colour from the first frame on.
            for (int i = 1; i <= n; ++i)
                EXPECT_EQ(f.attrAt(25 + i, 4), i == k ? 0x0F : c.base)
                    << label << " frame " << k << " character " << i;
        }
        EXPECT_EQ(platform.nowUs(), us(c.delay) * c.frames) << label;
        // Nothing is redrawn after the last delay, so the last highlighted character stays white:
        // the 25th of 26 in the long title.
        EXPECT_EQ(videoBuffer, frames.back().cells) << label;  // left as the last frame drew it
        EXPECT_EQ(whereX(), 26) << label;
        EXPECT_EQ(whereY(), 4) << label;
        // The colour left behind is 5 whatever the base was, and not the 3 set before the call.
        EXPECT_EQ(textAttribute(), 0x05) << label;
        EXPECT_EQ(platform.keysLeft(), 1u) << label;
    }
}

}  // namespace
}  // namespace zyt::test

// The key-wait prompts on the virtual clock: what each frame shows and when,
// where each prompt draws, which key ends it and which key bytes it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "effects/prompts.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using Prompts = ConsoleTest;

std::vector<const Frame*> framesWithCursorAt(const TestPlatform& platform, int x, int y) {
    std::vector<const Frame*> found;
    for (const Frame& f : platform.frames())
        if (f.cursorX == x && f.cursorY == y) found.push_back(&f);
    return found;
}

// The key bytes a caller would read after the prompt, and nothing more.
void expectKeyBytesLeft(const std::vector<KeyCode>& left, const std::string& label) {
    for (KeyCode expected : left) {
        ASSERT_TRUE(keyPressed()) << label;
        EXPECT_EQ(readKey(), expected) << label;
    }
    EXPECT_FALSE(keyPressed()) << label;
}

TEST_F(Prompts, BounceHighlightRunsEndToEndAndEndsWithTheFrameOfTheKey) {
    struct Case {
        const char* text;
        std::uint8_t highlight, base;
        std::uint16_t delay;
        double keyAt;
        std::vector<int> highlighted;  // 1-based, frame by frame
    };
    const Case cases[] = {
        {"Pause", 15, 1, 35, 340, {1, 2, 3, 4, 5, 4, 3, 2, 1, 2}},
        {"Pause", 15, 1, 35, 0, {1}},  // a key already waiting ends the first frame
        {"X", 10, 5, 70, 200, {1, 1, 1}},
        {"ab", 4, 12, 60, 230, {1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        platform = TestPlatform{};
        startConsole(platform);
        const ShortText text = c.text;
        const int n = static_cast<int>(text.size());
        const std::string label = std::string(c.text) + " key at " + std::to_string(c.keyAt);
        gotoXY(10, 5);
        setTextColor(3);
        platform.typeAt(c.keyAt, "k");

        bouncePrompt(text, c.highlight, c.base, c.delay);

        // Each frame is drawn and then shown for the frame delay with the
        // cursor after the text.
        auto drawn = framesWithCursorAt(platform, 10 + n, 5);
        ASSERT_EQ(drawn.size(), c.highlighted.size()) << label;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            EXPECT_EQ(drawn[k]->timeUs, us(c.delay) * k) << label << " frame " << k + 1;
            EXPECT_EQ(drawn[k]->text(10, 5, n), c.text) << label;
            for (int i = 1; i <= n; ++i)
                EXPECT_EQ(drawn[k]->attrAt(9 + i, 5), i == c.highlighted[k] ? c.highlight : c.base)
                    << label << " frame " << k + 1 << " character " << i;
        }
        EXPECT_EQ(platform.nowUs(), us(c.delay) * drawn.size()) << label;
        EXPECT_EQ(whereX(), 10) << label;
        EXPECT_EQ(whereY(), 5) << label;
        EXPECT_EQ(textAttribute(), c.highlighted.back() == n ? c.highlight : c.base) << label;
        expectKeyBytesLeft({'k'}, label);
    }
}

TEST_F(Prompts, BounceWithAnEmptyTextOnlyWaitsForTheKey) {
    gotoXY(10, 5);
    setTextColor(3);
    platform.typeAt(100, "k");
    const VideoBuffer before = videoBuffer;

    bouncePrompt("", 15, 1, 30);

    EXPECT_EQ(platform.nowMs(), 120);  // tested after every delay
    EXPECT_EQ(videoBuffer, before);
    EXPECT_EQ(whereX(), 10);
    EXPECT_EQ(textAttribute(), 3);
    expectKeyBytesLeft({'k'}, "empty");
}

// The spinner's row after a start on `row`: "." "·" "° " then the text.
void expectSpinnerRow(const VideoBuffer& cells, int row, const std::string& label) {
    auto at = [&](int x) {
        return std::pair{cells[cellOffset(x, row)], cells[cellOffset(x, row) + 1]};
    };
    EXPECT_EQ(at(1), std::pair(std::uint8_t{0x2E}, std::uint8_t{0x0F})) << label;
    EXPECT_EQ(at(2), std::pair(std::uint8_t{0xFA}, std::uint8_t{0x07})) << label;
    EXPECT_EQ(at(3), std::pair(std::uint8_t{0xF8}, std::uint8_t{0x08})) << label;
    EXPECT_EQ(at(4), std::pair(std::uint8_t{0x20}, std::uint8_t{0x08})) << label;
    const std::string text = "Shoot ";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(at(5 + i), std::pair(static_cast<std::uint8_t>(text[i]), std::uint8_t{0x0C}))
            << label;
}

TEST_F(Prompts, SpinnerDrawsOnTheRowBelowAndTurnsOneCellEvery40Ms) {
    struct Case {
        int startRow, promptRow, markerRowAfter;
    };
    const Case cases[] = {
        {5, 6, 5},
        {24, 25, 24},  // the last row, no scroll
        {25, 25, 24},  // the line break on row 25 scrolls first
    };
    const std::uint8_t turn[] = {0x2F, 0xC4, 0x5C, 0xB3};
    for (const Case& c : cases) {
        platform = TestPlatform{};
        startConsole(platform);
        const std::string label = "from row " + std::to_string(c.startRow);
        gotoXY(40, c.startRow);
        writeChar('M');
        gotoXY(30, c.startRow);
        platform.typeAt(250, "k");

        spinnerPrompt("Shoot ");

        // Two cycles of four frames, the key being tested after each cycle.
        auto turns = framesWithCursorAt(platform, 11, c.promptRow);
        ASSERT_EQ(turns.size(), 8u) << label;
        for (std::size_t k = 0; k < turns.size(); ++k) {
            EXPECT_EQ(turns[k]->timeUs, us(40) * k) << label;
            EXPECT_EQ(turns[k]->charAt(11, c.promptRow), turn[k % 4])
                << label << " frame " << k + 1;
            EXPECT_EQ(turns[k]->attrAt(11, c.promptRow), 0x04) << label;
        }
        EXPECT_EQ(platform.nowMs(), 320) << label;
        expectSpinnerRow(videoBuffer, c.promptRow, label);
        EXPECT_EQ(cellChar(11, c.promptRow), 0xB3) << label;
        EXPECT_EQ(cellAttr(11, c.promptRow), 0x04) << label;
        EXPECT_EQ(cellChar(40, c.markerRowAfter), 'M') << label;
        EXPECT_EQ(whereX(), 11) << label;
        EXPECT_EQ(whereY(), c.promptRow) << label;
        EXPECT_EQ(textAttribute(), 0x04) << label;
        expectKeyBytesLeft({'k'}, label);
    }
}

TEST_F(Prompts, SpinnerThrowsAwayOneWaitingKeyByteAndLeavesTheRest) {
    struct Case {
        const char* name;
        std::vector<Key> waiting;
        bool keyLater;  // "k" typed at 250 ms, in the second cycle
        double endMs;
        std::vector<KeyCode> left;
    };
    const Case cases[] = {
        {"nothing waiting", {}, true, 320, {'k'}},
        {"one key waiting", {{'a', 0}}, true, 320, {'k'}},
        {"two keys waiting", {{'a', 0}, {'b', 0}}, false, 160, {'b'}},
        {"an arrow waiting", {upArrow}, false, 160, {72}},
    };
    for (const Case& c : cases) {
        platform = TestPlatform{};
        startConsole(platform);
        for (Key key : c.waiting) platform.type(key);
        if (c.keyLater) platform.typeAt(250, "k");

        spinnerPrompt("Shoot ");

        EXPECT_EQ(platform.nowMs(), c.endMs) << c.name;
        expectKeyBytesLeft(c.left, c.name);
    }
}

// For each 40 ms flash, the column of the one blue cell on row 5.
std::vector<int> flashColumns(const TestPlatform& platform) {
    std::vector<int> columns;
    for (const Frame& f : platform.frames()) {
        std::vector<int> blue;
        for (int x = 1; x <= 80; ++x)
            if (f.attrAt(x, 5) == 0x01) blue.push_back(x);
        if (blue.empty()) continue;
        EXPECT_EQ(blue.size(), 1u) << "at " << f.timeUs << " us";
        EXPECT_EQ(f.timeUs, us(40) * columns.size());
        columns.push_back(blue.front());
    }
    return columns;
}

std::vector<int> repeated(std::vector<int> cycle, int times, std::vector<int> before = {}) {
    for (int i = 0; i < times; ++i) before.insert(before.end(), cycle.begin(), cycle.end());
    return before;
}

TEST_F(Prompts, PulseFlashesForwardsAndBackEachCycleAndCreepsFromTheLeftEdge) {
    struct Case {
        int startColumn;
        double keyAt;
        std::vector<int> flashes;  // column of each 40 ms flash
        int lastColumn;            // where the last cycle drew the text
    };
    const Case cases[] = {
        {10, 300, repeated({9, 10, 11, 11, 10, 9}, 2), 9},
        {3, 300, repeated({2, 3, 4, 4, 3, 2}, 2), 2},
        // The move to column 0 is ignored: later cycles start two columns right.
        {2, 500, repeated({3, 4, 5, 5, 4, 3}, 2, {1, 2, 3, 3, 2, 1}), 3},
        {1, 500, repeated({3, 4, 5, 5, 4, 3}, 2, {1, 2, 3, 3, 2, 1}), 3},
    };
    for (const Case& c : cases) {
        platform = TestPlatform{};
        startConsole(platform);
        const std::string label = "from column " + std::to_string(c.startColumn);
        gotoXY(static_cast<std::uint8_t>(c.startColumn), 5);
        setTextColor(3);
        platform.typeAt(c.keyAt, "k");

        pulsePrompt("Hi!");

        EXPECT_EQ(flashColumns(platform), c.flashes) << label;
        // A cycle is 2n flashes; the key is tested at the end of one.
        EXPECT_EQ(platform.nowUs(), us(40) * c.flashes.size()) << label;
        EXPECT_EQ(screenText(c.lastColumn, 5, 3), "Hi!") << label;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(screenAttr(c.lastColumn + i, 5), 0x0F) << label;
        EXPECT_EQ(whereX(), c.lastColumn) << label;
        EXPECT_EQ(whereY(), 5) << label;
        EXPECT_EQ(textAttribute(), 0x0F) << label;
        EXPECT_EQ(platform.keysLeft(), 0u) << label;
    }
}

// Started at column 79, the text runs past column 80: the console wraps the
// third character onto the next row, and the relative moves do not follow it
// back, so the flashes go on in row 6 and the blue "!" in column 80 stays.
TEST_F(Prompts, PulseWhoseTextCrossesColumnEightyGoesOnInTheNextRow) {
    struct Flash {
        int blueX, blueY;      // the cell shown blue (the other blue one: column 80)
        int cursorX, cursorY;  // where the cursor stands during the flash
        const char* row6;      // columns 1-5 of row 6
    };
    const Flash flashes[] = {
        {78, 5, 79, 5, "     "},
        {79, 5, 80, 5, "     "},
        {80, 5, 1, 6, "     "},
        {1, 6, 1, 6, "!    "},
        {2, 6, 2, 6, "!i   "},
        {1, 6, 1, 6, "Hi   "},
        // The second cycle starts two columns right of the wrapped text.
        {3, 6, 4, 6, "HiH  "},
        {4, 6, 5, 6, "HiHi "},
        {5, 6, 6, 6, "HiHi!"},
        {5, 6, 5, 6, "HiHi!"},
        {4, 6, 4, 6, "HiHi!"},
        {3, 6, 3, 6, "HiHi!"},
    };
    gotoXY(79, 5);
    platform.typeAt(300, "k");

    pulsePrompt("Hi!");

    // What each 40 ms wait shows: the last frame presented at its start.
    std::vector<const Frame*> shown(std::size(flashes), nullptr);
    for (const Frame& f : platform.frames())
        if (f.timeUs % us(40) == 0 && f.timeUs / us(40) < shown.size())
            shown[f.timeUs / us(40)] = &f;
    ASSERT_EQ(std::count(shown.begin(), shown.end(), nullptr), 0);
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const Frame& f = *shown[k];
        const Flash& want = flashes[k];
        const std::string label = "flash " + std::to_string(k + 1);
        EXPECT_EQ(f.attrAt(want.blueX, want.blueY), 0x01) << label;
        std::string blue;
        for (int y = 5; y <= 6; ++y)
            for (int x = 1; x <= 80; ++x)
                if (f.attrAt(x, y) == 0x01 && !(x == want.blueX && y == want.blueY) &&
                    !(x == 80 && y == 5))
                    blue += std::to_string(x) + "," + std::to_string(y) + " ";
        EXPECT_EQ(blue, "") << label << ": one flash at a time";
        EXPECT_EQ(f.cursorX, want.cursorX) << label;
        EXPECT_EQ(f.cursorY, want.cursorY) << label;
        EXPECT_EQ(f.text(1, 6, 5), want.row6) << label;
        if (k >= 2) {
            EXPECT_EQ(f.text(78, 5, 3), "Hi!") << label;
        }
    }
    EXPECT_EQ(platform.nowMs(), 480);
    EXPECT_EQ(screenText(78, 5, 3), "Hi!");
    EXPECT_EQ(screenAttr(78, 5), 0x0F);
    EXPECT_EQ(screenAttr(79, 5), 0x0F);
    EXPECT_EQ(screenAttr(80, 5), 0x01)
        << "the wrapped character is never drawn white again in column 80";
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(screenAttr(x, 6), 0x0F) << x;
    EXPECT_EQ(whereX(), 3);
    EXPECT_EQ(whereY(), 6);
    EXPECT_EQ(textAttribute(), 0x0F);
}

TEST_F(Prompts, PulseReadsExactlyOneKeyByte) {
    struct Case {
        const char* name;
        std::vector<Key> typed;  // at 100 ms, in the first cycle
        std::vector<KeyCode> left;
    };
    const Case cases[] = {
        {"a key", {{'x', 0}}, {}},
        {"two keys", {{'x', 0}, {'y', 0}}, {'y'}},
        {"an arrow", {downArrow}, {80}},
    };
    for (const Case& c : cases) {
        platform = TestPlatform{};
        startConsole(platform);
        gotoXY(10, 5);
        for (Key key : c.typed) platform.typeAt(100, key);

        pulsePrompt("Hi!");

        EXPECT_EQ(platform.nowMs(), 240) << c.name;
        expectKeyBytesLeft(c.left, c.name);
    }
}

}  // namespace
}  // namespace zyt::test

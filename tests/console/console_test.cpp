// The console's rules: colours, cursor moves, the output rules for control
// bytes and the wrap at column 80, scrolling, deleteLine, keys and the break.
#include <gtest/gtest.h>

#include <string>

#include "console/exit_status.h"
#include "console/text_file.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using Console = ConsoleTest;

TEST_F(Console, StartsBlankInLightGreyOnBlackAtTopLeft) {
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            ASSERT_EQ(cellChar(x, y), 32);
            ASSERT_EQ(cellAttr(x, y), 0x07);
        }
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 1);
    EXPECT_EQ(textAttribute(), 0x07);
}

TEST_F(Console, ColourRules) {
    struct Step {
        bool background;
        std::uint8_t value;
        TextAttribute expected;
    };
    // Starts from 0x07.
    const Step steps[] = {
        {false, 20, 0x84},    // 16-255: foreground value AND 15, blink set
        {false, 4, 0x04},     // 0-15: blink cleared
        {true, 9, 0x14},      // background is the value AND 7
        {false, 0xFF, 0x9F},  // background kept
        {true, 0, 0x8F},      // foreground and blink kept
        {false, 15, 0x0F},
    };
    for (const Step& s : steps) {
        if (s.background) setTextBackground(s.value);
        else setTextColor(s.value);
        EXPECT_EQ(textAttribute(), s.expected) << "after " << int(s.value);
    }
}

TEST_F(Console, GotoOutsideTheScreenIsIgnoredAsAWhole) {
    gotoXY(10, 12);
    const std::pair<int, int> outside[] = {{0, 5}, {81, 5}, {5, 0}, {5, 26}, {0, 0}, {255, 255}};
    for (auto [x, y] : outside) {
        gotoXY(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
        EXPECT_EQ(whereX(), 10) << x << "," << y;
        EXPECT_EQ(whereY(), 12) << x << "," << y;
    }
    gotoXY(80, 25);
    EXPECT_EQ(whereX(), 80);
    EXPECT_EQ(whereY(), 25);
}

TEST_F(Console, ControlBytesFollowTheOutputRules) {
    struct Case {
        int x, y;
        std::uint8_t byte;
        int endX, endY;
        bool cellWritten;
    };
    const Case cases[] = {
        {10, 5, 8, 9, 5, false},    // back-step, cell kept
        {1, 5, 8, 1, 5, false},     // nothing at column 1
        {10, 5, 13, 1, 5, false},   // carriage return keeps the row
        {10, 5, 10, 10, 6, false},  // line feed keeps the column
        {10, 5, 7, 10, 5, false},   // bell: nothing written, no move
        {10, 5, 9, 11, 5, true},    // a tab is a glyph
        {10, 5, 0, 11, 5, true},   {10, 5, 12, 11, 5, true}, {10, 5, 27, 11, 5, true},
        {80, 5, 'A', 1, 6, true},  // the wrap comes at once after column 80
    };
    for (const Case& c : cases) {
        clearScreen();
        gotoXY(static_cast<std::uint8_t>(c.x), static_cast<std::uint8_t>(c.y));
        cellChar(c.x, c.y) = '#';
        writeChar(c.byte);
        EXPECT_EQ(whereX(), c.endX) << "byte " << int(c.byte);
        EXPECT_EQ(whereY(), c.endY) << "byte " << int(c.byte);
        EXPECT_EQ(cellChar(c.x, c.y), c.cellWritten ? c.byte : '#') << "byte " << int(c.byte);
    }
    EXPECT_EQ(platform.bells().size(), 1u);
}

TEST_F(Console, WritingEightyCharactersWrapsAndScrollsOnlyOnTheLastRow) {
    const ShortText eighty(std::string(80, 'x'));
    gotoXY(1, 24);
    writeText(eighty);
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 25);
    EXPECT_EQ(cellChar(1, 24), 'x');  // no scroll yet

    gotoXY(1, 1);
    writeText("top");
    setTextBackground(1);
    gotoXY(1, 25);
    writeText(eighty);  // the 80th character scrolls the screen at once
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 25);
    EXPECT_EQ(cellChar(1, 23), 'x');  // the former row 24
    EXPECT_EQ(cellChar(1, 24), 'x');  // the former row 25
    EXPECT_EQ(cellChar(1, 1), 32);    // "top" is gone
    for (int x = 1; x <= 80; ++x) EXPECT_EQ(cellAttr(x, 25), 0x17) << x;
}

TEST_F(Console, LineFeedOnTheLastRowScrollsAndKeepsTheColumn) {
    gotoXY(1, 2);
    writeText("second");
    gotoXY(30, 25);
    writeChar(10);
    EXPECT_EQ(whereX(), 30);
    EXPECT_EQ(whereY(), 25);
    EXPECT_EQ(screenText(1, 1, 6), "second");
}

TEST_F(Console, DeleteLineMovesTheRowsBelowUp) {
    for (int y = 1; y <= 25; ++y) cellChar(1, y) = static_cast<std::uint8_t>('A' + y - 1);
    setTextColor(4);
    gotoXY(7, 3);
    deleteLine();
    EXPECT_EQ(cellChar(1, 2), 'B');  // above: untouched
    EXPECT_EQ(cellChar(1, 3), 'D');
    EXPECT_EQ(cellChar(1, 24), 'Y');
    EXPECT_EQ(cellChar(1, 25), 32);
    EXPECT_EQ(cellAttr(1, 25), 0x04);
    EXPECT_EQ(whereX(), 7);
    EXPECT_EQ(whereY(), 3);

    gotoXY(1, 25);
    cellChar(1, 24) = 'Q';
    cellChar(1, 25) = 'R';
    deleteLine();  // on row 25 only that row is blanked
    EXPECT_EQ(cellChar(1, 24), 'Q');
    EXPECT_EQ(cellChar(1, 25), 32);
}

TEST_F(Console, ClearScreenUsesTheCurrentAttribute) {
    gotoXY(40, 12);
    setTextBackground(1);
    setTextColor(14);
    clearScreen();
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) ASSERT_EQ(cellAttr(x, y), 0x1E);
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 1);
}

TEST_F(Console, ExtendedKeysArriveAsZeroThenTheScanCode) {
    platform.type(upArrow);
    platform.type("a");
    EXPECT_TRUE(keyPressed());
    EXPECT_EQ(readKey(), 0);
    EXPECT_TRUE(keyPressed());  // the second byte is pending
    EXPECT_EQ(readKey(), 72);
    EXPECT_EQ(readKey(), 'a');
    EXPECT_FALSE(keyPressed());
}

TEST_F(Console, KeysTypedDuringADelayStayQueuedInOrder) {
    platform.typeAt(10, "x");
    platform.typeAt(20, "y");
    EXPECT_FALSE(keyPressed());
    delayMs(50);
    EXPECT_EQ(platform.nowMs(), 50);
    EXPECT_EQ(readKey(), 'x');
    EXPECT_EQ(readKey(), 'y');
}

TEST_F(Console, ReadKeyWaitsForTheNextKey) {
    platform.typeAt(500, "k");
    EXPECT_EQ(readKey(), 'k');
    EXPECT_EQ(platform.nowMs(), 500);
}

TEST_F(Console, ToneIgnoresFrequenciesUpTo18) {
    startTone(18);
    startTone(0);
    startTone(220);
    stopTone();
    ASSERT_EQ(platform.tones().size(), 2u);
    EXPECT_EQ(platform.tones()[0].hertz, 220);
    EXPECT_EQ(platform.tones()[1].hertz, 0);
}

TEST_F(Console, EveryChangeIsPresentedBeforeTheNextWait) {
    writeText("frame one");
    delayMs(40);
    writeText(" and two");
    EXPECT_FALSE(keyPressed());
    ASSERT_EQ(platform.frames().size(), 2u);
    EXPECT_EQ(platform.frames()[0].text(1, 1, 9), "frame one");
    EXPECT_EQ(platform.frames()[0].timeUs, 0u);
    EXPECT_EQ(platform.frames()[1].text(1, 1, 17), "frame one and two");
    EXPECT_EQ(platform.frames()[1].timeUs, 40000u);
}

// The break is examined at the end of readKey and of each console write,
// and then discards the queued keys.
TEST_F(Console, BreakStopsAtTheNextReadOrWrite) {
    struct Case {
        const char* name;
        void (*run)(TestPlatform&);
    };
    const Case cases[] = {
        {"while readKey waits",
         [](TestPlatform& p) {
             p.breakAt(100);
             p.typeAt(200, "late");
             for (;;) readKey();
         }},
        {"after a delay, at the next write",
         [](TestPlatform& p) {
             p.breakAt(10);
             delayMs(50);
             EXPECT_TRUE(p.breakRequested());
             writeText("x");
         }},
        {"at writeLine",
         [](TestPlatform& p) {
             p.pressBreak();
             writeLine();
         }},
    };
    for (const Case& c : cases) {
        platform = TestPlatform{};
        startConsole(platform);
        gotoXY(5, 3);
        platform.type("queued");
        int status = statusOf([&] { c.run(platform); });
        EXPECT_EQ(status, 255) << c.name;
        EXPECT_FALSE(platform.breakRequested()) << c.name;
        EXPECT_EQ(whereX(), 1) << c.name;
        EXPECT_FALSE(keyPressed()) << c.name;  // queued keys were discarded
    }
}

TEST_F(Console, BreakPrintsCaretCAtTheCursorAndEndsTheLine) {
    gotoXY(5, 3);
    setTextColor(12);
    platform.type("abc");
    platform.breakAt(0);
    EXPECT_EQ(statusOf([] {
                  readKey();
                  readKey();
              }),
              255);
    EXPECT_EQ(screenText(5, 3, 2), "^C");
    EXPECT_EQ(screenAttr(5, 3), 0x0C);
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 4);
    EXPECT_EQ(platform.keysLeft(), 0u);
    // The last picture is presented before the run ends.
    EXPECT_EQ(platform.frames().back().text(5, 3, 2), "^C");
}

TEST_F(Console, KeyPressedAndDelayDoNotStopForABreak) {
    platform.pressBreak();
    EXPECT_FALSE(keyPressed());
    delayMs(10);
    EXPECT_TRUE(platform.breakRequested());
    EXPECT_EQ(statusOf([] { writeChar('x'); }), 255);
}

// When the platform says the run cannot go on, the console ends it after
// the call that saw it, with the status that tells why.
TEST_F(Console, APlatformEndingEndsTheRunAtTheNextWait) {
    const std::pair<Ending, int> endings[] = {{Ending::hangup, hangupStatus},
                                              {Ending::terminated, terminatedStatus},
                                              {Ending::quit, quitStatus}};
    const std::pair<const char*, void (*)()> waits[] = {
        {"readKey", [] { readKey(); }},
        {"keyPressed", [] { keyPressed(); }},
        {"delayMs", [] { delayMs(100); }},
        {"an EINTR retry", [] { stopIfInterrupted(); }},
    };
    for (auto [why, status] : endings)
        for (auto [name, wait] : waits) {
            platform = TestPlatform{};
            startConsole(platform);
            platform.type("k");
            platform.endWith(why);
            EXPECT_EQ(statusOf(wait), status) << name;
        }
}

TEST_F(Console, AnEintrRetryStopsForABreak) {
    stopIfInterrupted();  // nothing came: the caller tries again
    platform.pressBreak();
    EXPECT_EQ(statusOf([] { stopIfInterrupted(); }), breakStatus);
    EXPECT_EQ(screenText(1, 1, 2), "^C");
}

// The I/O failure stop completes with a break pending: its status, its line
// alone, no "^C" behind it.
TEST_F(Console, TheIoFailureStopIsNotCutIntoByAPendingBreak) {
    gotoXY(1, 3);
    platform.pressBreak();
    EXPECT_EQ(statusOf([] { ioFailureStop(ioError::fileNotFound, FileOperation::openForReading); }),
              2);
    EXPECT_EQ(screenText(1, 3, 32), "Runtime error 002 at 0000:0B2E. ");
    EXPECT_EQ(screenText(1, 4, 2), "  ");
    EXPECT_EQ(whereY(), 4);
    EXPECT_EQ(whereX(), 1);
}

TEST(ShortTextCp437, TurnsUtf8SourceIntoCp437Bytes) {
    EXPECT_EQ(cp437("┌─■·∙°ƒ").view(), "\xDA\xC4\xFE\xFA\xF9\xF8\x9F");
    EXPECT_EQ(cp437("plain").view(), "plain");
    EXPECT_THROW(cp437("\u20AC"), std::invalid_argument);  // the euro sign has no CP437 glyph
    EXPECT_EQ(ShortText(std::string(300, 'x')).size(), 255u);
}

}  // namespace
}  // namespace zyt::test

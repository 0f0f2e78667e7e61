// How the information screens take their keys: which key ends which page,
// when, and what is left waiting for the next key read of the program.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "screens/screens.h"
#include "shell/main_menu.h"
#include "shell/program_flow.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using KeyWaits = ConsoleTest;

struct TimedKey {
    double ms;  // 0: typed ahead
    Key key;
};
constexpr Key letter(char c) { return Key{static_cast<std::uint8_t>(c), 0}; }

// The paces that the times below add up: a "Pause" frame of the rules and the
// echo listing 35 ms; the welcome's wipe 1800 ms, spinner cycle 160 ms, rule
// 600 ms, title pause frame 70 ms; the credits' thanks pause frame 60 ms, fade
// 750 ms, farewell 255 + 25 x 60 + 25 x 70 ms.
TEST_F(KeyWaits, EachPageTakesItsKeyAtTheEndOfAFrameOrCycle) {
    struct Case {
        const char* what;
        void (*run)();
        std::vector<TimedKey> keys;
        double returnsAtMs;
        std::size_t keysLeft;
    };
    const Case cases[] = {
        {"rules: two quick keys pass both pages after one frame each",
         showRules,
         {{0, letter('a')}, {0, letter(' ')}},
         70,
         0},
        {"rules: a key typed ahead ends the first page after one frame",
         showRules,
         {{0, letter('\r')}, {1000, letter('b')}},
         35 + 28 * 35,
         0},
        {"rules: an arrow at the first page leaves the second after one frame",
         showRules,
         {{1000, downArrow}},
         29 * 35 + 35,
         0},
        {"echo listing: two quick keys pass both pages",
         showEchoListing,
         {{0, escape}, {0, letter('x')}},
         70,
         0},
        {"echo listing: an arrow at the first page leaves the second after one frame",
         showEchoListing,
         {{1000, upArrow}},
         29 * 35 + 35,
         0},
        {"welcome: the spinner throws away the key of the wipe; the second ends it after a cycle",
         playWelcome,
         {{0, letter('a')}, {0, letter('b')}, {0, letter('c')}},
         1800 + 160 + 600 + 70,
         0},
        {"welcome: a key during the title animation ends the pause after one frame",
         playWelcome,
         {{0, letter('a')}, {0, letter('b')}, {2000, letter('c')}},
         1800 + 160 + 600 + 70,
         0},
        {"welcome: an arrow's scan code ends the title page after one frame",
         playWelcome,
         {{2000, downArrow}},
         1800 + 2 * 160 + 600 + 70,
         0},
        {"credits: the staff page's key and all later ones stay unread",
         playCredits,
         {{0, letter('a')},
          {0, letter('b')},
          {0, letter('c')},
          {1000, letter('d')},
          {3000, letter('e')}},
         60 + 600 + 160 + 750 + 3505,
         3},
        {"credits: a key during the staff title is thrown away by the spinner",
         playCredits,
         {{1000, letter('a')}, {1300, letter('b')}, {3000, letter('c')}},
         1020 + 600 + 9 * 160 + 750 + 3505,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startConsole(platform = TestPlatform{});
        for (const TimedKey& k : c.keys) platform.typeAt(k.ms, k.key);
        c.run();
        EXPECT_EQ(platform.nowMs(), c.returnsAtMs);
        EXPECT_EQ(platform.keysLeft(), c.keysLeft);
        EXPECT_EQ(keyPressed(), c.keysLeft > 0) << "no scan code left waiting";
    }
}

// The one key byte read after a page's last prompt leaves an arrow's scan
// code for the menu, which takes it as its first key.
TEST_F(KeyWaits, AnArrowAtTheLastPromptMovesTheMenuThatComesBack) {
    struct Case {
        const char* what;
        std::vector<Key> keys;  // from the menu of the first pass on
        int highlighted;
    };
    const Case cases[] = {
        {"rules, down", {downArrow, enter, letter('a'), downArrow}, 2},
        {"rules, up", {downArrow, enter, letter('a'), upArrow}, 5},
        {"echo listing, down", {downArrow, downArrow, enter, letter('a'), downArrow}, 2},
        {"echo listing, up", {downArrow, downArrow, enter, letter('a'), upArrow}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startConsole(platform = TestPlatform{});
        for (Key k : c.keys) platform.type(k);
        runMenuPass();
        EXPECT_THROW(runMenuPass(), KeysExhausted);  // the menu waits for its next key
        for (int item = 1; item <= 5; ++item)
            EXPECT_EQ(screenAttr(29, 13 + item) == 0x0F, item == c.highlighted) << "item " << item;
    }
}

// The welcome's last key is read the same way: an arrow there reaches the
// first menu.
TEST_F(KeyWaits, AnArrowEndingTheWelcomeMovesTheFirstMenu) {
    platform.typeAt(3000, letter('a'));
    platform.typeAt(6000, upArrow);
    EXPECT_THROW(runProgram(), KeysExhausted);
    EXPECT_EQ(screenAttr(29, 18), 0x0F) << "item 5 highlighted";
    EXPECT_EQ(screenAttr(29, 14), 0x01);
}

}  // namespace
}  // namespace zyt::test

// Thousands of keys pasted at once: at the menu, into the editors and at the
// key-wait prompts each is taken in typing order or thrown away exactly where
// the screens say, and what they leave stays queued for the next reader.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/keyboard_line.h"
#include "effects/prompts.h"
#include "form/field_editors.h"
#include "shell/main_menu.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using InputFlood = ConsoleTest;

constexpr int pasted = 5000;

// A paste of printable characters, none of them alike to its neighbours.
std::string printablePaste(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(' ' + (i * 37) % 95);
    return text;
}

int highlightedIn(const Frame& frame) {
    for (int item = 1; item <= 5; ++item)
        if (frame.attrAt(29, 13 + item) == 0x0F) return item;
    return 0;
}

TEST_F(InputFlood, TheMenuTakesEveryKeyInOrderWithItsOwnRepaint) {
    // Up and down in their arrow and letter forms, and keys the menu ignores.
    const Key keys[] = {downArrow, upArrow,   Key{'P', 0}, downArrow, Key{'x', 0},
                        f1,        downArrow, Key{'H', 0}, leftArrow};
    const int moves[] = {1, -1, 1, 1, 0, 0, 1, -1, 0};
    std::vector<int> expected = {1};
    int item = 1;
    for (int i = 0; i < pasted; ++i) {
        std::size_t k =
            (static_cast<std::size_t>(i) * 5 + static_cast<std::size_t>(i) / 9) % std::size(keys);
        platform.type(keys[k]);
        if (moves[k] == 0) continue;
        item = (item - 1 + moves[k] + 5) % 5 + 1;
        expected.push_back(item);
    }
    platform.type(enter);
    platform.type("after");

    EXPECT_EQ(chooseMenuItem(), item);
    std::vector<int> shown;
    for (const Frame& frame : platform.frames()) shown.push_back(highlightedIn(frame));
    EXPECT_EQ(shown, expected) << "one frame per move, each with the item of that move";
    EXPECT_EQ(platform.keysLeft(), 5u) << "the keys after Enter stay queued";
}

// Digits among thousands of other keys, which the phone editor ignores.
std::string digitsAmongOthers() {
    std::string keys = printablePaste(pasted);
    std::erase_if(keys, [](char c) { return c >= '0' && c <= '9'; });
    for (int i = 0; i < 12; ++i)
        keys.insert(keys.begin() + 400 * i, static_cast<char>('0' + (i * 3) % 10));
    return keys;
}

TEST_F(InputFlood, EditorsTakeWhatFitsAndLeaveWhatFollowsEnter) {
    const std::string paste = printablePaste(pasted);
    struct Case {
        const char* editor;
        std::string keys;  // pasted, then Enter and five more keys
        std::function<std::string()> run;
        std::string expected;  // the answer, or what the line shows
        std::size_t beeps;
    };
    const Case cases[] = {
        {"editLine(61)", paste, [] { return editLine(61).str(); }, paste.substr(0, 60),
         pasted - 60},
        {"editPhoneNumber", digitsAmongOthers(), [] { return editPhoneNumber().str(); },
         "0369258147", 2},
        {"readKeyboardLine", paste,
         [] {
             gotoXY(1, 1);
             readKeyboardLine();
             return screenText(1, 1, 80) + screenText(1, 2, 80);
         },
         paste.substr(0, 126) + std::string(34, ' '), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        platform = TestPlatform();
        startConsole(platform);
        platform.type(c.keys);
        platform.type(enter);
        platform.type("after");
        EXPECT_EQ(c.run(), c.expected);
        EXPECT_EQ(platform.tones().size(), 2 * c.beeps) << "each refused key beeps once";
        EXPECT_EQ(platform.keysLeft(), 5u) << "the keys after Enter stay queued";
    }
}

TEST_F(InputFlood, APromptReturnsAfterOneCycleAndTakesOnlyItsOwnKeys) {
    struct Case {
        const char* prompt;
        std::function<void()> run;
        std::size_t taken;  // key bytes the prompt itself reads
        double cycleMs;
    };
    const Case cases[] = {
        {"spinnerPrompt", [] { spinnerPrompt("Shoot "); }, 1, 4 * 40},
        {"bouncePrompt", [] { bouncePrompt("Pause", 15, 1, 35); }, 0, 35},
        {"pulsePrompt", [] { pulsePrompt("Slam A Key"); }, 1, 2 * 10 * 40},
    };
    const std::string paste = printablePaste(pasted);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        platform = TestPlatform();
        startConsole(platform);
        gotoXY(10, 10);
        platform.type(paste);
        c.run();
        EXPECT_EQ(platform.nowMs(), c.cycleMs) << "one cycle";
        EXPECT_EQ(platform.keysLeft(), pasted - c.taken);
        EXPECT_EQ(readKey(), static_cast<KeyCode>(paste[c.taken]))
            << "the next key is the next one typed";
    }
}

TEST_F(InputFlood, ABreakInTheMiddleThrowsAwayEveryQueuedKey) {
    platform.type(printablePaste(pasted));  // each key past the 60th beeps for 100 ms
    platform.breakAt(1000);
    EXPECT_EQ(statusOf([] { editLine(61); }), 255);
    EXPECT_EQ(platform.keysLeft(), 0u);
}

}  // namespace
}  // namespace zyt::test

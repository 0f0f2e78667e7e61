// The console's line input: echo, erasing, bringing erased characters back,
// ignored keys and the end at Enter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keyboard_line.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using KeyboardLine = ConsoleTest;

// Takes capital letters only: 'A' gives 1 and 'S' gives 19. The second byte stays 0, as for a
// plain key.
constexpr Key ctrl(char letter) { return Key{static_cast<std::uint8_t>(letter - 'A' + 1), 0}; }

std::string trimmed(std::string row) {
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased and the result is empty.
    row.erase(row.find_last_not_of(' ') + 1);
    return row;
}

TEST_F(KeyboardLine, KeyTable) {
    struct Case {
        const char* what;
        std::vector<Key> keys;  // Enter follows
        const char* shown;      // row 11 from column 1 afterwards
    };
    const Key a{'a', 0}, b{'b', 0}, c{'c', 0}, d{'d', 0}, x{'x', 0};
    // Erased characters stay within reach by position: after a, b, c and Escape, the x takes the
    // first place and Ctrl-F brings back only the second and third, which gives "xbc".
    const Case cases[] = {
        {"typed and echoed", {a, b, c}, "abc"},
        {"Backspace erases the last", {a, b, c, backspace, d}, "abd"},
        {"Ctrl-S is Backspace", {a, b, c, ctrl('S'), d}, "abd"},
        {"Backspace on an empty line", {backspace, a}, "a"},
        {"Escape erases the line", {a, b, c, escape}, ""},
        {"Ctrl-A is Escape", {a, b, c, ctrl('A')}, ""},
        {"Ctrl-D brings back one", {a, b, c, backspace, backspace, ctrl('D')}, "ab"},
        {"Ctrl-F brings back all", {a, b, c, escape, ctrl('F')}, "abc"},
        {"brought back behind a new character", {a, b, c, escape, x, ctrl('F')}, "xbc"},
        {"nothing to bring back", {a, ctrl('D'), ctrl('F')}, "a"},
        {"extended keys ignored, both bytes", {a, upArrow, downArrow, f1, b}, "ab"},
        {"other control keys ignored", {a, Key{9, 0}, ctrl('Z'), Key{3, 0}, ctrl('Q'), b}, "ab"},
        {"upper half echoed", {Key{0x82, 0}, Key{0xFE, 0}}, "é■"},
    };
    for (const Case& t : cases) {
        startConsole(platform);
        gotoXY(1, 11);
        for (Key k : t.keys) platform.type(k);
        platform.type(enter);
        readKeyboardLine();
        EXPECT_EQ(trimmed(screenText(1, 11, 80)), t.shown) << t.what;
        EXPECT_EQ(whereX(), 1) << t.what;
        EXPECT_EQ(whereY(), 12) << t.what;
        // No key left over means that the ignored keys, the second bytes of extended keys and
        // Enter itself were all read.
        EXPECT_EQ(platform.keysLeft(), 0u) << t.what;
    }
}

TEST_F(KeyboardLine, HoldsAt126CharactersAndWrapsAtColumn80) {
    gotoXY(1, 24);
    setTextColor(15);
    // Of the 130 characters 126 are kept and 4 dropped. They fill the 80 columns of row 24 and 46
    // of row 25; Enter on the last row then scrolls both up by one.
    platform.type(std::string(130, 'q'));
    platform.type(enter);
    readKeyboardLine();
    // 80 on the first row, which scrolled up at Enter, 46 on the next.
    EXPECT_EQ(screenText(1, 23, 80), std::string(80, 'q'));
    EXPECT_EQ(trimmed(screenText(1, 24, 80)), std::string(46, 'q'));
    EXPECT_EQ(screenAttr(46, 24), 0x0F);
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 25);
}

}  // namespace
}  // namespace zyt::test

// The field editors: their key tables, what they echo and where, the colours
// they leave, and the beep with which they refuse a key.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "form/field_editors.h"
#include "form/key_script.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using namespace std::literals;
using FieldEditors = ConsoleTest;

// The character bytes of n cells from (x, y).
std::string rowBytes(int x, int y, int n) {
    // The bytes come raw from the screen buffer as it stands now, so expected strings can hold
    // control bytes such as 0 or 0x1B.
    std::string bytes;
    for (int i = 0; i < n; ++i) bytes += static_cast<char>(cellChar(x + i, y));
    return bytes;
}

// This differs from every colour the editors are expected to leave (0x0E, 0x0B, 0x01), so a mask
// cell that gets repainted shows up in its attribute.
constexpr TextAttribute textAttributeOfMask = 0x03;

// Draws the phone mask at (1, 20) and puts the cursor on its first dot.
void drawPhoneMask() {
    // The digit cells are columns 3 to 5, 7 to 9 and 11 to 14; the brackets and the dash stand at
    // 1, 2, 6, 10 and 15.
    gotoXY(1, 20);
    setTextColor(textAttributeOfMask);
    writeText("[(...)...-....]");
    gotoXY(3, 20);
}

TEST_F(FieldEditors, BeepIsA220HzToneFor100Ms) {
    beep();
    // A single beep records two events, one that starts the tone and one that silences it.
    ASSERT_EQ(platform.tones().size(), 2u);
    EXPECT_EQ(platform.tones()[0].hertz, 220);
    EXPECT_EQ(platform.tones()[0].timeUs, 0u);
    EXPECT_EQ(platform.tones()[1].hertz, 0) << "the speaker is left silent";
    EXPECT_EQ(platform.tones()[1].timeUs, 100'000u);
    EXPECT_EQ(platform.nowUs(), 100'000u) << "returns after the tone";
}

TEST_F(FieldEditors, EditLineKeyTable) {
    const std::string sixty(60, 'a');
    struct Case {
        const char* what;
        // One more than the number of characters accepted: 9 takes 8.
        std::int16_t limit;
        std::string keys;
        std::string answer;
        int beeps;
        // A last blank proves that the cell after the text was not written; a dot there is one
        // that Backspace left.
        std::string screen;  // the cells from the field's first, after editing
        int endX;            // the cursor's column; the field starts at 10
    };
    // In "ab\b\b\bz\r" two Backspaces turn columns 11 and 10 into dots, the third beeps, and z
    // covers only the dot at 10, which gives "z." with the cursor at 11. The arrow counts as two
    // characters, so x, 0, H and y end at column 14. Of the control bytes, 0x07 takes no cell
    // while 0x1B and the tab take one each, hence column 12. The s suffix keeps the text after an
    // embedded 0.
    const Case cases[] = {
        {"limit 61 takes 60; the 61st beeps, is not shown; Backspace and Enter still work", 61,
         sixty + "b\bc\r", std::string(59, 'a') + "c", 1, std::string(59, 'a') + "c ", 70},
        {"limit 9 takes 8", 9, "123456789\r", "12345678", 1, "12345678 ", 18},
        {"limit 3 takes 2", 3, "xyz\r", "xy", 1, "xy ", 12},
        {"Enter and Backspace on an empty field beep", 61, "\r\bq\r", "q", 2, "q ", 11},
        {"Backspace drops the last character", 61, "ab\bc\r", "ac", 0, "ac ", 12},
        {"Backspace to empty leaves dots, then beeps", 61, "ab\b\b\bz\r", "z", 1, "z.", 11},
        {"an arrow adds a 0 and its scan code's letter", 61, "x\0Hy\r"s, "x\0Hy"s, 0, "x\0Hy "s,
         14},
        {"control bytes are stored and echoed by the console's rules", 61, "\x07\x1b\t\r",
         "\x07\x1b\t", 0, "\x1b\t ", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearScreen();
        // A colour other than light cyan, so that the 0x0B checked below must come from this call
        // and not from the previous case.
        setTextColor(7);
        gotoXY(10, 5);
        // The platform's tone record runs on through all the cases, so each one counts only the
        // difference.
        const int beepsBefore = beepsSounded(platform);
        typeKeyBytes(platform, c.keys);
        EXPECT_EQ(editLine(c.limit).str(), c.answer);
        EXPECT_EQ(beepsSounded(platform) - beepsBefore, c.beeps);
        EXPECT_EQ(rowBytes(10, 5, static_cast<int>(c.screen.size())), c.screen);
        EXPECT_EQ(whereX(), c.endX);
        EXPECT_EQ(whereY(), 5);
        EXPECT_EQ(textAttribute(), 0x0B) << "leaves light cyan";
        // A leftover key would be read by the next case.
        EXPECT_EQ(platform.keysLeft(), 0u);
    }
}

TEST_F(FieldEditors, EditLineEchoesInLightCyanAndBackspaceLeavesABlueDot) {
    gotoXY(10, 5);
    typeKeyBytes(platform, "ab\bc\r");
    editLine(61);
    // Before the third letter: the second cell is a blue dot with the cursor on it.
    bool dotSeen = false;
    // The final screen has c where the dot was, so the dot can only be found in the frames
    // presented along the way.
    for (const Frame& f : platform.frames())
        if (f.cursorX == 11 && f.charAt(11, 5) == '.' && f.attrAt(11, 5) == 0x01 &&
            f.charAt(10, 5) == 'a')
            dotSeen = true;
    EXPECT_TRUE(dotSeen);
    EXPECT_EQ(cellAttr(10, 5), 0x0B);
    EXPECT_EQ(cellAttr(11, 5), 0x0B);
}

TEST_F(FieldEditors, EditLineBellByteRingsAndIsStored) {
    gotoXY(10, 5);
    typeKeyBytes(platform, "\x07\r");
    EXPECT_EQ(editLine(61).str(), "\x07");
    // Bells are recorded apart from tones, which is why a stored 0x07 does not count as a refusal
    // beep.
    EXPECT_EQ(platform.bells().size(), 1u);
    EXPECT_EQ(whereX(), 10) << "a bell moves nothing";
}

TEST_F(FieldEditors, EditPhoneNumberKeyTable) {
    struct Case {
        const char* what;
        std::string keys;
        std::string number;
        int beeps;
        std::string mask;    // the mask after editing
        // The caller's 0x0E stays unless a Backspace removes a digit; from then on it is 0x0B.
        TextAttribute left;  // the colour it leaves
    };
    // In "123\b45678901\r" the 3 is dropped and 4 takes its cell, giving 1245678901. In
    // "555123456\r78\r" Enter beeps at nine digits, 7 becomes the tenth and 8 beeps. The literal
    // is split after \x1b because the digits that follow would otherwise be read as part of the
    // hex escape.
    const Case cases[] = {
        {"digits land on the dots, skipping ')' and '-'", "5551234567\r", "5551234567", 0,
         "[(555)123-4567]", 0x0E},
        {"other keys do nothing at all",
         "a5\x1b"
         "55 \0H1234567\r"s,
         "5551234567", 0, "[(555)123-4567]", 0x0E},
        {"Enter with nine digits beeps; a digit after the tenth beeps", "555123456\r78\r",
         "5551234567", 2, "[(555)123-4567]", 0x0E},
        {"Backspace with no digits does nothing", "\b\b5551234567\r", "5551234567", 0,
         "[(555)123-4567]", 0x0E},
        {"Backspace over ')' onto the third digit", "123\b45678901\r", "1245678901", 0,
         "[(124)567-8901]", 0x0B},
        {"Backspace over '-' onto the sixth digit", "123456\b\b999999\r", "1234999999", 0,
         "[(123)499-9999]", 0x0B},
        {"Backspace after the tenth digit", "1234567890\b1\r", "1234567891", 0, "[(123)456-7891]",
         0x0B},
        {"Backspace all the way back", "1234\b\b\b\b\b0000000000\r", "0000000000", 0,
         "[(000)000-0000]", 0x0B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearScreen();
        drawPhoneMask();
        // Must follow drawPhoneMask, which leaves the mask's own colour current; digits are echoed
        // in whatever colour is set here.
        setTextColor(14);
        const int beepsBefore = beepsSounded(platform);
        typeKeyBytes(platform, c.keys);
        EXPECT_EQ(editPhoneNumber().str(), c.number);
        EXPECT_EQ(beepsSounded(platform) - beepsBefore, c.beeps);
        EXPECT_EQ(rowBytes(1, 20, 15), c.mask);
        // The tenth digit fills column 14, and the cursor moves on to 15.
        EXPECT_EQ(whereX(), 15) << "on the closing bracket";
        EXPECT_EQ(textAttribute(), c.left);
        EXPECT_EQ(platform.keysLeft(), 0u);
    }
}

TEST_F(FieldEditors, EditPhoneNumberBackspaceOverTheMaskShowsABlueDot) {
    drawPhoneMask();
    setTextColor(14);
    typeKeyBytes(platform, "123\b45678901\r");
    editPhoneNumber();
    // After the third digit the cursor stands past the ")"; Backspace puts a
    // blue dot on the third digit's cell with the cursor on it.
    bool pastBracket = false, dotOnThird = false;
    // Both states are overwritten by later digits, so they are looked for in the presented frames.
    for (const Frame& f : platform.frames()) {
        if (f.cursorX == 7 && f.charAt(5, 20) == '3' && f.attrAt(5, 20) == 0x0E) pastBracket = true;
        if (f.cursorX == 5 && f.charAt(5, 20) == '.' && f.attrAt(5, 20) == 0x01) dotOnThird = true;
    }
    EXPECT_TRUE(pastBracket);
    EXPECT_TRUE(dotOnThird);
    EXPECT_EQ(cellAttr(3, 20), 0x0E) << "digits before the Backspace in the caller's colour";
    EXPECT_EQ(cellAttr(5, 20), 0x0B) << "digits after it in light cyan";
    EXPECT_EQ(cellAttr(6, 20), textAttributeOfMask) << "the mask's bracket untouched";
}

TEST_F(FieldEditors, AskYesNoFoldsCaseAndIgnoresEverythingElse) {
    // Each script ends with the letter that answers, with no Enter after it. The extended keys'
    // second bytes, H and P, are passed over like any other key. The split after \x1b keeps the a
    // out of the hex escape.
    const std::pair<std::string, std::uint8_t> cases[] = {
        {"y", 'Y'},
        {"Y", 'Y'},
        {"n", 'N'},
        {"N", 'N'},
        {"\r\x1b"
         "a\0Hx9 y"s,
         'Y'},
        {"\b\0Pn"s, 'N'},
    };
    gotoXY(10, 5);
    // A copy of the whole screen, compared after all the cases, so an echo in any cell would be
    // noticed.
    const VideoBuffer before = videoBuffer;
    for (const auto& [keys, letter] : cases) {
        SCOPED_TRACE(keys);
        typeKeyBytes(platform, keys);
        EXPECT_EQ(askYesNo(), letter);
        EXPECT_EQ(platform.keysLeft(), 0u);
    }
    EXPECT_EQ(videoBuffer, before) << "nothing is echoed";
    EXPECT_EQ(whereX(), 10);
    EXPECT_TRUE(platform.tones().empty()) << "no beep";
}

}  // namespace
}  // namespace zyt::test

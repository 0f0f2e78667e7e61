// The closing credits: the thanks page in the colour the menu left, the staff
// page and its fade, and the farewell page that stays when the run ends.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/console.h"
#include "network_settings.h"
#include "screens/screen_rows.h"
#include "screens/screens.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

namespace settings = networkSettings;

class Credits : public ConsoleTest {
protected:
    // The thanks page's key comes at 5 s, the staff page's at 10 s.
    void play() {
        setTextColor(15);  // what the menu leaves after its last item
        platform.typeAt(5000, "a");
        platform.typeAt(10000, "b");
        playCredits();
    }
};

TEST_F(Credits, ThanksPageInWhite) {
    const char* const thanks[] = {
        "Coded By:  TorQ, Milo Quarry",
        "           Quillo",
        "                  ┌───────────────────────────────────┐",
        "                  │░▒▓█▓▒░  Shouts And Greets  ░▒▓█▓▒░│",
        "                  └───────────────────────────────────┘",
        "                                                       ",
        "KobalT:            Dude Thanks For SaBLe :)",
        "Copper Twilight:   Dude, Thanks for the Tele-Confrence",
        "Stone Echo:        Thanks For Makeing Kick Ass ANSi's  ",
        "And anybody else I forgot",
        "                                   ",
        "                 -Milo Quarry",
        "                 -Iron Lotus TorQ",
        "",
        "",
    };
    play();
    const Frame& page = platform.frameAt(4999);
    for (int y = 1; y <= 15; ++y) expectRow(page, y, cp437(thanks[y - 1]), 0x0F, 0x0F);
    EXPECT_EQ(page.text(1, 16, 41), std::string(30, ' ') + ".·°Pause°·.");
}

// Rows 10 to 13 hold the title between its rules, rows 16 to 20 the staff
// block in white, row 25 the spinner prompt.
TEST_F(Credits, StaffPageWithTheCoordinators) {
    const std::string staff[] = {
        std::string(19, ' ') + "Torq - Zone Echo Coordinator/National Hub ",
        std::string(32, ' ') + settings::firstCoordinatorPhone + std::string(15, ' '),
        std::string(58, ' '),
        std::string(24, ' ') + "Milo Quarry -  Net Coordinator       ",
        std::string(32, ' ') + settings::secondCoordinatorPhone + std::string(15, ' '),
    };
    play();
    const Frame& page = platform.frameAt(9999);
    std::string rule;
    for (int i = 0; i < 25; ++i) rule += "─";
    EXPECT_EQ(page.text(28, 10, 25), rule);
    EXPECT_EQ(page.text(28, 13, 25), rule);
    EXPECT_EQ(page.text(29, 11, 23), "ZYT The Net Of The 90's");
    EXPECT_EQ(rowAttrs(page, 11, 29, 51), attrsOf(23, 0x04));
    EXPECT_EQ(page.text(35, 12, 10), "The Staƒƒ:");
    EXPECT_EQ(page.charAt(42, 12), 0x9F);
    EXPECT_EQ(rowAttrs(page, 12, 35, 44), attrsOf(10, 0x08));
    EXPECT_EQ(page.text(1, 15, 80), std::string(80, ' '));
    for (int y = 16; y <= 20; ++y) {
        EXPECT_EQ(page.text(1, y, 80), staff[y - 16] + std::string(80 - staff[y - 16].size(), ' '))
            << y;
        int n = static_cast<int>(staff[y - 16].size());
        EXPECT_EQ(rowAttrs(page, y, 1, n + 1), attrsOf(n, 0x0F) + attrsOf(1, 0x0C))
            << "row " << y << ", on the page cleared in the thanks prompt's light red";
    }
    EXPECT_EQ(page.text(5, 25, 7), "Shoot! ");
    EXPECT_EQ(page.text(1, 24, 80), std::string(80, ' '));
}

// After the staff page's key the five lines turn light grey one by one from
// the top, then dark grey, 50 ms a line (a first pass repaints them white).
TEST_F(Credits, StaffBlockFadesLineByLine) {
    play();
    std::vector<std::array<TextAttribute, 5>> shades;
    std::vector<std::uint64_t> times;
    for (const Frame& f : platform.frames()) {
        if (f.timeUs < 10'000'000 || f.text(29, 11, 3) != "ZYT") continue;
        std::array<TextAttribute, 5> shade;
        for (int y = 16; y <= 20; ++y) shade[y - 16] = f.attrAt(33, y);
        if (shades.empty() || shades.back() != shade) {
            shades.push_back(shade);
            times.push_back(f.timeUs);
        }
    }
    const std::vector<std::array<TextAttribute, 5>> expected = {
        {15, 15, 15, 15, 15}, {7, 15, 15, 15, 15}, {7, 7, 15, 15, 15}, {7, 7, 7, 15, 15},
        {7, 7, 7, 7, 15},     {7, 7, 7, 7, 7},     {8, 7, 7, 7, 7},    {8, 8, 7, 7, 7},
        {8, 8, 8, 7, 7},      {8, 8, 8, 8, 7},     {8, 8, 8, 8, 8},
    };
    EXPECT_EQ(shades, expected);
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t i = 2; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 50'000u);
}

// "Peace!" in dark grey over the backdrop's first row, the name in the box
// dark grey with its 25th letter white, the cursor at column 1 of row 24.
TEST_F(Credits, FarewellPageStaysOnTheScreen) {
    play();
    presentScreen();
    const Frame& screen = platform.frames().back();
    EXPECT_EQ(screen.text(1, 1, 40), std::string(34, ' ') + "Peace!");
    EXPECT_EQ(rowAttrs(screen, 1, 1, 40), attrsOf(40, 0x08));
    EXPECT_EQ(screen.text(26, 4, 26), "Zephyr Yonder Talkline Net");
    std::string attrs = attrsOf(26, 0x08);
    attrs.replace(48, 2, "0F");
    EXPECT_EQ(rowAttrs(screen, 4, 26, 51), attrs);
    // The backdrop around them: its stamp beyond "Peace!" and the box.
    EXPECT_EQ(screen.text(72, 1, 9), "11:00:32p");
    EXPECT_EQ(rowAttrs(screen, 1, 72, 80), attrsOf(9, 0x17));
    EXPECT_EQ(screen.text(24, 4, 2) + screen.text(52, 4, 2), "─┤├─");
    EXPECT_EQ(screen.text(25, 3, 1) + screen.text(52, 5, 1), "┌┘");
    EXPECT_EQ(screen.cursorX, 1);
    EXPECT_EQ(screen.cursorY, 24);
    EXPECT_EQ(textAttribute() & 0x70, 0) << "the background stays black";
}

}  // namespace
}  // namespace zyt::test

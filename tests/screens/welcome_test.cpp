// The welcome: the greeting page with the build's contact lines, the title
// page it leaves on the screen, and the two keys it takes.
#include <gtest/gtest.h>

#include <string>

#include "network_settings.h"
#include "screens/screen_rows.h"
#include "screens/screens.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using Welcome = ConsoleTest;
namespace settings = networkSettings;

TEST_F(Welcome, GreetingPageInRedWithTheContactLines) {
    const std::string greeting[] = {
        "                        Welcome to ZYT Network",
        "                        ────────────────────── ",
        "                              Version 1.01",
        "",
        "   First, I thank you for downloading this information package.",
        "If you have any questions please contact:",
        std::string("Iron Lotus TorQ @ ") + settings::firstCoordinatorPhone +
            " (Rusty Gate Farm - " + settings::firstBoardAddress + ")",
        std::string("Milo Quarry @ ") + settings::secondCoordinatorPhone + " (Blue Tin Shack - " +
            settings::secondBoardAddress + ") ",
        "ZYT is a network based on down to earth conversation about a large amount  ",
        "topics.  Most posters are very liberal about their methods of speaking.    ",
    };
    platform.typeAt(5000, "a");
    platform.typeAt(10000, "b");
    playWelcome();
    const Frame& page = platform.frameAt(4999);
    for (int y = 1; y <= 10; ++y) expectRow(page, y, cp437(greeting[y - 1]), 0x04, 0x04);
    for (int y = 11; y <= 19; ++y) expectBlankRow(page, y, 0x04);
    EXPECT_EQ(page.text(1, 20, 10), ".·° Shoot ") << "the spinner prompt from column 1 of row 20";
    EXPECT_EQ(rowAttrs(page, 20, 1, 11), "0F070808" + attrsOf(6, 0x0C) + "04");
}

// The title page stays on the screen for the menu to clear. The emblem of
// rows 1 to 9 is the picture's; every other cell is blank.
TEST_F(Welcome, LeavesTheTitlePageWithItsRulesAndPrompt) {
    platform.type("abc");  // the spinner throws "a" away; "b" and "c" end the pages
    playWelcome();
    presentScreen();
    const Frame& screen = platform.frames().back();
    struct Piece {
        int row;
        int column;
        std::string text;
        TextAttribute attr;
    };
    const Piece pieces[] = {
        {10, 28, std::string(), 0x07},  // the rules: 25 bars, filled in below
        {11, 29, "ZYT The Net Of The 90's", 0x07},
        {12, 36, "By [QoX]", 0x08},
        {13, 28, std::string(), 0x07},
        {19, 35, ".·°Pause°·.", 0x05},  // magenta, its first letter lit by the one frame drawn
    };
    std::string rule;
    for (int i = 0; i < 25; ++i) rule += "─";
    for (const Piece& p : pieces) {
        std::string text = p.text.empty() ? rule : p.text;
        int n = static_cast<int>(cp437(text).size());
        std::string row =
            std::string(p.column - 1, ' ') + text + std::string(81 - p.column - n, ' ');
        EXPECT_EQ(screen.text(1, p.row, 80), row) << "row " << p.row;
        std::string attrs = attrsOf(n, p.attr);
        if (p.row == 19) attrs.replace(0, 2, "0A");
        EXPECT_EQ(rowAttrs(screen, p.row, p.column, p.column + n - 1), attrs) << "row " << p.row;
    }
    int emblemCells = 0;
    for (int y = 1; y <= 9; ++y) {
        EXPECT_EQ(screen.text(1, y, 32), std::string(32, ' ')) << "row " << y;
        EXPECT_EQ(screen.text(49, y, 32), std::string(32, ' ')) << "row " << y;
        for (int x = 33; x <= 48; ++x) emblemCells += screen.charAt(x, y) != ' ';
    }
    EXPECT_GT(emblemCells, 0) << "the emblem, drawn from the top-left cell";
    EXPECT_EQ(screen.charAt(38, 4), 254) << "an eye of the emblem";
    for (int y : {14, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25})
        EXPECT_EQ(screen.text(1, y, 80), std::string(80, ' ')) << "row " << y;
    EXPECT_EQ(whereX(), 35);
    EXPECT_EQ(whereY(), 19);
}

}  // namespace
}  // namespace zyt::test

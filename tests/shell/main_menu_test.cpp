// The main menu: labels, highlight moves with wrap-around, the keys it
// ignores, and the colours it leaves for the screen that follows.
#include <gtest/gtest.h>

#include <string>

#include "shell/main_menu.h"
#include "shell/program_flow.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using MainMenu = ConsoleTest;

const char* const plainLabels[] = {"Apply As Node", "Read The Rules", "Check Out The Subs",
                                   "NodeList", "Exit To Dos"};

// The item whose label shows white, or 0.
int highlighted() {
    int found = 0;
    for (int item = 1; item <= 5; ++item)
        if (screenAttr(29, 13 + item) == 0x0F) {
            EXPECT_EQ(found, 0) << "two items highlighted";
            found = item;
        }
    return found;
}

TEST_F(MainMenu, DrawsFivePlainLabelsInBlue) {
    drawMenu();
    for (int item = 1; item <= 5; ++item) {
        std::string label = plainLabels[item - 1];
        EXPECT_EQ(screenText(29, 13 + item, static_cast<int>(label.size())), label);
        for (int i = 0; i < static_cast<int>(label.size()); ++i)
            EXPECT_EQ(screenAttr(29 + i, 13 + item), 0x01) << label;
    }
    EXPECT_EQ(textAttribute(), 0x01);
}

TEST_F(MainMenu, HighlightShowsLabelAndDescriptionInWhite) {
    struct Case {
        int item;
        std::string label;
        std::vector<std::tuple<int, int, std::string>> lines;
        TextAttribute left;
    };
    const Case cases[] = {
        {1,
         "Apply As Node",
         {{17, 8, "If you wish to become a part of ZYT, please"},
          {20, 9, "fill out the App. You will be contacted"},
          {20, 10, "within 2 days of receipt of the file"}},
         0x07},
        {2, "Read The Rules", {{16, 8, "Read The Rules And Regulations for ZYT Network"}}, 0x07},
        {3,
         "Check Out The Subs",
         {{20, 8, "A small descriptive echo listing Of The Subs"}, {30, 9, "Carried By ZYT."}},
         0x07},
        {4,
         "Nodelist",
         {{20, 8, "Look At The Nodelist for ZYT Network"}, {30, 9, "As Of 09/16/93"}},
         0x07},
        {5, "Exit To Dos", {{29, 8, "Hmmm.. Exit To Dos??!"}}, 0x0F},
    };
    for (const Case& c : cases) {
        setTextBackground(3);  // the menu sets black itself
        highlightMenuItem(static_cast<std::int16_t>(c.item));
        EXPECT_EQ(screenText(29, 13 + c.item, static_cast<int>(c.label.size())), c.label);
        EXPECT_EQ(highlighted(), c.item);
        for (const auto& [x, y, text] : c.lines) {
            EXPECT_EQ(screenText(x, y, static_cast<int>(text.size())), text);
            EXPECT_EQ(screenAttr(x, y), 0x0F);
        }
        auto [lastX, lastY, lastText] = c.lines.back();
        EXPECT_EQ(whereX(), 1) << "cursor below the last line";
        EXPECT_EQ(whereY(), lastY + 1);
        EXPECT_EQ(textAttribute(), c.left) << "item " << c.item;
    }
}

// The descriptions and labels stay inside the panel and the box: the frame's
// walls and the box's edges show what the backdrop drew, whatever is highlighted.
// (The walls are what the backdrop draws in those columns: item 3's first line
// runs to column 63, over cells the walls leave blank.)
TEST_F(MainMenu, HighlightLeavesTheFrameWallsAndTheBoxAsTheBackdropDrewThem) {
    drawMenuBackdrop();
    const VideoBuffer backdrop = videoBuffer;
    auto kept = [&](int x, int y) {
        bool drawn = backdrop[cellOffset(x, y)] != ' ';
        bool wall = drawn && y >= 8 && y <= 11 && ((x >= 10 && x <= 14) || (x >= 62 && x <= 66));
        bool box =
            y >= 13 && y <= 19 && x >= 27 && x <= 52 && !(y >= 14 && y <= 18 && x >= 29 && x <= 50);
        return wall || box;
    };
    for (int item = 0; item <= 5; ++item) {
        highlightMenuItem(static_cast<std::int16_t>(item));
        std::string changed;
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x)
                if (kept(x, y) &&
                    (videoBuffer[cellOffset(x, y)] != backdrop[cellOffset(x, y)] ||
                     videoBuffer[cellOffset(x, y) + 1] != backdrop[cellOffset(x, y) + 1]))
                    changed += std::to_string(x) + "," + std::to_string(y) + " ";
        EXPECT_EQ(changed, "") << "item " << item;
    }
}

TEST_F(MainMenu, NoHighlightLeavesThePlainMenuInGrey) {
    highlightMenuItem(0);
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(textAttribute(), 0x07);
    highlightMenuItem(9);
    EXPECT_EQ(highlighted(), 0);
}

TEST_F(MainMenu, ShorterDescriptionLeavesNoRemnants) {
    drawMenuBackdrop();  // rows 9 and 10 of the panel as the backdrop alone draws them
    const std::string row9 = screenText(20, 9, 39), row10 = screenText(20, 10, 36);
    highlightMenuItem(1);
    highlightMenuItem(5);
    EXPECT_EQ(screenText(20, 9, 39), row9);
    EXPECT_EQ(screenText(20, 10, 36), row10);
    highlightMenuItem(4);
    highlightMenuItem(5);
    EXPECT_EQ(screenText(29, 17, 8), "NodeList");  // the plain spelling is back
    EXPECT_EQ(screenAttr(29, 17), 0x01);
}

TEST_F(MainMenu, KeysMoveTheHighlightWithWrapAround) {
    struct Case {
        const char* name;
        std::vector<Key> keys;  // Enter is added at the end
        int chosen;
    };
    const Key H{'H', 0}, P{'P', 0}, h{'h', 0}, p{'p', 0};
    const Case cases[] = {
        {"Enter at once", {}, 1},
        {"up from 1 wraps to 5", {upArrow}, 5},
        {"down from 5 wraps to 1", {upArrow, downArrow}, 1},
        {"down twice", {downArrow, downArrow}, 3},
        {"capital H and P move like the arrows", {P, P, P, H}, 3},
        {"small h and p, Escape, letters, digits and other keys do nothing",
         {h, p, escape, Key{'x', 0}, Key{'7', 0}, leftArrow, rightArrow, f1, Key{0, 71}},
         1},
        {"four downs", {downArrow, downArrow, downArrow, downArrow}, 5},
    };
    for (const Case& c : cases) {
        platform = TestPlatform{};
        startConsole(platform);
        for (Key k : c.keys) platform.type(k);
        platform.type(enter);
        EXPECT_EQ(chooseMenuItem(), c.chosen) << c.name;
        EXPECT_EQ(highlighted(), c.chosen) << c.name;
        EXPECT_EQ(platform.keysLeft(), 0u) << c.name;
    }
}

TEST_F(MainMenu, CtrlMChoosesLikeEnter) {
    platform.type(downArrow);
    platform.type(Key{13, 0});
    EXPECT_EQ(chooseMenuItem(), 2);
}

TEST_F(MainMenu, IgnoredKeysRedrawNothing) {
    platform.typeAt(10, "x");
    platform.typeAt(20, escape);
    platform.typeAt(30, enter);
    chooseMenuItem();
    // One picture for the first highlight; ignored keys present nothing new.
    EXPECT_EQ(platform.frames().size(), 1u);
}

TEST_F(MainMenu, EveryMoveRepaintsAtOnce) {
    platform.typeAt(100, downArrow);
    platform.typeAt(200, enter);
    chooseMenuItem();
    ASSERT_EQ(platform.frames().size(), 2u);
    EXPECT_EQ(platform.frames()[1].timeUs, 100000u);
    EXPECT_EQ(platform.frames()[1].attrAt(29, 15), 0x0F);
}

TEST_F(MainMenu, MenuPassStartsOnItemOneAndOnlyItemFiveRequestsTheEnd) {
    for (int item = 1; item <= 5; ++item) {
        platform = TestPlatform{};
        startConsole(platform);
        for (int i = 1; i < item; ++i) platform.type(downArrow);
        platform.type(enter);
        leaveRequested = true;
        // Items 1-4 run their screens, which find no keys (or no nodelist)
        // and stop there; the flag is settled before they run.
        try {
            runMenuPass();
        } catch (const KeysExhausted&) {
        } catch (const ProgramEnd&) {}
        EXPECT_EQ(leaveRequested, item == 5) << item;
    }
}

}  // namespace
}  // namespace zyt::test

// The ten transition frames: the eye and mouth states cell by cell, the
// frames in playing order, and what the questionnaire relies on: the white
// steps, the free rows it writes on, the end at row 20.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "assets/screen_images.h"
#include "console/crunched_image.h"
#include "support/console_fixture.h"
#include "support/picture_cells.h"

namespace zyt::test {
namespace {

struct Code {
    std::uint8_t character;
    TextAttribute attribute;
};
using Cells = std::vector<Code>;

Cells times(int n, Code code) { return Cells(static_cast<std::size_t>(n), code); }
Cells operator+(Cells a, const Cells& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The eye states, columns 51-62 of rows 6 and 7.
const Cells e1Row6 = {{222, 0x0C}, {219, 0x0C}, {221, 0x4C}, {222, 0x0C}, {219, 0x0C}, {219, 0x0C},
                      {219, 0x0C}, {219, 0x0C}, {219, 0x04}, {32, 0x04},  {32, 0x44},  {32, 0x44}};
const Cells e1Row7 = {{222, 0x0C}, {219, 0x0C}, {221, 0x4C}, {222, 0x0C}, {219, 0x0C}, {219, 0x0C},
                      {219, 0x0C}, {219, 0x0C}, {219, 0x04}, {32, 0x04},  {219, 0x4C}, {220, 0x4C}};
const Cells e2Row6 = {{222, 0x0F}, {219, 0x4C}, {221, 0x4C}, {222, 0x0C}, {219, 0x0C}, {219, 0x4C},
                      {220, 0x4F}, {219, 0x4F}, {219, 0x0F}, {32, 0x0F},  {32, 0x4F},  {32, 0x4F}};
const Cells e2Row7 = {{222, 0x0F}, {219, 0x4F}, {220, 0x4F}, {222, 0x0C}, {220, 0x4F}, {219, 0x4F},
                      {219, 0x4F}, {219, 0x4F}, {219, 0x0F}, {32, 0x0F},  {219, 0x4C}, {220, 0x4C}};
const Cells e3Row7 = {{222, 0x0C}, {219, 0x0C}, {220, 0x4F}, {222, 0x0C}, {220, 0x4F}, {219, 0x4F},
                      {219, 0x4F}, {219, 0x4F}, {219, 0x0F}, {32, 0x0F},  {219, 0x4C}, {220, 0x4C}};
using State = std::array<Cells, 2>;
const State e1{{e1Row6, e1Row7}}, e2{{e2Row6, e2Row7}}, e3{{e1Row6, e3Row7}};

// The mouth states, columns 54-59 of rows 10 and 11.
const Code face{219, 0x0C}, opening{219, 0x00}, top{223, 0x0C}, bottom{220, 0x0C};
const Cells m2Row10 = {face, top, opening, opening, top, face};
const Cells m3Row11 = {face, bottom, bottom, face, face, face};
const State m1{{Cells{top} + times(4, opening) + Cells{top}, times(6, bottom)}};
const State m2{{m2Row10, times(6, face)}};
const State m3{{times(6, face), m3Row11}};
const State m4{{m2Row10, times(6, bottom)}};
const State m5{{m2Row10, m3Row11}};
const State m6{{Cells{face, top, opening, opening, face, face}, m3Row11}};
const State m7{{times(5, face) + Cells{top}, times(5, bottom) + Cells{face}}};

struct FrameState {
    const State* eyes;
    const State* mouth;
};
const FrameState playingOrder[10] = {{&e1, &m1}, {&e2, &m2}, {&e1, &m3}, {&e1, &m4}, {&e3, &m1},
                                     {&e2, &m1}, {&e1, &m5}, {&e1, &m1}, {&e1, &m6}, {&e1, &m7}};

bool inEyeArea(int x, int y) { return y >= 6 && y <= 7 && x >= 51 && x <= 62; }
bool inMouthArea(int x, int y) { return y >= 10 && y <= 11 && x >= 54 && x <= 59; }

class TransitionFrames : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        for (const CrunchedImage& frame : transitionFrames)
            ASSERT_GT(frame.length, 0) << "the frames are not drawn";
    }
    // Frame k (1-10) on a screen cleared to yellow on cyan.
    VideoBuffer frame(int k) {
        setTextBackground(3);
        setTextColor(14);
        drawScreenImage(transitionFrames[static_cast<std::size_t>(k - 1)]);
        return videoBuffer;
    }
};

std::string differences(const Cells& want, int x0, int y, const VideoBuffer& screen) {
    std::string out;
    for (std::size_t i = 0; i < want.size(); ++i) {
        int x = x0 + static_cast<int>(i);
        if (screen[cellOffset(x, y)] != want[i].character ||
            screen[cellOffset(x, y) + 1] != want[i].attribute)
            out += std::to_string(x) + "," + std::to_string(y) + " ";
    }
    return out;
}

TEST_F(TransitionFrames, ShowTheEyeAndMouthStatesInPlayingOrder) {
    for (int k = 1; k <= 10; ++k) {
        VideoBuffer screen = frame(k);
        const FrameState& state = playingOrder[k - 1];
        for (int r = 0; r < 2; ++r) {
            EXPECT_EQ(differences((*state.eyes)[static_cast<std::size_t>(r)], 51, 6 + r, screen),
                      "")
                << "frame " << k;
            EXPECT_EQ(differences((*state.mouth)[static_cast<std::size_t>(r)], 54, 10 + r, screen),
                      "")
                << "frame " << k;
        }
    }
}

TEST_F(TransitionFrames, DifferOnlyInTheEyeAndMouthAreasAndFrameEightIsFrameOne) {
    const CrunchedImage& first = transitionFrames[0];
    const CrunchedImage& eighth = transitionFrames[7];
    EXPECT_EQ(std::vector<std::uint8_t>(first.bytes, first.bytes + first.length),
              std::vector<std::uint8_t>(eighth.bytes, eighth.bytes + eighth.length));
    VideoBuffer one = frame(1);
    for (int k = 2; k <= 10; ++k) {
        VideoBuffer other = frame(k);
        std::string outside;
        bool differsInside = false;
        for (int y = 1; y <= screenRows; ++y)
            for (int x = 1; x <= screenColumns; ++x) {
                bool same = one[cellOffset(x, y)] == other[cellOffset(x, y)] &&
                            one[cellOffset(x, y) + 1] == other[cellOffset(x, y) + 1];
                if (inEyeArea(x, y) || inMouthArea(x, y)) differsInside = differsInside || !same;
                else if (!same) outside += std::to_string(x) + "," + std::to_string(y) + " ";
            }
        EXPECT_EQ(outside, "") << "frame " << k
                               << " differs from frame 1 outside the eye and mouth areas";
        EXPECT_EQ(differsInside, k != 8) << "frame " << k;
    }
}

TEST_F(TransitionFrames, KeepTheStepsAndTheFreeRowsAndEndWithRowTwenty) {
    VideoBuffer screen = frame(10);
    auto at = [&](int x, int y) {
        return Code{screen[cellOffset(x, y)], screen[cellOffset(x, y) + 1]};
    };
    auto empty = [&](int x, int y) {  // shows nothing: a blank on black, or the cleared cell
        Code c = at(x, y);
        return (c.character == 32 && (c.attribute & 0x70) == 0) ||
               (c.character == 32 && c.attribute == cleared) ||
               (c.character == 219 && c.attribute == 0x00);
    };
    for (int r = 1; r <= 20; ++r) {
        const std::uint8_t steps[4] = {223, 223, 220, 220};
        for (int i = 0; i < 4; ++i) {
            Code c = at(4 * r - 3 + i, r);
            EXPECT_TRUE(c.character == steps[i] && c.attribute == 0x0F)
                << "the step of row " << r << ", cell " << i;
        }
    }
    struct Free {
        int y, from, to;
    };
    for (Free f : {Free{1, 5, 80}, Free{2, 9, 39}, Free{20, 1, 76}})
        for (int x = f.from; x <= f.to; ++x)
            EXPECT_TRUE(empty(x, f.y)) << "the question's place: " << x << "," << f.y;
    for (int y = 21; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            ASSERT_TRUE(at(x, y).character == 32 && at(x, y).attribute == cleared)
                << "below row 20: " << x << "," << y;
}

// Where each colour shows: the places the picture gives its parts. The hair
// also comes down behind the ear; the chin rests on the steps; the skin's
// colours also make the two hands on the steps, one in front of the face and
// one in front of the chest.
TEST_F(TransitionFrames, EachColourStaysInItsPartOfThePicture) {
    struct Box {
        int fromX, toX, fromY, toY;
        bool holds(int x, int y) const { return x >= fromX && x <= toX && y >= fromY && y <= toY; }
    };
    struct Place {
        int colour;
        const char* part;
        std::vector<Box> boxes;
    };
    const Box faceBox{48, 65, 5, 12}, chinOnTheSteps{53, 60, 13, 13}, handByTheFace{37, 47, 7, 11},
        handByTheChest{61, 71, 13, 17}, crown{48, 67, 2, 5}, behindTheEar{63, 67, 6, 9};
    const Place places[] = {
        {14, "yellow hair", {crown, behindTheEar}},
        {6, "brown hair ends", {crown, behindTheEar}},
        {12, "light red face and hands", {faceBox, chinOnTheSteps, handByTheFace, handByTheChest}},
        {4,
         "red shading of the face and hands",
         {faceBox, chinOnTheSteps, handByTheFace, handByTheChest}},
        {8, "dark grey nose", {{48, 52, 8, 11}}},
        {11, "light cyan drop at the nose's tip", {{51, 51, 11, 11}}},
        {10, "light green shoulders", {{51, 77, 10, 19}}},
        {2, "green shoulders", {{51, 77, 10, 19}}},
        {7, "light grey under the eyes", {{52, 58, 8, 8}}},
    };
    for (int k = 1; k <= 10; ++k) {
        VideoBuffer screen = frame(k);
        for (const Place& place : places) {
            std::string stray;
            std::vector<bool> seen(place.boxes.size(), false);
            for (int y = 1; y <= 20; ++y)
                for (int x = 1; x <= 80; ++x) {
                    std::uint8_t ch = screen[cellOffset(x, y)], attr = screen[cellOffset(x, y) + 1];
                    bool fgShows = ch != 32 && (attr & 0x0F) == place.colour;
                    bool bgShows =
                        ch != 219 && place.colour < 8 && ((attr >> 4) & 7) == place.colour;
                    if (!fgShows && !bgShows) continue;
                    bool inside = false;
                    for (std::size_t i = 0; i < place.boxes.size(); ++i)
                        if (place.boxes[i].holds(x, y)) seen[i] = inside = true;
                    if (!inside) stray += std::to_string(x) + "," + std::to_string(y) + " ";
                }
            for (std::size_t i = 0; i < seen.size(); ++i)
                EXPECT_TRUE(seen[i]) << "frame " << k << ": no " << place.part << " in place " << i;
            EXPECT_EQ(stray, "") << "frame " << k << ": " << place.part << " outside its place";
        }
    }
    VideoBuffer screen = frame(1);
    int hiddenBlocks = 0;
    for (int y = 2; y <= 4; ++y)
        for (int x = 1; x <= 80; ++x)
            if (screen[cellOffset(x, y)] == 219 && screen[cellOffset(x, y) + 1] == 0x00) {
                ++hiddenBlocks;
                EXPECT_TRUE(x >= 16 && x <= 49) << "a black block at " << x << "," << y;
            }
    EXPECT_GT(hiddenBlocks, 0) << "the black-on-black blocks of rows 2-4";
}

}  // namespace
}  // namespace zyt::test

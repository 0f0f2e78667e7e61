// The screen transitions: the ten-frame cartoon, each frame on a cleared
// screen, and the 24-step scroll-off wipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/screen_images.h"
#include "console/crunched_image.h"
#include "effects/transitions.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

// Transition frame k (1-10) as it shows on a screen cleared in the current
// attribute.
VideoBuffer transitionFrameOnClearedScreen(int k) {
    // The image is unpacked into the live screen buffer, so the screen under test is set aside
    // first and put back afterwards.
    const VideoBuffer saved = videoBuffer;
    const int x = whereX(), y = whereY();
    // The blanks take the text attribute in force at the time of the call. A test must therefore
    // call this while the colours are those the transition ran with.
    clearScreen();
    uncrunchImage(transitionFrames[k - 1], 1, 1);
    VideoBuffer frame = videoBuffer;
    videoBuffer = saved;
    // Clearing moves the cursor. Tests that check the cursor after calling this rely on finding it
    // where the transition left it.
    gotoXY(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    return frame;
}

// Notes the screen at every wait, then scribbles over all of it, so that a
// step which does not clear the screen shows.
class ScribblingPlatform : public TestPlatform {
public:
    struct Wait {
        std::uint64_t timeUs;
        std::uint16_t ms;
        VideoBuffer cells;
        int cursorX, cursorY;
    };
    std::vector<Wait> waits;

    void sleepMs(std::uint16_t ms) override {
        // The copy has to come before the scribbling, or each wait would hold the scribble instead
        // of the frame drawn.
        waits.push_back(Wait{nowUs(), ms, videoBuffer, whereX(), whereY()});
        // Cells are pairs of bytes, the character at the even index and its attribute after it.
        // Both are overwritten, so a frame that clears only one of them is caught too.
        for (std::size_t i = 0; i < videoBuffer.size(); i += 2) {
            videoBuffer[i] = 0xDB;
            videoBuffer[i + 1] = 0x5A;
        }
        // The base class still has to do the waiting, as it moves on the clock from which the next
        // wait takes its time.
        TestPlatform::sleepMs(ms);
    }
};

class Transitions : public ::testing::Test {
protected:
    void SetUp() override { startConsole(platform); }
    ScribblingPlatform platform;
};

TEST_F(Transitions, TenFramesEachOnAClearedScreen60MsApart) {
    setTextBackground(1);
    setTextColor(14);
    gotoXY(20, 22);

    playTransition();

    ASSERT_EQ(platform.waits.size(), 10u);
    for (int k = 1; k <= 10; ++k) {
        const auto& wait = platform.waits[k - 1];
        EXPECT_EQ(wait.timeUs, us(60) * (k - 1)) << "frame " << k;
        EXPECT_EQ(wait.ms, 60) << "frame " << k;
        // The expected frame is built in the attribute the transition left, so this also fails if
        // the blanks were in another colour than that.
        EXPECT_EQ(wait.cells, transitionFrameOnClearedScreen(k)) << "frame " << k;
        EXPECT_EQ(wait.cursorX, 1) << "frame " << k;
        EXPECT_EQ(wait.cursorY, 1) << "frame " << k;
    }
}

using TransitionEnd = ConsoleTest;

// This runs on the plain test platform, because the scribbling one would cover frame ten during
// the wait that follows it.
TEST_F(TransitionEnd, LeavesFrameTenAloneOnTheScreenAtTopLeftInTheSameColour) {
    setTextBackground(1);
    setTextColor(14);
    // Frame ten is blank from row 21 down, so any remains of the text on rows 22 and 25 would show
    // in the check of those rows below.
    for (int row : {5, 22, 25}) {
        gotoXY(30, static_cast<std::uint8_t>(row));
        writeText("Question?");
    }
    gotoXY(20, 22);
    platform.type("k");

    playTransition();

    // Ten waits of 60 ms make 600, so the last frame is followed by a wait like the others.
    EXPECT_EQ(platform.nowMs(), 600);
    EXPECT_EQ(videoBuffer, transitionFrameOnClearedScreen(10));
    for (int y = 21; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            ASSERT_EQ(cellChar(x, y), 32) << x << "," << y;
            ASSERT_EQ(cellAttr(x, y), 0x1E) << x << "," << y;
        }
    EXPECT_EQ(whereX(), 1);
    EXPECT_EQ(whereY(), 1);
    EXPECT_EQ(textAttribute(), 0x1E);
    EXPECT_EQ(platform.keysLeft(), 1u);
}

using ScrollOffWipe = ConsoleTest;

TEST_F(ScrollOffWipe, TwentyFourStepsLeaveTheLastRowOnTop) {
    // With a delay of 0 all 24 steps must still be shown, every one of them at time 0.
    for (std::uint16_t delay : {75, 8, 0}) {
        platform = TestPlatform{};
        startConsole(platform);
        // Row y holds the letter 'A' + y - 1 across; blanks come in white on red.
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x) {
                cellChar(x, y) = static_cast<std::uint8_t>('A' + y - 1);
                cellAttr(x, y) = 0x02;
            }
        // Background 4 and colour 15 make attribute 0x4F. The letters are in 0x02, so a blank row
        // that came in with the old attribute would be noticed.
        setTextBackground(4);
        setTextColor(15);
        gotoXY(40, 12);
        platform.type("k");
        const std::string label = "delay " + std::to_string(delay);

        scrollOffWipe(delay);

        // After step s, row y shows the old row y + s, or a blank.
        const auto& frames = platform.frames();
        ASSERT_EQ(frames.size(), 24u) << label;
        for (int s = 1; s <= 24; ++s) {
            const Frame& f = frames[s - 1];
            // The first step is drawn before any delay, so its frame is at time 0. At 75 ms a
            // step, the last is at 1725 and the wipe ends at 1800.
            EXPECT_EQ(f.timeUs, us(delay) * (s - 1)) << label;
            EXPECT_EQ(f.cursorX, 1) << label;
            EXPECT_EQ(f.cursorY, 1) << label;
            for (int y = 1; y <= 25; ++y) {
                // After step 1 row 24 shows the old row 25 and row 25 is blank. After step 24 only
                // row 1 still holds old text, since 1 + 24 = 25.
                const bool old = y + s <= 25;
                const std::uint8_t ch = old ? static_cast<std::uint8_t>('A' + y + s - 1) : 32;
                const std::uint8_t attr = old ? 0x02 : 0x4F;
                for (int x = 1; x <= 80; ++x) {
                    // Stopping at the first wrong cell keeps one bad step from printing a message
                    // for each of its 2000 cells.
                    ASSERT_EQ(f.charAt(x, y), ch)
                        << label << " step " << s << " at " << x << "," << y;
                    ASSERT_EQ(f.attrAt(x, y), attr)
                        << label << " step " << s << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(platform.nowUs(), us(delay) * 24) << label;
        EXPECT_EQ(videoBuffer, frames.back().cells) << label;
        // Y is the 25th letter, the one that filled the bottom row at the start.
        EXPECT_EQ(screenText(1, 1, 3), "YYY") << label;
        EXPECT_EQ(whereX(), 1) << label;
        EXPECT_EQ(whereY(), 1) << label;
        EXPECT_EQ(textAttribute(), 0x4F) << label;
        EXPECT_EQ(platform.keysLeft(), 1u) << label;
    }
}

}  // namespace
}  // namespace zyt::test

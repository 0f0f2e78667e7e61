// The screen transitions. Neither tests for keys; keys typed meanwhile stay
// waiting.
#include "effects/transitions.h"

#include "assets/screen_images.h"
#include "console/console.h"
#include "console/crunched_image.h"

namespace zyt {

namespace {

constexpr std::uint16_t transitionFrameMs = 60;

}  // namespace

void playTransition() {
    // Each frame replaces the whole screen: what the picture leaves out is
    // blank in the current attribute. The pictures never move the cursor, so
    // it stays where clearScreen put it, at (1, 1).
    for (const CrunchedImage& frame : transitionFrames) {
        clearScreen();
        uncrunchImage(frame, 1, 1);
        delayMs(transitionFrameMs);
    }
}

void scrollOffWipe(std::uint16_t stepDelayMs) {
    // 24 steps, not 25: the old row 25 is left standing on row 1 for the
    // caller to clear.
    gotoXY(1, 1);
    for (int step = 1; step <= 24; ++step) {
        deleteLine();
        delayMs(stepDelayMs);
    }
}

}  // namespace zyt

// The key-wait prompts. Each one tests for a key only where its animation
// allows: the bounce after every frame, the spinner and the pulse after every
// whole cycle.
#include "effects/prompts.h"

#include <array>

#include "console/console.h"
#include "effects/back_step.h"

namespace zyt {

namespace {

// The spinner's lead-in: ".", "·" and "° ", fading from white to dark grey.
constexpr std::uint8_t leadInDot = 0x2E;
constexpr std::uint8_t leadInMiddleDot = 0xFA;
const ShortText leadInRing = "\xF8\x20";

// Slash, horizontal bar, backslash, vertical bar; each glyph is followed by a
// back-step so that it stays in one cell and the cursor returns onto it.
const std::array<ShortText, 4> spinnerFrames = {"\x2F\x08", "\xC4\x08", "\x5C\x08", "\xB3\x08"};

constexpr std::uint16_t spinnerFrameMs = 40;
constexpr std::uint16_t pulseFlashMs = 40;

// Moves the cursor k columns along its row. A target outside columns 1-80 is
// passed on as it is, and the console ignores it.
void moveColumns(int k) { gotoXY(static_cast<std::uint8_t>(whereX() + k), whereY()); }

}  // namespace

void spinnerPrompt(ShortText text) {
    // A key typed during the previous screen must not end this prompt.
    if (keyPressed()) readKey();

    setTextColor(15);
    writeLine();
    writeChar(leadInDot);
    setTextColor(7);
    writeChar(leadInMiddleDot);
    setTextColor(8);
    writeText(leadInRing);
    setTextColor(12);
    writeText(text);

    do {
        setTextColor(4);
        for (const ShortText& frame : spinnerFrames) {
            writeText(frame);
            delayMs(spinnerFrameMs);
        }
    } while (!keyPressed());
}

void bouncePrompt(ShortText text, std::uint8_t highlightColour, std::uint8_t baseColour,
                  std::uint16_t frameDelayMs) {
    const std::size_t n = text.size();
    std::size_t p = 1;
    bool forward = true;
    for (;;) {
        for (std::size_t i = 1; i <= n; ++i) {
            setTextColor(i == p ? highlightColour : baseColour);
            writeChar(text.at(i - 1));
        }
        delayMs(frameDelayMs);

        // Three tests in this order, so each end character is highlighted for
        // exactly one frame (and a one-character text in every frame).
        if (forward && p < n) ++p;
        if (!forward && p > 1) --p;
        if (p == n || p == 1) forward = !forward;

        writeBackSteps(n);
        if (keyPressed()) return;
    }
}

void pulsePrompt(ShortText text) {
    const std::size_t n = text.size();
    setTextColor(15);
    moveColumns(-1);
    for (;;) {
        // The flash runs forwards: each character shows blue, then white.
        for (std::size_t i = 1; i <= n; ++i) {
            setTextColor(1);
            writeChar(text.at(i - 1));
            delayMs(pulseFlashMs);
            setTextColor(15);
            moveColumns(-1);
            writeChar(text.at(i - 1));
        }
        moveColumns(-1);

        // And back. In column 1 the final move of two columns is ignored, so
        // a text that starts there creeps two columns right after a cycle.
        for (std::size_t i = n; i >= 1; --i) {
            setTextColor(1);
            writeChar(text.at(i - 1));
            moveColumns(-1);
            setTextColor(15);
            delayMs(pulseFlashMs);
            writeChar(text.at(i - 1));
            moveColumns(-2);
        }
        moveColumns(+1);

        if (keyPressed()) {
            readKey();
            return;
        }
    }
}

}  // namespace zyt

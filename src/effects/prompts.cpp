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

}  // namespace

void spinnerPrompt(const ShortText& text) {
    // A key typed during the previous screen must not end this prompt.
    if (keyPressed()) readKey();

    setTextColor(white);
    writeLine();
    writeChar(leadInDot);
    setTextColor(lightGrey);
    writeChar(leadInMiddleDot);
    setTextColor(darkGrey);
    writeText(leadInRing);
    setTextColor(lightRed);
    writeText(text);

    do {
        setTextColor(red);
        for (const ShortText& frame : spinnerFrames) {
            writeText(frame);
            delayMs(spinnerFrameMs);
        }
    } while (!keyPressed());
}

void bouncePrompt(const ShortText& text, PcColour highlightColour, PcColour baseColour,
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

void pulsePrompt(const ShortText& text) {
    const std::size_t n = text.size();
    setTextColor(white);
    moveColumns(-1);
    for (;;) {
        // The flash runs forwards: each character shows blue, then white.
        for (std::size_t i = 1; i <= n; ++i) {
            setTextColor(blue);
            writeChar(text.at(i - 1));
            delayMs(pulseFlashMs);
            setTextColor(white);
            moveColumns(-1);
            writeChar(text.at(i - 1));
        }
        moveColumns(-1);

        // And back. In column 1 the final move of two columns is ignored, so
        // a text that starts there creeps two columns right after a cycle.
        for (std::size_t i = n; i >= 1; --i) {
            setTextColor(blue);
            writeChar(text.at(i - 1));
            moveColumns(-1);
            setTextColor(white);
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

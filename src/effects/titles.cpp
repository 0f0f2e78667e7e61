// The title effects of the welcome and the closing credits. None of them
// reads a key.
#include "effects/titles.h"

#include <cmath>

#include "console/console.h"
#include "effects/back_step.h"

namespace zyt {

namespace {

constexpr std::uint8_t ruleBar = 0xC4;  // "─"
constexpr std::uint16_t ruleStepMs = 50;

}  // namespace

void writeCentred(PcColour colour, std::uint8_t row, const ShortText& text) {
    // The nearest integer to the exact centre, halves away from zero: an odd
    // spare width leaves the extra blank column on the right.
    long x = std::lround((80.0 - static_cast<double>(text.size())) / 2.0);
    // A text of 80 or more has no column on the screen; column 0 stands for
    // all of them, and the console ignores the move.
    std::uint8_t column = x < 1 ? 0 : static_cast<std::uint8_t>(x);
    setTextColor(colour);
    gotoXY(column, row);
    writeText(text);
}

void growRule() {
    ShortText rule;
    rule += ruleBar;
    for (int step = 1; step <= 12; ++step) {
        rule += ruleBar;
        rule += ruleBar;
        delayMs(ruleStepMs);
        writeCentred(lightGrey, 10, rule);
        writeCentred(lightGrey, 13, rule);
    }
}

void sweepTitle(const ShortText& text, PcColour baseColour, std::uint16_t frameDelayMs) {
    const std::size_t n = text.size();
    std::size_t p = 1;
    for (;;) {
        for (std::size_t i = 1; i <= n; ++i) {
            setTextColor(i == p ? white : baseColour);
            writeChar(text.at(i - 1));
        }
        delayMs(frameDelayMs);
        if (p < n) ++p;
        writeBackSteps(n);
        // The sweep stops as the highlight reaches the last character, which
        // therefore is never highlighted. (An empty text stops after one delay.)
        if (p >= n) {
            setTextColor(magenta);
            return;
        }
    }
}

}  // namespace zyt

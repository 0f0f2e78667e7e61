/*
 * Draws a question by overwriting it from one fixed column, then the dots its answer is typed
 * over. Rows are counted from the cursor, so callers place it first.
 */
#include "form/centred_question.h"

#include <algorithm>
#include <string>

#include "console/console.h"

namespace zyt {

namespace {

// (80 - length) / 2 with halves rounded up.
std::uint8_t centredColumn(int length) { return static_cast<std::uint8_t>((81 - length) / 2); }

}  // namespace

void revealText(const ShortText& text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 80);
    const std::uint8_t x0 = whereX();
    const std::uint8_t y0 = whereY();
    // "ABC" is written as "C", "BC", "ABC": n(n+1)/2 writes, so 40 characters take 820, over 1.6
    // seconds.
    for (std::size_t k = n; k >= 1; --k) {
        for (std::size_t i = k; i <= n; ++i) {
            writeChar(text.at(i - 1));
            delayMs(2);
        }
        gotoXY(x0, y0);
    }
}

void showCentredQuestion(const ShortText& question, int width) {
    const ShortText shown = question.first(80);
    gotoXY(centredColumn(static_cast<int>(shown.size())), static_cast<std::uint8_t>(whereY() + 1));
    setTextColor(lightCyan);
    revealText(shown);
    delayMs(1);
    // Relies on revealText having returned the cursor to the question's row.
    gotoXY(centredColumn(width), static_cast<std::uint8_t>(whereY() + 1));
    delayMs(1);
    showField(width);
}

void showField(int width) {
    gotoXY(centredColumn(width), whereY());
    setTextColor(magenta);
    writeText("[");
    setTextColor(blue);
    writeText(ShortText(std::string(static_cast<std::size_t>(width), '.')));
    setTextColor(magenta);
    writeText("]");
    // At width 30 the brackets take columns 25 and 56; from 57, going back 31 gives 26, the first
    // dot.
    gotoXY(static_cast<std::uint8_t>(whereX() - (width + 1)), whereY());
}

}  // namespace zyt

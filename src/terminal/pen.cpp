/*
 * Compares the pen with a cell's look and joins the parts that differ into one SGR. The pen
 * mirrors what the terminal was last told, so changePen updates it together with the bytes it
 * appends.
 */
#include "terminal/pen.h"

#include <array>
#include <string_view>

#include "terminal/colours.h"
#include "terminal/escape_sequences.h"

namespace zyt {

bool penDraws(const Pen& pen, CellLook cell) {
    // An unknown background is an empty optional, equal to no colour, so the answer is false until
    // one is set.
    if (pen.background != backgroundOf(cell.attr)) return false;
    return cell.glyph == blankGlyph ||
           (pen.foreground == foregroundOf(cell.attr) && pen.blink == blinkOf(cell.attr));
}

void changePen(std::string& out, Pen& pen, CellLook cell, bool truecolor) {
    const int foreground = foregroundOf(cell.attr), background = backgroundOf(cell.attr);
    const bool blink = blinkOf(cell.attr);
    // A blank shows only its background.
    bool foregroundChanges = cell.glyph != blankGlyph && pen.foreground != foreground;
    bool backgroundChanges = pen.background != background;
    const bool blinkChanges = cell.glyph != blankGlyph && pen.blink != blink;
    if (!foregroundChanges && !backgroundChanges && !blinkChanges) return;
    const std::string_view foregroundSgr = foregroundParameters(foreground, truecolor);
    const std::string_view backgroundSgr = backgroundParameters(background, truecolor);
    std::array<std::string_view, 3> parameters{};
    std::size_t count = 0, length = 0;
    auto add = [&](std::string_view parameter) {
        parameters[count++] = parameter;
        // One more for the ";" or final "m" after it.
        length += parameter.size() + 1;
    };
    if (foregroundChanges) add(foregroundSgr);
    if (backgroundChanges) add(backgroundSgr);
    if (blinkChanges) add(blink ? "5" : "25");
    // Blink off by a reset may be shorter, the colours set again after it.
    if (blinkChanges && !blink &&
        2 + foregroundSgr.size() + 1 + backgroundSgr.size() + 1 < length) {
        // Shorter only when both colours change too: with two five-character colours, 6 + 6 + 3 is
        // 15, against 14 with "0".
        parameters = {"0", foregroundSgr, backgroundSgr};
        count = 3;
        foregroundChanges = backgroundChanges = true;
    }
    sequence::graphicRendition(out, std::span(parameters).first(count));
    // Parts skipped for a blank keep their old value, which the terminal still has.
    if (foregroundChanges) pen.foreground = foreground;
    if (backgroundChanges) pen.background = background;
    if (blinkChanges) pen.blink = blink;
}

}  // namespace zyt

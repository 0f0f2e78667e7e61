/*
 * Turns a grid of 80 by 25 character and attribute cells into lines of UTF-8, going row by row
 * from the top. A colour sequence is written only where the attribute differs from the cell
 * before, and each row ends in a reset, so that no background runs on past it and a row can be cut
 * out and shown alone.
 */
#include "art/ansi_preview.h"

#include <cstdio>

#include "art/source_text.h"
#include "console/cp437.h"
#include "console/pc_colours.h"

namespace zyt::art {

namespace {

// One whole SGR per change of attribute, from a reset: a preview is a plain
// text to print or pipe, so it keeps none of the renderer's pen state.
std::string sgr(std::uint8_t attribute, bool exact) {
    // 0x1E, for example, is foreground 14 on background 1; the blink bit is tested apart.
    const int fg = attribute & 15, bg = (attribute >> 4) & 7;
    const char* blink = attribute & blinkBit ? ";5" : "";
    char text[64];
    if (exact) {
        const Rgb& f = vgaPalette[fg];
        const Rgb& b = vgaPalette[bg];
        std::snprintf(text, sizeof text, "\x1b[0;38;2;%d;%d;%d;48;2;%d;%d;%d%sm", f.red, f.green,
                      f.blue, b.red, b.green, b.blue, blink);
    } else {
        // Foregrounds 8 to 15 use the bright codes from 90 up: 14 gives 90 + ansiColourOfPc[6].
        std::snprintf(text, sizeof text, "\x1b[0;%d;%d%sm",
                      (fg < 8 ? 30 : 90) + ansiColourOfPc[fg & 7], 40 + ansiColourOfPc[bg], blink);
    }
    return text;
}

}  // namespace

std::string ansiPreview(const ScreenCells& screen, const PreviewStyle& style) {
    std::string out;
    if (style.ruler) {
        out += "   ";
        // Column 20 shows 2, column 25 a plus, column 26 a dot.
        for (int x = 1; x <= 80; ++x)
            out += x % 10 == 0 ? static_cast<char>('0' + x / 10 % 10) : (x % 5 == 0 ? '+' : '.');
        out += "\n";
    }
    for (int y = 0; y < style.rows && y < 25; ++y) {
        if (style.ruler) {
            char number[8];
            std::snprintf(number, sizeof number, "%2d ", y + 1);
            out += number;
        }
        // No attribute byte equals -1, so each row's first cell sets its colours anew after the
        // reset.
        int current = -1;
        for (int x = 0; x < 80; ++x) {
            std::size_t cell = static_cast<std::size_t>(y * 80 + x);
            if (screen.attributes[cell] != current) {
                current = screen.attributes[cell];
                out += sgr(screen.attributes[cell], style.exactColours);
            }
            std::uint8_t character = screen.characters[cell];
            out += toUtf8(
                std::u32string(1, isBlankGlyph(character) ? U' ' : cp437ToUnicode[character]));
        }
        out += "\x1b[0m\n";
    }
    return out;
}

}  // namespace zyt::art

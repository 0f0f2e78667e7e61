#include "art/ansi_preview.h"

#include <cstdio>

#include "art/source_text.h"
#include "console/cp437.h"

namespace zyt::art {

namespace {

// PC colour number to the terminal's colour number (their orders differ:
// the PC counts blue, green, cyan, red; the terminal red, green, yellow, blue).
constexpr int terminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The VGA text palette; brown is its own colour, not a dark yellow.
constexpr unsigned vgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

std::string sgr(std::uint8_t attribute, bool exact) {
    int fg = attribute & 15, bg = (attribute >> 4) & 7;
    char text[64];
    if (exact) {
        std::snprintf(text, sizeof text, "\x1b[0;38;2;%u;%u;%u;48;2;%u;%u;%u%sm", vgaRgb[fg] >> 16,
                      (vgaRgb[fg] >> 8) & 255, vgaRgb[fg] & 255, vgaRgb[bg] >> 16, (vgaRgb[bg] >> 8) & 255,
                      vgaRgb[bg] & 255, attribute & 0x80 ? ";5" : "");
    } else {
        std::snprintf(text, sizeof text, "\x1b[0;%d;%d%sm", fg < 8 ? 30 + terminalColour[fg] : 90 + terminalColour[fg - 8],
                      40 + terminalColour[bg], attribute & 0x80 ? ";5" : "");
    }
    return text;
}

}  // namespace

std::string ansiPreview(const ScreenCells& screen, const PreviewStyle& style) {
    std::string out;
    if (style.ruler) {
        out += "   ";
        for (int x = 1; x <= 80; ++x) out += x % 10 == 0 ? static_cast<char>('0' + x / 10 % 10) : (x % 5 == 0 ? '+' : '.');
        out += "\n";
    }
    for (int y = 0; y < style.rows && y < 25; ++y) {
        if (style.ruler) {
            char number[8];
            std::snprintf(number, sizeof number, "%2d ", y + 1);
            out += number;
        }
        int current = -1;
        for (int x = 0; x < 80; ++x) {
            std::size_t cell = static_cast<std::size_t>(y * 80 + x);
            if (screen.attributes[cell] != current) {
                current = screen.attributes[cell];
                out += sgr(screen.attributes[cell], style.exactColours);
            }
            std::uint8_t character = screen.characters[cell];
            out += toUtf8(std::u32string(1, character == 0 || character == 255 ? U' ' : cp437ToUnicode[character]));
        }
        out += "\x1b[0m\n";
    }
    return out;
}

}  // namespace zyt::art

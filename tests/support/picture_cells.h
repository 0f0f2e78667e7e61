// What the picture tests read off the screen. Each picture is drawn on a
// screen cleared to yellow on cyan, a colour no picture uses, so that a cell
// the picture leaves alone is told apart from a blank it writes on black.
#pragma once

#include <cstdint>

#include "console/console.h"
#include "console/crunched_image.h"
#include "console/video_buffer.h"

namespace zyt::test {

constexpr TextAttribute cleared = 0x3E;  // yellow on cyan

inline void drawOnClearedScreen(const CrunchedImage& image) {
    setTextBackground(3);
    setTextColor(14);
    drawScreenImage(image);
}

inline bool untouched(int x, int y) { return cellChar(x, y) == ' ' && cellAttr(x, y) == cleared; }
inline bool blankOnBlack(int x, int y) {
    return cellChar(x, y) == ' ' && (cellAttr(x, y) & 0x70) == 0;
}
// Shows nothing: a blank on black, or a cell left as cleared.
inline bool showsNothing(int x, int y) { return blankOnBlack(x, y) || untouched(x, y); }

// A glyph as a mirror shows it: half blocks and box corners faced the other way.
inline std::uint8_t facedTheOtherWay(std::uint8_t glyph) {
    switch (glyph) {
    case 0xDD: return 0xDE;  // ▌ ▐
    case 0xDE: return 0xDD;
    case 0xDA: return 0xBF;  // ┌ ┐
    case 0xBF: return 0xDA;
    case 0xC0: return 0xD9;  // └ ┘
    case 0xD9: return 0xC0;
    case 0xC3: return 0xB4;  // ├ ┤
    case 0xB4: return 0xC3;
    default: return glyph;
    }
}

}  // namespace zyt::test

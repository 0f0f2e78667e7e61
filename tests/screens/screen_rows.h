// Whole-row checks for the tests of the information screens: a row's text
// and its colours as one string each, so that a failure shows the row.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"
#include "console/short_text.h"
#include "console/utf8.h"
#include "support/test_platform.h"

namespace zyt::test {

// The text as the screen shows it, in UTF-8 (like Frame::text).
inline std::string shown(const ShortText& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) appendUtf8(out, cp437ToUnicode[text.at(i)]);
    return out;
}

// The attributes of columns from..to of a row, two hex digits a cell.
inline std::string rowAttrs(const Frame& frame, int y, int from = 1, int to = screenColumns) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (int x = from; x <= to; ++x) {
        out += hex[frame.attrAt(x, y) >> 4];
        out += hex[frame.attrAt(x, y) & 15];
    }
    return out;
}

inline std::string attrsOf(int cells, TextAttribute attr) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < cells; ++i) {
        out += hex[attr >> 4];
        out += hex[attr & 15];
    }
    return out;
}

// Row y holds `text` from column 1 in `attr` and blanks in `restAttr` after
// it, so that where the written cells end (trailing blanks included) shows.
inline void expectRow(const Frame& frame, int y, const ShortText& text, TextAttribute attr,
                      TextAttribute restAttr) {
    int n = static_cast<int>(text.size());
    EXPECT_EQ(frame.text(1, y, screenColumns), shown(text) + std::string(screenColumns - n, ' '))
        << "row " << y;
    EXPECT_EQ(rowAttrs(frame, y), attrsOf(n, attr) + attrsOf(screenColumns - n, restAttr))
        << "row " << y;
}

inline void expectBlankRow(const Frame& frame, int y, TextAttribute attr) {
    expectRow(frame, y, ShortText(), attr, attr);
}

}  // namespace zyt::test

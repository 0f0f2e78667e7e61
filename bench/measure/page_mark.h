// What shows that a page of text is up: its first row with text.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "console/cp437.h"
#include "console/short_text.h"
#include "console/utf8.h"

namespace zyt::bench {

// The first row of a page that has any text, as UTF-8 without its blanks on
// the right: what shows that the page is up.
template <std::size_t N>
inline std::string pageMark(const std::array<ShortText, N>& page) {
    for (const ShortText& row : page) {
        std::string text;
        for (std::size_t i = 0; i < row.size(); ++i) appendUtf8(text, cp437ToUnicode[row.at(i)]);
        text.erase(text.find_last_not_of(' ') + 1);
        const std::size_t start = text.find_first_not_of(' ');
        if (start != std::string::npos) return text.substr(start, 40);
    }
    return "Pause";
}

}  // namespace zyt::bench

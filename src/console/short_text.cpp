/*
 * Turns UTF-8 text into CP437 bytes: the decoder gathers bytes into code points, and each finished
 * one is looked up and appended.
 */
#include "console/short_text.h"

#include <stdexcept>

#include "console/cp437.h"
#include "console/utf8.h"

namespace zyt {

ShortText cp437(std::string_view utf8) {
    ShortText out;
    Utf8Decoder decoder;
    for (char c : utf8) {
        auto cp = decoder.feed(static_cast<std::uint8_t>(c));
        if (!cp) continue;
        if (*cp == U' ') {
            out += std::uint8_t{32};
            continue;
        }
        auto byte = unicodeToCp437(*cp);
        if (!byte) throw std::invalid_argument("text has a character without a CP437 glyph");
        out += *byte;
    }
    // A text whose last byte is a lone C3 leaves the decoder waiting here.
    if (!decoder.idle()) throw std::invalid_argument("text ends inside a UTF-8 sequence");
    return out;
}

}  // namespace zyt

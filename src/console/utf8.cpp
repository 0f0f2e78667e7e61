/*
 * Converts between UTF-8 bytes and code points. The decoder keeps its state between calls: a lead
 * byte sets how many bytes must follow and the smallest value allowed, and each following byte
 * adds six bits.
 */
#include "console/utf8.h"

namespace zyt {

std::optional<char32_t> Utf8Decoder::feed(std::uint8_t byte) {
    if (need_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            value_ = (value_ << 6) | (byte & 0x3F);
            if (--need_ > 0) return std::nullopt;
            // C0 80 decodes to 0, below the 0x80 that two bytes must reach, so it is refused as
            // overlong; surrogates are refused too.
            if (value_ < min_ || value_ > 0x10FFFF || (value_ >= 0xD800 && value_ <= 0xDFFF))
                return U'\uFFFD';
            return value_;
        }
        need_ = 0;  // a broken sequence is dropped; this byte starts afresh
        // Goes only one level deep, as need_ is 0 now.
        return feed(byte);
    }
    if (byte < 0x80) return byte;
    if ((byte & 0xE0) == 0xC0) {
        value_ = byte & 0x1F;
        need_ = 1;
        min_ = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        value_ = byte & 0x0F;
        need_ = 2;
        min_ = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        value_ = byte & 0x07;
        need_ = 3;
        min_ = 0x10000;
    } else return U'\uFFFD';
    return std::nullopt;
}

// The ranges mirror the decoder's minimums: 0x20AC takes three bytes, E2 82 AC.
void appendUtf8(std::string& out, char32_t codePoint) {
    const char32_t cp = codePoint;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace zyt

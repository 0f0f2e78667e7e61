// A small UTF-8 decoder, byte by byte, and the matching encoder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zyt {

class Utf8Decoder {
public:
    // Feeds one byte; returns a code point when one is complete. A broken
    // sequence is dropped without a trace; an overlong or out-of-range one
    // yields U+FFFD.
    std::optional<char32_t> feed(std::uint8_t byte);
    bool idle() const { return need_ == 0; }
    void reset() { need_ = 0; }

private:
    char32_t value_ = 0;
    int need_ = 0;
    char32_t min_ = 0;
};

void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace zyt

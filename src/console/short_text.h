// ShortText: the text type of the whole system. At most 255 single-byte
// characters in code page 437, as the screen and the files hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zyt {

class ShortText {
public:
    static constexpr std::size_t capacity = 255;

    ShortText() = default;
    // Takes raw CP437 bytes; anything past 255 is cut off.
    ShortText(std::string_view bytes)
        : bytes_(bytes.substr(0, capacity)) {}  // NOLINT: implicit on purpose
    ShortText(const char* bytes) : ShortText(std::string_view(bytes)) {}  // NOLINT

    std::size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    // 0-based access; the algorithms' 1-based index i is at(i - 1).
    std::uint8_t at(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
    std::string_view view() const { return bytes_; }
    const std::string& str() const { return bytes_; }

    ShortText& operator+=(std::uint8_t byte) {
        if (bytes_.size() < capacity) bytes_.push_back(static_cast<char>(byte));
        return *this;
    }
    ShortText& operator+=(const ShortText& more) {
        bytes_.append(more.bytes_.substr(0, capacity - bytes_.size()));
        return *this;
    }
    void dropLast() {
        if (!bytes_.empty()) bytes_.pop_back();
    }
    ShortText first(std::size_t n) const {
        return ShortText(std::string_view(bytes_).substr(0, n));
    }

    friend ShortText operator+(ShortText a, const ShortText& b) { return a += b; }
    friend bool operator==(const ShortText&, const ShortText&) = default;

private:
    std::string bytes_;
};

// Source text is UTF-8 so that the tables read as they look on screen; this
// turns it into the CP437 bytes the system works with. Every code point must
// have a CP437 glyph (the control-range pictures included); anything else is a
// fault in a table and throws std::invalid_argument.
ShortText cp437(std::string_view utf8);

// n blanks (all of them up to the capacity).
inline ShortText blanks(std::size_t n) { return ShortText(std::string(n, ' ')); }

}  // namespace zyt

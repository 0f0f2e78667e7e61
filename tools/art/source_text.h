// The pieces that every picture source shares: its lines as code points,
// the palette of colour keys and the glyphs' CP437 bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zyt::art {

struct SourceLine {
    int number;           // 1-based line number in the file
    std::u32string text;  // without the line end
};

// Splits UTF-8 text into lines (LF or CR LF); a line that is not valid UTF-8
// or holds a tab is a fault at its line.
std::vector<SourceLine> splitLines(std::string_view utf8, const std::string& file);

// The whole file, or a SourceError naming it.
std::string readSourceFile(const std::string& path);

bool isComment(const std::u32string& line);
bool isBlank(const std::u32string& line);
// The line without a trailing comment: from a '#' that starts the line or
// follows a space.
std::u32string withoutComment(const std::u32string& line);
// "[name args]  # comment" -> "name args", or empty if the line is no header.
std::u32string sectionHeader(const std::u32string& text);

std::string toUtf8(std::u32string_view text);

// The byte of a glyph of the picture: every glyph must have a CP437 code of
// 32 or more (the control-range pictures can't stand as plain bytes).
std::uint8_t glyphByte(char32_t glyph, const std::string& file, int line, int column);

// Colour keys: one character each, naming an attribute below 0x80 (no blink).
// A space always means 00, black on black.
class Palette {
public:
    // "k = 4F   # comment"
    void parseEntry(const SourceLine& line, const std::string& file);
    std::uint8_t attribute(char32_t key, const std::string& file, int line, int column) const;

private:
    std::map<char32_t, std::uint8_t> attributes_;
};

}  // namespace zyt::art

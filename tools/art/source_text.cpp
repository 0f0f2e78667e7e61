/*
 * Holds the text handling shared by the picture sources: reading a file, splitting it into checked
 * lines, recognising comments and headers, and translating glyphs and colour keys into bytes. Text
 * is decoded to one char32_t per character early on, so an index into a line is also a cell
 * position. Faults are reported through failAt with the file and line, which the callers pass
 * along.
 */
#include "art/source_text.h"

#include <fstream>
#include <sstream>

#include "art/art_picture.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace zyt::art {

namespace {

std::u32string decodeLine(std::string_view bytes, const std::string& file, int number) {
    std::u32string text;
    Utf8Decoder decoder;
    for (char c : bytes) {
        if (auto cp = decoder.feed(static_cast<std::uint8_t>(c))) text += *cp;
    }
    // The decoder drops broken sequences quietly: a line that does not come
    // back byte for byte was not clean UTF-8.
    if (!decoder.idle() || toUtf8(text) != bytes) failAt(file, number, "not valid UTF-8");
    return text;
}

std::string hexByte(unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[(value >> 4) & 15], digits[value & 15]};
}

std::string describe(char32_t cp) {
    std::ostringstream out;
    out << "'" << toUtf8(std::u32string(1, cp)) << "' (U+" << std::hex << std::uppercase
        << static_cast<unsigned long>(cp) << ")";
    return out.str();
}

// Returns -1 for anything that isn't a hex digit, which parseEntry tests before it uses the value.
int hexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
    return -1;
}

}  // namespace

std::vector<SourceLine> splitLines(std::string_view utf8, const std::string& file) {
    std::vector<SourceLine> lines;
    int number = 0;
    // A newline at the end of the text adds no empty line: "a\nb\n" gives two lines, while an
    // empty line in between is kept and counted.
    while (!utf8.empty()) {
        std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        utf8 = end == std::string_view::npos ? std::string_view{} : utf8.substr(end + 1);
        // Windows line ends would otherwise leave a carriage return as one more character in the
        // row.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++number;
        SourceLine decoded{number, decodeLine(line, file, number)};
        if (auto tab = decoded.text.find(U'\t'); tab != std::u32string::npos)
            failAt(file, number,
                   "column " + std::to_string(tab + 1) +
                       ": a tab (use spaces: every character is one cell)");
        lines.push_back(std::move(decoded));
    }
    return lines;
}

std::string readSourceFile(const std::string& path) {
    // Binary mode passes the bytes on unchanged and leaves line ends to splitLines.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isComment(const std::u32string& line) { return !line.empty() && line[0] == U'#'; }

bool isBlank(const std::u32string& line) {
    return line.find_first_not_of(U' ') == std::u32string::npos;
}

std::u32string withoutComment(const std::u32string& line) {
    // A '#' counts only at the start or after a space, so "a#b" stays whole while "k = 4F # red"
    // is cut before the '#'.
    for (std::size_t at = 0; at < line.size(); ++at)
        if (line[at] == U'#' && (at == 0 || line[at - 1] == U' ')) return line.substr(0, at);
    return line;
}

// A header stands in column 1 and names its section with a lower-case word,
// so a picture row such as "[..]" or "   [....]" is never taken for one.
std::u32string sectionHeader(const std::u32string& text) {
    std::u32string line = withoutComment(text);
    // This is npos for a blank line, but the tests below reject such a line by its size or first
    // character before line[last] is read.
    std::size_t last = line.find_last_not_of(U' ');
    if (line.size() < 3 || line[0] != U'[' || line[last] != U']' || line[1] < U'a' ||
        line[1] > U'z')
        return {};
    return line.substr(1, last - 1);
}

std::string toUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t cp : text) appendUtf8(out, cp);
    return out;
}

std::uint8_t glyphByte(char32_t glyph, const std::string& file, int line, int column) {
    auto byte = unicodeToCp437(glyph);
    if (!byte)
        failAt(file, line,
               "column " + std::to_string(column) + ": " + describe(glyph) + " has no CP437 glyph");
    // The encoder copies character bytes into the stream without checking them, so a code below 32
    // would be read back as a command.
    if (*byte < 32)
        failAt(file, line,
               "column " + std::to_string(column) + ": " + describe(glyph) + " is CP437 code " +
                   std::to_string(*byte) + ", below 32 (a command byte)");
    return *byte;
}

void Palette::parseEntry(const SourceLine& line, const std::string& file) {
    std::u32string text = withoutComment(line.text);
    std::size_t key = text.find_first_not_of(U' ');
    // The search starts after the key, so '=' can itself be a key, as in "= = 4F".
    std::size_t equals = text.find(U'=', key + 1);
    std::size_t value =
        equals == std::u32string::npos ? equals : text.find_first_not_of(U' ', equals + 1);
    // The order matters: the positions are tested before they are used as indices. In "k = 4F" the
    // key is at 0, '=' at 2 and the value at 4, and 4 + 2 just fits the length of 6; "4F0" fails
    // because the rest must be blank.
    bool wellFormed = key != std::u32string::npos && equals != std::u32string::npos &&
                      text.find_first_not_of(U' ', key + 1) == equals &&
                      value != std::u32string::npos && value + 2 <= text.size() &&
                      hexDigit(text[value]) >= 0 && hexDigit(text[value + 1]) >= 0 &&
                      isBlank(text.substr(value + 2));
    if (!wellFormed)
        failAt(file, line.number,
               "a palette entry reads 'k = 4F': one key character, '=', two hex digits");
    char32_t k = text[key];
    unsigned attribute =
        static_cast<unsigned>(hexDigit(text[value]) * 16 + hexDigit(text[value + 1]));
    // The encoder writes no blink code and masks the bit out, so it would be lost without notice.
    if (attribute >= 0x80)
        failAt(file, line.number, "attribute " + hexByte(attribute) + " has the blink bit set");
    if (!attributes_.emplace(k, static_cast<std::uint8_t>(attribute)).second)
        failAt(file, line.number, "colour key " + describe(k) + " is defined twice");
}

std::uint8_t Palette::attribute(char32_t key, const std::string& file, int line, int column) const {
    // A space means attribute 0, black on black, and can't be redefined, since parseEntry takes
    // the first non-space character as the key.
    if (key == U' ') return 0;
    auto found = attributes_.find(key);
    if (found == attributes_.end())
        failAt(file, line,
               "column " + std::to_string(column) + ": colour key " + describe(key) +
                   " is not in [palette]");
    return found->second;
}

}  // namespace zyt::art

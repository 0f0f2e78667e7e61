#include "terminal/glyphs.h"

#include <string>

#include "console/cp437.h"
#include "console/utf8.h"

namespace zyt {

namespace {

// Stand-ins for the control range on a raw terminal, bytes 0-31.
constexpr std::array<std::uint8_t, 32> controlStandIns = {
    ' ',  'o', 'O',  '*', '*',  '*', '*',  0xF9,  // blank ☺ ☻ ♥ ♦ ♣ ♠ •
    0xDB, 'o', 0xDB, 'o', 'o',  '*', '*',  '*',   // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    '>',  '<', '|',  '!', '*',  '*', 0xFE, '|',   // ► ◄ ↕ ‼ ¶ § ▬ ↨
    '^',  'v', '>',  '<', 0xC0, '-', '^',  'v',   // ↑ ↓ → ← ∟ ↔ ▲ ▼
};

// Glyphs every terminal draws one cell wide outside East Asian settings:
// Latin-1, Greek, box drawing and block elements. The rest of the table
// (the control-range pictures, arrows, mathematical signs, ■, ⌂) has emoji
// or ambiguous forms that some terminals draw two cells wide.
bool steadyWidth(char32_t cp) {
    return cp < 0x7F || (cp >= 0xA0 && cp <= 0xFF) || cp == 0x192 || (cp >= 0x391 && cp <= 0x3C9) ||
           (cp >= 0x2500 && cp <= 0x259F);
}

struct GlyphTables {
    std::array<std::string, 256> utf8;
    std::array<bool, 256> steady{};
    std::array<char, 256> raw{};
};

const GlyphTables& glyphTables() {
    static const GlyphTables tables = [] {
        GlyphTables t;
        for (int b = 0; b < 256; ++b) {
            auto byte = static_cast<std::uint8_t>(b);
            char32_t cp = isBlankGlyph(byte) ? U' ' : cp437ToUnicode[b];
            appendUtf8(t.utf8[b], cp);
            t.steady[b] = steadyWidth(cp);
            t.raw[b] = static_cast<char>(rawStandIns[b]);
        }
        return t;
    }();
    return tables;
}

}  // namespace

const std::array<std::uint8_t, 256> rawStandIns = [] {
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = static_cast<std::uint8_t>(b);
    for (int b = 0; b < 32; ++b) table[b] = controlStandIns[b];
    table[127] = '^';  // ⌂
    table[255] = ' ';
    return table;
}();

TerminalGlyph terminalGlyph(std::uint8_t byte, bool utf8) {
    const GlyphTables& t = glyphTables();
    if (!utf8) return {std::string_view(&t.raw[byte], 1), true};
    return {t.utf8[byte], t.steady[byte]};
}

}  // namespace zyt

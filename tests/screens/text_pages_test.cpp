// The rules and the echo listing: the fixed pages as they stand on the
// screen (rows, widths, glyph codes, colours) and the keys that leave them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <vector>

#include "assets/echo_listing_pages.h"
#include "assets/rules_pages.h"
#include "screens/screen_rows.h"
#include "screens/screens.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

struct PageTable {
    const char* name;
    std::span<const ShortText> rows;
    std::vector<std::size_t> widths;
    std::set<std::uint8_t> glyphs;  // the codes besides printable ASCII
};

std::vector<std::size_t> widths(std::size_t n, std::size_t width) {
    return std::vector<std::size_t>(n, width);
}
std::vector<std::size_t> operator+(std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::set<std::uint8_t> rulesGlyphs = {250, 249, 254, 196, 179, 218, 191,
                                            192, 217, 176, 177, 178, 219};
const std::set<std::uint8_t> echoGlyphs = {218, 194, 191, 195, 197, 180, 192, 193,
                                           217, 196, 179, 249, 168, 251, 237, 250};

const PageTable pageTables[] = {
    {"rulesPage1", rulesPage1, widths(20, 77), rulesGlyphs},
    {"rulesPage2", rulesPage2, widths(1, 0) + widths(1, 69) + widths(20, 77), rulesGlyphs},
    {"echoPage1", echoPage1, widths(21, 77) + widths(1, 30), echoGlyphs},
    {"echoPage2", echoPage2, widths(22, 77), echoGlyphs},
};

TEST(TextPageTables, RowsKeepTheirWidthsAndUseOnlyTheirGlyphs) {
    for (const PageTable& page : pageTables) {
        ASSERT_EQ(page.rows.size(), page.widths.size()) << page.name;
        for (std::size_t r = 0; r < page.rows.size(); ++r) {
            const ShortText& row = page.rows[r];
            EXPECT_EQ(row.size(), page.widths[r]) << page.name << " row " << r + 1;
            for (std::size_t i = 0; i < row.size(); ++i) {
                std::uint8_t c = row.at(i);
                EXPECT_TRUE((c >= 32 && c < 127) || page.glyphs.count(c))
                    << page.name << " row " << r + 1 << " column " << i + 1 << ": code " << int(c);
            }
        }
    }
}

// The glyphs whose look-alikes are easy to mix up, by their codes.
TEST(TextPageTables, GlyphsHaveTheirCodes) {
    struct Cell {
        const char* page;
        std::span<const ShortText> rows;
        int row;  // 1-based in the table; an echo row stands on the screen row below
        int column;
        std::uint8_t code;
    };
    const Cell cells[] = {
        {"rules 1, title", rulesPage1, 2, 26, 250},  // ·
        {"rules 1, title", rulesPage1, 2, 28, 249},  // ∙
        {"rules 1, title", rulesPage1, 2, 29, 254},  // ■
        {"rules 1, box", rulesPage1, 3, 18, 218},    // ┌
        {"rules 1, box", rulesPage1, 3, 56, 191},    // ┐
        {"rules 1, box", rulesPage1, 4, 19, 176},    // ░
        {"rules 1, box", rulesPage1, 4, 22, 219},    // █
        {"rules 1, box", rulesPage1, 5, 56, 217},    // ┘
        {"rules 1, bullet", rulesPage1, 8, 4, 254},  // ■
        {"rules 2, bullet", rulesPage2, 2, 4, 254},  // ■
        {"echo 1, marks", echoPage1, 15, 2, 237},    // φ
        {"echo 1, marks", echoPage1, 15, 3, 168},    // ¿
        {"echo 1, legend", echoPage1, 18, 6, 249},   // [!] ∙
        {"echo 1, legend", echoPage1, 20, 3, 251},   // [√]
        {"echo 1, legend", echoPage1, 21, 3, 237},   // [φ]
        {"echo 1, legend", echoPage1, 21, 6, 250},   // [φ] ·
        {"echo 1, legend", echoPage1, 21, 30, 250},  // Only · NOT
        {"echo 1, legend", echoPage1, 22, 6, 250},   // [C] ·
        {"echo 2, marks", echoPage2, 14, 3, 251},    // !√
        {"echo 2, art", echoPage2, 10, 8, 180},      // /┤NSi
        {"echo 2, header", echoPage2, 1, 5, 194},    // ┬
        {"echo 2, rule", echoPage2, 13, 30, 197},    // ┼
        {"echo 2, bottom", echoPage2, 16, 41, 193},  // ┴
    };
    for (const Cell& c : cells)
        EXPECT_EQ(c.rows[c.row - 1].at(c.column - 1), c.code)
            << c.page << " row " << c.row << " column " << c.column;
}

// The echo table's four cells are 3, 24, 10 and 35 characters wide: its
// vertical bars and junctions stand in the same columns on every row.
TEST(TextPageTables, EchoTableColumnsLineUp) {
    const std::set<std::uint8_t> boxJoints = {179, 218, 194, 191, 195, 197, 180, 192, 193, 217};
    for (auto page : {std::span<const ShortText>(echoPage1), std::span<const ShortText>(echoPage2)})
        for (int r = 1; r <= 16; ++r)
            for (int column : {1, 5, 30, 41, 77})
                EXPECT_TRUE(boxJoints.count(page[r - 1].at(column - 1)))
                    << "screen row " << r + 1 << " column " << column;
}

using TextPages = ConsoleTest;

// Page p of a screen, with where it stands on the screen and where the
// prompt's 17 white blanks end it.
struct ShownPage {
    const char* name;
    std::span<const ShortText> rows;
    int firstRow;
    int promptRow;
    TextAttribute cleared;  // the blanks of the clear: page 2 is cleared in white
};

// Both screens leave every page with one key; a key typed at 1000 ms ends
// the first page and one at 2000 ms the second, so the screen just before
// each shows one whole page.
TEST_F(TextPages, ShowEachPageInWhiteOnBlack) {
    struct Screen {
        void (*show)();
        ShownPage pages[2];
    };
    const Screen screens[] = {
        {showRules, {{"rules 1", rulesPage1, 1, 21, 0x07}, {"rules 2", rulesPage2, 1, 23, 0x0F}}},
        {showEchoListing, {{"echo 1", echoPage1, 2, 24, 0x07}, {"echo 2", echoPage2, 2, 24, 0x0F}}},
    };
    for (const Screen& screen : screens) {
        startConsole(platform = TestPlatform{});
        setTextColor(7);  // as the menu leaves it
        platform.typeAt(1000, "a");
        platform.typeAt(2000, "b");
        screen.show();
        EXPECT_EQ(platform.keysLeft(), 0u);
        for (int p = 0; p < 2; ++p) {
            const ShownPage& page = screen.pages[p];
            SCOPED_TRACE(page.name);
            const Frame& frame = platform.frameAt(1000.0 * (p + 1) - 1);
            for (int y = 1; y < page.firstRow; ++y) expectBlankRow(frame, y, page.cleared);
            for (std::size_t r = 0; r < page.rows.size(); ++r)
                expectRow(frame, page.firstRow + static_cast<int>(r), page.rows[r], 0x0F,
                          page.cleared);
            EXPECT_EQ(page.firstRow + static_cast<int>(page.rows.size()), page.promptRow);
            EXPECT_EQ(rowAttrs(frame, page.promptRow, 1, 17), attrsOf(17, 0x0F));
            EXPECT_EQ(frame.text(1, page.promptRow, 22), std::string(17, ' ') + "Pause");
            std::string lit = rowAttrs(frame, page.promptRow, 18, 22);
            EXPECT_EQ(std::count(lit.begin(), lit.end(), 'F'), 1)
                << "one white letter on blue: " << lit;
            for (int y = page.promptRow + 1; y <= screenRows; ++y)
                expectBlankRow(frame, y, page.cleared);
        }
    }
}

}  // namespace
}  // namespace zyt::test

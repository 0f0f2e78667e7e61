// The crunched-image decoder: every command, the row break's rule, and the
// two limits that protect the screen and the stream.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/crunched_image.h"
#include "support/console_fixture.h"

namespace zyt::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Background 3 in the high half and color 14 in the low half: 3 * 16 + 14 = 0x3E. It must match
// the colors SetUp selects, because expectScreen compares the untouched cells and the current
// attribute with it.
constexpr TextAttribute cleared = 0x3E;  // yellow on cyan: tells untouched cells apart

struct Put {
    int x, y;
    std::uint8_t character;
    TextAttribute attribute;
};

class CrunchedDecoder : public ConsoleTest {
protected:
    // The table tests call this again before each case, so that no picture is left over from the
    // case before. The colors are set ahead of clearScreen so that the blanks take them.
    void SetUp() override {
        ConsoleTest::SetUp();
        setTextBackground(3);
        setTextColor(14);
        clearScreen();
        gotoXY(7, 9);
    }

    // Decodes exactly `length` bytes from a buffer of that size (so a read
    // past it is caught), from the cell (x, y).
    void decode(const Bytes& stream, int x = 1, int y = 1) {
        // An empty stream still gets one byte of storage, but the length passed on is 0, so that
        // byte must not be decoded.
        auto exact = std::make_unique<std::uint8_t[]>(stream.size() + (stream.empty() ? 1 : 0));
        std::copy(stream.begin(), stream.end(), exact.get());
        uncrunchImage(CrunchedImage{exact.get(), static_cast<std::uint16_t>(stream.size())}, x, y);
    }

    // Every cell of the screen: the expected ones as given, all others as cleared.
    void expectScreen(const std::vector<Put>& puts, const std::string& name) {
        VideoBuffer expected;
        for (std::size_t i = 0; i < screenCells; ++i) {
            expected[i * 2] = 32;
            expected[i * 2 + 1] = cleared;
        }
        // Puts are applied in order, so a later one replaces an earlier one on the same cell. The
        // expectations for overrunning lines rely on this.
        for (const Put& p : puts) {
            expected[cellOffset(p.x, p.y)] = p.character;
            expected[cellOffset(p.x, p.y) + 1] = p.attribute;
        }
        for (int y = 1; y <= screenRows; ++y)
            for (int x = 1; x <= screenColumns; ++x) {
                // A failed assertion leaves only this helper: one wrong cell is reported per case,
                // and the caller's loop goes on with the next case.
                ASSERT_EQ(cellChar(x, y), expected[cellOffset(x, y)])
                    << name << ": character at " << x << "," << y;
                ASSERT_EQ(cellAttr(x, y), expected[cellOffset(x, y) + 1])
                    << name << ": attribute at " << x << "," << y;
            }
        EXPECT_EQ(whereX(), 7) << name << ": the cursor stays";
        EXPECT_EQ(whereY(), 9) << name;
        EXPECT_EQ(textAttribute(), cleared) << name << ": the current attribute stays";
    }
};

// `count` cells from (x, y) on in reading order, running on past column 80.
std::vector<Put> span(int x, int y, int count, std::uint8_t character, TextAttribute attribute) {
    std::vector<Put> puts;
    for (int i = 0; i < count; ++i) {
        // The cell's index in reading order, from 0. A span of 256 from column 17 of row 4 starts
        // at 3 * 80 + 16 = 256 and ends at 511, column 32 of row 7. Callers must stay within the
        // 2000 cells of the screen.
        int cell = (y - 1) * screenColumns + x - 1 + i;
        puts.push_back({cell % screenColumns + 1, cell / screenColumns + 1, character, attribute});
    }
    return puts;
}

std::vector<Put> operator+(std::vector<Put> a, const std::vector<Put>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CrunchedDecoder, CommandsAsTheFormatDefinesThem) {
    Bytes eightyOne(81, 'q');
    eightyOne.insert(eightyOne.end(), {24, 'X'});
    // The 81st lands in row 2, column 1; the row break goes to row 2 as well.
    std::vector<Put> eightyOneCells = span(1, 1, 81, 'q', 0) + span(1, 2, 1, 'X', 0);

    struct Case {
        const char* name;
        Bytes stream;
        std::vector<Put> cells;
    };
    // A run's length byte is one less than its cells, so 4 draws 5 and 255 draws 256. In {27, 14,
    // 21, 65}, 27 flips the blink bit 0x80, 14 sets the foreground to 0x0E and 21 sets the
    // background to 21 - 16 = 5, which makes 0xDE.
    const Case cases[] = {
        {"white on black", {15, 16, 65}, {{1, 1, 'A', 0x0F}}},
        {"the attribute starts black on black", {65}, {{1, 1, 'A', 0x00}}},
        {"a blank run in the attribute", {9, 17, 25, 4}, span(1, 1, 5, 32, 0x19)},
        {"a character run", {26, 2, 196}, span(1, 1, 3, 196, 0)},
        {"a run places a command byte as a glyph", {26, 0, 1}, {{1, 1, 1, 0}}},
        {"the longest runs",
         {25, 255, 26, 255, 'z'},
         span(1, 1, 256, 32, 0) + span(17, 4, 256, 'z', 0)},
        {"blink toggled on", {12, 20, 27, 65}, {{1, 1, 'A', 0xCC}}},
        {"blink toggled twice", {12, 20, 27, 27, 65}, {{1, 1, 'A', 0x4C}}},
        {"background keeps the foreground and blink", {27, 14, 21, 65}, {{1, 1, 'A', 0xDE}}},
        {"a row break", {65, 24, 66}, {{1, 1, 'A', 0}, {1, 2, 'B', 0}}},
        {"two row breaks", {24, 24, 67}, {{1, 3, 'C', 0}}},
        {"no clipping at the right edge; the break goes below the row start", eightyOne,
         eightyOneCells},
        {"row breaks at the end draw nothing", {66, 24, 24, 24}, {{1, 1, 'B', 0}}},
        {"bytes 28-31 have no effect",
         {7, 65, 28, 29, 30, 31, 66},
         {{1, 1, 'A', 7}, {2, 1, 'B', 7}}},
        {"an empty stream", {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        decode(c.stream);
        expectScreen(c.cells, c.name);
    }
}

TEST_F(CrunchedDecoder, RowBreaksAreRelativeToTheDestination) {
    // Length byte 79 draws 80 dashes from column 6 of row 4: 75 up to the right edge and 5 in row
    // 5. The last of those is in column 5, where the 'C' then replaces it.
    decode({15, 65, 24, 66, 26, 79, '-', 24, 67}, 5, 3);
    // The line of row 4 runs on into row 5; the break still goes to column 5 of row 5.
    expectScreen(span(5, 3, 1, 'A', 0x0F) + span(5, 4, 1, 'B', 0x0F) + span(6, 4, 80, '-', 0x0F) +
                     span(5, 5, 1, 'C', 0x0F),
                 "from column 5, row 3");
}

TEST_F(CrunchedDecoder, EachCallStartsAfresh) {
    // The first call draws its 'A' in 0x9E and ends three rows down. The second must replace that
    // very cell in black on black, so only one cell differs from the cleared screen.
    decode({14, 17, 27, 65, 24, 24, 24});
    decode({66});
    expectScreen({{1, 1, 'B', 0x00}}, "no attribute or position carried over");
}

TEST_F(CrunchedDecoder, NothingIsWrittenPastTheLastCellOfTheScreen) {
    struct Case {
        const char* name;
        Bytes stream;
        int x, y;
        std::vector<Put> cells;
    };
    Bytes rowBreaks(24, 24);
    Bytes toRow25 = rowBreaks;
    // The 24 row breaks lead from row 1 to row 25. Of the 256 'Z' cells 80 fit; the 'Y' and the
    // blank run after them fall behind the last cell and must neither show nor wrap to the top.
    toRow25.insert(toRow25.end(), {9, 26, 255, 'Z', 'Y', 25, 255});
    Bytes manyRuns;
    for (int i = 0; i < 40; ++i) manyRuns.insert(manyRuns.end(), {26, 255, '#'});
    Bytes belowTheScreen(200, 24);
    belowTheScreen.insert(belowTheScreen.end(), {'A', 26, 255, 'B'});
    const Case cases[] = {
        {"a long run on row 25", toRow25, 1, 1, span(1, 25, 80, 'Z', 0x09)},
        {"runs past the whole screen", manyRuns, 1, 1, span(1, 1, 2000, '#', 0)},
        {"row breaks far below the screen", belowTheScreen, 1, 1, {}},
        {"from the last cell", {15, 'A', 'B', 24, 'C'}, 80, 25, {{80, 25, 'A', 0x0F}}},
    };
    for (const Case& c : cases) {
        SetUp();
        decode(c.stream, c.x, c.y);
        expectScreen(c.cells, c.name);
    }
}

TEST_F(CrunchedDecoder, NothingIsReadPastTheLengthAndACutRunDrawsNothing) {
    const struct {
        const char* name;
        Bytes stream;
    } cutOff[] = {
        {"a blank run without its length", {65, 25}},
        {"a character run without its length", {65, 26}},
        {"a character run without its glyph", {65, 26, 3}},
    };
    for (const auto& c : cutOff) {
        SetUp();
        decode(c.stream);  // an exact buffer: a read past it is a sanitizer fault
        expectScreen({{1, 1, 'A', 0}}, c.name);
    }

    SetUp();
    const std::uint8_t longer[] = {65, 66, 67, 26, 5, 'x'};
    // The bytes past the length lie inside the array here, so a sanitizer would stay silent; only
    // the screen can show that they were used.
    uncrunchImage(CrunchedImage{longer, 2}, 1, 1);
    expectScreen({{1, 1, 'A', 0}, {2, 1, 'B', 0}}, "a length shorter than the buffer");
    SetUp();
    uncrunchImage(CrunchedImage{longer, 4}, 1, 1);
    expectScreen({{1, 1, 'A', 0}, {2, 1, 'B', 0}, {3, 1, 'C', 0}}, "the length cuts a run");
}

}  // namespace
}  // namespace zyt::test

// The renderer against a terminal emulator (libvterm): after every frame the
// emulated terminal must show the screen cell by cell (glyph, colours,
// blink), the cursor at the console's cursor, and must never have scrolled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>

#include "console/console.h"
#include "console/cp437.h"
#include "console/utf8.h"
#include "screens/screens.h"
#include "support/test_platform.h"
#include "terminal/emulated_terminal.h"
#include "terminal/glyphs.h"
#include "terminal/renderer.h"

namespace zyt::test {
namespace {

// The VGA text colours by PC colour number ...
constexpr std::uint32_t vgaByPc[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// ... and the emulator's SGR palette by ANSI number set to the same colours:
// ANSI red is VGA red, ANSI yellow the VGA brown.
constexpr std::uint32_t vgaByAnsi[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA,
                                         0x00AAAA, 0xAAAAAA, 0x555555, 0xFF5555, 0x55FF55, 0xFFFF55,
                                         0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};
constexpr char32_t wideStandIn = U'\u4E00';

struct Shot {
    VideoBuffer cells;
    int x, y;
};

bool isBlank(std::uint8_t b) { return b == 0 || b == 32 || b == 255; }

bool doubtfulWidth(std::uint8_t b) {
    static const auto doubtful = [] {
        std::array<bool, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[i] = !terminalGlyph(static_cast<std::uint8_t>(i), true).steadyWidth;
        return table;
    }();
    return doubtful[b];
}

// What the terminal must show for a screen byte.
char32_t expectedGlyph(std::uint8_t b, bool utf8) {
    if (isBlank(b)) return U' ';
    if (!utf8 && (b < 32 || b == 127)) return cp437ToUnicode[rawStandIns[b]];
    return cp437ToUnicode[b];
}

// A code page 437 terminal: every byte from 128 up is its glyph.
std::string asCp437Terminal(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80) out += c;
        else appendUtf8(out, cp437ToUnicode[b]);
    }
    return out;
}

// A terminal that draws the glyphs of doubtful width two cells wide.
std::string withWideDoubtfulGlyphs(std::string_view bytes) {
    std::string out;
    Utf8Decoder decoder;
    for (char c : bytes) {
        auto cp = decoder.feed(static_cast<std::uint8_t>(c));
        if (!cp) continue;
        auto b = unicodeToCp437(*cp);
        appendUtf8(out, b && doubtfulWidth(*b) ? wideStandIn : *cp);
    }
    return out;
}

// What a raw terminal receives: no control bytes but the escape, carriage
// return, line feed and backspace of the renderer's own moves.
std::string strayControls(std::string_view bytes) {
    std::string found;
    for (char c : bytes) {
        auto b = static_cast<std::uint8_t>(c);
        if ((b < 32 && b != 27 && b != '\r' && b != '\n' && b != '\b') || b == 127)
            found += std::to_string(b) + " ";
    }
    return found;
}

// What the terminal showed before the program, row by row: text in a few
// colours, as a shell's output might be, all but the last column (writing
// there could wrap or scroll).
std::string earlierRowText(int row, int columns) {
    std::string text = "$ earlier output, row " + std::to_string(row) + " ";
    while (static_cast<int>(text.size()) < columns - 1)
        text += static_cast<char>('a' + (row + text.size()) % 26);
    return text.substr(0, static_cast<std::size_t>(columns - 1)) + " ";
}

enum class Start { cleared, keepingPicture };

class Harness {
public:
    Harness(TerminalStyle style, int columns, int rows, bool wideDoubtful = false,
            Start start = Start::cleared)
        : style_(style),
          columns_(columns),
          rows_(rows),
          wideDoubtful_(wideDoubtful),
          renderer_(style),
          terminal_(columns, rows, vgaByAnsi) {
        renderer_.resize(columns, rows);
        if (start == Start::cleared) {
            feed(renderer_.start());
            return;
        }
        std::string earlier;
        for (int row = 1; row <= rows; ++row)
            earlier +=
                "\x1b[" + std::to_string(row) + "H\x1b[" + std::to_string(31 + row % 7) + "m" +
                earlierRowText(row, columns).substr(0, static_cast<std::size_t>(columns - 1));
        terminal_.feed(earlier + "\x1b[m");
        feed(renderer_.startKeepingPicture());
    }

    void resize(int columns, int rows) {
        columns_ = columns;
        rows_ = rows;
        terminal_.resize(columns, rows);
        renderer_.resize(columns, rows);
    }

    std::string show(const Shot& shot) {
        std::string bytes = renderer_.frame(shot.cells, shot.x, shot.y);
        feed(bytes);
        if (wideDoubtful_)
            for (std::size_t i = 0; i < screenCells; ++i)
                if (doubtfulWidth(shot.cells[i * 2])) everDoubtful_[i] = true;
        return bytes;
    }
    void feed(std::string_view bytes) {
        std::string seen;
        if (style_.utf8) {
            seen = wideDoubtful_ ? withWideDoubtfulGlyphs(bytes) : std::string(bytes);
        } else {
            EXPECT_EQ(strayControls(bytes), "");
            seen = asCp437Terminal(bytes);
        }
        // A scroll the renderer asks for stands between setting the scroll
        // margins and resetting them; any other scroll is a fault.
        std::string_view rest = seen;
        for (std::size_t start = marginsAt(rest); start != std::string_view::npos;
             start = marginsAt(rest)) {
            std::size_t end = rest.find("\x1b[r", start);
            ASSERT_NE(end, std::string_view::npos) << "margins left set";
            terminal_.feed(rest.substr(0, start));
            std::string_view scroll = rest.substr(start, end + 3 - start);
            terminal_.feedScrolling(scroll);
            int top = 0, bottom = 0;
            std::sscanf(std::string(scroll).c_str(), "\x1b[%d;%dr", &top, &bottom);
            auto ups = std::count(scroll.begin(), scroll.end(), '\n');
            auto downs = std::count(scroll.begin(), scroll.end(), 'M');
            moveLostCells(top, bottom, static_cast<int>(downs - ups));
            rest.remove_prefix(end + 3);
        }
        terminal_.feed(rest);
    }

    int shownColumns() const { return std::min(columns_, 80); }
    bool fits() const { return columns_ >= 80 && rows_ >= 25; }
    int shownRows() const { return fits() || rows_ > 25 ? 25 : rows_ - 1; }
    int noticeRow() const { return fits() ? 0 : std::min(rows_, 26); }

    // The differences between the emulated terminal and the shot, empty
    // when it shows the shot exactly; the first `earlierRows` rows are left
    // out (they still show what the terminal showed before).
    std::string differences(const Shot& shot, int earlierRows = 0) const {
        std::ostringstream out;
        int count = 0;
        auto report = [&](int x, int y, const std::string& what) {
            if (count++ < 8) out << "(" << x << "," << y << ") " << what << "; ";
        };
        for (int y = earlierRows + 1; y <= shownRows(); ++y)
            for (int x = 1; x <= shownColumns(); ++x) {
                if (nearDoubtful(x, y)) continue;
                std::uint8_t ch = shot.cells[cellOffset(x, y)],
                             attr = shot.cells[cellOffset(x, y) + 1];
                auto cell = terminal_.cell(x, y);
                if (cell.glyph != expectedGlyph(ch, style_.utf8) || cell.width != 1)
                    report(
                        x, y,
                        "glyph " + std::to_string(cell.glyph) + " for byte " + std::to_string(ch));
                if (!(cell.background == colour(attr >> 4 & 7)))
                    report(x, y, "background of attribute " + std::to_string(attr));
                if (isBlank(ch)) continue;
                if (!(cell.foreground == colour(attr & 15)))
                    report(x, y, "foreground of attribute " + std::to_string(attr));
                if (cell.blink != (attr >= 128))
                    report(x, y, "blink of attribute " + std::to_string(attr));
            }
        if (noticeRow() && columns_ >= 40 &&
            rowText(noticeRow()).find("enlarge") == std::string::npos)
            report(1, noticeRow(), "no notice to enlarge the terminal");
        // Beyond the screen and the notice the terminal is as the start left it.
        for (int y = 1; y <= rows_; ++y)
            for (int x = 1; x <= columns_; ++x) {
                if ((x <= shownColumns() && y <= shownRows()) || y == noticeRow() ||
                    nearDoubtful(x, y))
                    continue;
                auto cell = terminal_.cell(x, y);
                if (cell.glyph != U' ' ||
                    cell.background.kind != EmulatedTerminal::Colour::terminalDefault)
                    report(x, y, "touched outside the screen");
            }
        bool cursorShown = shot.x <= shownColumns() && shot.y <= shownRows();
        if (terminal_.cursorVisible() != cursorShown) report(shot.x, shot.y, "cursor visibility");
        if (cursorShown && (terminal_.cursorX() != shot.x || terminal_.cursorY() != shot.y))
            report(terminal_.cursorX(), terminal_.cursorY(), "cursor");
        if (terminal_.scrolls()) report(0, 0, "the terminal scrolled");
        return out.str();
    }

    std::string rowText(int y) const {
        std::string text;
        for (int x = 1; x <= columns_; ++x) appendUtf8(text, terminal_.cell(x, y).glyph);
        return text;
    }

    int width() const { return columns_; }
    const EmulatedTerminal& terminal() const { return terminal_; }
    Renderer& renderer() { return renderer_; }

private:
    EmulatedTerminal::Colour colour(int pc) const {
        return {
            style_.truecolor ? EmulatedTerminal::Colour::direct : EmulatedTerminal::Colour::palette,
            vgaByPc[pc]};
    }
    // Where the scroll margins are set ("ESC [ top ; bottom r").
    static std::size_t marginsAt(std::string_view bytes) {
        for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
             at = bytes.find("\x1b[", at + 1)) {
            std::size_t i = at + 2;
            auto digits = [&] {
                std::size_t from = i;
                while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;
                return i > from;
            };
            if (digits() && i < bytes.size() && bytes[i++] == ';' && digits() && i < bytes.size() &&
                bytes[i] == 'r')
                return at;
        }
        return std::string_view::npos;
    }
    // Cells lost to a glyph drawn wide move with the rows that hold them.
    void moveLostCells(int top, int bottom, int shift) {
        std::vector<char> moved(screenCells);
        for (std::size_t at = 0; at < screenCells; ++at) {
            if (!everDoubtful_[at]) continue;
            int y = static_cast<int>(at / 80) + 1;
            if (y < top || y > bottom) moved[at] = true;
            else if (y + shift >= top && y + shift <= bottom)
                moved[at + static_cast<std::size_t>(shift * 80)] = true;
        }
        everDoubtful_ = moved;
    }
    // Where a terminal drew a glyph two cells wide, its neighbours are lost;
    // the rest of the row must stand.
    bool nearDoubtful(int x, int y) const {
        if (y > 25) return false;
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx;
            if (nx >= 1 && nx <= 80 && everDoubtful_[static_cast<std::size_t>(y - 1) * 80 + nx - 1])
                return true;
        }
        return false;
    }

    TerminalStyle style_;
    int columns_, rows_;
    bool wideDoubtful_;
    Renderer renderer_;
    EmulatedTerminal terminal_;
    std::vector<char> everDoubtful_ = std::vector<char>(screenCells);
};

// Scenes: the console scripted, every presented screen a shot.

void scrollingLines() {
    for (int i = 0; i < 40; ++i) {
        setTextColor(static_cast<std::uint8_t>(i % 16));
        setTextBackground(static_cast<std::uint8_t>(i / 5 % 8));
        writeText(cp437("Line " + std::to_string(i) + ": ░▒▓ the quick brown fox ☺ jumps ─┼─ ■"));
        writeLine();
        presentScreen();
    }
}

void wrapAtColumn80() {
    gotoXY(1, 22);
    for (int i = 0; i < 330; ++i) {
        setTextColor(static_cast<std::uint8_t>(9 + i % 7));
        writeChar(static_cast<std::uint8_t>(i % 40 == 39 ? 1 : 'A' + i % 26));
        presentScreen();
    }
}

void bottomRightCell() {
    setTextBackground(1);
    clearScreen();
    presentScreen();
    gotoXY(80, 25);
    cellChar(80, 25) = 219;
    cellAttr(80, 25) = 0x1E;
    presentScreen();
    gotoXY(1, 1);
    presentScreen();
    cellChar(80, 25) = 1;  // a glyph of doubtful width in the corner
    presentScreen();
    cellChar(80, 24) = 2;
    cellChar(79, 25) = 254;
    cellChar(1, 25) = 3;
    presentScreen();
    gotoXY(79, 25);
    writeChar('!');
    presentScreen();
    writeChar('?');  // column 80 of row 25: the console scrolls
    presentScreen();
    for (int y = 1; y <= 25; ++y) {
        cellChar(80, y) = '|';
        cellAttr(80, y) = 0x9F;
    }
    gotoXY(80, 25);
    presentScreen();
}

// Rows moved up and down: deleted lines, a block moved down, the wipe
// upward of 24 deleted lines.
void movedRows() {
    auto writeRow = [](int y, const std::string& tag) {
        gotoXY(1, static_cast<std::uint8_t>(y));
        setTextColor(static_cast<std::uint8_t>(1 + y % 15));
        setTextBackground(static_cast<std::uint8_t>(y % 3));
        writeText(cp437(tag + " row " + std::to_string(y) + " ─── ☺ " +
                        std::string(static_cast<std::size_t>(y), '#')));
    };
    for (int y = 1; y <= 25; ++y) writeRow(y, "first");
    presentScreen();
    gotoXY(1, 1);
    deleteLine();
    presentScreen();
    gotoXY(1, 10);
    deleteLine();
    deleteLine();
    presentScreen();
    std::memmove(&videoBuffer[cellOffset(1, 8)], &videoBuffer[cellOffset(1, 5)], 13 * 160);
    for (int y = 5; y <= 7; ++y) writeRow(y, "inserted");
    presentScreen();
    gotoXY(1, 1);
    for (int i = 0; i < 24; ++i) {
        deleteLine();
        presentScreen();
    }
}

void everyGlyphInEveryAttribute() {
    for (int combination = 0; combination < 65536;) {
        for (std::size_t cell = 0; cell < screenCells; ++cell, ++combination) {
            videoBuffer[cell * 2] = static_cast<std::uint8_t>(combination & 255);
            videoBuffer[cell * 2 + 1] = static_cast<std::uint8_t>(combination >> 8 & 255);
        }
        presentScreen();
    }
}

// Screens of a seeded generator: mostly blanks and letters in the few
// colours screens use, now and then any byte in any attribute; single
// cells, runs and whole screens changing.
void randomScreens() {
    std::mt19937 random(437);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    constexpr std::uint8_t usual[] = {0x07, 0x0F, 0x1E, 0x0B};
    for (int frame = 0; frame < 300; ++frame) {
        int kind = pick(10);
        int count = kind == 0 ? 2000 : kind < 4 ? 1 + pick(3) : pick(40);
        int at = pick(2000);
        for (int i = 0; i < count; ++i) {
            std::size_t cell = kind == 0 ? i : kind < 7 ? pick(2000) : (at + i) % 2000;
            int glyphKind = pick(8);
            videoBuffer[cell * 2] = static_cast<std::uint8_t>(glyphKind == 0  ? pick(256)
                                                              : glyphKind < 4 ? ' '
                                                                              : 'a' + pick(26));
            videoBuffer[cell * 2 + 1] =
                pick(5) == 0 ? static_cast<std::uint8_t>(pick(256)) : usual[pick(4)];
        }
        gotoXY(static_cast<std::uint8_t>(1 + pick(80)), static_cast<std::uint8_t>(1 + pick(25)));
        presentScreen();
    }
}

struct SceneCase {
    const char* name;
    void (*script)();
};
constexpr SceneCase scenes[] = {
    {"ScrollingLines", scrollingLines},
    {"WrapAtColumn80", wrapAtColumn80},
    {"BottomRightCell", bottomRightCell},
    {"MovedRows", movedRows},
    {"EveryGlyphInEveryAttribute", everyGlyphInEveryAttribute},
    {"RandomScreens", randomScreens},
};

struct StyleCase {
    const char* name;
    TerminalStyle style;
};
constexpr StyleCase styles[] = {
    {"Utf8", {true, false}},
    {"Utf8Truecolor", {true, true}},
    {"Cp437", {false, false}},
    {"Cp437Truecolor", {false, true}},
    {"Utf8NoBackgroundErase", {true, false, false}},
};

struct SizeCase {
    int columns, rows;
};
// Exact, larger by one each way, smaller, too narrow only, too short only.
constexpr SizeCase sizes[] = {{80, 25}, {81, 26}, {60, 20}, {70, 30}, {90, 24}};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.columns << "x" << c.rows; }

class SceneOnTerminal
    : public ::testing::TestWithParam<std::tuple<SceneCase, StyleCase, SizeCase>> {
protected:
    std::vector<Shot> record(void (*script)()) {
        startConsole(platform);
        script();
        std::vector<Shot> shots;
        for (const Frame& f : platform.frames()) shots.push_back({f.cells, f.cursorX, f.cursorY});
        return shots;
    }
    TestPlatform platform;
};

TEST_P(SceneOnTerminal, ShowsEveryFrame) {
    auto [scene, style, size] = GetParam();
    Harness harness(style.style, size.columns, size.rows);
    auto shots = record(scene.script);
    ASSERT_GT(shots.size(), 3u);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        harness.show(shots[i]);
        ASSERT_EQ(harness.differences(shots[i]), "") << "frame " << i;
        ASSERT_EQ(harness.renderer().frame(shots[i].cells, shots[i].x, shots[i].y), "")
            << "frame " << i << " again";
    }
}

std::string sceneName(const ::testing::TestParamInfo<SceneOnTerminal::ParamType>& param) {
    const auto& [scene, style, size] = param.param;
    return std::string(scene.name) + "_" + style.name + "_" + std::to_string(size.columns) + "x" +
           std::to_string(size.rows);
}

INSTANTIATE_TEST_SUITE_P(Renderer, SceneOnTerminal,
                         ::testing::Combine(::testing::ValuesIn(scenes),
                                            ::testing::ValuesIn(styles),
                                            ::testing::ValuesIn(sizes)),
                         sceneName);

class RendererOnTerminal : public ::testing::Test {
protected:
    void SetUp() override { startConsole(platform); }
    Shot now() const { return {videoBuffer, whereX(), whereY()}; }
    TestPlatform platform;
};

TEST_F(RendererOnTerminal, TheEmulatorReportsAScroll) {
    Harness harness({true, false}, 80, 25);
    harness.feed(std::string(30, '\n'));
    EXPECT_GT(harness.terminal().scrolls(), 0);
}

TEST_F(RendererOnTerminal, RepaintsAfterEveryResize) {
    Harness harness({true, false}, 80, 25);
    std::mt19937 random(25);
    constexpr SizeCase steps[] = {{80, 25}, {60, 20},  {100, 30}, {79, 40},
                                  {1, 1},   {120, 25}, {80, 24},  {80, 25}};
    for (const SizeCase& size : steps) {
        harness.resize(size.columns, size.rows);
        for (std::size_t i = 0; i < screenCells; ++i) {
            videoBuffer[i * 2] = static_cast<std::uint8_t>(random());
            videoBuffer[i * 2 + 1] = static_cast<std::uint8_t>(random());
        }
        gotoXY(static_cast<std::uint8_t>(1 + random() % 80),
               static_cast<std::uint8_t>(1 + random() % 25));
        harness.show(now());
        ASSERT_EQ(harness.differences(now()), "") << size.columns << "x" << size.rows;
    }
}

TEST_F(RendererOnTerminal, FinishLeavesThePictureTheCursorAndPlainColours) {
    for (SizeCase size : {SizeCase{80, 25}, SizeCase{60, 20}}) {
        Harness harness({true, true}, size.columns, size.rows);
        setTextColor(14);
        setTextBackground(1);
        clearScreen();
        writeText("A prompt comes here:");
        harness.show(now());
        harness.feed(harness.renderer().finish());
        EXPECT_TRUE(harness.terminal().cursorVisible());
        EXPECT_EQ(harness.terminal().cursorX(), 21);
        EXPECT_EQ(harness.terminal().cursorY(), 1);
        EXPECT_EQ(harness.rowText(1).substr(0, 20), "A prompt comes here:");
        EXPECT_EQ(harness.rowText(size.rows).find("enlarge"), std::string::npos)
            << "the notice stays";
        harness.feed("$");  // the shell's prompt, in the terminal's own colours
        auto cell = harness.terminal().cell(21, 1);
        EXPECT_EQ(cell.glyph, U'$');
        EXPECT_EQ(cell.foreground.kind, EmulatedTerminal::Colour::terminalDefault);
        EXPECT_EQ(cell.background.kind, EmulatedTerminal::Colour::terminalDefault);
    }
}

// The renderer fed live from the console (which the recorded frames cannot
// be: the wipe's frames all look alike, and the rows the console removes
// are told between them).
class LiveTerminal : public TestPlatform {
public:
    explicit LiveTerminal(Harness& harness, std::function<void(const Shot&)> check)
        : harness_(harness), check_(std::move(check)) {}
    void present(const VideoBuffer& cells, int cursorX, int cursorY) override {
        TestPlatform::present(cells, cursorX, cursorY);
        const Shot shot{cells, cursorX, cursorY};
        harness_.show(shot);
        check_(shot);
    }
    void rowRemoved(int row) override {
        harness_.renderer().rowRemoved(row);
        rowsRemoved.push_back(row);
    }
    std::vector<int> rowsRemoved;

private:
    Harness& harness_;
    std::function<void(const Shot&)> check_;
};

// On a terminal the welcome's first wipe scrolls away what the terminal
// showed before the program: after k steps its rows k+1 and below stand on
// rows 1 and below, every other cell shows the program's screen, and once
// the wipe is over nothing of it is left. Nothing scrolls but by margins.
TEST(RendererOnTerminalKeepingItsPicture, TheFirstWipeScrollsTheEarlierPictureAway) {
    for (SizeCase size : {SizeCase{80, 25}, SizeCase{100, 30}, SizeCase{80, 24}, SizeCase{60, 20}})
        for (const StyleCase& style : {styles[0], styles[4]}) {
            SCOPED_TRACE(testing::Message()
                         << size.columns << "x" << size.rows << " " << style.name);
            Harness harness(style.style, size.columns, size.rows, false, Start::keepingPicture);
            int wipeFrames = 0, laterFrames = 0;
            LiveTerminal* live = nullptr;
            auto check = [&](const Shot& shot) {
                const bool wiping = std::all_of(
                    shot.cells.begin(), shot.cells.end(),
                    [i = 0](std::uint8_t b) mutable { return b == (i++ % 2 ? 0x07 : ' '); });
                if (!wiping) {
                    ++laterFrames;
                    ASSERT_EQ(harness.differences(shot), "") << "after the wipe";
                    return;
                }
                ++wipeFrames;
                const int steps = static_cast<int>(live->rowsRemoved.size());
                const int earlierRows = std::max(harness.shownRows() - steps, 0);
                for (int row = 1; row <= earlierRows; ++row)
                    ASSERT_EQ(harness.rowText(row).substr(
                                  0, static_cast<std::size_t>(harness.shownColumns())),
                              earlierRowText(row + steps, harness.width())
                                  .substr(0, static_cast<std::size_t>(harness.shownColumns())))
                        << "row " << row << " after " << steps << " steps";
                ASSERT_EQ(harness.differences(shot, earlierRows), "")
                    << "after " << steps << " steps";
            };
            LiveTerminal platform(harness, check);
            live = &platform;
            startConsole(platform);
            platform.typeAt(5000, "a");
            platform.typeAt(10000, "b");
            playWelcome();
            EXPECT_EQ(wipeFrames, 24);
            EXPECT_GT(laterFrames, 10);
        }
}

// A cell the program writes while the earlier picture stands is its own;
// the cells around it keep showing what the terminal showed.
TEST(RendererOnTerminalKeepingItsPicture, AWrittenCellIsTheProgramsTheRestStays) {
    Harness harness({true, false}, 80, 25, false, Start::keepingPicture);
    VideoBuffer cells{};
    for (std::size_t i = 0; i < screenCells; ++i) {
        cells[i * 2] = ' ';
        cells[i * 2 + 1] = 0x07;
    }
    for (int step = 0; step < 3; ++step) harness.renderer().rowRemoved(1);
    harness.show({cells, 1, 1});
    EXPECT_EQ(harness.rowText(1), earlierRowText(4, 80));
    cells[cellOffset(1, 1)] = '^';
    cells[cellOffset(2, 1)] = 'C';
    harness.show({cells, 1, 2});
    EXPECT_EQ(harness.rowText(1), "^C" + earlierRowText(4, 80).substr(2));
    EXPECT_EQ(harness.rowText(2), earlierRowText(5, 80));
    EXPECT_EQ(harness.terminal().cursorY(), 2);
}

// On a terminal that draws the doubtful glyphs two cells wide only their
// neighbours suffer: nothing shifts, nothing scrolls.
TEST_F(RendererOnTerminal, WideDrawnGlyphsShiftNothing) {
    for (SizeCase size : {SizeCase{80, 25}, SizeCase{100, 30}})
        for (const SceneCase& scene : scenes) {
            platform.clearRecord();
            startConsole(platform);
            scene.script();
            Harness harness({true, false}, size.columns, size.rows, true);
            for (std::size_t i = 0; i < platform.frames().size(); ++i) {
                const Frame& f = platform.frames()[i];
                Shot shot{f.cells, f.cursorX, f.cursorY};
                harness.show(shot);
                ASSERT_EQ(harness.differences(shot), "")
                    << scene.name << " " << size.columns << "x" << size.rows << " frame " << i;
            }
        }
}

}  // namespace
}  // namespace zyt::test

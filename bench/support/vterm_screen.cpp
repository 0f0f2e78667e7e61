/*
 * Runs terminal output through libvterm and compares the resulting cells with PC text-mode memory.
 * Bytes go in through feed, which changes the emulator's state; the reading methods then look at
 * that state cell by cell and leave it as it is. Rows and columns count from 1 here and from 0 in
 * libvterm, so each lookup subtracts one. Colours are brought to PC numbers before they are
 * compared with an attribute byte.
 */
#include "support/vterm_screen.h"

#include <vterm.h>

#include "console/cp437.h"
#include "console/utf8.h"

namespace zyt::bench {

namespace {

// SGR counts red before blue; the PC blue before red.
constexpr int ansiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Code page 437 draws nothing for 0, 32 and 255, so the comparison treats them as the same empty
// glyph.
bool blankByte(std::uint8_t c) { return c == 0 || c == 32 || c == 255; }

// The PC colour number a cell's colour stands for, -1 for any other colour.
int pcColour(const VTermColor& colour, bool bold, int fallback) {
    // A default colour has no number of its own; the caller passes 7 for the foreground and 0 for
    // the background.
    if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0) return fallback;
    if (VTERM_COLOR_IS_INDEXED(&colour)) {
        int index = colour.indexed.idx;
        if (index >= 16) return -1;
        // Bold red, index 1, becomes 9; the table then gives 4, and adding 8 makes it PC colour
        // 12.
        if (bold && index < 8) index += 8;  // bold as bright
        return ansiToPc[index % 8] + (index >= 8 ? 8 : 0);
    }
    // The exact VGA colours of a truecolor terminal.
    static constexpr std::uint8_t vga[16][3] = {
        {0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
        {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
        {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
        {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i)
        if (colour.rgb.red == vga[i][0] && colour.rgb.green == vga[i][1] &&
            colour.rgb.blue == vga[i][2])
            return i;
    // No masked attribute value is negative, so -1 makes the cell count as differing, however
    // close the shade.
    return -1;
}

}  // namespace

// vterm_new takes the rows before the columns, the reverse of this constructor.
VtermScreen::VtermScreen(int columns, int rows)
    : vt_(vterm_new(rows, columns)), columns_(columns), rows_(rows) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // The screen layer has to be reset once before it is used; the 1 asks for a hard reset.
    vterm_screen_reset(screen_, 1);
}

// Freeing the terminal also frees the screen obtained from it, so screen_ needs no release of its
// own.
VtermScreen::~VtermScreen() { vterm_free(vt_); }

void VtermScreen::feed(std::string_view bytes) {
    if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
}

std::string VtermScreen::rowText(int row) const {
    std::string text;
    for (int col = 0; col < columns_; ++col) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, col}, &cell);
        // A cell never written holds 0 and is read as a blank, which keeps later text at its
        // column. Only the first code point of a cell is taken, so combining marks are left out.
        appendUtf8(text, cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ');
    }
    return text;
}

bool VtermScreen::shows(std::string_view utf8) const {
    for (int row = 1; row <= rows_; ++row)
        if (rowText(row).find(utf8) != std::string::npos) return true;
    return false;
}

int VtermScreen::cellsDifferingFrom(const VideoBuffer& cells) const {
    int differing = 0;
    // Only the area common to both screens is compared; cells outside it are not counted.
    for (int y = 1; y <= screenRows && y <= rows_; ++y) {
        for (int x = 1; x <= screenColumns && x <= columns_; ++x) {
            const std::uint8_t c = cells[cellOffset(x, y)];
            const std::uint8_t attr = cells[cellOffset(x, y) + 1];
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
            const bool cellBlank = cell.chars[0] == 0 || cell.chars[0] == U' ';
            const bool glyphOk = blankByte(c) ? cellBlank : cell.chars[0] == cp437ToUnicode[c];
            bool fgOk = blankByte(c) || pcColour(cell.fg, cell.attrs.bold, 7) == (attr & 15);
            // Bits 4 to 6 hold the background and bit 7 the blink, so only eight backgrounds exist
            // and bold is not applied. Attribute 0x9E means blink, background 1 and foreground 14,
            // which a bold ANSI 3 on ANSI 4 satisfies.
            bool bgOk = pcColour(cell.bg, false, 0) == ((attr >> 4) & 7);
            bool blinkOk = blankByte(c) ||
                           static_cast<bool>(cell.attrs.blink) == static_cast<bool>(attr & 0x80);
            if (cell.attrs.reverse) fgOk = bgOk = false;  // neither renderer should need it
            if (!(glyphOk && fgOk && bgOk && blinkOk)) ++differing;
        }
    }
    return differing;
}

}  // namespace zyt::bench

// The renderer: what the terminal shows and the new screen in, the bytes
// that bring the terminal there out. Pure: it writes nothing itself.
//
// The screen stands at the terminal's top-left. Each frame writes only the
// cells that changed, with the shortest cursor moves and colour changes;
// rows that moved up or down are scrolled by the terminal inside scroll
// margins. It never leans on the terminal's own wrap at the right edge or
// scroll at the bottom: the cursor is placed again after the last column
// and after a glyph whose width terminals disagree on, and the last column
// is written by an insert where writing it could wrap or scroll.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/video_buffer.h"

namespace zyt {

struct TerminalStyle {
    bool utf8 = true;        // glyphs as UTF-8; otherwise raw CP437 bytes
    bool truecolor = false;  // exact VGA colours by 24-bit SGR; otherwise the 16 SGR colours
    // The rows a scroll brings in are blank in the current background (xterm,
    // VTE, rxvt, the Linux console, tmux); otherwise in the terminal's own
    // (GNU screen as it comes), and they are written in full.
    bool backgroundErase = true;
};

class Renderer {
public:
    explicit Renderer(TerminalStyle style);

    // The terminal's size in cells. A terminal smaller than 80x25 is shown
    // what fits, with a one-line notice to enlarge it. The next frame clears
    // the terminal and repaints in full.
    void resize(int columns, int rows);
    // Forgets what the terminal shows: the next frame repaints everything
    // (at start, after a resume from suspension, after a resize).
    void invalidate();
    // Bytes for the start of the run: the whole terminal cleared once.
    std::string start();
    // Bytes that bring the terminal from what it shows to these cells with
    // the cursor at (cursorX, cursorY), 1-based. Empty when nothing changed.
    std::string frame(const VideoBuffer& cells, int cursorX, int cursorY);
    // Bytes for the end of the run: colours reset, the cursor left where
    // the console left it, so the shell's prompt comes there.
    std::string finish();

private:
    // A cell as the terminal shows it: the glyph key (the screen byte, or
    // the byte actually written to a raw terminal; blanks all as 32; 0 for
    // a cell whose look is unknown) and the attribute.
    struct Cell {
        std::uint8_t glyph = 0;
        std::uint8_t attr = 0;
    };
    // The terminal's current colours; -1 where unknown or the terminal's
    // own default.
    struct Pen {
        int foreground = -1;
        int background = -1;
        int blink = -1;
    };

    void layOut();
    void compose(const VideoBuffer& cells);
    Cell cellFor(std::uint8_t byte, std::uint8_t attr) const;
    bool looksSame(Cell a, Cell b) const;
    std::size_t indexOf(int row, int column) const;
    bool needsDrawing(int row, int column) const;
    bool pushedIntoLastColumn(int row, int column) const;
    void writeGlyph(std::string& out, int row, int column);
    void drawCell(std::string& out, int row, int column);
    void moveTo(std::string& out, int row, int column);
    std::string forward(int row, int from, int to) const;
    int rowDifference(int row, int shownRow) const;
    int blankFill() const;
    int cellsOtherThanBlank(int row, int background) const;
    std::uint64_t rowLook(const std::vector<Cell>& cells, int row) const;
    void scrollIfShorter(std::string& out);
    void setPen(std::string& out, Cell cell);
    void clearTerminal(std::string& out);
    void showCursor(std::string& out, bool visible);

    TerminalStyle style_;
    int columns_ = screenColumns;  // the terminal's size
    int rows_ = screenRows;
    // The part of the terminal the renderer keeps: width_ columns, the first
    // screenRowsShown_ rows from the screen, then the notice row if any.
    int width_ = screenColumns;
    int screenRowsShown_ = screenRows;
    int noticeRow_ = 0;  // 0: no notice
    int height_ = screenRows;
    std::vector<Cell> target_;  // this frame, width_ x height_
    std::vector<Cell> shown_;   // what the terminal shows, if shownValid_
    bool shownValid_ = false;
    bool clearFirst_ = false;
    // The terminal's cursor, 0 where unknown (after the last column, where
    // terminals differ, or after a glyph of doubtful width).
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    int cursorVisible_ = -1;  // -1 unknown
    Pen pen_;
    int consoleX_ = 1;  // the console's cursor in the last frame
    int consoleY_ = 1;
};

}  // namespace zyt

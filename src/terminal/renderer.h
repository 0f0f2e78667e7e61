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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/video_buffer.h"
#include "terminal/cell_look.h"
#include "terminal/cursor_moves.h"
#include "terminal/earlier_picture.h"
#include "terminal/pen.h"
#include "terminal/terminal_layout.h"

namespace zyt {

struct TerminalStyle {
    bool utf8 = true;        // glyphs as UTF-8; otherwise raw CP437 bytes
    bool truecolor = false;  // exact VGA colours by 24-bit SGR; otherwise the 16 SGR colours
    // The rows a scroll brings in are blank in the current background;
    // otherwise they are written in full (see TerminalDifferences).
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
    // Bytes for the start of the run on a terminal whose picture stays
    // where the screen goes (see EarlierPicture); beyond the screen the
    // terminal is cleared.
    std::string startKeepingPicture();
    // The console removed this row of its screen: the rows below it moved
    // up one (a deleted line, a scroll at the bottom).
    void rowRemoved(int row);
    // Bytes that bring the terminal from what it shows to these cells with
    // the cursor at (cursorX, cursorY), 1-based. Empty when nothing changed.
    // Screens in between may be left out (a link too slow to take them
    // all): the bytes always go from what the terminal was last given.
    std::string frame(const VideoBuffer& cells, int cursorX, int cursorY);
    // Bytes for the end of the run: colours reset, the cursor left where
    // the console left it, so the shell's prompt comes there.
    std::string finish();

private:
    void layOut();
    void compose(const VideoBuffer& cells);
    CellLook lookOf(std::uint8_t byte, std::uint8_t attr) const;
    std::size_t indexOf(int row, int column) const;
    bool needsDrawing(int row, int column) const;
    bool rowShown(int row) const;
    bool pushedIntoLastColumn(int row, int column) const;
    void writeGlyph(std::string& out, int row, int column);
    void drawCell(std::string& out, int row, int column);
    void moveTo(std::string& out, int row, int column);
    std::string rewrite(int row, int from, int to) const;
    void scrollIfShorter(std::string& out);
    void holdEarlierPicture();
    void settleEarlierPicture(const VideoBuffer& cells);
    void resetColours(std::string& out);
    void clearTerminal(std::string& out);
    void showCursor(std::string& out, bool visible);

    TerminalStyle style_;
    TerminalLayout layout_;
    std::vector<CellLook> target_;  // this frame, layout_.width x layout_.height
    std::vector<CellLook> shown_;   // what the terminal shows, if shownValid_
    bool shownValid_ = false;
    bool clearFirst_ = false;
    CursorPlace cursor_;                 // the terminal's cursor
    std::optional<bool> cursorVisible_;  // empty: not known
    Pen pen_;
    int consoleX_ = 1;  // the console's cursor in the last frame
    int consoleY_ = 1;
    // The screen target_ was made from, to make again only the rows that
    // changed; empty before the first frame of a layout.
    std::optional<VideoBuffer> composedFrom_;
    EarlierPicture earlier_;
};

}  // namespace zyt

#include "terminal/renderer.h"

#include <algorithm>
#include <array>

#include "terminal/colours.h"
#include "terminal/glyphs.h"

namespace zyt {

namespace {

constexpr std::string_view resetColours = "\x1b[m";
constexpr std::string_view hideCursor = "\x1b[?25l";
constexpr std::string_view showCursorSequence = "\x1b[?25h";
// Insert one blank at the cursor (ICH), pushing the rest of the row right.
constexpr std::string_view insertBlank = "\x1b[@";
// A frame longer than this may reach the terminal in pieces; the cursor is
// hidden while it draws so that it is not seen jumping about.
constexpr std::size_t hideCursorAbove = 512;
// The notice on a terminal too small for the screen: white on red.
constexpr std::uint8_t noticeAttr = 0x4F;
constexpr std::uint8_t blank = ' ';
constexpr std::uint8_t unknownGlyph = 0;
// The bytes a scroll costs besides the rows it brings in, about: margins
// set and reset, a move, the line feeds.
constexpr int scrollOverhead = 20;

void appendSequence(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) out += std::to_string(n);
    out += final;
}

// CUP with the defaults left out: "ESC[H" is the top-left corner.
std::string cursorPosition(int row, int column) {
    std::string s = "\x1b[";
    if (row != 1) s += std::to_string(row);
    if (column != 1) s += ';' + std::to_string(column);
    s += 'H';
    return s;
}

std::string vertical(int from, int to) {
    std::string s;
    if (to < from) appendSequence(s, from - to, 'A');
    if (to > from) appendSequence(s, to - from, 'B');
    return s;
}

void keepShorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

int foregroundOf(std::uint8_t attr) { return attr & 15; }
int backgroundOf(std::uint8_t attr) { return (attr >> 4) & 7; }
int blinkOf(std::uint8_t attr) { return attr >> 7; }

}  // namespace

Renderer::Renderer(TerminalStyle style) : style_(style) { layOut(); }

void Renderer::resize(int columns, int rows) {
    // An unknown size (0 from a terminal that does not say) counts as 80x25.
    columns_ = columns > 0 ? columns : screenColumns;
    rows_ = rows > 0 ? rows : screenRows;
    layOut();
    clearFirst_ = true;
}

void Renderer::layOut() {
    width_ = std::min(columns_, screenColumns);
    bool fits = columns_ >= screenColumns && rows_ >= screenRows;
    if (fits) {
        screenRowsShown_ = screenRows;
        noticeRow_ = 0;
    } else if (rows_ > screenRows) {  // too narrow only: the notice goes below the screen
        screenRowsShown_ = screenRows;
        noticeRow_ = screenRows + 1;
    } else {  // the notice takes the last row
        screenRowsShown_ = rows_ - 1;
        noticeRow_ = rows_;
    }
    height_ = noticeRow_ ? noticeRow_ : screenRowsShown_;
    target_.assign(static_cast<std::size_t>(width_) * height_, Cell{});
    shown_ = target_;
    invalidate();
}

void Renderer::invalidate() {
    shownValid_ = false;
    cursorRow_ = cursorColumn_ = 0;
    cursorVisible_ = -1;
    pen_ = Pen{};
}

void Renderer::clearTerminal(std::string& out) {
    // Default colours first, so that the cleared terminal takes them and not
    // the last screen colour; the scroll margins back to the whole terminal.
    out += resetColours;
    out += "\x1b[r\x1b[H\x1b[2J";
    pen_ = Pen{-1, -1, 0};
    cursorRow_ = cursorColumn_ = 1;
    shownValid_ = false;
    clearFirst_ = false;
}

std::string Renderer::start() {
    std::string out;
    clearTerminal(out);
    return out;
}

Renderer::Cell Renderer::cellFor(std::uint8_t byte, std::uint8_t attr) const {
    std::uint8_t glyph = isBlankGlyph(byte) ? blank : style_.utf8 ? byte : rawStandIns[byte];
    return {glyph, attr};
}

// Blank cells show only their background.
bool Renderer::looksSame(Cell a, Cell b) const {
    if (a.glyph != b.glyph) return false;
    if (a.glyph == blank) return backgroundOf(a.attr) == backgroundOf(b.attr);
    return a.attr == b.attr;
}

bool Renderer::needsDrawing(int row, int column) const {
    std::size_t at = indexOf(row, column);
    return !shownValid_ || !looksSame(target_[at], shown_[at]);
}

void Renderer::compose(const VideoBuffer& cells) {
    for (int row = 1; row <= screenRowsShown_; ++row)
        for (int column = 1; column <= width_; ++column) {
            std::size_t at = cellOffset(column, row);
            target_[indexOf(row, column)] = cellFor(cells[at], cells[at + 1]);
        }
    if (!noticeRow_) return;
    std::string notice = " Please enlarge the terminal to 80x25; it is " + std::to_string(columns_) + "x" +
                         std::to_string(rows_) + ".";
    for (int column = 1; column <= width_; ++column) {
        auto ch = static_cast<std::uint8_t>(column <= static_cast<int>(notice.size()) ? notice[column - 1] : ' ');
        target_[indexOf(noticeRow_, column)] = cellFor(ch, noticeAttr);
    }
}

// The bytes that take the cursor from `from` to `to` on this row by writing
// the cells between again, or none if that is not possible or not shorter
// than a move.
std::string Renderer::forward(int row, int from, int to) const {
    std::string s;
    if (to - from > 4) return s;  // a move is never longer than 5 bytes
    for (int column = from; column < to; ++column) {
        std::size_t at = indexOf(row, column);
        Cell cell = target_[at];
        if (!shownValid_ || !looksSame(cell, shown_[at])) return {};
        bool penFits = backgroundOf(cell.attr) == pen_.background &&
                       (cell.glyph == blank ||
                        (foregroundOf(cell.attr) == pen_.foreground && blinkOf(cell.attr) == pen_.blink));
        TerminalGlyph glyph = terminalGlyph(cell.glyph, style_.utf8);
        if (!penFits || !glyph.steadyWidth) return {};
        s += glyph.bytes;
    }
    return s;
}

void Renderer::moveTo(std::string& out, int row, int column) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    std::string best = cursorPosition(row, column);
    if (cursorRow_) {
        std::string upOrDown = vertical(cursorRow_, row);
        auto along = [&](int from) {
            std::string s;
            if (column < from) {
                int n = from - column;
                if (n <= 3) s.assign(static_cast<std::size_t>(n), '\b');
                else appendSequence(s, n, 'D');
            } else if (column > from) {
                appendSequence(s, column - from, 'C');
                std::string through = forward(row, from, column);
                if (!through.empty()) keepShorter(s, std::move(through));
            }
            return s;
        };
        if (cursorColumn_) keepShorter(best, upOrDown + along(cursorColumn_));
        // From the first column: line feeds only go down after a carriage
        // return, so that a terminal adding one of its own changes nothing.
        std::string down = row > cursorRow_ ? std::string(static_cast<std::size_t>(row - cursorRow_), '\n') : upOrDown;
        if (down.size() > upOrDown.size()) down = upOrDown;
        keepShorter(best, "\r" + down + along(1));
        if (column != 1) {
            std::string absolute;
            appendSequence(absolute, column, 'G');
            keepShorter(best, absolute + upOrDown);
        }
    }
    out += best;
    cursorRow_ = row;
    cursorColumn_ = column;
}

// The cells of a target row that differ from a row the terminal shows.
int Renderer::rowDifference(int row, int shownRow) const {
    int count = 0;
    for (int column = 1; column <= width_; ++column)
        if (!looksSame(target_[indexOf(row, column)], shown_[indexOf(shownRow, column)])) ++count;
    return count;
}

// The background (0-7) that most blank cells of the new screen have, which
// the rows a scroll brings in are filled with; -1 where the terminal would
// not fill them so (no background erase, or wider than the screen, where the
// fill would reach past it).
int Renderer::blankFill() const {
    if (!style_.backgroundErase || columns_ > width_) return -1;
    std::array<int, 8> blanks{};
    for (int row = 1; row <= screenRowsShown_; ++row)
        for (int column = 1; column <= width_; ++column) {
            Cell cell = target_[indexOf(row, column)];
            if (cell.glyph == blank) ++blanks[static_cast<std::size_t>(backgroundOf(cell.attr))];
        }
    return static_cast<int>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
}

// The cells of a target row that a blank row in this background does not show.
int Renderer::cellsOtherThanBlank(int row, int background) const {
    int count = 0;
    for (int column = 1; column <= width_; ++column) {
        Cell cell = target_[indexOf(row, column)];
        if (cell.glyph != blank || backgroundOf(cell.attr) != background) ++count;
    }
    return count;
}

// A row's look as a number: rows that look alike have the same.
std::uint64_t Renderer::rowLook(const std::vector<Cell>& cells, int row) const {
    std::uint64_t hash = 14695981039346656037u;
    for (int column = 1; column <= width_; ++column) {
        Cell cell = cells[indexOf(row, column)];
        auto attr = static_cast<std::uint8_t>(cell.glyph == blank ? backgroundOf(cell.attr) : cell.attr);
        hash = (hash ^ cell.glyph) * 1099511628211u;
        hash = (hash ^ attr) * 1099511628211u;
    }
    return hash;
}

// Where rows of the screen moved up or down (a console scroll, a deleted
// line), the terminal can move them too, inside scroll margins, instead of
// having every cell written again. The scroll is chosen by the cells it
// saves: those of the rows that then show right; the other rows it moves
// and the rows it brings in are counted as written in full.
void Renderer::scrollIfShorter(std::string& out) {
    int rows = screenRowsShown_;
    if (!shownValid_ || rows < 3) return;
    std::vector<int> now(rows + 1);
    std::vector<std::uint64_t> wanted(rows + 1), showing(rows + 1);
    int changedRows = 0;
    for (int row = 1; row <= rows; ++row) {
        now[row] = rowDifference(row, row);
        if (now[row]) ++changedRows;
        wanted[row] = rowLook(target_, row);
        showing[row] = rowLook(shown_, row);
    }
    if (changedRows < 3) return;
    // The rows brought in are blank in the background that the screen's
    // blanks have most, where the terminal fills them with the current one.
    const int fill = blankFill();
    // bringIn[r]: cells saved (negative: lost) by rows up to r brought in:
    // written in full, or where blank they come in right.
    std::vector<int> bringIn(rows + 1, 0);
    for (int row = 1; row <= rows; ++row)
        bringIn[row] = bringIn[row - 1] + now[row] - (fill < 0 ? width_ : cellsOtherThanBlank(row, fill));
    int bestGain = scrollOverhead, bestTop = 0, bestBottom = 0, bestShift = 0;
    std::vector<int> moved(rows + 1);
    for (int shift = -(rows - 1); shift <= rows - 1; ++shift) {
        if (shift == 0) continue;
        int k = shift > 0 ? shift : -shift;
        // moved[r]: cells saved up to row r by the rows that move, counting a
        // row that does not then show right as written in full.
        bool anyMoved = false;
        for (int row = 1; row <= rows; ++row) {
            int from = row + shift;
            bool lands = from >= 1 && from <= rows && wanted[row] == showing[from] && rowDifference(row, from) == 0;
            anyMoved = anyMoved || (lands && now[row]);
            moved[row] = moved[row - 1] + (lands ? now[row] : now[row] - width_);
        }
        if (!anyMoved) continue;
        for (int top = 1; top <= rows; ++top)
            for (int bottom = top + k; bottom <= rows; ++bottom) {
                // Up (shift > 0): rows top..bottom-k move, bottom-k+1..bottom come in.
                int gain = shift > 0 ? moved[bottom - k] - moved[top - 1] + bringIn[bottom] - bringIn[bottom - k]
                                     : moved[bottom] - moved[top + k - 1] + bringIn[top + k - 1] - bringIn[top - 1];
                if (gain > bestGain) {
                    bestGain = gain;
                    bestTop = top;
                    bestBottom = bottom;
                    bestShift = shift;
                }
            }
    }
    if (!bestShift) return;
    // A wider terminal takes the rows brought in across its whole width, in
    // the current background: the terminal's own then, as the rest of it.
    if (columns_ > width_) {
        out += resetColours;
        pen_ = Pen{-1, -1, 0};
    }
    const Cell broughtIn = fill < 0 ? Cell{unknownGlyph, 0} : Cell{blank, static_cast<std::uint8_t>(fill << 4)};
    if (fill >= 0) setPen(out, broughtIn);
    out += "\x1b[" + std::to_string(bestTop) + ';' + std::to_string(bestBottom) + 'r';
    int k = bestShift > 0 ? bestShift : -bestShift;
    if (bestShift > 0) {  // line feeds at the bottom margin
        out += cursorPosition(bestBottom, 1);
        out.append(static_cast<std::size_t>(k), '\n');
    } else {  // reverse index at the top margin
        out += cursorPosition(bestTop, 1);
        for (int i = 0; i < k; ++i) out += "\x1bM";
    }
    out += "\x1b[r";
    cursorRow_ = cursorColumn_ = 0;  // margins set and reset may home the cursor, or not
    auto shownRow = [&](int row) { return shown_.begin() + static_cast<std::ptrdiff_t>(indexOf(row, 1)); };
    if (bestShift > 0) {
        for (int row = bestTop; row <= bestBottom - k; ++row) std::copy_n(shownRow(row + k), width_, shownRow(row));
        for (int row = bestBottom - k + 1; row <= bestBottom; ++row) std::fill_n(shownRow(row), width_, broughtIn);
    } else {
        for (int row = bestBottom; row >= bestTop + k; --row) std::copy_n(shownRow(row - k), width_, shownRow(row));
        for (int row = bestTop; row < bestTop + k; ++row) std::fill_n(shownRow(row), width_, broughtIn);
    }
}

void Renderer::setPen(std::string& out, Cell cell) {
    int fg = foregroundOf(cell.attr), bg = backgroundOf(cell.attr), blink = blinkOf(cell.attr);
    // A blank shows only its background.
    bool fgChanges = cell.glyph != blank && fg != pen_.foreground;
    bool bgChanges = bg != pen_.background;
    bool blinkChanges = cell.glyph != blank && blink != pen_.blink;
    if (!fgChanges && !bgChanges && !blinkChanges) return;
    std::string_view fgParameters = foregroundParameters(fg, style_.truecolor);
    std::string_view bgParameters = backgroundParameters(bg, style_.truecolor);
    std::array<std::string_view, 3> parts{};
    std::size_t count = 0, length = 0;
    auto add = [&](std::string_view part) {
        parts[count++] = part;
        length += part.size() + 1;
    };
    if (fgChanges) add(fgParameters);
    if (bgChanges) add(bgParameters);
    if (blinkChanges) add(blink ? "5" : "25");
    // Blink off by a reset may be shorter, the colours set again after it.
    if (blinkChanges && !blink && 2 + fgParameters.size() + 1 + bgParameters.size() + 1 < length) {
        parts = {"0", fgParameters, bgParameters};
        count = 3;
        fgChanges = bgChanges = true;
    }
    out += "\x1b[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += ';';
        out += parts[i];
    }
    out += 'm';
    if (fgChanges) pen_.foreground = fg;
    if (bgChanges) pen_.background = bg;
    if (blinkChanges) pen_.blink = blink;
}

std::size_t Renderer::indexOf(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * width_ + (column - 1);
}

// The last column is written in place only where that is safe: not on the
// bottom row (a terminal without a pending wrap scrolls at once), and not
// with a glyph that a terminal may draw two cells wide (it would wrap, even
// with autowrap off in some terminals).
bool Renderer::pushedIntoLastColumn(int row, int column) const {
    if (column != columns_ || columns_ > width_ || columns_ < 2) return false;
    return row == rows_ || !terminalGlyph(target_[indexOf(row, column)].glyph, style_.utf8).steadyWidth;
}

void Renderer::writeGlyph(std::string& out, int row, int column) {
    Cell cell = target_[indexOf(row, column)];
    setPen(out, cell);
    TerminalGlyph glyph = terminalGlyph(cell.glyph, style_.utf8);
    out += glyph.bytes;
    shown_[indexOf(row, column)] = cell;
    // In the last column terminals differ (some wait to wrap, some stay);
    // a doubtful glyph may have taken two cells.
    cursorColumn_ = column == columns_ || !glyph.steadyWidth ? 0 : column + 1;
}

void Renderer::drawCell(std::string& out, int row, int column) {
    if (!pushedIntoLastColumn(row, column)) {
        moveTo(out, row, column);
        writeGlyph(out, row, column);
        return;
    }
    // Written one column to the left, then pushed into place by inserting a
    // blank before it, and the cell on the left written again: the terminal
    // never writes into its last column, so it cannot wrap or scroll.
    Cell last = target_[indexOf(row, column)];
    moveTo(out, row, column - 1);
    setPen(out, last);
    TerminalGlyph glyph = terminalGlyph(last.glyph, style_.utf8);
    out += glyph.bytes;
    cursorColumn_ = glyph.steadyWidth ? column : 0;
    moveTo(out, row, column - 1);
    out += insertBlank;
    shown_[indexOf(row, column)] = last;
    writeGlyph(out, row, column - 1);
}

void Renderer::showCursor(std::string& out, bool visible) {
    if (cursorVisible_ == static_cast<int>(visible)) return;
    out += visible ? showCursorSequence : hideCursor;
    cursorVisible_ = visible;
}

std::string Renderer::frame(const VideoBuffer& cells, int cursorX, int cursorY) {
    consoleX_ = cursorX;
    consoleY_ = cursorY;
    compose(cells);
    std::string out;
    if (clearFirst_) clearTerminal(out);
    scrollIfShorter(out);
    for (int row = 1; row <= height_; ++row)
        for (int column = 1; column <= width_; ++column) {
            if (!needsDrawing(row, column)) continue;
            // A cell pushed into the last column writes its left neighbour too.
            if (column == columns_ - 1 && pushedIntoLastColumn(row, columns_) && needsDrawing(row, columns_)) continue;
            drawCell(out, row, column);
        }
    shownValid_ = true;
    bool cursorShown = cursorX >= 1 && cursorX <= width_ && cursorY >= 1 && cursorY <= screenRowsShown_;
    if (cursorShown) moveTo(out, cursorY, cursorX);
    if (out.size() > hideCursorAbove && cursorVisible_ != 0) {
        out.insert(0, hideCursor);
        cursorVisible_ = 0;
    }
    showCursor(out, cursorShown);
    return out;
}

std::string Renderer::finish() {
    std::string out(resetColours);
    pen_ = Pen{-1, -1, 0};
    int lastRow = std::max(height_, 1);
    if (noticeRow_) {  // the notice goes with the program
        moveTo(out, noticeRow_, 1);
        out += "\x1b[K";
        shownValid_ = false;
    }
    int row = consoleY_ >= 1 && consoleY_ <= screenRowsShown_ ? consoleY_ : lastRow;
    moveTo(out, row, std::clamp(consoleX_, 1, width_));
    showCursor(out, true);
    return out;
}

}  // namespace zyt

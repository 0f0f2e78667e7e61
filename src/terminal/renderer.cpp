#include "terminal/renderer.h"

#include <algorithm>

#include "terminal/escape_sequences.h"
#include "terminal/glyphs.h"
#include "terminal/scroll_plan.h"

namespace zyt {

namespace {

// A frame longer than this may reach the terminal in pieces; the cursor is
// hidden while it draws so that it is not seen jumping about.
constexpr std::size_t hideCursorAbove = 512;
// The notice on a terminal too small for the screen: white on red.
constexpr std::uint8_t noticeAttr = 0x4F;

}  // namespace

Renderer::Renderer(TerminalStyle style) : style_(style) { layOut(); }

void Renderer::resize(int columns, int rows) {
    layout_ = layoutFor(columns, rows);
    layOut();
    clearFirst_ = true;
}

void Renderer::layOut() {
    target_.assign(static_cast<std::size_t>(layout_.width) * layout_.height, CellLook{});
    shown_ = target_;
    composedFrom_.reset();
    invalidate();
}

void Renderer::invalidate() {
    shownValid_ = false;
    earlier_.forget();
    cursor_ = {};
    cursorVisible_.reset();
    pen_ = Pen{};
}

void Renderer::resetColours(std::string& out) {
    out += sequence::resetColours;
    pen_ = resetPen;
}

void Renderer::clearTerminal(std::string& out) {
    // Default colours first, so that the cleared terminal takes them and not
    // the last screen colour; the scroll margins back to the whole terminal.
    resetColours(out);
    out += sequence::resetMargins;
    out += sequence::home;
    out += sequence::eraseScreen;
    cursor_ = {1, 1};
    shownValid_ = false;
    clearFirst_ = false;
    earlier_.forget();
}

std::string Renderer::start() {
    std::string out;
    clearTerminal(out);
    return out;
}

std::string Renderer::startKeepingPicture() {
    std::string out;
    resetColours(out);
    out += sequence::resetMargins;
    cursor_ = {};
    // What lies beyond the screen the program never covers: cleared.
    if (layout_.columns > layout_.width)
        for (int row = 1; row <= layout_.height; ++row) {
            moveTo(out, row, layout_.width + 1);
            out += sequence::eraseLineRight;
        }
    if (layout_.rows > layout_.height) {
        moveTo(out, layout_.height + 1, 1);
        out += sequence::eraseBelow;
    }
    cursor_ = {};  // the erases leave it, but not every terminal has it
    std::fill(shown_.begin(), shown_.end(), CellLook{});
    earlier_.keep(layout_.width, layout_.screenRowsShown);
    for (int row = 1; row <= layout_.screenRowsShown; ++row)
        std::fill_n(shown_.begin() + static_cast<std::ptrdiff_t>(indexOf(row, 1)), layout_.width,
                    EarlierPicture::look(row));
    shownValid_ = true;
    clearFirst_ = false;
    composedFrom_.reset();
    return out;
}

void Renderer::rowRemoved(int row) {
    if (!earlier_.any()) return;
    earlier_.rowRemoved(row);
    composedFrom_.reset();
}

CellLook Renderer::lookOf(std::uint8_t byte, std::uint8_t attr) const {
    if (isBlankGlyph(byte)) return blankLook(backgroundOf(attr));
    return {style_.utf8 ? byte : rawStandIns[byte], attr};
}

bool Renderer::needsDrawing(int row, int column) const {
    std::size_t at = indexOf(row, column);
    return !shownValid_ || target_[at] != shown_[at];
}

// The whole terminal shows this row of the frame.
bool Renderer::rowShown(int row) const {
    if (!shownValid_) return false;
    const std::size_t at = indexOf(row, 1);
    return std::equal(target_.begin() + static_cast<std::ptrdiff_t>(at),
                      target_.begin() + static_cast<std::ptrdiff_t>(at) + layout_.width,
                      shown_.begin() + static_cast<std::ptrdiff_t>(at));
}

void Renderer::compose(const VideoBuffer& cells) {
    for (int row = 1; row <= layout_.screenRowsShown; ++row) {
        const auto first = cells.begin() + static_cast<std::ptrdiff_t>(cellOffset(1, row));
        if (composedFrom_ &&
            std::equal(first, first + screenColumns * 2,
                       composedFrom_->begin() + static_cast<std::ptrdiff_t>(cellOffset(1, row))))
            continue;
        for (int column = 1; column <= layout_.width; ++column) {
            std::size_t at = cellOffset(column, row);
            target_[indexOf(row, column)] = lookOf(cells[at], cells[at + 1]);
        }
    }
    const bool noticeMade = composedFrom_.has_value();
    composedFrom_ = cells;
    if (earlier_.any()) holdEarlierPicture();
    if (!layout_.noticeRow || noticeMade) return;
    const std::string notice = enlargeNotice(layout_);
    for (int column = 1; column <= layout_.width; ++column) {
        auto ch = static_cast<std::uint8_t>(
            column <= static_cast<int>(notice.size()) ? notice[column - 1] : ' ');
        target_[indexOf(layout_.noticeRow, column)] = lookOf(ch, noticeAttr);
    }
}

// The cells that still hold the terminal's earlier picture are to show it.
void Renderer::holdEarlierPicture() {
    earlier_.screenNow(*composedFrom_);
    for (int row = 1; row <= layout_.screenRowsShown; ++row)
        for (int column = 1; column <= layout_.width; ++column)
            if (int held = earlier_.rowHeld(row, column))
                target_[indexOf(row, column)] = EarlierPicture::look(held);
    composedFrom_.reset();  // the target is no longer the screen's alone
}

// After the scroll, a cell that is to show the earlier picture where the
// terminal does not show it there (no scroll brought it) can only be
// written as the program's screen has it; so can the neighbour of a last
// column cell pushed into place, which is written again.
void Renderer::settleEarlierPicture(const VideoBuffer& cells) {
    auto takeProgramCell = [&](int row, int column) {
        if (!earlier_.rowHeld(row, column)) return;
        earlier_.drop(row, column);
        const std::size_t at = cellOffset(column, row);
        target_[indexOf(row, column)] = lookOf(cells[at], cells[at + 1]);
    };
    for (int row = 1; row <= layout_.screenRowsShown; ++row) {
        for (int column = 1; column <= layout_.width; ++column)
            if (needsDrawing(row, column)) takeProgramCell(row, column);
        if (layout_.columns >= 2 && pushedIntoLastColumn(row, layout_.columns) &&
            needsDrawing(row, layout_.columns))
            takeProgramCell(row, layout_.columns - 1);
    }
}

// The cells between written again, where the terminal shows them already
// and the pen draws them so.
std::string Renderer::rewrite(int row, int from, int to) const {
    std::string s;
    for (int column = from; column < to; ++column) {
        std::size_t at = indexOf(row, column);
        CellLook cell = target_[at];
        if (!shownValid_ || cell != shown_[at] || cell.glyph == unknownGlyph ||
            !penDraws(pen_, cell))
            return {};
        TerminalGlyph glyph = terminalGlyph(cell.glyph, style_.utf8);
        if (!glyph.steadyWidth) return {};
        s += glyph.bytes;
    }
    return s;
}

void Renderer::moveTo(std::string& out, int row, int column) {
    out += shortestMove(cursor_, row, column,
                        [this](int r, int from, int to) { return rewrite(r, from, to); });
    cursor_ = {row, column};
}

void Renderer::scrollIfShorter(std::string& out) {
    if (!shownValid_) return;
    const auto rowsCells =
        static_cast<std::size_t>(layout_.width) * static_cast<std::size_t>(layout_.screenRowsShown);
    // A terminal wider than the screen would fill the rows brought in past
    // it: they are not taken to come in any background of the screen.
    const std::optional<Scroll> scroll =
        planScroll({std::span(target_).first(rowsCells), layout_.width},
                   {std::span(shown_).first(rowsCells), layout_.width},
                   style_.backgroundErase && layout_.columns <= layout_.width);
    if (!scroll) return;
    // A wider terminal takes the rows brought in across its whole width, in
    // the current background: the terminal's own then, as the rest of it.
    if (layout_.columns > layout_.width) resetColours(out);
    if (scroll->background) changePen(out, pen_, blankLook(*scroll->background), style_.truecolor);
    sequence::scrollMargins(out, scroll->top, scroll->bottom);
    const int distance = scroll->shift > 0 ? scroll->shift : -scroll->shift;
    if (scroll->shift > 0) {
        sequence::cursorPosition(out, scroll->bottom, 1);
        out.append(static_cast<std::size_t>(distance), sequence::lineFeed);
    } else {
        sequence::cursorPosition(out, scroll->top, 1);
        for (int i = 0; i < distance; ++i) out += sequence::reverseIndex;
    }
    out += sequence::resetMargins;
    cursor_ = {};  // margins set and reset may home the cursor, or not
    applyScroll(std::span(shown_).first(rowsCells), layout_.width, *scroll);
}

std::size_t Renderer::indexOf(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * layout_.width + (column - 1);
}

// The last column is written in place only where that is safe: not on the
// bottom row (a terminal without a pending wrap scrolls at once), and not
// with a glyph that a terminal may draw two cells wide (it would wrap, even
// with autowrap off in some terminals).
bool Renderer::pushedIntoLastColumn(int row, int column) const {
    if (column != layout_.columns || layout_.columns > layout_.width || layout_.columns < 2)
        return false;
    return row == layout_.rows ||
           !terminalGlyph(target_[indexOf(row, column)].glyph, style_.utf8).steadyWidth;
}

void Renderer::writeGlyph(std::string& out, int row, int column) {
    CellLook cell = target_[indexOf(row, column)];
    changePen(out, pen_, cell, style_.truecolor);
    TerminalGlyph glyph = terminalGlyph(cell.glyph, style_.utf8);
    out += glyph.bytes;
    shown_[indexOf(row, column)] = cell;
    // In the last column terminals differ (some wait to wrap, some stay);
    // a doubtful glyph may have taken two cells.
    cursor_.column = column == layout_.columns || !glyph.steadyWidth ? 0 : column + 1;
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
    CellLook last = target_[indexOf(row, column)];
    moveTo(out, row, column - 1);
    changePen(out, pen_, last, style_.truecolor);
    TerminalGlyph glyph = terminalGlyph(last.glyph, style_.utf8);
    out += glyph.bytes;
    cursor_.column = glyph.steadyWidth ? column : 0;
    moveTo(out, row, column - 1);
    out += sequence::insertBlank;
    shown_[indexOf(row, column)] = last;
    writeGlyph(out, row, column - 1);
}

void Renderer::showCursor(std::string& out, bool visible) {
    if (cursorVisible_ == visible) return;
    out += visible ? sequence::showCursor : sequence::hideCursor;
    cursorVisible_ = visible;
}

std::string Renderer::frame(const VideoBuffer& cells, int cursorX, int cursorY) {
    // The terminal shows this screen and cursor already (a key that changed
    // nothing): no work at all.
    if (shownValid_ && !clearFirst_ && composedFrom_ && cursorX == consoleX_ &&
        cursorY == consoleY_ && *composedFrom_ == cells)
        return {};
    consoleX_ = cursorX;
    consoleY_ = cursorY;
    compose(cells);
    std::string out;
    if (clearFirst_) clearTerminal(out);
    scrollIfShorter(out);
    if (earlier_.any()) settleEarlierPicture(cells);
    for (int row = 1; row <= layout_.height; ++row) {
        if (rowShown(row)) continue;
        for (int column = 1; column <= layout_.width; ++column) {
            if (!needsDrawing(row, column)) continue;
            // A cell pushed into the last column writes its left neighbour too.
            if (column == layout_.columns - 1 && pushedIntoLastColumn(row, layout_.columns) &&
                needsDrawing(row, layout_.columns))
                continue;
            drawCell(out, row, column);
        }
    }
    shownValid_ = true;
    bool cursorShown = cursorX >= 1 && cursorX <= layout_.width && cursorY >= 1 &&
                       cursorY <= layout_.screenRowsShown;
    if (cursorShown) moveTo(out, cursorY, cursorX);
    if (out.size() > hideCursorAbove && cursorVisible_ != false) {
        out.insert(0, sequence::hideCursor);
        cursorVisible_ = false;
    }
    showCursor(out, cursorShown);
    return out;
}

std::string Renderer::finish() {
    std::string out;
    resetColours(out);
    int lastRow = std::max(layout_.height, 1);
    if (layout_.noticeRow) {  // the notice goes with the program
        moveTo(out, layout_.noticeRow, 1);
        out += sequence::eraseLineRight;
        shownValid_ = false;
    }
    int row = consoleY_ >= 1 && consoleY_ <= layout_.screenRowsShown ? consoleY_ : lastRow;
    moveTo(out, row, std::clamp(consoleX_, 1, layout_.width));
    showCursor(out, true);
    return out;
}

}  // namespace zyt

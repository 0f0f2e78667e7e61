#include "terminal/cursor_moves.h"

#include "terminal/escape_sequences.h"

namespace zyt {

namespace {

// Writing cells again is shorter than a relative move only over a few.
constexpr int mostCellsRewritten = 4;
// Backspaces are shorter than a relative move only over a few.
constexpr int mostBackspaces = 3;

void keepShorter(std::string& best, std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
}

std::string upOrDown(int from, int to) {
    std::string s;
    if (to < from) sequence::cursorUp(s, from - to);
    if (to > from) sequence::cursorDown(s, to - from);
    return s;
}

}  // namespace

std::string shortestMove(CursorPlace from, int row, int column, const Rewrite& rewrite) {
    if (from == CursorPlace{row, column}) return {};
    std::string best;
    sequence::cursorPosition(best, row, column);
    if (!from.row) return best;
    const std::string vertical = upOrDown(from.row, row);
    // Along the target row from a column to the target column.
    auto along = [&](int fromColumn) {
        std::string s;
        if (column < fromColumn) {
            const int n = fromColumn - column;
            if (n <= mostBackspaces) s.assign(static_cast<std::size_t>(n), sequence::backspace);
            else sequence::cursorBack(s, n);
        } else if (column > fromColumn) {
            sequence::cursorForward(s, column - fromColumn);
            if (column - fromColumn <= mostCellsRewritten) {
                std::string through = rewrite(row, fromColumn, column);
                if (!through.empty()) keepShorter(s, std::move(through));
            }
        }
        return s;
    };
    if (from.column) keepShorter(best, vertical + along(from.column));
    // From the first column: line feeds only go down after a carriage
    // return, so that a terminal adding one of its own changes nothing.
    std::string down =
        row > from.row ? std::string(static_cast<std::size_t>(row - from.row), sequence::lineFeed)
                       : vertical;
    if (down.size() > vertical.size()) down = vertical;
    keepShorter(best, sequence::carriageReturn + down + along(1));
    if (column != 1) {
        std::string absolute;
        sequence::cursorColumn(absolute, column);
        keepShorter(best, absolute + vertical);
    }
    return best;
}

}  // namespace zyt

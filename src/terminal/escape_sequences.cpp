/*
 * Appends terminal control sequences to a caller's string, leaving out cursor parameters that
 * equal the default 1 to save bytes, and looks up how a terminal type differs from the rest.
 */
#include "terminal/escape_sequences.h"

namespace zyt {

namespace {

// A count of 5 with final A gives ESC[5A, a count of 1 just ESC[A. The count should be at least 1,
// since terminals commonly read 0 as 1.
void withCount(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) out += std::to_string(n);
    out += final;
}

struct TerminalRow {
    std::string_view termStart;
    TerminalDifferences differences;
};

// GNU screen (TERM=screen...) erases in its own background unless told
// otherwise; every other terminal in the current one.
constexpr TerminalRow terminalTable[] = {
    {"screen", {.backgroundErase = false}},
};

}  // namespace

namespace sequence {

// Row 1, column 1 gives ESC[H; row 5, column 1 gives ESC[5H; row 1, column 7 gives ESC[;7H, where
// the semicolon keeps the 7 from being read as a row.
void cursorPosition(std::string& out, int row, int column) {
    out += "\x1b[";
    if (row != 1) out += std::to_string(row);
    if (column != 1) {
        out += ';';
        out += std::to_string(column);
    }
    out += 'H';
}

void cursorUp(std::string& out, int n) { withCount(out, n, 'A'); }
void cursorDown(std::string& out, int n) { withCount(out, n, 'B'); }
void cursorForward(std::string& out, int n) { withCount(out, n, 'C'); }
void cursorBack(std::string& out, int n) { withCount(out, n, 'D'); }
void cursorColumn(std::string& out, int column) { withCount(out, column, 'G'); }

void scrollMargins(std::string& out, int top, int bottom) {
    out += "\x1b[" + std::to_string(top) + ';' + std::to_string(bottom) + 'r';
}

// An empty list gives ESC[m, which resets all attributes.
void graphicRendition(std::string& out, std::span<const std::string_view> parameters) {
    out += "\x1b[";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i) out += ';';
        out += parameters[i];
    }
    out += 'm';
}

}  // namespace sequence

// Matches by prefix, so "screen-256color" finds the "screen" row; the first match wins.
TerminalDifferences terminalDifferences(std::string_view term) {
    for (const TerminalRow& row : terminalTable)
        if (term.starts_with(row.termStart)) return row.differences;
    return {};
}

}  // namespace zyt

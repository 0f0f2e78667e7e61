// The escape sequences the renderer writes, named in one place. They are
// the ECMA-48 and DEC ones that every terminal the program meets takes
// (xterm, VTE, rxvt, the Linux console, tmux, GNU screen); where terminals
// differ, the difference is a row of the table below.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zyt {

namespace sequence {

constexpr std::string_view resetColours = "\x1b[m";    // SGR 0: the terminal's own colours
constexpr std::string_view hideCursor = "\x1b[?25l";   // DECTCEM off
constexpr std::string_view showCursor = "\x1b[?25h";   // DECTCEM on
constexpr std::string_view insertBlank = "\x1b[@";     // ICH: a blank in, the rest right
constexpr std::string_view resetMargins = "\x1b[r";    // DECSTBM: the whole terminal scrolls
constexpr std::string_view home = "\x1b[H";            // CUP to the top-left corner
constexpr std::string_view eraseScreen = "\x1b[2J";    // ED 2
constexpr std::string_view eraseBelow = "\x1b[J";      // ED 0: from the cursor to the end
constexpr std::string_view eraseLineRight = "\x1b[K";  // EL 0: from the cursor to the row's end
constexpr std::string_view reverseIndex = "\x1bM";     // RI: up a row; a scroll down at the top
constexpr char lineFeed = '\n';                        // down a row; a scroll up at the bottom
constexpr char carriageReturn = '\r';
constexpr char backspace = '\b';

// CUP, the defaults left out ("ESC [ H" is the top-left corner).
void cursorPosition(std::string& out, int row, int column);
// CUU, CUD, CUF, CUB by n (1 left out), and CHA to a column.
void cursorUp(std::string& out, int n);
void cursorDown(std::string& out, int n);
void cursorForward(std::string& out, int n);
void cursorBack(std::string& out, int n);
void cursorColumn(std::string& out, int column);
// DECSTBM: scroll margins around rows top to bottom.
void scrollMargins(std::string& out, int top, int bottom);
// SGR with these parameters, ';' between.
void graphicRendition(std::string& out, std::span<const std::string_view> parameters);

}  // namespace sequence

// What a terminal does its own way, by the start of its TERM.
struct TerminalDifferences {
    // The rows a scroll brings in and the cells an erase blanks take the
    // current background (xterm, VTE, rxvt, the Linux console, tmux);
    // otherwise the terminal's own.
    bool backgroundErase = true;
};
TerminalDifferences terminalDifferences(std::string_view term);

}  // namespace zyt

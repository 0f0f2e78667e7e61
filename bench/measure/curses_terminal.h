// The reference for the renderer: ncurses presenting the same screens on an
// 80x25 pseudo-terminal (TERM xterm-256color, UTF-8), with the bytes it
// writes collected on the other side.
#pragma once

#include <string>

#include "support/test_platform.h"

namespace zyt::bench {

class CursesTerminal {
public:
    // A new terminal and a new curses screen on it, its colour pairs made
    // for every PC attribute. One at a time.
    CursesTerminal();
    ~CursesTerminal();
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;

    // The whole screen handed to curses, which then updates the terminal.
    void show(const test::Frame& frame);
    // Every byte curses wrote since the last call.
    std::string takeOutput();

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace zyt::bench

// Raw mode on a terminal: keys reach the program one by one, neither echoed
// nor translated, and output goes out exactly as written. Signals stay on:
// Ctrl-C is the break key, Ctrl-Z suspends, Ctrl-\ quits.
#pragma once

#include <termios.h>

namespace zyt {

// The modes of raw mode, made from the terminal's own.
termios rawModes(termios modes);

// The terminal's modes are saved when the first RawMode takes the terminal
// and put back by restore(), by the destructor, and by restoreFromSignal()
// after a crash. One at a time: the modes live where a signal handler can
// reach them.
class RawMode {
public:
    // Saves the modes of the terminal on fd and enters raw mode; does
    // nothing when fd is no terminal (active() is then false).
    explicit RawMode(int fd);
    ~RawMode();
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

    bool active() const;
    // Raw mode (again: after a suspension, or a shell that changed modes).
    void enter();
    // The saved modes back, once what is written has gone out.
    void restore();
    // The saved modes back at once, the keys not read thrown away. Safe in
    // a signal handler.
    static void restoreFromSignal() noexcept;

private:
    bool owner_ = false;
};

}  // namespace zyt

// The signals a terminal program lives with, turned into events that the
// session looks at whenever it waits. The handlers only set flags and wake
// the wait through a pipe. The break key (SIGINT) and the endings interrupt
// a system call that blocks (no SA_RESTART), so that it can give up. A crash
// puts the terminal's modes back before it goes on.
#pragma once

namespace zyt {

struct SignalEvents {
    bool resized = false;       // SIGWINCH
    bool suspendAsked = false;  // SIGTSTP: Ctrl-Z
    bool resumed = false;       // SIGCONT: fg, or a stop and continue from outside
};

// Installs the handlers; the destructor puts the previous ones back. One at
// a time.
class SignalWatch {
public:
    // outFd: the terminal, where a crash leaves its colours reset.
    explicit SignalWatch(int outFd);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // Readable when a signal came: a wait polls it beside the input.
    int wakeFd() const;
    // The events since the last look; the pipe is emptied.
    SignalEvents take();
    // SIGINT came (Ctrl-C on a terminal: the break key), until cleared.
    bool breakPressed() const;
    void clearBreak();
    // SIGHUP, SIGTERM or SIGQUIT, the first that came (0: none). A second
    // one ends the process at once: the run did not end on the first.
    int endingSignal() const;
    // What Ctrl-Z does by default: the process stops here until continued.
    void stopProcess();
};

}  // namespace zyt

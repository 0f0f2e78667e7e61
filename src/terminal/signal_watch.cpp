#include "terminal/signal_watch.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "terminal/raw_mode.h"

namespace zyt {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the handlers need lock-free flags");

int wakeRead = -1;
int wakeWrite = -1;
int crashFd = -1;
std::atomic<int> breakFlag{0};
std::atomic<int> resizedFlag{0};
std::atomic<int> suspendFlag{0};
std::atomic<int> resumedFlag{0};
std::atomic<int> endingFlag{0};

constexpr std::array<int, 5> fatalSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr std::array<int, 3> endingSignals = {SIGHUP, SIGTERM, SIGQUIT};
constexpr std::array<int, 4> eventSignals = {SIGINT, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int watchedCount = fatalSignals.size() + endingSignals.size() + eventSignals.size() + 2;
std::array<int, watchedCount> watched{};
std::array<struct sigaction, watchedCount> previous{};

void wake() {
    int saved = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(wakeWrite, &byte, 1);  // a full pipe wakes anyway
    errno = saved;
}

// The terminal as the shell wants it, then the signal's own effect.
void leaveTerminalAndRaise(int signal) {
    RawMode::restoreFromSignal();
    static const char reset[] = "\x1b[0m\x1b[?25h";
    if (crashFd >= 0) [[maybe_unused]]
        ssize_t ignored = write(crashFd, reset, sizeof reset - 1);
    std::signal(signal, SIG_DFL);
    raise(signal);  // blocked until the handler returns, then it takes its course
}

void onEvent(int signal) {
    switch (signal) {
    case SIGINT: breakFlag = 1; break;
    case SIGWINCH: resizedFlag = 1; break;
    case SIGTSTP: suspendFlag = 1; break;
    case SIGCONT: resumedFlag = 1; break;
    }
    wake();
}

// The run ends at the session's next wait, which is soon: it is always
// waiting. A second one means it is stuck: then at once.
void onEnding(int signal) {
    if (endingFlag.exchange(signal) != 0) leaveTerminalAndRaise(signal);
    wake();
}

void onFatal(int signal) { leaveTerminalAndRaise(signal); }

// restart: a system call that the signal interrupts goes on (else it fails
// with EINTR).
void handle(std::size_t slot, int signal, void (*handler)(int), bool restart) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = restart ? SA_RESTART : 0;
    watched[slot] = signal;
    sigaction(signal, &action, &previous[slot]);
}

}  // namespace

SignalWatch::SignalWatch(int outFd) {
    int fds[2];
    if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    crashFd = outFd;
    breakFlag = resizedFlag = suspendFlag = resumedFlag = endingFlag = 0;
    std::size_t slot = 0;
    for (int s : eventSignals) handle(slot++, s, onEvent, s != SIGINT);
    for (int s : endingSignals) handle(slot++, s, onEnding, false);
    for (int s : fatalSignals) handle(slot++, s, onFatal, true);
    handle(slot++, SIGPIPE, SIG_IGN, true);  // a closed connection shows as a failed write instead
    handle(slot++, SIGXFSZ, SIG_IGN, true);  // a file-size limit shows as a full disk instead
}

SignalWatch::~SignalWatch() {
    for (std::size_t slot = 0; slot < watched.size(); ++slot)
        sigaction(watched[slot], &previous[slot], nullptr);
    close(wakeRead);
    close(wakeWrite);
    wakeRead = wakeWrite = crashFd = -1;
}

int SignalWatch::wakeFd() const { return wakeRead; }

SignalEvents SignalWatch::take() {
    char buffer[64];
    while (read(wakeRead, buffer, sizeof buffer) > 0) {}
    SignalEvents events;
    events.resized = resizedFlag.exchange(0) != 0;
    events.suspendAsked = suspendFlag.exchange(0) != 0;
    events.resumed = resumedFlag.exchange(0) != 0;
    return events;
}

bool SignalWatch::breakPressed() const { return breakFlag != 0; }
void SignalWatch::clearBreak() { breakFlag = 0; }
int SignalWatch::endingSignal() const { return endingFlag; }

void SignalWatch::stopProcess() {
    struct sigaction ours {};
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(SIGTSTP, &standard, &ours);
    raise(SIGTSTP);
    sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace zyt

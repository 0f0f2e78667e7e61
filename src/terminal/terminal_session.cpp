#include "terminal/terminal_session.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <poll.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>


namespace zyt {

namespace {

// Beyond this many keys waiting, input is left in the terminal, which holds
// it (and in the end makes the sender wait): memory stays bounded however
// much is pasted, and no key is lost.
constexpr std::size_t maxQueuedKeys = 1024;

// A delay sleeps until this close to its end and then watches the clock:
// waking from a sleep can be late by tens of microseconds. The spin is what
// a delay costs in CPU, so it is kept just above the usual lateness.
constexpr auto spinTime = std::chrono::microseconds(100);
// The kernel may end a poll's sleep late by a thousandth of its length (up
// to 255 us for the longest delay), so a long delay first sleeps to this
// close to its end, where that slack is a few microseconds.
constexpr auto approachTime = std::chrono::milliseconds(4);

// How long a telnet caller has to answer the negotiation before the first
// screen: clients answer at once, and a connection that speaks no telnet
// at all gets CP437 and 80x25 after this.
constexpr auto negotiationTime = std::chrono::seconds(1);

timespec toTimespec(std::chrono::nanoseconds span) {
    if (span.count() < 0) span = {};
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return timespec{static_cast<time_t>(seconds.count()), static_cast<long>((span - seconds).count())};
}

}  // namespace

// The break key as a byte: on a terminal Ctrl-C raises SIGINT instead.
constexpr Key controlC{3, 0};

TerminalSession::TerminalSession(Options options, Painter& painter)
    : options_(options),
      painter_(painter),
      onTerminal_(isatty(options.inFd) == 1),
      rawMode_(options.inFd),
      signals_(options.outFd),
      decoder_(options.utf8) {
#ifdef PR_SET_TIMERSLACK
    // Linux lets a sleep end up to 50 us late by default, to group wake-ups;
    // the delays want theirs on time.
    prctl(PR_SET_TIMERSLACK, 1UL);
#endif
    if (options_.telnet && !onTerminal_) negotiateTelnet();
}

void TerminalSession::negotiateTelnet() {
    telnet_ = std::make_unique<TelnetConnection>();
    writeToConnection(telnet_->takeOutgoing());
    negotiating_ = true;
    const Clock::time_point deadline = Clock::now() + negotiationTime;
    while (!telnet_->settled() && ending() == Ending::none && Clock::now() < deadline) waitForInputOrSignal(deadline);
    negotiating_ = false;
}

std::optional<std::string> TerminalSession::terminalType() const {
    return telnet_ ? telnet_->terminalType() : std::nullopt;
}

void TerminalSession::useUtf8(bool utf8) {
    decoder_ = KeyDecoder(utf8);
    const std::size_t queued = keys_.size();
    decoder_.feed(std::exchange(heldData_, {}), keys_);
    takeBreakKeys(queued);
}

TerminalSession::~TerminalSession() { rawMode_.restore(); }

Key TerminalSession::takeKey() {
    for (;;) {
        if (!keys_.empty()) {
            Key key = keys_.front();
            keys_.pop_front();
            idleSince_.reset();
            return key;
        }
        endIfNoKeyCanCome();
        noKeyYet();
        if (interrupted()) return Key{0, 0};
        std::optional<Clock::time_point> until;
        if (idleSince_) until = *idleSince_ + std::chrono::seconds(options_.idleSeconds);
        waitForInputOrSignal(until);
    }
}

bool TerminalSession::keyWaiting() {
    if (ending() != Ending::none) return false;
    waitForInputOrSignal(Clock::now());
    if (keys_.empty()) {
        endIfNoKeyCanCome();
        noKeyYet();
    }
    return !keys_.empty();
}

void TerminalSession::noKeyYet() {
    if (options_.idleSeconds <= 0 || onTerminal_) return;
    const Clock::time_point now = Clock::now();
    if (!idleSince_) idleSince_ = now;
    else if (now - *idleSince_ >= std::chrono::seconds(options_.idleSeconds)) end(Ending::idle);
}

void TerminalSession::endIfNoKeyCanCome() {
    if (inputEnded_ && keys_.empty() && !breakRequested()) end(Ending::hangup);
}

void TerminalSession::discardKeys() {
    waitForInputOrSignal(Clock::now());
    keys_.clear();
}

bool TerminalSession::breakRequested() const { return connectionBreak_ || signals_.breakPressed(); }

void TerminalSession::clearBreak() {
    connectionBreak_ = false;
    signals_.clearBreak();
}

Ending TerminalSession::ending() const {
    if (ending_ != Ending::none) return ending_;
    switch (signals_.endingSignal()) {
    case SIGHUP: return Ending::hangup;
    case SIGTERM: return Ending::terminated;
    case SIGQUIT: return Ending::quit;
    }
    return Ending::none;
}

void TerminalSession::sleepMs(std::uint16_t ms) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        Clock::time_point now = Clock::now();
        if (now >= deadline || ending() != Ending::none) return;
        if (!onTerminal_) {
            waitForInputOrSignal(deadline);
            continue;
        }
        // Sleep for the most of it, then look at the input while the clock
        // runs out.
        const Clock::duration left = deadline - now;
        if (left > approachTime + spinTime) waitForInputOrSignal(deadline - approachTime);
        else waitForInputOrSignal(left > spinTime ? deadline - spinTime : now);
    }
}

void TerminalSession::waitForInputOrSignal(std::optional<Clock::time_point> until) {
    std::array<pollfd, 2> fds = {{{signals_.wakeFd(), POLLIN, 0}, {options_.inFd, POLLIN, 0}}};
    // An ended input stays readable: it is no longer looked at.
    nfds_t count = keys_.size() < maxQueuedKeys && !inputEnded_ && ending_ == Ending::none ? 2 : 1;
    // The Escape timeout counts only while the input is watched: with the
    // queue full the rest of a sequence may be waiting in the terminal.
    const auto escapeTimeout = std::chrono::milliseconds(KeyDecoder::escapeTimeoutMs);
    const bool escapeWait = count == 2 && decoder_.waiting();
    if (escapeWait && (!until || lastInput_ + escapeTimeout < *until)) until = lastInput_ + escapeTimeout;

    timespec timeout{};
    if (until) timeout = toTimespec(*until - Clock::now());
    int ready = ppoll(fds.data(), count, until ? &timeout : nullptr, nullptr);
    if (ready > 0 && count == 2) {
        if (fds[1].revents & POLLNVAL) end(Ending::hangup);
        else if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
    }
    if (escapeWait && decoder_.waiting() && Clock::now() >= lastInput_ + escapeTimeout) decoder_.timeout(keys_);
    handleSignals();
}

void TerminalSession::readInput() {
    std::array<std::uint8_t, 256> buffer;
    ssize_t n = read(options_.inFd, buffer.data(), buffer.size());
    const std::size_t queued = keys_.size();
    if (n > 0) {
        std::string_view data = dataFrom({reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(n)});
        if (negotiating_) heldData_ += data;
        else for (char c : data) decoder_.feed(static_cast<std::uint8_t>(c), keys_);
        if (!data.empty()) lastInput_ = Clock::now();
    } else if (n == 0 && telnet_) {
        end(Ending::hangup);  // a telnet caller's end of the connection is its hangup
        return;
    } else if (n == 0 && !onTerminal_) {
        // The end of a connection's input: what came before it is still
        // typed ahead, and a lone Escape at the end is the Escape key.
        inputEnded_ = true;
        decoder_.timeout(keys_);
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    } else {
        end(Ending::hangup);  // the terminal is gone (EIO, or its end of input after a hangup)
        return;
    }
    takeBreakKeys(queued);
}

std::string_view TerminalSession::dataFrom(std::string_view bytes) {
    if (!telnet_) return bytes;
    data_.clear();
    telnet_->receive(bytes, data_);
    writeToConnection(telnet_->takeOutgoing());
    if (telnet_->takeBreak()) connectionBreak_ = true;
    if (std::optional<WindowSize> size = telnet_->takeWindowSize(); size && !negotiating_) {
        painter_.resized(size->columns, size->rows);
        painter_.repaint();
    }
    return data_;
}

void TerminalSession::takeBreakKeys(std::size_t from) {
    if (onTerminal_) return;
    auto first = keys_.begin() + static_cast<std::ptrdiff_t>(from);
    auto kept = std::remove(first, keys_.end(), controlC);
    if (kept == keys_.end()) return;
    keys_.erase(kept, keys_.end());
    connectionBreak_ = true;
}

void TerminalSession::handleSignals() {
    SignalEvents events = signals_.take();
    if (events.suspendAsked && rawMode_.active()) {
        suspend();
        events.resumed = true;
        events.resized = true;  // it may have been resized meanwhile
    }
    if (events.resumed) rawMode_.enter();
    if (events.resized) {
        auto [columns, rows] = size();
        painter_.resized(columns, rows);
    }
    if (events.resized || events.resumed) painter_.repaint();
}

void TerminalSession::suspend() {
    painter_.leaving();
    rawMode_.restore();
    signals_.stopProcess();
    signals_.take();  // the SIGCONT that brought us back
}

void TerminalSession::end(Ending why) {
    // Nothing more can be written where nothing can be read: a hung-up
    // terminal answers every write with an error.
    if (why == Ending::hangup) outputGone_ = true;
    if (ending_ == Ending::none) ending_ = why;
}

bool TerminalSession::write(std::string_view bytes) {
    if (!telnet_) return writeToConnection(bytes);
    telnet_->send(bytes);
    return writeToConnection(telnet_->takeOutgoing());
}

bool TerminalSession::writeToConnection(std::string_view bytes) {
    while (!outputGone_ && !bytes.empty()) {
        ssize_t n = ::write(options_.outFd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            // A full connection: wait until it takes more, or the run ends.
            // A signal cuts the poll short (poll is never restarted).
            pollfd out{options_.outFd, POLLOUT, 0};
            poll(&out, 1, -1);
            if (ending() != Ending::none) outputGone_ = true;
        } else if (!(n < 0 && errno == EINTR)) {
            end(Ending::hangup);
        }
    }
    return !outputGone_;
}

std::pair<int, int> TerminalSession::size() const {
    if (telnet_) {
        std::optional<WindowSize> reported = telnet_->windowSize();
        return reported ? std::pair{reported->columns, reported->rows} : std::pair{80, 25};
    }
    winsize ws{};
    for (int fd : {options_.outFd, options_.inFd})
        if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) return {ws.ws_col, ws.ws_row};
    return {80, 25};
}

}  // namespace zyt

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
#include <sys/socket.h>
#include <sys/stat.h>
#ifdef __linux__
#include <linux/sockios.h>
#include <netinet/in.h>
#endif
#include <termios.h>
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
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>((span - seconds).count())};
}

// The break key as a byte: on a terminal Ctrl-C raises SIGINT instead.
constexpr char controlC = 3;

// On a connection, input is read ahead of the key queue up to this many
// bytes, so that a Ctrl-C behind a long paste is seen at once; beyond it the
// connection holds the rest (and in the end makes the sender wait).
constexpr std::size_t connectionReadAhead = 32 * 1024;

// How often the input and the signals are looked at while keys are taken
// from the queue without a wait.
constexpr auto lookInterval = std::chrono::milliseconds(10);

// Throwing away what a terminal holds lasts until its input has been quiet
// this long (the rest of a paste still on its way), but no longer than this.
constexpr int terminalQuietMs = 20;
constexpr auto maxDiscardTime = std::chrono::milliseconds(250);

bool isSocket(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

// While a frame is held back, the output's queue is looked at this often
// for the moment it has taken everything (no wait can be woken by that).
constexpr auto catchUpLook = std::chrono::milliseconds(10);

bool isTcp(int fd) {
#if defined(SO_PROTOCOL) && defined(SIOCOUTQNSD)
    int protocol = 0;
    socklen_t length = sizeof protocol;
    return getsockopt(fd, SOL_SOCKET, SO_PROTOCOL, &protocol, &length) == 0 &&
           protocol == IPPROTO_TCP;
#else
    (void)fd;
    return false;
#endif
}

bool isPipe(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

// The bytes written that the output still holds: of a TCP connection those
// not yet sent (what is sent and only waits for its acknowledgement is on
// its way), of another socket those its reader has not read, of a terminal
// its output queue, of a pipe its unread bytes.
int queuedOutput(int fd, TerminalSession::OutputKind kind) {
    int bytes = 0;
    switch (kind) {
#ifdef SIOCOUTQNSD
    case TerminalSession::OutputKind::tcp: ioctl(fd, SIOCOUTQNSD, &bytes); break;
#else
    case TerminalSession::OutputKind::tcp:
#endif
    case TerminalSession::OutputKind::queue: ioctl(fd, TIOCOUTQ, &bytes); break;
    case TerminalSession::OutputKind::pipe: ioctl(fd, FIONREAD, &bytes); break;
    }
    return bytes;
}

TerminalSession::OutputKind outputKind(int fd) {
    if (isTcp(fd)) return TerminalSession::OutputKind::tcp;
    return isPipe(fd) ? TerminalSession::OutputKind::pipe : TerminalSession::OutputKind::queue;
}

}  // namespace

TerminalSession::TerminalSession(Options options, Painter& painter)
    : options_(options),
      painter_(painter),
      onTerminal_(isatty(options.inFd) == 1),
      onSocket_(isSocket(options.inFd)),
      outSocket_(isSocket(options.outFd)),
      outKind_(outputKind(options.outFd)),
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
    while (!telnet_->settled() && ending() == Ending::none && Clock::now() < deadline)
        waitForInputOrSignal(deadline);
    negotiating_ = false;
}

std::optional<std::string> TerminalSession::terminalType() const {
    return telnet_ ? telnet_->terminalType() : std::nullopt;
}

void TerminalSession::useUtf8(bool utf8) {
    options_.utf8 = utf8;
    decoder_ = KeyDecoder(utf8);
    decodeHeld();  // what came while the telnet negotiation went on
}

TerminalSession::~TerminalSession() { rawMode_.restore(); }

void TerminalSession::restore() {
    if (onTerminal_ && rawMode_.active()) throwAwayArrivedInput();
    rawMode_.restore();
}

Key TerminalSession::takeKey() {
    // Keys queued are taken without a wait; now and then the connection and
    // the signals are looked at all the same, so that a hangup behind a
    // long paste is seen at once.
    if (Clock::now() - lastLook_ >= lookInterval) waitForInputOrSignal(Clock::now());
    for (;;) {
        if (ending() != Ending::none) return Key{0, 0};
        decodeHeld();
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
    decodeHeld();
    if (keys_.empty()) {
        endIfNoKeyCanCome();
        noKeyYet();
    }
    return !keys_.empty() && ending() == Ending::none;
}

void TerminalSession::noKeyYet() {
    if (options_.idleSeconds <= 0 || onTerminal_) return;
    const Clock::time_point now = Clock::now();
    if (!idleSince_) idleSince_ = now;
    else if (now - *idleSince_ >= std::chrono::seconds(options_.idleSeconds)) end(Ending::idle);
}

void TerminalSession::endIfNoKeyCanCome() {
    if (inputEnded_ && keys_.empty() && held_.empty() && !breakRequested()) end(Ending::hangup);
}

void TerminalSession::discardKeys() {
    keys_.clear();
    held_.clear();
    decoder_ = KeyDecoder(options_.utf8);  // and whatever part of a sequence it holds
    throwAwayArrivedInput();
}

void TerminalSession::throwAwayArrivedInput() {
    if (inputEnded_ || ending_ != Ending::none) return;
    // A terminal: what it holds, and what its other side is still handing
    // over (a paste comes in pieces), until it has been quiet for a moment.
    // A connection: only what has arrived.
    const auto quiet = onTerminal_ ? terminalQuietMs : 0;
    const Clock::time_point giveUp = Clock::now() + maxDiscardTime;
    std::array<char, 4096> buffer;
    for (;;) {
        if (onTerminal_) tcflush(options_.inFd, TCIFLUSH);
        pollfd in{options_.inFd, POLLIN, 0};
        if (poll(&in, 1, quiet) <= 0 || Clock::now() >= giveUp) return;
        const ssize_t n = read(options_.inFd, buffer.data(), buffer.size());
        if (n == 0 && !onTerminal_) inputEnded_ = true;
        if (n <= 0) return;
    }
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
    // Input is read while there is room for it: a terminal's while the key
    // queue has room (what is left over of a read waits for it), a
    // connection's up to a bound ahead of the queue. A socket is watched for
    // the caller's hangup even when it is not read. Output not yet taken
    // goes as soon as the connection takes more.
    const bool reading =
        !inputEnded_ && (onTerminal_ ? keys_.size() < maxQueuedKeys && held_.empty()
                                     : held_.size() < connectionReadAhead);
    short events = reading ? POLLIN : 0;
    if (onSocket_ && !inputEnded_) events |= POLLRDHUP;
    if (ending_ != Ending::none) events = 0;
    std::array<pollfd, 3> fds = {{{signals_.wakeFd(), POLLIN, 0}}};
    nfds_t count = 1;
    const nfds_t inAt = events != 0 ? count++ : 0;
    if (inAt) fds[inAt] = {options_.inFd, events, 0};
    const nfds_t outAt = !unsent_.empty() && !outputGone_ ? count++ : 0;
    if (outAt) fds[outAt] = {options_.outFd, POLLOUT, 0};
    if (frameHeld_ && !outAt && (!until || Clock::now() + catchUpLook < *until))
        until = Clock::now() + catchUpLook;
    // The Escape timeout counts only while the decoder has had every byte
    // there is: with the queue full the rest of a sequence may be held
    // here or in the terminal.
    const auto escapeTimeout = std::chrono::milliseconds(KeyDecoder::escapeTimeoutMs);
    const bool escapeWait = reading && held_.empty() && decoder_.waiting();
    if (escapeWait && (!until || lastInput_ + escapeTimeout < *until))
        until = lastInput_ + escapeTimeout;

    timespec timeout{};
    if (until) timeout = toTimespec(*until - Clock::now());
    int ready = ppoll(fds.data(), count, until ? &timeout : nullptr, nullptr);
    lastLook_ = Clock::now();
    if (ready > 0 && inAt) {
        const short came = fds[inAt].revents;
        if (came & POLLNVAL) end(Ending::hangup);
        else if (onSocket_ && (came & (POLLRDHUP | POLLHUP | POLLERR)))
            end(Ending::hangup);  // whatever is unread
        else if (reading && (came & (POLLIN | POLLHUP | POLLERR))) readInput();
    }
    if (ready > 0 && outAt && fds[outAt].revents != 0) sendUnsent(false);
    if (frameHeld_ && outputTaken()) {
        frameHeld_ = false;
        painter_.caughtUp();
    }
    decodeHeld();
    if (escapeWait && decoder_.waiting() && held_.empty() &&
        lastLook_ >= lastInput_ + escapeTimeout)
        decoder_.timeout(keys_);
    handleSignals();
}

void TerminalSession::readInput() {
    std::array<char, 4096> buffer;
    ssize_t n = read(options_.inFd, buffer.data(), onTerminal_ ? 256 : buffer.size());
    if (n > 0) {
        const std::string_view data =
            dataFrom(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        takeIn(data);
        if (!data.empty()) lastInput_ = Clock::now();
    } else if (n == 0 && telnet_) {
        end(Ending::hangup);  // a telnet caller's end of the connection is its hangup
    } else if (n == 0 && !onTerminal_) {
        // The end of a pipe's input: what came before it is still typed
        // ahead, and a lone Escape at the end is the Escape key.
        inputEnded_ = true;
    } else if (!(n < 0 && (errno == EINTR || errno == EAGAIN))) {
        end(Ending::hangup);  // the terminal is gone (EIO, or its end of input after a hangup), a
                              // reset
    }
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

void TerminalSession::takeIn(std::string_view bytes) {
    if (onTerminal_) {
        held_ += bytes;
        return;
    }
    // On a connection Ctrl-C is the break key, seen as soon as it arrives,
    // however many keys wait before it; it is no key itself.
    for (char byte : bytes) {
        if (byte == controlC) connectionBreak_ = true;
        else held_ += byte;
    }
}

void TerminalSession::decodeHeld() {
    if (negotiating_) return;  // the character set is not known yet
    std::size_t used = 0;
    while (used < held_.size() && keys_.size() < maxQueuedKeys)
        decoder_.feed(static_cast<std::uint8_t>(held_[used++]), keys_);
    held_.erase(0, used);
    if (inputEnded_ && held_.empty() && decoder_.waiting()) decoder_.timeout(keys_);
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
    if (outputGone_) return false;
    unsent_ += bytes;
    sendUnsent(false);
    return !outputGone_;
}

void TerminalSession::flush() { sendUnsent(true); }

void TerminalSession::sendUnsent(bool wait) {
    std::size_t sent = 0;
    while (!outputGone_ && sent < unsent_.size()) {
        const char* from = unsent_.data() + sent;
        const std::size_t size = unsent_.size() - sent;
        // A socket is never waited for here; a terminal or a pipe is, unless
        // its descriptor does not block.
        ssize_t n = outSocket_ ? ::send(options_.outFd, from, size, MSG_DONTWAIT | MSG_NOSIGNAL)
                               : ::write(options_.outFd, from, size);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait) break;
            // Wait until it takes more. A signal cuts the poll short (poll is
            // never restarted), as it does a write that blocks (EINTR).
            pollfd out{options_.outFd, POLLOUT, 0};
            poll(&out, 1, -1);
        } else if (!(n < 0 && errno == EINTR)) {
            end(Ending::hangup);
            break;
        }
        // Output that does not go out when waited for is given up once the
        // run is ending or the break key came (a caller who takes nothing
        // more would hold the run for ever): nothing more is written, and
        // the run ends.
        if (sent < unsent_.size() && interrupted()) outputGone_ = true;
    }
    if (outputGone_) unsent_.clear();
    else unsent_.erase(0, sent);
}

bool TerminalSession::outputTaken() const {
    if (!unsent_.empty() || queuedOutput(options_.outFd, outKind_) > 0) return false;
    if (outSocket_) return true;
    // A terminal may take no more without a queue to tell (a pseudo-terminal
    // whose reader is behind); a write to one that is gone fails, and so
    // ends the run.
    pollfd out{options_.outFd, POLLOUT, 0};
    return poll(&out, 1, 0) != 0;
}

bool TerminalSession::readyForFrame() {
    if (outputGone_ || outputTaken()) return true;
    frameHeld_ = true;
    return false;
}

std::pair<int, int> TerminalSession::size() const {
    if (telnet_) {
        std::optional<WindowSize> reported = telnet_->windowSize();
        return reported ? std::pair{reported->columns, reported->rows} : std::pair{80, 25};
    }
    winsize ws{};
    for (int fd : {options_.outFd, options_.inFd})
        if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0)
            return {ws.ws_col, ws.ws_row};
    return {80, 25};
}

}  // namespace zyt

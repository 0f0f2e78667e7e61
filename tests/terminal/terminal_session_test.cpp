#include "terminal/terminal_session.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/exit_status.h"
#include "console/program_end.h"
#include "terminal/terminal_platform.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace zyt {
namespace {

using namespace std::chrono_literals;

struct PseudoTerminal {
    int master = -1;
    int slave = -1;
    PseudoTerminal() {
        winsize size{25, 80, 0, 0};
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
            ADD_FAILURE() << "no pseudo-terminal";
    }
    ~PseudoTerminal() {
        closeMaster();
        close(slave);
    }
    void type(const std::string& bytes) const {
        ASSERT_EQ(write(master, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void closeMaster() {
        if (master >= 0) close(master);
        master = -1;
    }
    int unread() const {
        int n = -1;
        ioctl(slave, FIONREAD, &n);
        return n;
    }
    termios modes() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};

// Field by field: the padding of a termios is no part of the modes.
bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc) &&
           cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

struct RecordingPainter final : TerminalSession::Painter {
    int leavings = 0;
    int repaints = 0;
    int caughtUps = 0;
    std::pair<int, int> size{0, 0};
    void leaving() override { ++leavings; }
    void resized(int columns, int rows) override { size = {columns, rows}; }
    void repaint() override { ++repaints; }
    void caughtUp() override { ++caughtUps; }
};

// Types a key after a long while unless cancelled: a wait that would never
// end then returns that key, and the test fails instead of hanging.
class Rescue {
public:
    Rescue(int fd, const std::function<void()>& first = {})
        : thread_([this, fd, first] {
              if (first) first();
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, 10s, [this] { return cancelled_; })) {
                  [[maybe_unused]] ssize_t n = write(fd, "!", 1);
              }
          }) {}
    ~Rescue() {
        {
            std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool cancelled_ = false;
    std::thread thread_;
};

class TerminalSessionTest : public testing::Test {
protected:
    TerminalSession::Options onTerminal() const { return {pty.slave, pty.slave, true}; }
    PseudoTerminal pty;
    RecordingPainter screen;
};

TEST_F(TerminalSessionTest, RawModeWhileItRunsAndTheModesBackAfter) {
    termios before = pty.modes();
    {
        TerminalSession session(onTerminal(), screen);
        termios raw = pty.modes();
        EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
        EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl-C must stay the break key";
        EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | INLCR), 0u)
            << "Ctrl-S, Ctrl-Q and CR reach the program";
        EXPECT_EQ(raw.c_oflag & OPOST, 0u);
        EXPECT_EQ(raw.c_cc[VMIN], 1);
    }
    termios after = pty.modes();
    EXPECT_TRUE(sameModes(before, after));
}

TEST_F(TerminalSessionTest, KeysTypedDuringADelayAreReadAndKeptInOrder) {
    TerminalSession session(onTerminal(), screen);
    pty.type("ab\x1b[Bc\x7f\r\x1b");
    session.sleepMs(40);
    int unread = -1;
    ioctl(pty.slave, FIONREAD, &unread);
    EXPECT_EQ(unread, 0) << "the delay leaves the input in the terminal";
    ASSERT_TRUE(session.keyWaiting());
    // The Escape at the end stood alone for longer than the timeout.
    for (Key expected :
         {Key{'a', 0}, Key{'b', 0}, Key{0, 80}, Key{'c', 0}, Key{8, 0}, Key{13, 0}, Key{27, 0}})
        EXPECT_EQ(session.takeKey(), expected);
    EXPECT_FALSE(session.keyWaiting());
}

// A paste far beyond the key queue: the session holds at most a bounded
// number of keys and leaves the rest in the terminal, which holds it, and
// every key still comes out, in order, also those whose bytes the terminal
// held back across the limit.
TEST_F(TerminalSessionTest, APasteBeyondTheQueueIsLeftInTheTerminalAndLosesNothing) {
    struct Form {
        std::string bytes;
        Key key;
    };
    const Form forms[] = {{"a", {'a', 0}},        {"\x1b[A", {0, 72}},    {"\x1bOB", {0, 80}},
                          {"\r", {13, 0}},        {"Z", {'Z', 0}},        {"\x7f", {8, 0}},
                          {"\xc3\xa9", {130, 0}}, {"\x1b[1;5C", {0, 77}}, {"\x1b[3~", {0, 83}},
                          {"~", {'~', 0}}};
    std::string paste;
    std::vector<Key> expected;
    for (std::size_t i = 0; paste.size() < 40000; ++i) {
        const Form& form = forms[(i * 3 + i / 10) % std::size(forms)];
        paste += form.bytes;
        expected.push_back(form.key);
    }
    TerminalSession session(onTerminal(), screen);
    std::atomic<std::size_t> written{0};
    std::thread typist([&] {
        while (written < paste.size()) {
            ssize_t n = write(pty.master, paste.data() + written,
                              std::min<std::size_t>(paste.size() - written, 1000));
            if (n <= 0) return;
            written += static_cast<std::size_t>(n);
        }
    });
    // Busy for a while, as a program drawing: far more came than is taken in.
    while (written < 16000) session.sleepMs(10);
    session.sleepMs(100);
    int unread = 0;
    ioctl(pty.slave, FIONREAD, &unread);
    EXPECT_GT(unread, 0) << "the terminal holds what the session does not take in";

    std::vector<Key> got;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        got.push_back(session.takeKey());
        if (i % 500 == 0)
            session.sleepMs(30);  // longer than the Escape timeout, with the queue full
    }
    typist.join();
    auto [wrong, _] = std::mismatch(got.begin(), got.end(), expected.begin());
    EXPECT_TRUE(wrong == got.end()) << "key " << wrong - got.begin() << " of " << got.size()
                                    << " is " << int(wrong->code) << "," << int(wrong->scan);
}

// Nothing typed into the program reaches what reads the terminal after it
// (a shell would run it): at the break stop, and at any other end of the
// run, the keys queued, those held by the terminal and the rest of a paste
// still on its way are thrown away.
TEST_F(TerminalSessionTest, NoKeyTypedIntoTheRunIsLeftForTheShell) {
    struct Case {
        const char* how;
        int status;
        void (*end)();
    };
    const Case cases[] = {
        {"the break key", breakStatus,
         [] {
             kill(getpid(), SIGINT);
             for (;;) readKey();
         }},
        {"the credits played", normalEndStatus, [] { endProgram(normalEndStatus); }},
    };
    for (const Case& c : cases) {
        std::atomic<bool> reading{true};
        std::thread screenReader([&] {  // what the program writes goes somewhere
            char buffer[4096];
            while (reading) {
                pollfd out{pty.master, POLLIN, 0};
                if (poll(&out, 1, 10) > 0) [[maybe_unused]]
                    ssize_t n = read(pty.master, buffer, sizeof buffer);
            }
        });
        int status = -1;
        {
            TerminalPlatform::Options options;
            options.session = onTerminal();
            TerminalPlatform platform(options);
            startConsole(platform);
            pty.type(std::string(1100, 'x') + "\r" + std::string(2000, 'y') + "\rtouch leaked\r");
            delayMs(100);  // the program busy: the queue fills, the terminal holds the rest
            EXPECT_GT(pty.unread(), 1000) << c.how;
            try {
                c.end();
            } catch (const ProgramEnd& end) {
                status = end.status;
            }
            platform.finish();
        }
        reading = false;
        screenReader.join();
        EXPECT_EQ(status, c.status) << c.how;
        EXPECT_EQ(pty.unread(), 0) << c.how;
        fcntl(pty.slave, F_SETFL, O_NONBLOCK);
        char next;
        EXPECT_EQ(read(pty.slave, &next, 1), -1) << c.how << ": the next reader gets a key";
        fcntl(pty.slave, F_SETFL, 0);
    }
}

// On a connection the bytes are read ahead of a full key queue, so a
// Ctrl-C behind a long paste is the break at once; the break stop then
// throws away all that has arrived.
TEST_F(TerminalSessionTest, OnAConnectionCtrlCIsSeenBehindAFullQueue) {
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    TerminalSession session({pair[1], pty.slave, true}, screen);
    const std::string paste =
        std::string(1100, 'x') + std::string(20000, 'y') + "\x03" + std::string(100, 'z');
    ASSERT_EQ(write(pair[0], paste.data(), paste.size()), ssize_t(paste.size()));
    for (int i = 0; i < 10 && !session.breakRequested(); ++i) session.sleepMs(5);
    EXPECT_TRUE(session.breakRequested());
    EXPECT_TRUE(session.keyWaiting());
    session.discardKeys();
    EXPECT_FALSE(session.keyWaiting());
    int unread = -1;
    ioctl(pair[1], FIONREAD, &unread);
    EXPECT_EQ(unread, 0);

    // No further ahead than a bound: the rest of a long paste stays in the
    // connection.
    const std::string longPaste(300000, 'x');
    const ssize_t sent = send(pair[0], longPaste.data(), longPaste.size(), MSG_DONTWAIT);
    ASSERT_GT(sent, 100000);
    session.sleepMs(20);
    ioctl(pair[1], FIONREAD, &unread);
    EXPECT_GT(unread, sent - 50000) << "read ahead: " << sent - unread << " bytes";
    close(pair[0]);
    close(pair[1]);
}

// A caller's hangup on a socket ends the run at once, however many keys
// are still unread (a pipe's end waits for its keys to be used: above).
TEST_F(TerminalSessionTest, ASocketsHangupEndsTheRunWhateverKeysAreUnread) {
    for (bool halfClose : {false, true}) {
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        TerminalSession session({pair[1], pty.slave, true}, screen);
        const std::string paste(50000, 'x');
        ASSERT_EQ(write(pair[0], paste.data(), paste.size()), ssize_t(paste.size()));
        EXPECT_EQ(session.takeKey(), (Key{'x', 0}));
        if (halfClose) shutdown(pair[0], SHUT_WR);
        else close(pair[0]);
        session.sleepMs(20);
        EXPECT_EQ(session.ending(), Ending::hangup) << halfClose;
        EXPECT_EQ(session.takeKey(), (Key{0, 0}));
        if (halfClose) close(pair[0]);
        close(pair[1]);
    }
}

TEST_F(TerminalSessionTest, AKeyReadWaitsOutALoneEscape) {
    TerminalSession session(onTerminal(), screen);
    pty.type("\x1b");
    Rescue rescue(pty.master);
    EXPECT_EQ(session.takeKey(), (Key{27, 0}));
}

TEST_F(TerminalSessionTest, ABreakEndsAKeyReadAtOnce) {
    TerminalSession session(onTerminal(), screen);
    Rescue rescue(pty.master, [] {
        std::this_thread::sleep_for(20ms);
        kill(getpid(), SIGINT);
    });
    EXPECT_EQ(session.takeKey(), (Key{0, 0}));
    EXPECT_TRUE(session.breakRequested());
    session.clearBreak();
    EXPECT_FALSE(session.breakRequested());
}

TEST_F(TerminalSessionTest, TheTerminalGoingAwayEndsTheRun) {
    TerminalSession session(onTerminal(), screen);
    pty.closeMaster();
    EXPECT_EQ(session.takeKey(), (Key{0, 0}));
    EXPECT_EQ(session.ending(), Ending::hangup);
    EXPECT_TRUE(session.outputGone());
}

// A door's connection: input from a pipe, output to a terminal here so that
// its modes can be watched.
TEST_F(TerminalSessionTest, EndOfInputFromAPipeEndsTheRunOnceItsKeysAreUsedAndTouchesNoModes) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    termios before = pty.modes();
    TerminalSession session({fds[0], pty.slave, true}, screen);
    EXPECT_FALSE(session.onTerminal());
    termios during = pty.modes();
    EXPECT_TRUE(sameModes(before, during));
    [[maybe_unused]] ssize_t n = write(fds[1], "q\x1b[A\x1b", 5);
    close(fds[1]);
    session.sleepMs(5);  // reads it all, up to the end
    for (Key expected : {Key{'q', 0}, Key{0, 72}, Key{27, 0}})
        EXPECT_EQ(session.takeKey(), expected);
    session.sleepMs(5);  // a delay needs no input
    EXPECT_EQ(session.ending(), Ending::none);
    EXPECT_FALSE(session.keyWaiting());
    EXPECT_EQ(session.ending(), Ending::hangup);
    EXPECT_EQ(session.takeKey(), (Key{0, 0}));
    close(fds[0]);
}

TEST_F(TerminalSessionTest, OnAConnectionCtrlCIsTheBreakKey) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    TerminalSession session({fds[0], pty.slave, true}, screen);
    [[maybe_unused]] ssize_t n = write(fds[1],
                                       "a\x03"
                                       "b",
                                       3);
    EXPECT_EQ(session.takeKey(), (Key{'a', 0}));
    EXPECT_TRUE(session.breakRequested());
    EXPECT_EQ(session.takeKey(), (Key{'b', 0}))
        << "the console's break stop discards the keys, not the session";
    EXPECT_EQ(session.takeKey(), (Key{0, 0}));
    close(fds[1]);
    close(fds[0]);
}

// A signal that ends the run cuts a delay short and is reported, once.
TEST_F(TerminalSessionTest, SignalsThatEndTheRun) {
    const std::pair<int, Ending> cases[] = {
        {SIGHUP, Ending::hangup}, {SIGTERM, Ending::terminated}, {SIGQUIT, Ending::quit}};
    for (auto [signal, why] : cases) {
        TerminalSession session(onTerminal(), screen);
        std::thread sender([number = signal] {
            std::this_thread::sleep_for(20ms);
            kill(getpid(), number);
        });
        const auto start = std::chrono::steady_clock::now();
        session.sleepMs(10000);
        sender.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << strsignal(signal);
        EXPECT_EQ(session.ending(), why) << strsignal(signal);
        EXPECT_EQ(session.takeKey(), (Key{0, 0}));
    }
}

TEST_F(TerminalSessionTest, AResizeIsMeasuredAndRepainted) {
    TerminalSession session(onTerminal(), screen);
    winsize smaller{20, 70, 0, 0};
    ioctl(pty.master, TIOCSWINSZ, &smaller);
    raise(SIGWINCH);
    session.keyWaiting();
    EXPECT_EQ(screen.size, (std::pair{70, 20}));
    EXPECT_EQ(screen.repaints, 1);
}

TEST_F(TerminalSessionTest, AfterAContinueRawModeAgainAndARepaint) {
    TerminalSession session(onTerminal(), screen);
    termios raw = pty.modes();
    termios cooked = raw;
    cooked.c_lflag |= ECHO | ICANON;  // as a shell may leave it while the program was stopped
    tcsetattr(pty.slave, TCSANOW, &cooked);
    raise(SIGCONT);
    session.sleepMs(1);
    EXPECT_EQ(pty.modes().c_lflag & (ECHO | ICANON), 0u);
    EXPECT_EQ(screen.repaints, 1);
}

// A connection that takes nothing more does not hold the run against the
// break key or SIGTERM, whether its writes block or say EAGAIN.
TEST_F(TerminalSessionTest, AWriteThatCannotGoOutGivesWayToTheBreakAndToSigterm) {
    for (int signal : {SIGINT, SIGTERM})
        for (bool nonBlocking : {false, true}) {
            int fds[2];
            ASSERT_EQ(pipe(fds), 0);  // nobody reads it
            if (nonBlocking) fcntl(fds[1], F_SETFL, O_NONBLOCK);
            TerminalSession session({pty.slave, fds[1], true}, screen);
            std::atomic<bool> done{false};
            bool gone = false;
            std::thread writer([&] {
                session.write(std::string(300000, 'x'));
                session.flush();  // what a socket or a pipe that does not block was not given yet
                gone = session.outputGone();
                done = true;
            });
            for (int i = 0; i < 1000 && !done; ++i) {
                std::this_thread::sleep_for(10ms);
                if (i == 20) pthread_kill(writer.native_handle(), signal);
            }
            char buffer[4096];
            fcntl(fds[0], F_SETFL, O_NONBLOCK);
            while (!done)  // it hangs: taken out, so that the test fails and ends
                if (read(fds[0], buffer, sizeof buffer) <= 0) std::this_thread::sleep_for(1ms);
            writer.join();
            EXPECT_TRUE(gone) << strsignal(signal) << (nonBlocking ? ", EAGAIN" : ", blocking");
            close(fds[0]);
            close(fds[1]);
        }
}

// What a full pipe or socket does not take at once is kept and goes first,
// in order, as soon as it takes more: no frame is cut short, whatever is
// written after it.
TEST_F(TerminalSessionTest, WritesGoOutWholeAndInOrderThroughAFullConnection) {
    for (bool socket : {false, true}) {
        int fds[2];
        if (socket) {
            ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        } else {
            ASSERT_EQ(pipe(fds), 0);
            fcntl(fds[1], F_SETFL, O_NONBLOCK);  // partial writes and EAGAIN, as on a socket
        }
        std::string frame;
        for (int i = 0; i < 300000; ++i) frame += static_cast<char>('a' + i % 26);
        std::string received;
        std::thread reader([&] {
            std::this_thread::sleep_for(20ms);  // the writes find the connection full
            char buffer[4096];
            ssize_t n;
            while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
                received.append(buffer, static_cast<std::size_t>(n));
        });
        {
            TerminalSession session({pty.slave, fds[1], true}, screen);
            EXPECT_TRUE(session.write(frame));
            EXPECT_TRUE(session.write("\x1b[0m"));
            EXPECT_FALSE(session.readyForFrame());
            session.flush();
        }
        if (socket) shutdown(fds[1], SHUT_WR);
        else close(fds[1]);
        reader.join();
        close(fds[0]);
        if (socket) close(fds[1]);
        EXPECT_EQ(received, frame + "\x1b[0m") << (socket ? "socket" : "pipe");
    }
}

// Where the caller reads from: the far end of a socket pair, of a pipe, or
// of a TCP connection on 127.0.0.1 whose receive buffer is small (so that
// what it has not read stays unsent on the program's side).
enum class Link { socketPair, pipe, tcp };

// {program's end, caller's end}
std::pair<int, int> openLink(Link link) {
    int fds[2] = {-1, -1};
    if (link == Link::socketPair) {
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        return {fds[1], fds[0]};
    }
    if (link == Link::pipe) {
        EXPECT_EQ(pipe(fds), 0);
        return {fds[1], fds[0]};
    }
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    const int small = 2048;
    setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    EXPECT_EQ(listen(listener, 1), 0);
    const int program = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(connect(program, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const int caller = accept(listener, nullptr, nullptr);
    close(listener);
    return {program, caller};
}

// A frame is held back while the caller has not read the last one; a wait
// after the caller has read it all says so, once.
TEST_F(TerminalSessionTest, AFrameWaitsUntilTheCallerHasReadTheLast) {
    for (Link link : {Link::socketPair, Link::pipe, Link::tcp}) {
        const auto [program, caller] = openLink(link);
        // More than the TCP caller's window: some of it is not sent yet.
        const std::string frame(link == Link::tcp ? 20000 : 5, 'f');
        {
            TerminalSession session({pty.slave, program, true}, screen);
            screen.caughtUps = 0;
            EXPECT_TRUE(session.readyForFrame());
            session.write(frame);
            EXPECT_FALSE(session.readyForFrame());
            session.sleepMs(20);
            EXPECT_EQ(screen.caughtUps, 0) << "nothing was read";
            std::string received;
            char buffer[4096];
            for (int i = 0; i < 500 && received.size() < frame.size(); ++i) {
                pollfd in{caller, POLLIN, 0};
                if (poll(&in, 1, 0) == 1) {
                    const ssize_t n = read(caller, buffer, sizeof buffer);
                    if (n > 0) received.append(buffer, static_cast<std::size_t>(n));
                } else {
                    session.sleepMs(2);  // where the rest of the frame goes out
                }
            }
            EXPECT_EQ(received, frame);
            session.sleepMs(30);
            EXPECT_EQ(screen.caughtUps, 1) << static_cast<int>(link);
            EXPECT_TRUE(session.readyForFrame());
            session.sleepMs(20);
            EXPECT_EQ(screen.caughtUps, 1);
        }
        close(program);
        close(caller);
    }
}

}  // namespace
}  // namespace zyt

// The built program as a BBS door: standard input and output on the caller's
// connection (a pipe pair, a socket pair), no terminal anywhere. What the
// program writes is shown on an emulated terminal; the keys are the caller's.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/cp437.h"
#include "console/utf8.h"
#include "support/local_port.h"
#include "support/temporary_directory.h"
#include "terminal/emulated_terminal.h"

extern char** environ;

namespace zyt::test {
namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine and the sanitizers; only a hang takes it.
constexpr auto patience = 90s;

constexpr std::uint32_t palette[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
constexpr std::uint32_t white = 15;  // the same in the PC's and the SGR numbering

const std::string down = "\x1b[B";
const std::string up = "\x1b[A";

enum class Line { pipes, socket };

// One run of the program on a connection.
class DoorRun {
public:
    // `lang`: the locale, which chooses UTF-8 or raw CP437 output.
    // `bytesPerSecond`: the caller reads no faster (a modem's link); 0: as
    // fast as the program writes.
    DoorRun(Line line, const std::string& lang, int bytesPerSecond = 0)
        : cp437_(lang == "C"), bytesPerSecond_(bytesPerSecond) {
        int programIn, programOut;
        if (line == Line::pipes) {
            int in[2], out[2];
            EXPECT_EQ(pipe(in), 0);
            EXPECT_EQ(pipe(out), 0);
            programIn = in[0];
            programOut = out[1];
            keysFd_ = in[1];
            screenFd_ = out[0];
        } else {
            int pair[2];
            EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
            programIn = programOut = pair[1];
            keysFd_ = screenFd_ = pair[0];
        }
        int errors[2];
        EXPECT_EQ(pipe(errors), 0);

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            std::string_view entry(*e);
            if (entry.starts_with("LANG=") || entry.starts_with("LC_") ||
                entry.starts_with("ZYT_SOUND_DEVICE=") || entry.starts_with("COLORTERM="))
                continue;
            env.emplace_back(entry);
        }
        env.push_back("LANG=" + lang);
        std::vector<char*> envp;
        envp.reserve(env.size() + 1);
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, programIn, 0);
        posix_spawn_file_actions_adddup2(&actions, programOut, 1);
        posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
        for (int fd : {keysFd_, screenFd_, errors[0]})
            posix_spawn_file_actions_addclose(&actions, fd);
        char program[] = ZYT_BINARY;
        char* argv[] = {program, nullptr};
        EXPECT_EQ(posix_spawn(&pid_, program, &actions, nullptr, argv, envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(programIn);
        if (programOut != programIn) close(programOut);
        close(errors[1]);
        errorsFd_ = errors[0];

        screenReader_ = std::thread([this] { readScreen(); });
        errorsReader_ = std::thread([this] {
            char buffer[512];
            ssize_t n;
            while ((n = read(errorsFd_, buffer, sizeof buffer)) > 0)
                errors_.append(buffer, static_cast<std::size_t>(n));
        });
    }

    ~DoorRun() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (keysFd_ >= 0 && keysFd_ != screenFd_) close(keysFd_);
        if (screenFd_ >= 0) shutdown(screenFd_, SHUT_RDWR);
        screenReader_.join();
        if (errorsReader_.joinable()) errorsReader_.join();
        close(screenFd_);
        close(errorsFd_);
    }

    void send(const std::string& keys) {
        std::size_t done = 0;
        while (done < keys.size()) {
            ssize_t n = write(keysFd_, keys.data() + done, keys.size() - done);
            if (n <= 0) {
                ADD_FAILURE() << "the program stopped taking keys: " << std::strerror(errno);
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }

    // The caller sends nothing more.
    void endInput() {
        if (keysFd_ == screenFd_) {
            shutdown(keysFd_, SHUT_WR);
        } else {
            close(keysFd_);
            keysFd_ = -1;
        }
    }
    // The caller no longer listens: every write of the program fails.
    void stopListening() { shutdown(screenFd_, SHUT_RD); }

    // As much of these keys as the connection holds now, without waiting
    // for the program to read any; the number of bytes sent.
    std::size_t sendWhatFits(const std::string& keys) {
        // As a TCP connection's buffers may: a megabyte (as root; else what
        // the system allows).
        const int size = static_cast<int>(keys.size());
        int now = 0;
        socklen_t length = sizeof now;
        getsockopt(keysFd_, SOL_SOCKET, SO_SNDBUF, &now, &length);
        if (size > now && setsockopt(keysFd_, SOL_SOCKET, SO_SNDBUFFORCE, &size, sizeof size) != 0)
            setsockopt(keysFd_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        std::size_t done = 0;
        for (ssize_t n; done < keys.size(); done += static_cast<std::size_t>(n))
            if ((n = ::send(keysFd_, keys.data() + done, keys.size() - done, MSG_DONTWAIT)) <= 0)
                break;
        return done;
    }

    // Without waiting, and leaving the status to exitStatus().
    bool ended() {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid_;
    }
    void signal(int number) {
        mark();
        kill(pid_, number);
    }

    // Notes the time and the processor time the program has used, for
    // what it costs from here to its end.
    void mark() {
        cpuAtMark_ = cpuSeconds();
        markedAt_ = std::chrono::steady_clock::now();
    }
    // The caller hangs up a socket.
    void hangUp() {
        mark();
        shutdown(keysFd_, SHUT_RDWR);
    }
    // From the mark to the end of the run (once exitStatus() returned).
    double secondsAfterMark() const {
        return std::chrono::duration<double>(endedAt_ - markedAt_).count();
    }
    double cpuSecondsAfterMark() const { return cpuAtEnd_ - cpuAtMark_; }

    // Waits until the screen shows what `shows` looks for.
    bool waitFor(const std::function<bool(const EmulatedTerminal&)>& shows) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, patience, [&] {
            return shows(terminal_) || outputEnded_;
        }) && shows(terminal_);
    }

    // The exit status; -1 (and a failure) when the program did not end by
    // itself or was killed by a signal.
    int exitStatus() {
        int status = 0;
        for (auto waited = 0ms; waited < patience; waited += 2ms) {
            rusage usage{};
            pid_t done = wait4(pid_, &status, WNOHANG, &usage);
            if (done == pid_) {
                exited_ = true;
                endedAt_ = std::chrono::steady_clock::now();
                cpuAtEnd_ = seconds(usage.ru_utime) + seconds(usage.ru_stime);
                if (WIFSIGNALED(status)) {
                    ADD_FAILURE() << "killed by signal " << WTERMSIG(status);
                    return -1;
                }
                return WEXITSTATUS(status);
            }
            std::this_thread::sleep_for(2ms);
        }
        ADD_FAILURE() << "the program did not end";
        return -1;
    }

    // What the program wrote to standard error (once it has ended).
    std::string errors() {
        if (errorsReader_.joinable()) errorsReader_.join();
        return errors_;
    }

    std::string output() {
        std::lock_guard lock(mutex_);
        return output_;
    }
    std::size_t received() {
        std::lock_guard lock(mutex_);
        return output_.size();
    }
    // The bytes received once nothing more has come for `quiet`.
    std::size_t receivedWhenQuiet(std::chrono::milliseconds quiet) {
        std::unique_lock lock(mutex_);
        for (auto start = std::chrono::steady_clock::now();
             std::chrono::steady_clock::now() - start < patience;) {
            const auto silent = std::chrono::steady_clock::now() - lastByteAt_;
            if (silent >= quiet || outputEnded_) break;
            changed_.wait_for(lock, quiet - silent);
        }
        return output_.size();
    }
    // Each row as shown now: its glyphs, then the colours cell by cell (a
    // blank's foreground shows nowhere), then the cursor.
    std::vector<std::string> screen() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> rows;
        for (int y = 1; y <= 25; ++y) {
            std::string glyphs, colours;
            for (int x = 1; x <= 80; ++x) {
                const EmulatedTerminal::Cell c = terminal_.cell(x, y);
                appendUtf8(glyphs, c.glyph);
                colours += ' ' + std::to_string(c.glyph == U' ' ? 0 : c.foreground.rgb) + '/' +
                           std::to_string(c.background.rgb);
            }
            rows.push_back(std::to_string(y) + ": " + glyphs + " |" + colours);
        }
        rows.push_back("cursor " + std::to_string(terminal_.cursorX()) + "," +
                       std::to_string(terminal_.cursorY()));
        return rows;
    }

private:
    static double seconds(timeval t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    }
    double cpuSeconds() const {
        // utime and stime, the 14th and 15th fields, in clock ticks.
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        std::getline(stat, line);
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::stod(field);
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    // As many bytes as the link has passed by now.
    std::size_t linkAllows(std::chrono::steady_clock::time_point start, std::size_t passed,
                           std::size_t most) const {
        if (bytesPerSecond_ == 0) return most;
        for (;;) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const auto allowed = static_cast<std::size_t>(seconds * bytesPerSecond_);
            if (allowed > passed) return std::min(most, allowed - passed);
            std::this_thread::sleep_for(5ms);
        }
    }

    void readScreen() {
        char buffer[4096];
        ssize_t n;
        const auto start = std::chrono::steady_clock::now();
        std::size_t passed = 0;
        while ((n = read(screenFd_, buffer, linkAllows(start, passed, sizeof buffer))) > 0) {
            passed += static_cast<std::size_t>(n);
            std::string bytes(buffer, static_cast<std::size_t>(n));
            std::lock_guard lock(mutex_);
            lastByteAt_ = std::chrono::steady_clock::now();
            output_ += bytes;
            if (cp437_) {  // a terminal with the PC's font
                std::string shown;
                for (char c : bytes) {
                    auto byte = static_cast<std::uint8_t>(c);
                    if (byte < 0x80) shown += c;
                    else appendUtf8(shown, cp437ToUnicode[byte]);
                }
                bytes = shown;
            }
            // libvterm takes a character cut between two reads as two bad
            // ones: its end waits for the rest.
            bytes = std::exchange(cutCharacter_, {}) + bytes;
            std::size_t whole = bytes.size();
            for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
                const auto byte = static_cast<std::uint8_t>(bytes[bytes.size() - back]);
                if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
                const std::size_t length = byte >= 0xF0   ? 4
                                           : byte >= 0xE0 ? 3
                                           : byte >= 0xC0 ? 2
                                                          : 1;
                if (length > back) whole = bytes.size() - back;
                break;
            }
            cutCharacter_ = bytes.substr(whole);
            bytes.resize(whole);
            terminal_.feed(bytes);
            changed_.notify_all();
        }
        std::lock_guard lock(mutex_);
        outputEnded_ = true;
        changed_.notify_all();
    }

    bool cp437_;
    int bytesPerSecond_;
    std::chrono::steady_clock::time_point lastByteAt_{};
    std::string cutCharacter_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int keysFd_ = -1, screenFd_ = -1, errorsFd_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    EmulatedTerminal terminal_{80, 25, palette};
    std::string output_;
    bool outputEnded_ = false;
    std::string errors_;
    std::thread screenReader_, errorsReader_;
    std::chrono::steady_clock::time_point markedAt_{}, endedAt_{};
    double cpuAtMark_ = 0, cpuAtEnd_ = 0;
};

// The rows where two screens differ, as each shows them.
std::string differences(const std::vector<std::string>& shown,
                        const std::vector<std::string>& expected) {
    std::string rows;
    for (std::size_t i = 0; i < shown.size() && i < expected.size(); ++i)
        if (shown[i] != expected[i])
            rows += "\n  shown:    " + shown[i] + "\n  expected: " + expected[i];
    return rows;
}

std::u32string textAt(const EmulatedTerminal& t, int x, int y, int length) {
    std::u32string text;
    for (int i = 0; i < length; ++i) text += t.cell(x + i, y).glyph;
    return text;
}

const std::u32string labels[] = {U"Apply As Node", U"Read The Rules", U"Check Out The Subs",
                                 U"NodeList", U"Exit To Dos"};

// The menu with this item highlighted: its label in white in the box.
std::function<bool(const EmulatedTerminal&)> menuAt(int item) {
    return [item](const EmulatedTerminal& t) {
        const EmulatedTerminal::Cell first = t.cell(29, 13 + item);
        return textAt(t, 29, 14, 13) == labels[0] && first.foreground.rgb == white &&
               first.foreground.kind == EmulatedTerminal::Colour::palette &&
               (item == 4 || textAt(t, 29, 13 + item, static_cast<int>(labels[item - 1].size())) ==
                                 labels[item - 1]);
    };
}

// Past the welcome to the menu: typed ahead it takes three keys, as its
// first prompt throws away a key that waits when it starts.
const std::string throughWelcome = "abc";

void reachMenu(DoorRun& run) {
    run.send(throughWelcome);
    ASSERT_TRUE(run.waitFor(menuAt(1))) << "no menu";
}

bool showsText(const EmulatedTerminal& t, const std::u32string& text) {
    for (int y = 1; y <= 25; ++y)
        if (textAt(t, 1, y, 80).find(text) != std::u32string::npos) return true;
    return false;
}

// Through the agreement and the instructions to the first question's field.
void reachFirstField(DoorRun& run) {
    reachMenu(run);
    run.send("\r");
    ASSERT_TRUE(
        run.waitFor([](const EmulatedTerminal& t) { return showsText(t, U"illegal activity?"); }));
    run.send("y");
    ASSERT_TRUE(run.waitFor(
        [](const EmulatedTerminal& t) { return showsText(t, U"Enter To Start The Fun"); }));
    run.send("\r");
    ASSERT_TRUE(run.waitFor([](const EmulatedTerminal& t) {
        return showsText(t, U"What Is Your Handle?") && t.cursorX() == 2 && t.cursorY() == 20;
    }));
}

// Exit To Dos chosen, then a key for the credits' first page and two for the
// staff page (its prompt throws one away that waits when it starts).
const std::string exitToDosAndCredits = "\rxyz";

class Door : public testing::Test {
protected:
    TemporaryDirectory directory;  // no nodelist here: item 4 would end with 2
};

TEST_F(Door, ThroughAPipePairThousandsOfPastedKeysAreTakenInOrder) {
    DoorRun run(Line::pipes, "C.UTF-8");
    reachMenu(run);
    run.send(down);
    ASSERT_TRUE(run.waitFor(menuAt(2))) << "Down did not move the highlight";
    // Thousands of keys in every form the terminals send, the ignored ones
    // among them: one lost or out of place and another item is chosen.
    const std::string forms[] = {down, "\x1bOB", "P", "\x1b[1;5B", "x", "\x1b[C", "h", up, "H"};
    const int moves[] = {1, 1, 1, 1, 0, 0, 0, -1, -1};
    std::string paste;
    int keys = 0, item = 2;
    for (unsigned i = 0; keys < 5000 || item != 5; ++i, ++keys) {
        std::size_t form = (i * 7 + i / 9) % std::size(forms);
        paste += forms[form];
        item = (item - 1 + moves[form] + 5) % 5 + 1;
    }
    run.send(paste + exitToDosAndCredits);
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(run.errors(), "");
}

TEST_F(Door, ThroughASocketPairInCp437) {
    DoorRun run(Line::socket, "C");
    reachMenu(run);
    run.send(up);
    ASSERT_TRUE(run.waitFor(menuAt(5)));
    EXPECT_TRUE(run.waitFor([](const EmulatedTerminal& t) {
        // Raw code page 437 bytes: shown with the PC's font they are the
        // box's corner and wall (in UTF-8 each would be three odd glyphs).
        return t.cell(27, 13).glyph == U'┌' && t.cell(28, 14).glyph == U'│';
    }));
    run.send(exitToDosAndCredits);
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(run.errors(), "");
    EXPECT_EQ(run.output().find("\xe2\x94"), std::string::npos)
        << "UTF-8 box drawing in a CP437 run";
}

TEST_F(Door, TheEndOfTheInputEndsTheRunQuietly) {
    DoorRun run(Line::pipes, "C.UTF-8");
    reachMenu(run);
    run.endInput();
    EXPECT_EQ(run.exitStatus(), 129);
    EXPECT_EQ(run.errors(), "");
}

// On a pipe (a socket's hangup ends the run at once, whatever is unread).
TEST_F(Door, KeysSentBeforeTheEndAreUsedFirst) {
    DoorRun run(Line::pipes, "C.UTF-8");
    run.send(throughWelcome + up + exitToDosAndCredits);
    run.endInput();
    EXPECT_EQ(run.exitStatus(), 0);
    EXPECT_EQ(run.errors(), "");
}

TEST_F(Door, ACallerWhoStopsListeningEndsTheRunWithoutSigpipe) {
    DoorRun run(Line::socket, "C.UTF-8");
    ASSERT_TRUE(
        run.waitFor([](const EmulatedTerminal& t) { return t.cursorY() > 1 || t.cursorX() > 1; }));
    run.stopListening();  // while the welcome is animated
    EXPECT_EQ(run.exitStatus(), 129);
    EXPECT_EQ(run.errors(), "");
}

TEST_F(Door, CtrlCIsTheBreakKey) {
    DoorRun run(Line::socket, "C.UTF-8");
    reachMenu(run);
    run.send("\x03");
    EXPECT_EQ(run.exitStatus(), 255);
    EXPECT_TRUE(run.waitFor([](const EmulatedTerminal& t) { return showsText(t, U"^C"); }));
    EXPECT_EQ(run.errors(), "");
}

// The limits below only tell a run that ends at once from one that goes on
// for minutes (the fault: each key still read, each refused key a 100 ms
// beep); the times are printed.

// A field that is full refuses each key with a 100 ms beep: thousands of
// them fill the queue and the connection, and a Ctrl-C behind them is the
// break at the next key read all the same.
TEST_F(Door, CtrlCBehindAFullQueueIsTheBreakAtOnce) {
    DoorRun run(Line::socket, "C.UTF-8");
    reachFirstField(run);
    run.send(std::string(3000, 'a'));
    std::this_thread::sleep_for(300ms);  // the queue full, the rest read ahead
    run.mark();
    run.send("\x03");
    EXPECT_EQ(run.exitStatus(), 255);
    std::printf("the run ended %.3f s after the Ctrl-C\n", run.secondsAfterMark());
    EXPECT_LT(run.secondsAfterMark(), 1.0);
    EXPECT_EQ(run.errors(), "");
}

// A caller who has gone is let go at once, whatever keys are still unread,
// at the menu (where each key is read and ignored) and at a full field.
TEST_F(Door, AHangupEndsTheRunAtOnceWhateverKeysAreUnread) {
    for (bool atField : {false, true}) {
        DoorRun run(Line::socket, "C.UTF-8");
        std::size_t sent = 0;
        if (atField) {
            reachFirstField(run);
            sent = run.sendWhatFits(std::string(3000, 'a'));
        } else {
            reachMenu(run);
            sent = run.sendWhatFits(std::string(1 << 20, 'x'));
        }
        run.hangUp();
        EXPECT_EQ(run.exitStatus(), 129);
        std::printf(
            "%zu keys sent, %s: the run ended %.3f s after the hangup, using %.2f s of CPU\n", sent,
            atField ? "at a full field" : "at the menu", run.secondsAfterMark(),
            run.cpuSecondsAfterMark());
        EXPECT_LT(run.secondsAfterMark(), 1.0);
        EXPECT_LT(run.cpuSecondsAfterMark(), 1.0);
        EXPECT_EQ(run.errors(), "");
    }
}

// A FIFO where the nodelist should be: opening it would wait for a writer.
// The run never hangs there: the file is refused at once, or one SIGTERM or
// the break key (SIGINT) ends the run within a second.
TEST_F(Door, AFifoAsTheNodelistHoldsTheRunAgainstNoSignal) {
    for (auto [signal, status] : {std::pair{SIGTERM, 143}, std::pair{SIGINT, 255}}) {
        ASSERT_EQ(mkfifo("ZYT.004", 0644), 0);
        DoorRun run(Line::socket, "C.UTF-8");
        reachMenu(run);
        run.send(down + down + down + "\r");
        std::this_thread::sleep_for(500ms);
        if (run.ended()) {
            EXPECT_EQ(run.exitStatus(), 5) << "refused at once, with its error";
        } else {
            run.signal(signal);
            EXPECT_EQ(run.exitStatus(), status) << strsignal(signal);
            EXPECT_LT(run.secondsAfterMark(), 1.0) << strsignal(signal);
        }
        unlink("ZYT.004");
    }
}

// A caller at 9,600 bit/s beside one on a fast link, given the same keys at
// the same moments: keys at the menu faster than the slow link can carry
// their repaints. The slow caller is never more than a few repaints behind
// the last key (every repaint queued would put it seconds behind), and once
// each step is done both show the same screen, cell for cell.
TEST_F(Door, ASlowLinkStaysAFewFramesBehindTheKeysAndEndsOnTheExactScreen) {
    const int modem = 9600 / 10;  // bytes a second
    DoorRun fast(Line::socket, "C.UTF-8");
    DoorRun slow(Line::socket, "C.UTF-8", modem);
    const auto both = [&](const std::string& keys) {
        fast.send(keys);
        slow.send(keys);
    };
    both(throughWelcome);
    ASSERT_TRUE(fast.waitFor(menuAt(1)));
    ASSERT_TRUE(slow.waitFor(menuAt(1)));
    fast.receivedWhenQuiet(300ms);
    slow.receivedWhenQuiet(500ms);
    EXPECT_EQ(differences(slow.screen(), fast.screen()), "") << "the menu";

    // 25 keys a second for three seconds, each a repaint of a few hundred
    // bytes: several times what the link carries. They end on item 1.
    int item = 1;
    for (int i = 0; i < 75 || item != 1; ++i) {
        const bool upward = i % 3 == 0;
        both(upward ? up : down);
        item = (item - 1 + (upward ? -1 : 1) + 5) % 5 + 1;
        std::this_thread::sleep_for(40ms);
    }
    const std::size_t atLastKey = slow.received();
    const std::size_t behind = slow.receivedWhenQuiet(500ms) - atLastKey;
    fast.receivedWhenQuiet(100ms);
    std::printf(
        "after the last key the slow caller received %zu more bytes (%.2f s at 9,600 bit/s)\n",
        behind, static_cast<double>(behind) / modem);
    EXPECT_LT(behind, 1200u) << "a few repaints of the menu (at most 280 bytes each)";
    EXPECT_EQ(differences(slow.screen(), fast.screen()), "") << "the menu after the keys";

    // A transition and a revealed question: a burst beyond the link.
    both("\r");
    const auto question = [](const EmulatedTerminal& t) {
        return showsText(t, U"illegal activity?");
    };
    ASSERT_TRUE(fast.waitFor(question));
    ASSERT_TRUE(slow.waitFor(question));
    fast.receivedWhenQuiet(300ms);
    slow.receivedWhenQuiet(500ms);
    EXPECT_EQ(differences(slow.screen(), fast.screen()), "") << "the agreement question";
    both("n");
    EXPECT_EQ(fast.exitStatus(), 0);
    EXPECT_EQ(slow.exitStatus(), 0);
    fast.receivedWhenQuiet(300ms);
    slow.receivedWhenQuiet(500ms);
    EXPECT_EQ(differences(slow.screen(), fast.screen()), "") << "the last screen";
}

// The README's way to try the door without a BBS: socat hands the program
// the caller's socket itself (nofork), so a hangup is the program's own to
// see and it ends with 129, where a socat in between would end it with
// SIGTERM and log a broken pipe.
const std::string readmeListener =
    "socat TCP-LISTEN:2323,reuseaddr,fork EXEC:/usr/local/bin/zyt-door,nofork";

TEST_F(Door, TheReadmesSocatListenerHandsTheProgramTheSocket) {
    EXPECT_NE(readWholeFile(ZYT_SOURCE_DIR "/README.md").find(readmeListener), std::string::npos)
        << "the README no longer shows: " << readmeListener;
    if (access("/usr/bin/socat", X_OK) != 0) GTEST_SKIP() << "no socat";
    // The same addresses, on a port of its own, for one call (no fork).
    const int port = freeLocalPort();
    std::string listen = "TCP-LISTEN:" + std::to_string(port) + ",bind=127.0.0.1,reuseaddr";
    std::string exec = std::string("EXEC:") + ZYT_BINARY + ",nofork";
    char socat[] = "/usr/bin/socat";
    char* argv[] = {socat, listen.data(), exec.data(), nullptr};
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, socat, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);

    int caller = -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (auto waited = 0ms; waited < patience && caller < 0; waited += 20ms) {
        caller = socket(AF_INET, SOCK_STREAM, 0);
        if (connect(caller, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) break;
        close(caller);
        caller = -1;
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_GE(caller, 0) << "socat does not listen";
    pollfd screen{caller, POLLIN, 0};
    EXPECT_EQ(poll(&screen, 1, static_cast<int>(std::chrono::milliseconds(patience).count())), 1)
        << "no welcome";
    close(caller);  // the caller hangs up

    int status = 0;
    for (auto waited = 0ms; waited < patience && waitpid(pid, &status, WNOHANG) != pid;
         waited += 10ms)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 129) << "status " << status;
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::string logged;
    char buffer[512];
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;)
        logged.append(buffer, static_cast<std::size_t>(n));
    close(errors[0]);
    EXPECT_EQ(logged, "");
}

}  // namespace
}  // namespace zyt::test

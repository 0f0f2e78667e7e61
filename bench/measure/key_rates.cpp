// How fast the built program takes keys at the menu, as a BBS door on a
// socket (a caller who pastes) and on a pseudo-terminal: keys the menu
// ignores, and down arrows that move the highlight. Each count is doubled
// until a round takes a second.
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "measure/measurements.h"
#include "measure/nodelist_directory.h"
#include "measure/table.h"
#include "support/vterm_screen.h"

namespace zyt::bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view downKey = "\x1b[B";

double seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

// The description that the menu shows beside each highlighted item.
constexpr std::array<std::string_view, 5> itemMarks = {
    "If you wish to become", "Read The Rules And Regulations", "A small descriptive echo",
    "Look At The Nodelist", "Hmmm.. Exit To Dos"};

// Owns one child process and the non-blocking descriptor joined to its standard input and output;
// the destructor ends both. The calls used while timing (type, readFirstByte, readUntilQuiet) only
// collect bytes, and screen() interprets them later.
class ProgramAtKeys {
public:
    enum Connection { door, terminal };
    ProgramAtKeys(const std::filesystem::path& directory, Connection connection) {
        int ends[2] = {-1, -1};
        if (connection == door) {
            // Both ends close at exec, but dup2 clears that flag on its copies, so the program is
            // left with just its standard input and output.
            if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
                throw std::runtime_error("no socket pair");
            pid_ = fork();
        } else {
            winsize size{};
            size.ws_row = 25;
            size.ws_col = 80;
            // forkpty itself makes the terminal the child's standard streams, so this branch needs
            // no dup2 and ends[1] stays -1.
            pid_ = forkpty(&ends[0], nullptr, nullptr, &size);
        }
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            if (connection == door) {
                dup2(ends[1], STDIN_FILENO);
                dup2(ends[1], STDOUT_FILENO);
            }
            if (chdir(directory.c_str()) != 0) _exit(127);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            unsetenv("COLORTERM");
            unsetenv("ZYT_SOUND_DEVICE");
            execl(ZYT_PROGRAM, ZYT_PROGRAM, static_cast<char*>(nullptr));
            // Not exit, which would run the parent's exit handlers and flush its copied buffers in
            // the child.
            _exit(127);
        }
        // With this copy closed, the program holds the only other end, and its exit shows here as
        // end of file or a hang-up.
        if (ends[1] >= 0) close(ends[1]);
        fd_ = ends[0];
        // Lets type write what fits and go back to reading. A blocking write of many keys could
        // wait for a program that is itself waiting for its output to be read.
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~ProgramAtKeys() {
        close(fd_);
        // SIGKILL cannot be ignored, so the waitpid that follows does not hang on a program still
        // at its menu.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ProgramAtKeys(const ProgramAtKeys&) = delete;
    ProgramAtKeys& operator=(const ProgramAtKeys&) = delete;

    // Writes the keys while reading what comes back; returns when all are
    // written.
    void type(std::string_view keys) {
        while (!keys.empty()) {
            pollfd fd{fd_, POLLIN | POLLOUT, 0};
            if (poll(&fd, 1, 10'000) <= 0)
                throw std::runtime_error("the door took no keys for 10 s");
            if (fd.revents & POLLIN) readSome();
            if (fd.revents & POLLOUT) {
                ssize_t n = ::write(fd_, keys.data(), keys.size());
                if (n > 0) keys.remove_prefix(static_cast<std::size_t>(n));
                else if (n < 0 && errno != EAGAIN && errno != EINTR)
                    throw std::runtime_error("the door went away");
            }
            if (fd.revents & (POLLHUP | POLLERR)) throw std::runtime_error("the door went away");
        }
    }
    // Reads until `quiet` passes without output, at most `limit`; the time
    // of the last byte read (or now when nothing came).
    Clock::time_point readUntilQuiet(Clock::duration quiet, Clock::duration limit = 60s) {
        Clock::time_point last = Clock::now();
        const Clock::time_point end = last + limit;
        while (Clock::now() < end) {
            pollfd fd{fd_, POLLIN, 0};
            // Rounded up, so that a span under a millisecond does not become a poll that returns
            // at once.
            if (poll(&fd, 1,
                     static_cast<int>(
                         std::chrono::ceil<std::chrono::milliseconds>(quiet).count())) <= 0)
                break;
            if (readSome() == 0) break;
            last = Clock::now();
        }
        // The silence that ended the loop is not in the result: with a quiet of 100 ms, output
        // that stops at 2.0 s gives 2.0 s, though the call returns at about 2.1 s.
        return last;
    }
    // Reads until the first byte comes; its time.
    Clock::time_point readFirstByte() {
        pollfd fd{fd_, POLLIN, 0};
        if (poll(&fd, 1, 120'000) <= 0 || readSome() == 0)
            throw std::runtime_error("no repaint came");
        return Clock::now();
    }
    void waitForText(std::string_view text) {
        const Clock::time_point end = Clock::now() + 60s;
        while (!screen().shows(text)) {
            if (Clock::now() >= end) throw std::runtime_error("never came: " + std::string(text));
            pollfd fd{fd_, POLLIN, 0};
            // The short timeout brings the loop back to its deadline even when nothing arrives.
            if (poll(&fd, 1, 100) > 0 && readSome() == 0)
                throw std::runtime_error("the door ended");
        }
    }
    // What the caller sees now.
    const VtermScreen& screen() {
        // (libvterm 0.1.4 falls over on megabytes at once.)
        for (std::size_t at = 0; at < unseen_.size(); at += 4096)
            screen_.feed(std::string_view(unseen_).substr(at, 4096));
        unseen_.clear();
        return screen_;
    }
    // The first number in schedstat is time spent on the CPU, in nanoseconds. A file that cannot
    // be read gives 0.
    double cpuSeconds() const {
        std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
        double ns = 0;
        schedstat >> ns;
        return ns / 1e9;
    }

private:
    // Returns 0 for end of file and for errors alike; a pseudo-terminal whose other side has
    // closed reports an error rather than end of file. The callers poll first, so that a 0 does
    // not merely mean that nothing has come yet.
    std::size_t readSome() {
        char buffer[65536];
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) return 0;
        unseen_.append(buffer, static_cast<std::size_t>(n));
        return static_cast<std::size_t>(n);
    }

    int fd_ = -1;
    pid_t pid_ = -1;
    VtermScreen screen_;
    std::string unseen_;  // read, not yet fed to the screen (that would slow the reading)
};

struct Rate {
    std::size_t keys = 0;
    double seconds = 0, cpuSeconds = 0;
};

// Ignored keys, then one down arrow: the keys are used up when its repaint
// comes (the ignored ones write nothing).
Rate ignoredKeys(ProgramAtKeys& door, std::size_t keys) {
    std::string bytes(keys, 'x');
    bytes += downKey;
    const double cpuBefore = door.cpuSeconds();
    const Clock::time_point start = Clock::now();
    door.type(bytes);
    const Clock::time_point repaint = door.readFirstByte();
    const double cpu = door.cpuSeconds() - cpuBefore;
    // Takes in the rest of this repaint, or its tail would pass for the first byte of the next
    // round.
    door.readUntilQuiet(100ms);
    return {keys, seconds(repaint - start), cpu};
}

// Down arrows, each a repaint: done at the last byte of the last repaint.
Rate highlightMoves(ProgramAtKeys& door, std::size_t keys) {
    std::string bytes;
    for (std::size_t i = 0; i < keys; ++i) bytes += downKey;
    const double cpuBefore = door.cpuSeconds();
    const Clock::time_point start = Clock::now();
    door.type(bytes);
    const Clock::time_point last = door.readUntilQuiet(100ms);
    // The time stops at the last byte, but the CPU is read after the quiet wait, so it includes
    // whatever the program used in that wait.
    return {keys, seconds(last - start), door.cpuSeconds() - cpuBefore};
}

// Returns the first round that lasts a second, or the first with at least 2^26 keys, which bounds
// the memory and time spent on a very fast program. At 1,000,000 keys per second a start of 10,000
// is doubled seven times: 640,000 keys take 0.64 s, 1,280,000 take 1.28 s and are returned.
template <typename Round>
Rate untilASecond(ProgramAtKeys& door, std::size_t keys, Round round) {
    for (;;) {
        Rate rate = round(door, keys);
        if (rate.seconds >= 1.0 || keys >= (std::size_t{1} << 26)) return rate;
        keys *= 2;
    }
}

}  // namespace

namespace {

// An empty failure means that both rates were taken and the highlight ended where it should;
// otherwise the rates are not to be used.
struct Rates {
    Rate ignored, moves;
    std::string failure;
};

// Exceptions end here as text, so a failure on one connection still lets the other be measured.
Rates ratesOn(const std::filesystem::path& directory, ProgramAtKeys::Connection connection) {
    Rates rates;
    try {
        ProgramAtKeys program(directory, connection);
        program.waitForText("Shoot");
        program.type(" ");
        program.waitForText("Pause");
        program.type(" ");
        program.waitForText("Exit To Dos");
        // Lets the menu finish drawing; bytes still on their way would be taken for the answer to
        // the first round.
        program.readUntilQuiet(300ms);
        std::size_t downs = 0;  // the highlight goes down one item for each
        rates.ignored = untilASecond(program, 10'000, [&](ProgramAtKeys& p, std::size_t keys) {
            // A round of ignored keys ends in one arrow however many keys it sends, while a round
            // of moves counts each of its keys.
            ++downs;
            return ignoredKeys(p, keys);
        });
        rates.moves = untilASecond(program, 1'000, [&](ProgramAtKeys& p, std::size_t keys) {
            downs += keys;
            return highlightMoves(p, keys);
        });
        // The highlight starts on the first of five items and wraps. After 3 ignored rounds and
        // 1,000 moves, downs is 1,003, and 1,003 % 5 = 3 expects "Look At The Nodelist". Lost
        // arrows show up here unless their number is a multiple of five.
        if (!program.screen().shows(itemMarks[downs % 5]))
            rates.failure = "the highlight is not where the keys took it";
    } catch (const std::exception& error) {
        rates.failure = error.what();
    }
    return rates;
}

}  // namespace

void measureKeyRates() {
    const std::filesystem::path directory = directoryWithNodelist("keys");
    Table table("Keys at the menu (goal: 1,000,000 ignored keys/s, 20,000 moves/s)",
                {"on", "keys", "count", "seconds", "keys per second", "CPU us per key"});
    for (auto [name, connection] : {std::pair{"a door on a socket", ProgramAtKeys::door},
                                    std::pair{"a pseudo-terminal", ProgramAtKeys::terminal}}) {
        const Rates rates = ratesOn(directory, connection);
        if (!rates.failure.empty()) {
            table.add({name, "could not be taken: " + rates.failure, "", "", "", ""});
            continue;
        }
        for (const auto& [keysName, rate] : {std::pair{"ignored ('x')", rates.ignored},
                                             std::pair{"down arrows (moves)", rates.moves}}) {
            const double keys = static_cast<double>(rate.keys);
            // CPU time per key in microseconds: 0.5 s over 1,280,000 keys is about 0.39.
            table.add({name, keysName, count(rate.keys), fixed(rate.seconds, 3),
                       fixed(keys / rate.seconds, 0), fixed(rate.cpuSeconds / keys * 1e6, 3)});
        }
    }
    // No program is running in the directory any more: each was killed and waited for before
    // ratesOn returned.
    std::filesystem::remove_all(directory);
    table.print();
}

}  // namespace zyt::bench

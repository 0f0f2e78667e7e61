// The built program on a pseudo-terminal of 80x25, read through a terminal
// emulator so that the script can wait for what a person would wait for:
// the CPU while an animation runs and while the menu waits, the time from an
// arrow key written to the repainted menu read back, and the peak memory and
// CPU of a whole run (welcome, rules, subs, nodelist, an application, exit
// and the credits).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "assets/echo_listing_pages.h"
#include "assets/rules_pages.h"
#include "console/cp437.h"
#include "console/utf8.h"
#include "measure/measurements.h"
#include "measure/nodelist_directory.h"
#include "measure/page_mark.h"
#include "measure/table.h"
#include "support/vterm_screen.h"

namespace zyt::bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view downKey = "\x1b[B";
constexpr std::string_view upKey = "\x1b[A";

struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

double seconds(Clock::duration span) { return std::chrono::duration<double>(span).count(); }
double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

class ProgramInPty {
public:
    explicit ProgramInPty(const std::filesystem::path& directory) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        pid_ = forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ < 0) throw std::runtime_error("forkpty failed");
        if (pid_ == 0) {
            if (chdir(directory.c_str()) != 0) _exit(127);
            setenv("TERM", "xterm-256color", 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            setenv("ZYT_SOUND_DEVICE", "none", 1);
            unsetenv("COLORTERM");
            execl(ZYT_PROGRAM, ZYT_PROGRAM, static_cast<char*>(nullptr));
            _exit(127);
        }
        started_ = Clock::now();
    }
    ~ProgramInPty() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }
    ProgramInPty(const ProgramInPty&) = delete;
    ProgramInPty& operator=(const ProgramInPty&) = delete;

    pid_t pid() const { return pid_; }
    const VtermScreen& screen() const { return screen_; }

    // Reads what comes within `span` (less once it has read what a poll
    // offers, when `untilQuiet` says how long a silence ends it).
    std::size_t read(Clock::duration span, std::optional<Clock::duration> untilQuiet = {}) {
        std::size_t total = 0;
        const Clock::time_point end = Clock::now() + span;
        for (;;) {
            Clock::duration left = end - Clock::now();
            if (untilQuiet && total > 0) left = std::min(left, *untilQuiet);
            if (left <= 0s) return total;
            const std::size_t n = readOnce(left);
            if (n == 0 && untilQuiet && total > 0) return total;
            total += n;
            if (ended_) return total;
        }
    }

    // Waits for the screen to satisfy `ready`, at most a minute.
    void waitFor(const std::string& what, const std::function<bool(const VtermScreen&)>& ready) {
        const Clock::time_point end = Clock::now() + 60s;
        while (!ready(screen_)) {
            if (Clock::now() >= end || ended_) {
                std::string message = "never came: " + what + "; the screen showed:\n";
                for (int row = 1; row <= 25; ++row)
                    message.append(screen_.rowText(row)).append("\n");
                throw StepFailed(message);
            }
            readOnce(100ms);
        }
    }
    void waitForText(std::string_view text, std::string_view more = {}) {
        waitFor(std::string(text), [&](const VtermScreen& s) {
            return s.shows(text) && (more.empty() || s.shows(more));
        });
    }

    void type(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::write(master_, bytes.data(), bytes.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) throw StepFailed("the terminal took no keys");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // One key, then the repaint read back: the time to its first and to its
    // last byte (a burst ends with 20 ms of silence).
    struct Response {
        double firstByteMs = 0;
        double lastByteMs = 0;
        std::size_t bytes = 0;
    };
    Response respond(std::string_view key) {
        read(200ms, 50ms);  // nothing left over from before
        Response response;
        const Clock::time_point sent = Clock::now();
        type(key);
        Clock::time_point first{}, last{};
        for (;;) {
            const std::size_t n =
                readOnce(response.bytes == 0 ? Clock::duration(2s) : Clock::duration(20ms));
            if (n == 0) break;
            last = Clock::now();
            if (response.bytes == 0) first = last;
            response.bytes += n;
        }
        if (response.bytes == 0) throw StepFailed("no repaint after a key");
        response.firstByteMs = seconds(first - sent) * 1000;
        response.lastByteMs = seconds(last - sent) * 1000;
        return response;
    }

    // CPU time on the processor so far, from the scheduler's count.
    double cpuSeconds() const {
        std::ifstream schedstat("/proc/" + std::to_string(pid_) + "/schedstat");
        double ns = 0;
        schedstat >> ns;
        return ns / 1e9;
    }

    // Waits for the end of the run, reading its output meanwhile.
    void waitForEnd() {
        const Clock::time_point end = Clock::now() + 60s;
        while (!ended_) {
            if (Clock::now() >= end) throw StepFailed("the run did not end");
            readOnce(100ms);
        }
    }
    // The program's peak resident size so far (VmHWM), in KiB, looked at
    // whenever output is read; 0 once it has ended. (The rusage of the
    // ended child would count the harness too: a forked child's size
    // before its exec is kept in the figure.)
    long peakResidentKiB() const { return peakKiB_; }
    int status() const { return status_; }
    const rusage& usage() const { return usage_; }
    double wallSeconds() const { return seconds(endedAt_ - started_); }

private:
    std::size_t readOnce(Clock::duration span) {
        pollfd fd{master_, POLLIN, 0};
        const int ms = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(span).count());
        if (poll(&fd, 1, std::max(ms, 0)) > 0) {
            char buffer[65536];
            ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n > 0) {
                notePeakResident();
                screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
                return static_cast<std::size_t>(n);
            }
        }
        reap();
        return 0;
    }
    void notePeakResident() {
        const Clock::time_point now = Clock::now();
        if (now - peakLookedAt_ < 50ms) return;
        peakLookedAt_ = now;
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                peakKiB_ = std::max(peakKiB_, std::strtol(line.c_str() + 6, nullptr, 10));
    }
    void reap() {
        if (ended_) return;
        int status = 0;
        if (wait4(pid_, &status, WNOHANG, &usage_) == pid_) {
            ended_ = true;
            endedAt_ = Clock::now();
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
    }

    int master_ = -1;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
    rusage usage_{};
    Clock::time_point started_, endedAt_, peakLookedAt_;
    long peakKiB_ = 0;
    VtermScreen screen_;
};

bool atMenu(const VtermScreen& s) { return s.shows("Apply As Node") && s.shows("Exit To Dos"); }

// The keys of one whole application, answered briefly.
std::string applicationKeys() {
    std::string keys = "y\r";  // the agreement, the instructions' prompt
    const char* answers[] = {"Bench", "Bench BBS",  "5551234567", "Benchmarks",
                             "Elite", "1GB v32bis", "Squish",     "XRQ 1:2/3",
                             "OPaL",  "Nobody",     "A friend"};
    for (const char* answer : answers) keys += std::string(answer) + "\r";
    keys += "nn ";  // two stored yes/no questions and "Whoomp... There It Is!"
    keys += "y";    // the reply question
    for (int i = 0; i < 6; ++i) keys += "answer\r";
    keys += " ";  // "Slam A Key G!"
    for (int i = 0; i < 6; ++i) keys += "answer\r";
    keys += "\r";  // "Just Bout done man!"
    for (const char* field : {"A Bench", "1 Main St", "Apt 2", "Springfield", "OR", "12345",
                              "5559876543", "01/02/1970"})
        keys += std::string(field) + "\r";
    keys += "bench\r";  // the file's name
    keys += "\r";       // "Enter To Save"
    return keys;
}

double percentileOf(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto i =
        static_cast<std::size_t>(std::lround(p / 100.0 * static_cast<double>(values.size() - 1)));
    return values[std::min(i, values.size() - 1)];
}

struct RunFigures {
    double animationCpu = 0, animationSeconds = 0;
    double idleCpu = 0, idleSeconds = 0;
    std::size_t idleBytes = 0;
    std::vector<ProgramInPty::Response> responses;
};

void runWholeProgram(ProgramInPty& program, const std::filesystem::path& directory,
                     RunFigures& figures) {
    program.waitForText("Shoot");
    {
        const double before = program.cpuSeconds();
        const Clock::time_point start = Clock::now();
        program.read(3s);
        figures.animationSeconds = seconds(Clock::now() - start);
        figures.animationCpu = program.cpuSeconds() - before;
    }
    program.type(" ");
    program.waitForText("By [QoX]", "Pause");
    program.type(" ");
    program.waitFor("the menu", atMenu);

    program.read(500ms);
    {
        const double before = program.cpuSeconds();
        const Clock::time_point start = Clock::now();
        figures.idleBytes = program.read(5s);
        figures.idleSeconds = seconds(Clock::now() - start);
        figures.idleCpu = program.cpuSeconds() - before;
    }
    for (int i = 0; i < 50; ++i)
        figures.responses.push_back(program.respond(downKey));  // round to item 1 again

    // Rules, subs, nodelist: each page waits for one key.
    program.type(std::string(downKey) + "\r");
    program.waitForText(pageMark(rulesPage1), "Pause");
    program.type(" ");
    program.waitForText(pageMark(rulesPage2), "Pause");
    program.type(" ");
    program.waitFor("the menu after the rules", atMenu);
    program.type(std::string(downKey) + std::string(downKey) + "\r");
    program.waitForText(pageMark(echoPage1), "Pause");
    program.type(" ");
    program.waitForText(pageMark(echoPage2), "Pause");
    program.type(" ");
    program.waitFor("the menu after the subs", atMenu);
    program.type(std::string(downKey) + std::string(downKey) + std::string(downKey) + "\r");
    program.waitFor("the nodelist",
                    [](const VtermScreen& s) { return s.shows("Pause") && !atMenu(s); });
    program.type(" ");
    program.waitFor("the menu after the nodelist", atMenu);

    // An application, typed ahead in one go once the agreement is asked.
    program.type("\r");
    program.waitForText("any way for illegal activity?");
    program.type(applicationKeys());
    program.waitFor("the menu after the application", atMenu);
    if (!std::filesystem::exists(directory / "bench.ZYT"))
        throw StepFailed("no application file was written");

    // Exit To Dos (up from item 1) and the credits.
    program.type(std::string(upKey) + "\r");
    program.waitForText("Shouts And Greets", "Pause");
    program.type(" ");
    program.waitForText("Shoot!");
    program.type(" ");
    program.waitForEnd();
}

}  // namespace

void measureProgram() {
    const std::filesystem::path directory = directoryWithNodelist("bench");
    RunFigures figures;
    std::string failure;
    int status = -1;
    rusage usage{};
    double wall = 0;
    long peakKiB = 0;
    try {
        ProgramInPty program(directory);
        runWholeProgram(program, directory, figures);
        status = program.status();
        usage = program.usage();
        wall = program.wallSeconds();
        peakKiB = program.peakResidentKiB();
    } catch (const StepFailed& error) {
        failure = error.what();
    }
    std::filesystem::remove_all(directory);

    if (!figures.responses.empty()) {
        std::vector<double> first, last, bytes;
        for (const auto& r : figures.responses) {
            first.push_back(r.firstByteMs);
            last.push_back(r.lastByteMs);
            bytes.push_back(static_cast<double>(r.bytes));
        }
        Table latency(
            "Latency: a down arrow written to the terminal, to the repainted menu read back (" +
                std::to_string(figures.responses.size()) + " keys, ms)",
            {"", "p50", "p99", "max"});
        latency.add({"to the first byte", fixed(percentileOf(first, 50), 3),
                     fixed(percentileOf(first, 99), 3), fixed(percentileOf(first, 100), 3)});
        latency.add({"to the last byte", fixed(percentileOf(last, 50), 3),
                     fixed(percentileOf(last, 99), 3), fixed(percentileOf(last, 100), 3)});
        latency.add({"bytes per repaint", fixed(percentileOf(bytes, 50), 0),
                     fixed(percentileOf(bytes, 99), 0), fixed(percentileOf(bytes, 100), 0)});
        latency.print();

        Table cpu("CPU of the running program (goal while the menu waits: nothing)",
                  {"while", "seconds", "CPU ms", "CPU % of a core", "bytes written"});
        cpu.add({"the menu waits for a key", fixed(figures.idleSeconds, 1),
                 fixed(figures.idleCpu * 1000, 3),
                 fixed(figures.idleCpu / figures.idleSeconds * 100, 3), count(figures.idleBytes)});
        cpu.add({"the welcome's spinner turns", fixed(figures.animationSeconds, 1),
                 fixed(figures.animationCpu * 1000, 3),
                 fixed(figures.animationCpu / figures.animationSeconds * 100, 3), ""});
        if (failure.empty())
            cpu.add({"the whole run", fixed(wall, 1),
                     fixed((seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1000, 1),
                     fixed((seconds(usage.ru_utime) + seconds(usage.ru_stime)) / wall * 100, 3),
                     ""});
        cpu.print();
    }
    if (failure.empty()) {
        Table memory(
            "Memory: a whole run (welcome, rules, subs, nodelist, an application, "
            "Exit To Dos, credits)",
            {"", "value"});
        memory.add({"exit status", std::to_string(status)});
        memory.add({"peak resident size (VmHWM)", std::to_string(peakKiB) + " KiB"});
        memory.print();
    } else {
        std::printf("\nThe scripted run of the program stopped: %s\n", failure.c_str());
    }
}

}  // namespace zyt::bench

// Many callers at once: the built program served on 127.0.0.1 by
// systemd-socket-activate (one process per connection, as the service
// runs it), 200 callers touring it together. Most tour the screens and
// leave through Exit To Dos; some apply (each file is checked to be whole);
// some hang up while the welcome animates; some paste a flood of keys at the
// menu and hang up; some idle at the menu until the idle limit ends them.
// Measured: CPU and memory per caller, the callers one core holds while they
// animate, the bytes of a whole tour; and that every process is gone after.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "assets/echo_listing_pages.h"
#include "assets/rules_pages.h"
#include "measure/measurements.h"
#include "measure/nodelist_directory.h"
#include "measure/page_mark.h"
#include "measure/table.h"
#include "support/local_port.h"
#include "support/vterm_screen.h"

extern char** environ;

namespace zyt::bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int callers = 200;
// Handed to the program through ZYT_IDLE_SECONDS, and also the base of the time an idling caller
// waits for its end.
constexpr int idleSeconds = 6;
const std::string down = "\x1b[B";
const std::string up = "\x1b[A";

double secondsOf(Clock::duration span) { return std::chrono::duration<double>(span).count(); }

// One caller's connection, its screen read through a terminal emulator.
class Caller {
public:
    // The listener has only just been spawned and may not accept yet, so connecting is tried up to
    // 500 times, 20 ms apart. Each try has a new socket, because the state of a socket after a
    // failed connect is not specified.
    explicit Caller(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (auto waited = 0ms; waited < 10s; waited += 20ms) {
            fd_ = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return;
            close(fd_);
            fd_ = -1;
            std::this_thread::sleep_for(20ms);
        }
        throw std::runtime_error("no listener");
    }
    ~Caller() {
        if (fd_ >= 0) close(fd_);
    }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    void waitFor(const std::string& text) {
        const Clock::time_point end = Clock::now() + 90s;
        while (!screen_.shows(text)) {
            // A closed connection fails at once, as the text can no longer come, instead of after
            // the full 90 s.
            if (ended_ || Clock::now() >= end) throw std::runtime_error("never came: " + text);
            readFor(100ms);
        }
    }
    // Output is read between the writes. Otherwise a program blocked on its own output would stop
    // taking keys, and the two sides would wait for each other.
    void type(const std::string& keys) {
        std::string_view left = keys;
        while (!left.empty()) {
            pollfd fd{fd_, POLLIN | POLLOUT, 0};
            if (poll(&fd, 1, 10'000) <= 0)
                throw std::runtime_error("the program took no keys for 10 s");
            if (fd.revents & POLLIN) readFor(0ms);
            if (fd.revents & POLLOUT) {
                // MSG_DONTWAIT sends only what fits now. MSG_NOSIGNAL turns a connection closed by
                // the program into an error for this caller, where SIGPIPE would end the whole
                // benchmark.
                ssize_t n = send(fd_, left.data(), left.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
                if (n > 0) left.remove_prefix(static_cast<std::size_t>(n));
                else if (n < 0 && errno != EAGAIN && errno != EINTR)
                    throw std::runtime_error("the program went away");
            }
        }
    }
    // Reads until the program closes the connection.
    void waitForEnd(Clock::duration most) {
        const Clock::time_point end = Clock::now() + most;
        while (!ended_ && Clock::now() < end) readFor(100ms);
        if (!ended_) throw std::runtime_error("the run did not end");
    }
    // The -1 keeps the destructor from closing the same number again; by then it could belong to
    // another caller's thread.
    void hangUp() {
        close(fd_);
        fd_ = -1;
    }
    std::size_t received() const { return received_; }

private:
    // One poll and at most one recv, so a call takes in up to 16,384 bytes and the callers loop
    // for more. Nothing arriving within the span is not an end: ended_ stays false.
    void readFor(Clock::duration span) {
        pollfd fd{fd_, POLLIN, 0};
        if (poll(&fd, 1,
                 static_cast<int>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(span).count())) <= 0)
            return;
        char buffer[16384];
        ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        // Zero is an orderly close; an error, such as a reset, counts as the end too.
        if (n <= 0) {
            ended_ = true;
            return;
        }
        received_ += static_cast<std::size_t>(n);
        screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    }

    int fd_ = -1;
    bool ended_ = false;
    std::size_t received_ = 0;
    VtermScreen screen_;
};

// Each key waits for text of the screen it is meant for, so that it cannot land on the one before.
// Returns with the menu showing.
void throughWelcome(Caller& c) {
    c.waitFor("Shoot");
    c.type(" ");
    c.waitFor("Pause");
    c.type(" ");
    c.waitFor("Exit To Dos");
}

// Must start with the highlight on the first menu item: one step up goes round to the last, Exit
// To Dos. Returns once the program has closed the connection.
void throughCredits(Caller& c) {
    c.type(up + "\r");
    c.waitFor("Shouts And Greets");
    c.type(" ");
    c.waitFor("Shoot!");
    c.type(" ");
    c.waitForEnd(30s);
}

// The menu comes back with its first item highlighted after each visit, so the arrows are counted
// from there each time: one down for the rules, two for the echo listing, three for the nodelist.
void tour(Caller& c) {
    throughWelcome(c);
    c.type(down + "\r");
    c.waitFor(pageMark(rulesPage1));
    c.type(" ");
    c.waitFor(pageMark(rulesPage2));
    c.type(" ");
    c.waitFor("Exit To Dos");
    c.type(down + down + "\r");
    c.waitFor(pageMark(echoPage1));
    c.type(" ");
    c.waitFor(pageMark(echoPage2));
    c.type(" ");
    c.waitFor("Exit To Dos");
    c.type(down + down + down + "\r");
    c.waitFor("Pause");
    c.type(" ");
    c.waitFor("Exit To Dos");
    throughCredits(c);
}

// The whole application as one run of keys, typed ahead of the questions. The order has to match
// the prompts exactly: one answer too many or too few shifts all that follow, and the file name
// would end up in another field.
std::string applicationKeys(const std::string& fileName) {
    std::string keys = "y\r";
    const char* answers[] = {"Load",   "Load BBS",  "5551234567", "Loads",  "Elite",   "1GB v32bis",
                             "Squish", "XRQ 1:2/3", "OPaL",       "Nobody", "A friend"};
    for (const char* answer : answers) keys += std::string(answer) + "\r";
    keys += "nn y";
    for (int i = 0; i < 6; ++i) keys += "answer\r";
    keys += " ";
    for (int i = 0; i < 6; ++i) keys += "answer\r";
    keys += "\r";
    for (const char* field :
         {"A Load", "1 Main St", "Apt 2", "Springfield", "OR", "12345", "5559876543", "01/02/1970"})
        keys += std::string(field) + "\r";
    return keys + fileName + "\r\r";
}

// Enter alone chooses the first menu item. The answers are held back until the first question
// shows, and the menu's return afterwards is the sign that the application was gone through to its
// end.
void applyAsNode(Caller& c, const std::string& fileName) {
    throughWelcome(c);
    c.type("\r");
    c.waitFor("any way for illegal activity?");
    c.type(applicationKeys(fileName));
    c.waitFor("Exit To Dos");
    throughCredits(c);
}

enum class Kind { tour, apply, hangUp, flood, idle };
const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::tour: return "tours the screens";
    case Kind::apply: return "applies";
    case Kind::hangUp: return "hangs up in the welcome";
    case Kind::flood: return "pastes 200 KB, hangs up";
    case Kind::idle: return "idles at the menu";
    }
    // No Kind gets here; it gives the function a value on the path after the switch.
    return "";
}
// The remainders do not overlap, so the order of the tests does not matter. Of every 20 callers, 2
// apply (1 and 11), one each hangs up, floods and idles, and 15 tour; 200 callers make 20, 10, 10,
// 10 and 150.
Kind kindOf(int i) {
    if (i % 10 == 1) return Kind::apply;
    if (i % 20 == 3) return Kind::hangUp;
    if (i % 20 == 5) return Kind::flood;
    if (i % 20 == 7) return Kind::idle;
    return Kind::tour;
}

// The body of one caller's thread. It writes only to its own two slots, so no lock is needed. An
// exception that left the thread would terminate the process, so it becomes text in failure, and
// bytes then stays 0.
void call(int port, int i, std::size_t& bytes, std::string& failure) {
    try {
        Caller c(port);
        switch (kindOf(i)) {
        case Kind::tour: tour(c); break;
        // The number makes each file name unique, so that applicants do not collide in the shared
        // directory: caller 11 gives L1011.
        case Kind::apply: applyAsNode(c, "L" + std::to_string(1000 + i)); break;
        case Kind::hangUp:
            c.waitFor("Shoot");
            c.hangUp();
            break;
        case Kind::flood:
            throughWelcome(c);
            // type returns when the last key has been handed to the socket, not when the program
            // has read it, so the hang-up can come while keys are still waiting.
            c.type(std::string(200'000, 'x'));
            c.hangUp();
            break;
        case Kind::idle:
            throughWelcome(c);
            // The 20 s on top allow for a program that is slow to end while all the others are
            // running.
            c.waitForEnd(std::chrono::seconds(idleSeconds + 20));
            break;
        }
        bytes = c.received();
    } catch (const std::exception& error) {
        failure = error.what();
    }
}

// The processes whose parent is `parent`, and what /proc says of them.
struct Child {
    double cpuSeconds = 0;
    long peakKiB = 0;
    long pssKiB = 0;
    char state = '?';
};
std::map<pid_t, Child> childrenOf(pid_t parent) {
    std::map<pid_t, Child> children;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        // In /proc, the entries with all-digit names are the processes.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // A process may end between the listing and this read; it is then passed over.
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
        // The command name stands in parentheses and may itself hold spaces or a parenthesis, so
        // the fields are split after the last one. That makes f[0] the state, f[1] the parent, and
        // f[11] and f[12] the user and system time in clock ticks. At 100 ticks a second, 150 and
        // 50 give 2 s.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::vector<std::string> f((std::istream_iterator<std::string>(fields)),
                                   std::istream_iterator<std::string>());
        // Thirteen fields reach f[12], the last one used here.
        if (f.size() < 13 || std::stoi(f[1]) != parent) continue;
        Child child;
        child.state = f[0][0];
        child.cpuSeconds = (std::stod(f[11]) + std::stod(f[12])) / tick;
        std::ifstream schedstat(entry.path() /
                                "schedstat");  // in nanoseconds, where the kernel keeps it
        if (double ns = 0; schedstat >> ns) child.cpuSeconds = ns / 1e9;
        std::ifstream status(entry.path() / "status");
        // rfind with position 0 tests only the start of the line. strtol skips the blanks before
        // the number and stops at the unit. A zombie has no memory left to report, so its sizes
        // stay 0.
        for (std::string l; std::getline(status, l);)
            if (l.rfind("VmHWM:", 0) == 0) child.peakKiB = std::strtol(l.c_str() + 6, nullptr, 10);
        std::ifstream rollup(entry.path() / "smaps_rollup");
        for (std::string l; std::getline(rollup, l);)
            if (l.rfind("Pss:", 0) == 0) child.pssKiB = std::strtol(l.c_str() + 4, nullptr, 10);
        children[std::stoi(name)] = child;
    }
    return children;
}

// The CPU that `pid` has counted for the children it waited for.
double waitedChildrenCpu(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::vector<std::string> f((std::istream_iterator<std::string>(fields)),
                               std::istream_iterator<std::string>());
    // These are the user and system times of children already waited for. A child still running,
    // or dead but not yet reaped, is not in them.
    return (std::stod(f[13]) + std::stod(f[14])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Whether a file is one whole application: 69 lines, each ended by CR LF.
bool wholeApplication(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = data.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    // The count alone is not enough: 69 full lines followed by a piece of another would pass it,
    // but would not end in CR LF.
    return lines == 69 && data.size() >= 2 && data.ends_with("\r\n");
}

}  // namespace

// The calling thread starts the listener and the callers, then samples the processes while a
// helper thread joins the callers. Only after that come the wait for the last processes, the check
// of the files and the tables, since each of these needs the run to be over.
void measureLoad() {
    const std::filesystem::path directory = directoryWithNodelist("load");
    const int port = test::freeLocalPort();
    const std::string listen = "127.0.0.1:" + std::to_string(port);
    const std::string idle = "ZYT_IDLE_SECONDS=" + std::to_string(idleSeconds);
    std::vector<std::string> args = {"/usr/bin/systemd-socket-activate",
                                     "--accept",
                                     "-l",
                                     listen,
                                     "-E",
                                     "LC_ALL=C.UTF-8",
                                     "-E",
                                     "TERM=xterm-256color",
                                     "-E",
                                     idle,
                                     ZYT_PROGRAM};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // argv points into the strings of args, so args must not change between here and the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change of directory happens in the spawned process alone. The programs it starts inherit
    // it, which is why the application files are looked for there.
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t server = -1;
    if (posix_spawn(&server, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("systemd-socket-activate did not start");
    posix_spawn_file_actions_destroy(&actions);

    // Full size from the start and not resized later, because the threads hold references to the
    // elements.
    std::vector<std::size_t> bytes(callers, 0);
    std::vector<std::string> failures(callers);
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    threads.reserve(callers);
    for (int i = 0; i < callers; ++i)
        threads.emplace_back(call, port, i, std::ref(bytes[static_cast<std::size_t>(i)]),
                             std::ref(failures[static_cast<std::size_t>(i)]));

    // While they animate: every process's CPU over a few seconds, once all
    // are running; memory per process at its largest.
    std::map<pid_t, Child> seen;
    std::size_t mostAtOnce = 0;
    double animatedCpu = 0, animatedSeconds = 0;
    std::size_t animatedCallers = 0;
    std::map<pid_t, Child> before;
    Clock::time_point beforeAt{};
    std::atomic<bool> done = false;
    // join blocks, so it has a thread of its own and leaves this one free to sample. done is
    // atomic because one thread sets it while the other reads it.
    std::thread joiner([&] {
        for (std::thread& t : threads) t.join();
        done = true;
    });
    while (!done) {
        std::map<pid_t, Child> now = childrenOf(server);
        mostAtOnce = std::max(mostAtOnce, now.size());
        for (const auto& [pid, child] : now) {
            // The largest figure of each process is kept, because its /proc entry disappears with
            // it. A process that comes and goes between two samples is not recorded at all.
            Child& s = seen[pid];
            s.cpuSeconds = std::max(s.cpuSeconds, child.cpuSeconds);
            s.peakKiB = std::max(s.peakKiB, child.peakKiB);
            s.pssKiB = std::max(s.pssKiB, child.pssKiB);
        }
        // The measuring window opens at the first sample with at least 180 processes (200 * 9 /
        // 10) and closes at the first sample 3 s or more later. If so many are never seen at once,
        // it does not open and the animation figures stay 0.
        if (before.empty() && now.size() >= callers * 9 / 10) {
            before = now;
            beforeAt = Clock::now();
        } else if (!before.empty() && animatedSeconds == 0 && Clock::now() - beforeAt >= 3s) {
            for (const auto& [pid, child] : now)
                if (before.count(pid)) {
                    // Only processes present at both ends of the window count, so that each
                    // difference covers the same span.
                    animatedCpu += child.cpuSeconds - before[pid].cpuSeconds;
                    ++animatedCallers;
                }
            // No longer 0 from here on, which also keeps this branch from running a second time.
            animatedSeconds = secondsOf(Clock::now() - beforeAt);
        }
        std::this_thread::sleep_for(200ms);
    }
    joiner.join();
    // done is looked at between samples, at least 200 ms apart, so this can run a little past the
    // last caller's end.
    const double wall = secondsOf(Clock::now() - start);

    // Every process gone by itself (the idlers by their limit), no zombie.
    std::map<pid_t, Child> left;
    for (auto waited = 0ms; waited < 30s; waited += 100ms) {
        left = childrenOf(server);
        if (left.empty()) break;
        std::this_thread::sleep_for(100ms);
    }
    std::size_t zombies = 0;
    for (const auto& [pid, child] : left) zombies += child.state == 'Z';
    // Read after the wait, since a child's time is added only once it is reaped, and before the
    // kill, since the server's /proc entry goes with it.
    const double totalCpu = waitedChildrenCpu(server);
    kill(server, SIGTERM);
    int status = 0;
    waitpid(server, &status, 0);

    std::size_t files = 0, whole = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().extension() != ".ZYT") continue;
        ++files;
        whole += wholeApplication(entry.path());
    }
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        leftovers += entry.path().extension() != ".ZYT" && entry.path().filename() != "ZYT.004";
    // Removed only now that both passes over its files are done.
    std::filesystem::remove_all(directory);

    std::map<Kind, std::pair<int, int>> outcome;  // callers, failures
    std::vector<double> tourBytes;
    for (int i = 0; i < callers; ++i) {
        std::pair<int, int>& counts = outcome[kindOf(i)];
        ++counts.first;
        // A non-empty text is what marks a failure. A failed tour has 0 bytes and is left out of
        // tourBytes, where it would pull the minimum down to 0.
        if (!failures[static_cast<std::size_t>(i)].empty()) {
            ++counts.second;
            std::fprintf(stderr, "caller %d (%s): %s\n", i, nameOf(kindOf(i)),
                         failures[static_cast<std::size_t>(i)].c_str());
        } else if (kindOf(i) == Kind::tour) {
            tourBytes.push_back(static_cast<double>(bytes[static_cast<std::size_t>(i)]));
        }
    }
    Table who("Load: " + std::to_string(callers) +
                  " callers at once through systemd-socket-activate --accept",
              {"caller", "how many", "failed"});
    for (const auto& [kind, counts] : outcome)
        who.add({nameOf(kind), std::to_string(counts.first), std::to_string(counts.second)});
    who.print();

    long peakSum = 0, peakMost = 0, pssSum = 0;
    for (const auto& [pid, child] : seen) {
        peakSum += child.peakKiB;
        peakMost = std::max(peakMost, child.peakKiB);
        pssSum += child.pssKiB;
    }
    // The share of one core that a caller takes: 1.8 s of CPU over a 3 s window with 180 callers
    // is 1.8 / 3 / 180 = 0.0033, or 0.33 %, so one core would hold 300. It is 0 when the window
    // did not open or close.
    const double perCallerShare =
        animatedCallers ? animatedCpu / animatedSeconds / static_cast<double>(animatedCallers) : 0;
    // Sorted so that the front, middle and back are the minimum, median and maximum. For an even
    // count the median is the upper of the two middle values: index 75 of 150.
    std::sort(tourBytes.begin(), tourBytes.end());
    Table figures("Load: what each caller costs", {"", "value"});
    figures.add({"processes seen, most at once",
                 std::to_string(seen.size()) + ", " + std::to_string(mostAtOnce)});
    figures.add({"wall time of the run", fixed(wall, 1) + " s"});
    figures.add({"CPU of all callers' processes", fixed(totalCpu, 2) + " s"});
    // Divided by all 200 callers, so those who hang up early lower the mean.
    figures.add({"CPU per caller (whole run)", fixed(totalCpu / callers * 1000, 1) + " ms"});
    figures.add(
        {"while animating: CPU per caller", fixed(perCallerShare * 100, 3) + " % of a core (" +
                                                std::to_string(animatedCallers) + " callers, " +
                                                fixed(animatedSeconds, 1) + " s)"});
    figures.add({"callers one core holds animating",
                 perCallerShare > 0 ? fixed(1 / perCallerShare, 0) : "-"});
    // The mean is over the processes seen by the sampling, which can be fewer than the callers.
    figures.add(
        {"peak resident size per caller (VmHWM), mean / most",
         fixed(seen.empty() ? 0.0 : static_cast<double>(peakSum) / static_cast<double>(seen.size()),
               0) +
             " / " + std::to_string(peakMost) + " KiB"});
    figures.add(
        {"proportional size per caller (Pss), mean",
         fixed(seen.empty() ? 0.0 : static_cast<double>(pssSum) / static_cast<double>(seen.size()),
               0) +
             " KiB"});
    if (!tourBytes.empty())
        figures.add({"bytes a touring caller receives, min / median / max",
                     count(static_cast<std::size_t>(tourBytes.front())) + " / " +
                         count(static_cast<std::size_t>(tourBytes[tourBytes.size() / 2])) + " / " +
                         count(static_cast<std::size_t>(tourBytes.back()))});
    figures.add({"application files whole / written",
                 std::to_string(whole) + " / " + std::to_string(files)});
    figures.add({"other files left in the directory", std::to_string(leftovers)});
    figures.add({"processes left after, zombies",
                 std::to_string(left.size()) + ", " + std::to_string(zombies)});
    figures.print();
}

}  // namespace zyt::bench

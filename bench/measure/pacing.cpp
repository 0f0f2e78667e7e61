// The pacing of the animations: delayMs on the terminal session, over the
// same waits as a pure busy-wait (the CPU a spin would burn), a single plain
// sleep (the error a sleep alone would have) and a sleep that wakes 2 ms
// early and spins the rest (what a wider spin buys where wake-ups are
// sometimes late by milliseconds, as on a busy virtual machine). All run at
// once, each on its own thread, so that they share the machine's load; each
// thread's CPU time is its own (RUSAGE_THREAD).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "measure/measurements.h"
#include "measure/table.h"
#include "terminal/terminal_session.h"

namespace zyt::bench {

namespace {

using Clock = std::chrono::steady_clock;

struct NoScreen final : TerminalSession::Painter {
    void leaving() override {}
    void resized(int, int) override {}
    void repaint() override {}
};

// ZYT_PACING_WAITS makes the run shorter (the default takes two minutes).
std::size_t waitCount() {
    const char* text = std::getenv("ZYT_PACING_WAITS");
    long n = text ? std::strtol(text, nullptr, 10) : 0;
    return n > 0 ? static_cast<std::size_t>(n) : 1000;
}

// The same waits for every method: 1 to 255 ms, evenly spread, in an order
// fixed from run to run.
std::vector<std::uint16_t> waitLengths(std::size_t n) {
    std::vector<std::uint16_t> lengths;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        state = state * 1664525u + 1013904223u;
        lengths.push_back(static_cast<std::uint16_t>(1 + (state >> 8) % 255));
    }
    return lengths;
}

double threadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct PacingResult {
    std::vector<double> lateUs;  // sorted
    double waitedSeconds = 0;
    double cpuSeconds = 0;
};

PacingResult timeWaits(const std::vector<std::uint16_t>& lengths,
                       const std::function<void(std::uint16_t)>& wait) {
    PacingResult result;
    const double cpuBefore = threadCpuSeconds();
    for (std::uint16_t ms : lengths) {
        const Clock::time_point start = Clock::now();
        wait(ms);
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        result.lateUs.push_back(took.count() - ms * 1000.0);
        result.waitedSeconds += took.count() / 1e6;
    }
    result.cpuSeconds = threadCpuSeconds() - cpuBefore;
    std::sort(result.lateUs.begin(), result.lateUs.end());
    return result;
}

void busyWait(std::uint16_t ms) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {}
}

void plainSleep(std::uint16_t ms) {
    timespec span{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000};
    clock_nanosleep(CLOCK_MONOTONIC, 0, &span, nullptr);
}

void sleepThenSpin(std::uint16_t ms) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    const Clock::time_point wake = deadline - std::chrono::milliseconds(2);
    if (Clock::now() < wake) {
        const auto span = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - Clock::now());
        timespec t{static_cast<time_t>(span.count() / 1'000'000'000),
                   static_cast<long>(span.count() % 1'000'000'000)};
        clock_nanosleep(CLOCK_MONOTONIC, 0, &t, nullptr);
    }
    while (Clock::now() < deadline) {}
}

double percentile(const std::vector<double>& sorted, double p) {
    const auto i =
        static_cast<std::size_t>(std::lround(p / 100.0 * static_cast<double>(sorted.size() - 1)));
    return sorted[std::min(i, sorted.size() - 1)];
}

// The share of waits later than this many microseconds, in per cent.
std::string share(const std::vector<double>& lateUs, double us) {
    const auto later =
        std::count_if(lateUs.begin(), lateUs.end(), [&](double late) { return late > us; });
    return fixed(100.0 * static_cast<double>(later) / static_cast<double>(lateUs.size()), 1) + "%";
}

}  // namespace

void measurePacing() {
    const std::vector<std::uint16_t> lengths = waitLengths(waitCount());
    PacingResult ours, busy, plain, wide;
    {
        std::jthread oursThread([&] {
            // The session reads its input while it waits: a pipe nobody writes.
            int input[2];
            if (pipe(input) != 0) return;
            NoScreen screen;
            TerminalSession session({input[0], STDOUT_FILENO, true}, screen);
            ours = timeWaits(lengths, [&](std::uint16_t ms) { session.sleepMs(ms); });
            close(input[1]);
            close(input[0]);
        });
        std::jthread busyThread([&] { busy = timeWaits(lengths, busyWait); });
        std::jthread plainThread([&] { plain = timeWaits(lengths, plainSleep); });
        std::jthread wideThread([&] { wide = timeWaits(lengths, sleepThenSpin); });
    }
    Table table(
        "Pacing: " + std::to_string(lengths.size()) +
            " waits of 1-255 ms, lateness in ms (goal: delayMs p99 <= 0.1 ms, CPU < 1% of a core)",
        {"method", "p50", "p99", "max", "late > 0.1 ms", "late > 1 ms", "CPU ms per s waited",
         "CPU % of a core"});
    for (const auto& [name, r] :
         {std::pair<const char*, const PacingResult&>{"delayMs (terminal session)", ours},
          {"busy-wait on the clock", busy},
          {"one clock_nanosleep", plain},
          {"sleep to 2 ms before, then spin", wide}}) {
        if (r.lateUs.empty()) continue;
        const double cpuPerSecond = r.cpuSeconds / r.waitedSeconds;
        table.add({name, fixed(percentile(r.lateUs, 50) / 1000, 3),
                   fixed(percentile(r.lateUs, 99) / 1000, 3), fixed(r.lateUs.back() / 1000, 3),
                   share(r.lateUs, 100), share(r.lateUs, 1000), fixed(cpuPerSecond * 1000, 2),
                   fixed(cpuPerSecond * 100, 2)});
    }
    table.print();
}

}  // namespace zyt::bench

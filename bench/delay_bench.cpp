// The delay of the real program: how close to the asked time it returns
// (late_us: mean and worst lateness), and that it sleeps rather than spins
// (compare the CPU time with the real time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <unistd.h>

#include "terminal/terminal_session.h"

namespace zyt {
namespace {

struct NoScreen final : TerminalSession::Screen {
    void leaving() override {}
    void resized(int, int) override {}
    void repaint() override {}
};

void delay(benchmark::State& state) {
    int input[2];
    if (pipe(input) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    NoScreen screen;
    TerminalSession session({input[0], STDOUT_FILENO, true}, screen);
    const auto ms = static_cast<std::uint16_t>(state.range(0));
    double totalLate = 0;
    double worstLate = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        session.sleepMs(ms);
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        double late = took.count() - ms * 1000.0;
        totalLate += late;
        worstLate = std::max(worstLate, late);
    }
    state.counters["late_us"] = totalLate / static_cast<double>(state.iterations());
    state.counters["worst_late_us"] = worstLate;
    close(input[1]);
    close(input[0]);
}

BENCHMARK(delay)->Arg(1)->Arg(10)->Arg(40)->Arg(75)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zyt

// Time per frame: the picture decoded (or the menu redrawn) and the new
// screen turned into terminal bytes by the renderer, as the console presents
// it at its next wait.
#include <benchmark/benchmark.h>

#include "assets/screen_images.h"
#include "console/console.h"
#include "console/crunched_image.h"
#include "shell/main_menu.h"
#include "support/silent_platform.h"
#include "terminal/renderer.h"

namespace zyt {
namespace {

using test::SilentPlatform;

Renderer startedRenderer() {
    Renderer renderer(TerminalStyle{true, false});
    renderer.resize(screenColumns, screenRows);
    benchmark::DoNotOptimize(renderer.start());
    return renderer;
}

void perFrame(benchmark::State& state, double framesPerIteration, std::size_t bytes) {
    state.counters["s_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * framesPerIteration,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_frame"] =
        static_cast<double>(bytes) / (static_cast<double>(state.iterations()) * framesPerIteration);
}

// The ten frames of the talking-face transition, each on a cleared screen.
void transitionFrameDecodeAndPresent(benchmark::State& state) {
    SilentPlatform platform;
    startConsole(platform);
    Renderer renderer = startedRenderer();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const CrunchedImage& frame : transitionFrames) {
            clearScreen();
            uncrunchImage(frame, 1, 1);
            bytes += renderer.frame(videoBuffer, whereX(), whereY()).size();
        }
    }
    perFrame(state, 10, bytes);
}
BENCHMARK(transitionFrameDecodeAndPresent);

// The renderer alone over the same frames, decoded beforehand.
void transitionFramePresent(benchmark::State& state) {
    SilentPlatform platform;
    startConsole(platform);
    std::array<VideoBuffer, 10> screens;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        clearScreen();
        uncrunchImage(transitionFrames[i], 1, 1);
        screens[i] = videoBuffer;
    }
    Renderer renderer = startedRenderer();
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const VideoBuffer& screen : screens) bytes += renderer.frame(screen, 1, 1).size();
    perFrame(state, 10, bytes);
}
BENCHMARK(transitionFramePresent);

// The menu as an arrow key redraws it (backdrop, labels, the highlight and
// its description), going round the five items.
void menuRepaint(benchmark::State& state) {
    SilentPlatform platform;
    startConsole(platform);
    Renderer renderer = startedRenderer();
    std::int16_t item = 1;
    std::size_t bytes = 0;
    for (auto _ : state) {
        item = static_cast<std::int16_t>(item % 5 + 1);
        highlightMenuItem(item);
        bytes += renderer.frame(videoBuffer, whereX(), whereY()).size();
    }
    perFrame(state, 1, bytes);
}
BENCHMARK(menuRepaint);

}  // namespace
}  // namespace zyt

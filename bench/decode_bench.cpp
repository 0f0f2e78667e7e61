// Decoding the pictures: each one alone, and the ten decodes (with their
// clears) of one transition, against its budget of one frame per 60 ms.
#include <benchmark/benchmark.h>

#include "assets/screen_images.h"
#include "console/console.h"
#include "console/crunched_image.h"
#include "support/silent_platform.h"

namespace zyt {
namespace {

using test::SilentPlatform;

void decode(benchmark::State& state, const CrunchedImage& image) {
    SilentPlatform platform;
    startConsole(platform);
    for (auto _ : state) {
        uncrunchImage(image, 1, 1);
        benchmark::DoNotOptimize(videoBuffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * image.length);
    state.counters["image_bytes"] = image.length;
}

BENCHMARK_CAPTURE(decode, welcomeBackdrop, welcomeBackdrop);
BENCHMARK_CAPTURE(decode, closingBackdrop, closingBackdrop);
BENCHMARK_CAPTURE(decode, personalDetailsForm, personalDetailsForm);
BENCHMARK_CAPTURE(decode, menuBackdrop, menuBackdrop);
BENCHMARK_CAPTURE(decode, transitionFrame1, transitionFrames[0]);

void transitionDecodes(benchmark::State& state) {
    SilentPlatform platform;
    startConsole(platform);
    for (auto _ : state) {
        for (const CrunchedImage& frame : transitionFrames) drawScreenImage(frame);
        benchmark::DoNotOptimize(videoBuffer.data());
        benchmark::ClobberMemory();
    }
    // Seconds of work per frame, to set beside the 60 ms between frames.
    state.counters["s_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 10,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(transitionDecodes);

}  // namespace
}  // namespace zyt

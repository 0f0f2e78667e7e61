// One fuzzer binary for all targets: ZYT_FUZZ_TARGET names the one to run.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/fuzz_targets.h"

namespace {
// Set once before the first input and only read after that. It points into what targets() returns,
// so that storage must outlive the loop that sets it.
const zyt::fuzz::Target* chosen = nullptr;
}

// libFuzzer calls this once before any input. A missing or unknown name lists the targets and
// exits with status 2, so the input callback can use the chosen target without a null check.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("ZYT_FUZZ_TARGET");
    for (const auto& target : zyt::fuzz::targets())
        if (name && std::strcmp(name, target.name) == 0) chosen = &target;
    if (!chosen) {
        std::fprintf(stderr, "set ZYT_FUZZ_TARGET to one of:");
        for (const auto& target : zyt::fuzz::targets()) std::fprintf(stderr, " %s", target.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    chosen->run(data, size);
    return 0;
}

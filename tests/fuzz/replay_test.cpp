// Every input that a fuzzer ever found at fault stays a test case here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/fuzz_targets.h"

namespace zyt::fuzz {
namespace {

TEST(FuzzRegressions, EveryStoredInputRunsClean) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(ZYT_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
    int replayed = 0;
    for (const Target& target : targets()) {
        const fs::path folder = root / target.name;
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file() || entry.path().filename() == ".keep") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            SCOPED_TRACE(entry.path().string());
            target.run(bytes.data(), bytes.size());  // a fault aborts the test binary
            ++replayed;
        }
    }
    RecordProperty("replayed", replayed);
}

}  // namespace
}  // namespace zyt::fuzz

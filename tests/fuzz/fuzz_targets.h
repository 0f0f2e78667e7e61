// Checks run on arbitrary input, shared by the fuzzers (fuzz/) and by the
// replay of every input they ever found at fault (tests/fuzz/regressions/).
// Each returns normally when the system behaved; a fault aborts (a failed
// check, or the sanitizers).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zyt::fuzz {

struct Target {
    const char* name;  // also the folder of its regression inputs
    void (*run)(const std::uint8_t* data, std::size_t size);
};

const std::vector<Target>& targets();

// A crunched image of any bytes and any length, decoded at any cell.
void crunchedImage(const std::uint8_t* data, std::size_t size);

}  // namespace zyt::fuzz

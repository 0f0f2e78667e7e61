// Typing for the form tests: a script is the stream of key bytes that
// readKey delivers, where a 0 byte and the byte after it are one extended key
// (the 0 and its scan code).
#pragma once

#include <cstddef>
#include <string_view>

#include "support/test_platform.h"

namespace zyt::test {

inline void typeKeyBytes(TestPlatform& platform, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(bytes[i]);
        if (code == 0 && i + 1 < bytes.size())
            platform.type(Key{0, static_cast<std::uint8_t>(bytes[++i])});
        else platform.type(Key{code, 0});
    }
}

// How many refusal beeps have sounded so far.
inline int beepsSounded(const TestPlatform& platform) {
    int count = 0;
    for (const ToneEvent& t : platform.tones()) count += t.hertz == 220;
    return count;
}

}  // namespace zyt::test

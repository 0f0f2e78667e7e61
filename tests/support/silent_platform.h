// A platform that shows nothing and waits for nothing, for timing the
// console's own work.
#pragma once

#include "console/pc_keys.h"
#include "console/platform.h"

namespace zyt::test {

class SilentPlatform : public Platform {
public:
    void present(const VideoBuffer&, int, int) override {}
    bool keyWaiting() override { return false; }
    Key takeKey() override { return Key{keyEnter, 0}; }
    void discardKeys() override {}
    void sleepMs(std::uint16_t) override {}
    void tone(std::uint16_t) override {}
    void bell() override {}
};

}  // namespace zyt::test

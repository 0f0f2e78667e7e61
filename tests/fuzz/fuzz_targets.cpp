#include "fuzz/fuzz_targets.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/console.h"
#include "console/crunched_image.h"

namespace zyt::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// A platform that shows nothing and has no keys.
class NullPlatform : public Platform {
public:
    void present(const VideoBuffer&, int, int) override {}
    bool keyWaiting() override { return false; }
    Key takeKey() override { return Key{13, 0}; }
    void discardKeys() override {}
    void sleepMs(std::uint16_t) override {}
    void tone(std::uint16_t) override {}
    void bell() override {}
};

NullPlatform nullPlatform;

}  // namespace

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"crunched_image", crunchedImage},
    };
    return all;
}

void crunchedImage(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    startConsole(nullPlatform);
    // The first two bytes choose the destination cell; the rest is the image,
    // copied into a buffer of exactly its length so a read past it is caught.
    int cell = (data[0] | (data[1] << 8)) % static_cast<int>(screenCells);
    std::size_t length = std::min<std::size_t>(size - 2, 0xFFFF);
    auto image = std::make_unique<std::uint8_t[]>(length ? length : 1);
    if (length) std::memcpy(image.get(), data + 2, length);
    gotoXY(7, 9);
    setTextColor(12);
    uncrunchImage(CrunchedImage{image.get(), static_cast<std::uint16_t>(length)}, cell % screenColumns + 1,
                  cell / screenColumns + 1);
    if (whereX() != 7 || whereY() != 9) fail("the decoder moved the cursor");
    if (textAttribute() != 0x0C) fail("the decoder changed the current attribute");
}

}  // namespace zyt::fuzz

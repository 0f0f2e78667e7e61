#include "support/test_platform.h"

#include <algorithm>
#include <cmath>

#include "console/console.h"
#include "console/cp437.h"
#include "console/utf8.h"

namespace zyt::test {

namespace {
std::uint64_t toUs(double ms) { return static_cast<std::uint64_t>(std::llround(ms * 1000.0)); }

std::string cellsText(const VideoBuffer& cells, int x, int y, int length) {
    std::string out;
    for (int i = 0; i < length && x + i <= screenColumns; ++i)
        appendUtf8(out, cp437ToUnicode[cells[cellOffset(x + i, y)]]);
    return out;
}
}  // namespace

std::string Frame::text(int x, int y, int length) const { return cellsText(cells, x, y, length); }

std::string screenText(int x, int y, int length) { return cellsText(videoBuffer, x, y, length); }
std::uint8_t screenAttr(int x, int y) { return cellAttr(x, y); }

const Frame& TestPlatform::frameAt(double ms) const {
    auto after = std::upper_bound(frames_.begin(), frames_.end(), toUs(ms),
                                  [](std::uint64_t t, const Frame& f) { return t < f.timeUs; });
    if (after == frames_.begin()) throw std::out_of_range("no frame presented by then");
    return *(after - 1);
}

void TestPlatform::typeAt(double ms, Key key) {
    ScriptedKey k{std::max(toUs(ms), now_), key};
    auto at = std::upper_bound(keys_.begin(), keys_.end(), k.timeUs,
                               [](std::uint64_t t, const ScriptedKey& s) { return t < s.timeUs; });
    keys_.insert(at, k);
    lastKeyUs_ = std::max(lastKeyUs_, k.timeUs);
}
void TestPlatform::typeAt(double ms, std::string_view bytes) {
    for (char c : bytes) typeAt(ms, Key{static_cast<std::uint8_t>(c), 0});
}
void TestPlatform::type(Key key) { typeAt(nowMs(), key); }
void TestPlatform::type(std::string_view bytes) { typeAt(nowMs(), bytes); }
void TestPlatform::breakAt(double ms) { breakTime_ = toUs(ms); }

void TestPlatform::advanceTo(std::uint64_t timeUs) {
    if (breakTime_ && *breakTime_ <= timeUs) {
        now_ = std::max(now_, *breakTime_);
        breakTime_.reset();
        breakFlag_ = true;
    }
    now_ = std::max(now_, timeUs);
}

void TestPlatform::present(const VideoBuffer& cells, int cursorX, int cursorY) {
    if (!frames_.empty()) {
        const Frame& last = frames_.back();
        if (last.cells == cells && last.cursorX == cursorX && last.cursorY == cursorY) return;
    }
    frames_.push_back(Frame{now_, cells, cursorX, cursorY});
}

bool TestPlatform::keyWaiting() {
    // Without this an animation that polls for a key nobody types would run
    // for ever on the virtual clock.
    if (keys_.empty() && !breakTime_ && now_ >= lastKeyUs_ + toUs(idleLimitMs))
        throw KeysExhausted("the program polls for a key that the test script never types");
    return !keys_.empty() && keys_.front().timeUs <= now_;
}

Key TestPlatform::takeKey() {
    const bool keyDue = !keys_.empty() && keys_.front().timeUs <= now_;
    if (ending_ != Ending::none || (breakFlag_ && !keyDue)) return Key{0, 0};
    if (breakTime_ && (keys_.empty() || *breakTime_ < keys_.front().timeUs)) {
        advanceTo(*breakTime_);
        return Key{0, 0};
    }
    if (keys_.empty())
        throw KeysExhausted("the program waits for a key that the test script never types");
    advanceTo(keys_.front().timeUs);
    Key key = keys_.front().key;
    keys_.pop_front();
    lastKeyUs_ = now_;
    return key;
}

void TestPlatform::discardKeys() {
    while (!keys_.empty() && keys_.front().timeUs <= now_) keys_.pop_front();
}

void TestPlatform::sleepMs(std::uint16_t ms) { advanceTo(now_ + std::uint64_t{ms} * 1000); }

void TestPlatform::tone(std::uint16_t hertz) { tones_.push_back(ToneEvent{now_, hertz}); }

void TestPlatform::bell() { bells_.push_back(now_); }

}  // namespace zyt::test

// The test platform: a virtual clock that delays advance at once, keys
// scripted at virtual times, a break at a virtual time, and a record of every
// screen presented, every tone and every bell. A whole run takes milliseconds.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_keys.h"
#include "console/platform.h"
#include "console/video_buffer.h"

namespace zyt::test {

// Virtual milliseconds as the microseconds that frames are stamped with.
inline std::uint64_t us(double ms) { return static_cast<std::uint64_t>(ms * 1000); }

// Thrown when the program waits for a key that the script never types: at a
// read with no key left, or at a poll (an animation waiting for a key) once no
// key is left and `idleLimitMs` of virtual time have passed since the last one.
struct KeysExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Frame {
    std::uint64_t timeUs;  // virtual time when it was presented
    VideoBuffer cells;
    int cursorX;
    int cursorY;

    std::uint8_t charAt(int x, int y) const { return cells[cellOffset(x, y)]; }
    std::uint8_t attrAt(int x, int y) const { return cells[cellOffset(x, y) + 1]; }
    // Row text from column x on, as UTF-8 (CP437 glyphs turned to Unicode).
    std::string text(int x, int y, int length) const;
};

struct ToneEvent {
    std::uint64_t timeUs;
    std::uint16_t hertz;  // 0: silenced
};

// Common key names for scripts.
inline constexpr Key enter{keyEnter, 0};
inline constexpr Key escape{keyEscape, 0};
inline constexpr Key backspace{keyBackspace, 0};
inline constexpr Key upArrow{0, scanUp};
inline constexpr Key downArrow{0, scanDown};
inline constexpr Key leftArrow{0, scanLeft};
inline constexpr Key rightArrow{0, scanRight};
inline constexpr Key f1{0, scanF1};

class TestPlatform : public Platform {
public:
    static constexpr double idleLimitMs = 60'000;

    // Keys typed at the current virtual time (typed ahead).
    void type(Key key);
    void type(std::string_view cp437Bytes);
    // Keys typed at a virtual time in milliseconds from the start.
    void typeAt(double ms, Key key);
    void typeAt(double ms, std::string_view cp437Bytes);
    // A break (Ctrl-Break) pressed at this virtual time, or now.
    void breakAt(double ms);
    void pressBreak() { breakFlag_ = true; }
    // The run can no longer go on (the terminal gone, a signal).
    void endWith(Ending why) { ending_ = why; }

    std::uint64_t nowUs() const { return now_; }
    double nowMs() const { return static_cast<double>(now_) / 1000.0; }
    const std::vector<Frame>& frames() const { return frames_; }
    // The screen as it stood at this virtual time: the last frame presented
    // at or before it (throws std::out_of_range when there is none).
    const Frame& frameAt(double ms) const;
    const std::vector<ToneEvent>& tones() const { return tones_; }
    const std::vector<std::uint64_t>& bells() const { return bells_; }
    std::size_t keysLeft() const { return keys_.size(); }
    void clearRecord() {
        frames_.clear();
        tones_.clear();
        bells_.clear();
    }

    void present(const VideoBuffer& cells, int cursorX, int cursorY) override;
    bool keyWaiting() override;
    Key takeKey() override;
    void discardKeys() override;
    void sleepMs(std::uint16_t ms) override;
    void tone(std::uint16_t hertz) override;
    void bell() override;
    bool breakRequested() override { return breakFlag_; }
    void clearBreak() override { breakFlag_ = false; }
    Ending ending() override { return ending_; }
    bool onConnection() const override { return onConnection_; }
    void setOnConnection(bool onConnection) { onConnection_ = onConnection; }

private:
    struct ScriptedKey {
        std::uint64_t timeUs;
        Key key;
    };
    void advanceTo(std::uint64_t timeUs);

    std::uint64_t now_ = 0;
    std::deque<ScriptedKey> keys_;  // in time order
    std::optional<std::uint64_t> breakTime_;
    bool breakFlag_ = false;
    Ending ending_ = Ending::none;
    std::uint64_t lastKeyUs_ = 0;  // when the last key was typed or taken
    std::vector<Frame> frames_;
    std::vector<ToneEvent> tones_;
    std::vector<std::uint64_t> bells_;
    bool onConnection_ = false;
};

// The screen as the console holds it now, as UTF-8 text from (x, y).
std::string screenText(int x, int y, int length);
std::uint8_t screenAttr(int x, int y);

}  // namespace zyt::test

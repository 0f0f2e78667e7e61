// The key decoder: the bytes a terminal sends in, the keys of a PC keyboard
// out. A key with a character gives its code; a key without one (arrows,
// function keys, Alt+letter) gives 0 and its PC scan code, as the console
// expects. Pure: the caller reads the terminal and keeps the time.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "console/platform.h"
#include "console/utf8.h"

namespace zyt {

class KeyDecoder {
public:
    // How long an Escape may wait for the rest of a sequence: a person cannot
    // type Escape and the next key this fast, a terminal sends a sequence in
    // one piece.
    static constexpr int escapeTimeoutMs = 25;

    // utf8: characters beyond ASCII arrive as UTF-8 (otherwise as single
    // CP437 bytes, as from a PC client).
    explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

    // Takes one byte; completed keys are appended to `keys`.
    void feed(std::uint8_t byte, std::deque<Key>& keys);
    void feed(const std::string& bytes, std::deque<Key>& keys) {
        for (char c : bytes) feed(static_cast<std::uint8_t>(c), keys);
    }

    // True while the bytes so far may be the start of a longer sequence (or
    // an Enter may be followed by the line feed of a CR LF pair): the caller
    // then calls timeout() once escapeTimeoutMs pass without another byte.
    bool waiting() const {
        return state_ != State::ground || !utf8Decoder_.idle() || lastWasCarriageReturn_;
    }
    // No more bytes came in time: an Escape alone is the Escape key, a
    // sequence cut short is dropped.
    void timeout(std::deque<Key>& keys);

private:
    enum class State { ground, escape, escapeEscape, csi, ss3, linuxFunction };

    void ground(std::uint8_t byte, std::deque<Key>& keys);
    void afterEscape(std::uint8_t byte, std::deque<Key>& keys);
    void sequence(std::uint8_t byte, std::deque<Key>& keys);
    void startSequence(State state);
    void finishSequence(std::uint8_t final, std::deque<Key>& keys);
    int parameter(int index, int fallback) const;

    bool utf8_;
    State state_ = State::ground;
    Utf8Decoder utf8Decoder_;
    bool lastWasCarriageReturn_ = false;
    // The sequence being collected: its parameter and intermediate bytes.
    std::string parameters_;
    bool overlong_ = false;
    bool meta_ = false;  // begun by two Escapes (rxvt's Alt with the key)
};

}  // namespace zyt

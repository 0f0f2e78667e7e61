// What the console needs from the machine it runs on. The real program has
// the terminal platform; the tests have one with a virtual clock.
#pragma once

#include <cstdint>

#include "console/video_buffer.h"

namespace zyt {

// One key as the keyboard delivers it: a character code, or 0 and the PC
// scan code for a key that has no character (arrows, function keys, Alt+x).
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

// Why the run cannot go on, as the platform saw it. The console decides
// what becomes of it (the exit status).
enum class Ending : std::uint8_t {
    none,
    hangup,      // the terminal or the caller's connection went away
    terminated,  // asked to end (SIGTERM)
    quit,        // asked to quit (SIGQUIT)
    idle,        // a caller on a connection left a key wait idle too long
};

class Platform {
public:
    virtual ~Platform() = default;

    // Makes the terminal show these cells and this cursor (1-based).
    virtual void present(const VideoBuffer& cells, int cursorX, int cursorY) = 0;
    // True when a typed key is queued. Never blocks.
    virtual bool keyWaiting() = 0;
    // Takes the oldest queued key, waiting for one without using the
    // processor. Returns early with Key{0, 0} when a break is requested or
    // the run must end while it waits, so the console can stop at once.
    virtual Key takeKey() = 0;
    // Throws away every key typed so far: those queued, and those still on
    // their way (held by the terminal, arrived on the connection).
    virtual void discardKeys() = 0;
    // Waits this many milliseconds; keys typed meanwhile stay queued.
    virtual void sleepMs(std::uint16_t ms) = 0;
    // Sounds a continuous tone at this frequency; 0 silences it.
    virtual void tone(std::uint16_t hertz) = 0;
    // The console bell (byte 7 written to the screen).
    virtual void bell() = 0;
    // The console removed this row of its screen: the rows below it moved
    // up one, the last row is new (a deleted line, a scroll at the bottom).
    // Told before the screen is next presented, for a terminal that moves
    // what it showed before the program along.
    virtual void rowRemoved(int /*row*/) {}

    // The break key was pressed and the console has not taken it yet. Only
    // looks at a flag: the console asks at each of its break checks.
    virtual bool breakRequested() { return false; }
    // The console took the break.
    virtual void clearBreak() {}
    // Why the run must end, once something ends it; it never goes back to
    // none. From then on every wait returns at once and the console ends
    // the run after the call. Only looks at flags.
    virtual Ending ending() { return Ending::none; }
    // True when the caller is on a connection (a door, telnet, a socket)
    // rather than the operator at a terminal.
    virtual bool onConnection() const { return false; }
};

}  // namespace zyt

// The terminal session: the program's hold on its terminal for the whole run.
// Raw mode in and out, the signals (the break key, Ctrl-Z, resizes, hangups),
// and every wait of the console (a delay, a key read, a look for a key), in
// which the terminal's input is read through the key decoder into the key
// queue. What ends the run (the terminal gone, a signal) and the break key
// are reported, not acted on: the waits return at once, and the console
// decides.
//
// Standard input need not be a terminal: a BBS runs the program as a door,
// with input and output joined to the caller's connection (a socket, a
// pipe). Then no terminal modes are touched, the byte Ctrl-C (3) is the
// break key (no terminal turns it into a signal) and is seen however many
// keys wait before it, the caller's hangup on a socket ends the run at once,
// and the end of a pipe's input ends it once the keys before it are used.
//
// A connection may speak telnet: the protocol (TelnetConnection) then
// stands between the connection and the key decoder, and between the
// program's output and the connection. The session opens with the
// negotiation and waits a moment for the caller's answers (its window size
// and terminal type); IAC IP and IAC BRK are the break key, a new window
// size is a resize, and the end of the connection ends the run at once.
//
// On a connection a caller may be given a limit for idling in a key wait;
// delays there sleep without watching the clock at their end, since the
// network's jitter is far larger than the sleep's lateness.
//
// Output never queues up behind a slow caller (a modem's 2,400 bit/s): a
// frame is painted only once the connection has taken everything written
// before it. Until then the frames are held back, and the painter is told
// when the connection has caught up, to paint the screen as it is by then.
// A socket is written without waiting: what it does not take now is kept,
// to go first when it takes more, so no escape sequence is ever cut short.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/platform.h"
#include "terminal/key_decoder.h"
#include "terminal/raw_mode.h"
#include "terminal/signal_watch.h"
#include "terminal/telnet_connection.h"

namespace zyt {

class TerminalSession {
public:
    // Who paints the terminal: told when the terminal lost its picture,
    // changed size, or is about to go back to the shell.
    class Painter {
    public:
        // The terminal as the shell should see it, before a suspension.
        virtual void leaving() = 0;
        // The terminal's new size; a repaint follows.
        virtual void resized(int columns, int rows) = 0;
        // The terminal's picture is lost (back from a suspension, resized):
        // clear it and paint everything again.
        virtual void repaint() = 0;
        // The connection has taken everything written: a frame held back
        // (see readyForFrame) can be painted now.
        virtual void caughtUp() {}

    protected:
        ~Painter() = default;
    };

    struct Options {
        int inFd = 0;
        int outFd = 1;
        bool utf8 = true;     // keys beyond ASCII arrive as UTF-8, else as CP437 bytes
        bool telnet = false;  // the connection speaks telnet (never on a terminal)
        int idleSeconds = 0;  // on a connection: the longest key wait without a key; 0: no limit
    };

    // What the output is, for how much of what was written it still holds.
    enum class OutputKind : unsigned char { tcp, queue, pipe };

    // Takes the terminal: raw mode when inFd is a terminal, the signal handlers.
    TerminalSession(Options options, Painter& painter);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // The waits of the console, and what ended the run (see Platform).
    Key takeKey();
    bool keyWaiting();
    void discardKeys();
    void sleepMs(std::uint16_t ms);
    bool breakRequested() const;
    void clearBreak();
    Ending ending() const;

    // Writes all of it, after what is still unsent, in one write where the
    // terminal takes it so; to a socket, what it takes now, keeping the rest
    // for the next wait. False (and nothing more is written from then on)
    // when the terminal is gone (the run ends as hung up), or when it takes
    // nothing more while the run is ending or the break key came.
    bool write(std::string_view bytes);
    bool outputGone() const { return outputGone_; }
    // True when the terminal or connection has taken everything written (it
    // holds none of it in its output queue, nothing waits here). Otherwise
    // false, and the painter is told caughtUp() in a wait once it has.
    bool readyForFrame();
    // Waits until everything written has been taken (or the run ends).
    void flush();

    // The terminal's size in cells (80x25 when it cannot tell).
    std::pair<int, int> size() const;
    // False when the input is no terminal (a door's connection).
    bool onTerminal() const { return onTerminal_; }
    // A telnet caller's terminal type, once it told it.
    std::optional<std::string> terminalType() const;
    // Keys beyond ASCII from now on as UTF-8 (or CP437 bytes); what came
    // while the telnet negotiation went on is decoded so.
    void useUtf8(bool utf8);

    // The end of the run: on a terminal the keys not read are thrown away
    // (a shell would run them as commands), then the terminal is given back
    // as it was found (the destructor only does the latter).
    void restore();

private:
    using Clock = std::chrono::steady_clock;

    // One wait for input or a signal, until `until` at the latest (none:
    // as long as it takes); then what came is handled.
    void waitForInputOrSignal(std::optional<Clock::time_point> until);
    // The input path: the bytes read (readInput), as data through the
    // connection's protocol if it has one (dataFrom: telnet, with its
    // answers written and its events taken), are the keys' bytes (takeIn),
    // held until the key decoder turns them into queued keys (decodeHeld)
    // as the queue has room.
    void readInput();
    std::string_view dataFrom(std::string_view bytes);
    void takeIn(std::string_view bytes);
    void decodeHeld();
    void negotiateTelnet();
    bool writeToConnection(std::string_view bytes);
    // Writes what is unsent, as much as the connection takes (`wait`: all
    // of it, waiting as long as it takes); then, once it has taken all, a
    // frame held back is painted.
    void sendUnsent(bool wait);
    bool outputTaken() const;
    // A key wait that found no key: the run ends once the caller idled too long.
    void noKeyYet();
    // A wait for a key where none is queued and none can come any more.
    void endIfNoKeyCanCome();
    // What has reached the terminal or the connection and is not read yet.
    void throwAwayArrivedInput();
    void handleSignals();
    void suspend();
    void end(Ending why);
    // A wait is over at once once the run is ending or a break came.
    bool interrupted() const { return breakRequested() || ending() != Ending::none; }

    Options options_;
    Painter& painter_;
    bool onTerminal_;
    bool onSocket_;  // a socket's hangup ends the run at once; a pipe's end once its keys are used
    bool outSocket_;
    OutputKind outKind_;
    RawMode rawMode_;
    SignalWatch signals_;
    KeyDecoder decoder_;
    std::string held_;  // bytes read, not yet decoded
    std::deque<Key> keys_;
    Clock::time_point lastInput_{};
    Clock::time_point lastLook_{};
    bool inputEnded_ = false;
    bool outputGone_ = false;
    std::string unsent_;            // written, not yet taken by the connection
    bool frameHeld_ = false;        // a frame waits for the connection to catch up
    bool connectionBreak_ = false;  // Ctrl-C came on a door's connection
    Ending ending_ = Ending::none;
    std::unique_ptr<TelnetConnection> telnet_;
    bool negotiating_ = false;
    std::string data_;                            // the data of the last read through telnet
    std::optional<Clock::time_point> idleSince_;  // when the key wait without a key began
};

}  // namespace zyt

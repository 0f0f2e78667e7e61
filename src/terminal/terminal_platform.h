// The platform of the real program: the console on a terminal. The terminal
// session reads the keys and keeps the terminal; the renderer turns each new
// screen into the few bytes that bring the terminal there; the tone plays on
// a sound device where there is one, as the terminal's bell otherwise.
#pragma once

#include <memory>

#include "console/platform.h"
#include "terminal/connection_settings.h"
#include "terminal/renderer.h"
#include "terminal/terminal_session.h"
#include "terminal/tone_device.h"

namespace zyt {

class TerminalPlatform final : public Platform, private TerminalSession::Painter {
public:
    struct Options {
        TerminalSession::Options session;
        TerminalStyle style;
        ConnectionSettings connection;
    };
    // For standard input and output: the connection's settings; glyphs and
    // keys in UTF-8 when the locale says so (for a telnet caller, when its
    // terminal type does; ZYT_CHARSET above both), exact colours when
    // COLORTERM is truecolor or 24bit.
    static Options fromEnvironment();

    // Takes the terminal; clears it in a door (on a terminal its picture
    // stays for the program to scroll away).
    explicit TerminalPlatform(Options options);
    ~TerminalPlatform() override;

    void present(const VideoBuffer& cells, int cursorX, int cursorY) override;
    bool keyWaiting() override { return session_.keyWaiting(); }
    Key takeKey() override { return session_.takeKey(); }
    void discardKeys() override { session_.discardKeys(); }
    void sleepMs(std::uint16_t ms) override { session_.sleepMs(ms); }
    void tone(std::uint16_t hertz) override;
    void bell() override;
    void rowRemoved(int row) override { renderer_.rowRemoved(row); }
    bool breakRequested() override { return session_.breakRequested(); }
    void clearBreak() override { session_.clearBreak(); }
    Ending ending() override { return session_.ending(); }
    bool onConnection() const override { return !session_.onTerminal(); }

    // The end of the run: the last picture stays, the colours are reset, the
    // cursor stands where the console left it, the terminal's modes are back.
    void finish();

private:
    void leaving() override;
    void resized(int columns, int rows) override;
    void repaint() override;
    void caughtUp() override;
    // The last screen presented, as a frame to the terminal.
    void paint();

    Renderer renderer_;
    TerminalSession session_;
    std::unique_ptr<ToneDevice> toneDevice_;
    // The last screen presented, for a repaint.
    VideoBuffer shown_{};
    int cursorX_ = 1;
    int cursorY_ = 1;
    bool unpainted_ = true;  // shown_ differs from what was last painted
    bool finished_ = false;
};

}  // namespace zyt

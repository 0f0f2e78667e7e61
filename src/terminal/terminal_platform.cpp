#include "terminal/terminal_platform.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

#include "console/host_encoding.h"
#include "terminal/escape_sequences.h"

namespace zyt {

TerminalPlatform::Options TerminalPlatform::fromEnvironment() {
    Options options;
    const int connection = activatedConnection();
    options.session.inFd = connection >= 0 ? connection : STDIN_FILENO;
    options.session.outFd = connection >= 0 ? connection : STDOUT_FILENO;
    options.connection = connectionSettings(isatty(options.session.inFd) == 1);
    options.session.telnet = options.connection.kind == ConnectionKind::telnet;
    options.session.idleSeconds = options.connection.idleSeconds;
    options.session.utf8 = options.style.utf8 =
        connectionUsesUtf8(options.connection, hostUsesUtf8(), std::nullopt);
    const char* colorTerm = std::getenv("COLORTERM");
    std::string_view colours = colorTerm ? colorTerm : "";
    options.style.truecolor = colours == "truecolor" || colours == "24bit";
    const char* term = std::getenv("TERM");
    options.style.backgroundErase = terminalDifferences(term ? term : "").backgroundErase;
    return options;
}

namespace {

// A door's caller is far from this machine's speaker: there the tone is the
// bell on the caller's terminal, unless a sound device is named.
std::unique_ptr<ToneDevice> openToneDevice(const TerminalSession& session) {
    if (!session.onTerminal() && !std::getenv("ZYT_SOUND_DEVICE")) return nullptr;
    return ToneDevice::open();
}

}  // namespace

TerminalPlatform::TerminalPlatform(Options options)
    : renderer_(options.style),
      session_(options.session, *this),
      toneDevice_(openToneDevice(session_)) {
    if (options.session.telnet) {
        // The caller's terminal type has been told by now, or never will be.
        options.style.utf8 = connectionUsesUtf8(options.connection, false, session_.terminalType());
        renderer_ = Renderer(options.style);
    }
    session_.useUtf8(options.style.utf8);
    auto [columns, rows] = session_.size();
    renderer_.resize(columns, rows);
    // On a terminal the operator's last screen stays for the program to
    // scroll away; a caller's screen holds the board's own output, in any
    // state, and is cleared.
    session_.write(session_.onTerminal() ? renderer_.startKeepingPicture() : renderer_.start());
}

TerminalPlatform::~TerminalPlatform() { finish(); }

void TerminalPlatform::present(const VideoBuffer& cells, int cursorX, int cursorY) {
    if (cells != shown_ || cursorX != cursorX_ || cursorY != cursorY_) {
        shown_ = cells;
        cursorX_ = cursorX;
        cursorY_ = cursorY;
        unpainted_ = true;
    }
    // A connection that has not taken the last frame gets no other behind
    // it: it is painted the screen as it is once it has (caughtUp).
    if (!finished_ && unpainted_ && session_.readyForFrame()) paint();
}

void TerminalPlatform::paint() {
    unpainted_ = false;
    std::string bytes = renderer_.frame(shown_, cursorX_, cursorY_);
    if (!bytes.empty()) session_.write(bytes);  // a failed write ends the run as hung up
}

void TerminalPlatform::caughtUp() {
    if (!finished_ && unpainted_) paint();
}

void TerminalPlatform::tone(std::uint16_t hertz) {
    if (toneDevice_) {
        if (hertz) toneDevice_->start(hertz);
        else toneDevice_->stop();
    } else if (hertz) {
        bell();
    }
}

void TerminalPlatform::bell() { session_.write("\a"); }

void TerminalPlatform::finish() {
    if (finished_) return;
    finished_ = true;
    if (toneDevice_) toneDevice_->stop();
    if (unpainted_) paint();  // the last screen, if it was held back
    session_.write(renderer_.finish());
    session_.flush();
    session_.restore();
}

void TerminalPlatform::leaving() {
    session_.write(renderer_.finish());
    session_.flush();
}

void TerminalPlatform::resized(int columns, int rows) { renderer_.resize(columns, rows); }

void TerminalPlatform::repaint() {
    renderer_.invalidate();
    std::string bytes = renderer_.start();
    bytes += renderer_.frame(shown_, cursorX_, cursorY_);
    unpainted_ = false;
    session_.write(bytes);
}

}  // namespace zyt

/*
 * Curses writes to the slave side of a pseudo-terminal while a thread reads the master side into a
 * string under a lock, so a large update cannot fill the terminal's buffer and block the writer.
 * takeOutput flushes curses's stream, writes the marker to the same slave and waits until the
 * reader has received it; what lies before the marker is one batch. The constructor takes its own
 * setup bytes this way, so the first call after a show returns that screen's update alone.
 */
#include "measure/curses_terminal.h"

#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <pty.h>
#include <stdexcept>
#include <string_view>
#include <termios.h>
#include <thread>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "console/cp437.h"

namespace zyt::bench {

namespace {

// Written straight to the terminal after each update: everything before it
// came from curses. An OSC string, which a terminal would ignore.
constexpr std::string_view marker = "\x1b]zyt-bench\x07";

// Indexed by the low three bits of a PC colour. PC colours have blue as 1 and red as 4, curses the
// reverse, so the number cannot be passed through.
constexpr short pcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The bright bit is carried over: PC 12 (bright red) gives 1 + 8 = 9.
short cursesColour(int pc) { return static_cast<short>(pcToCurses[pc & 7] + (pc & 8)); }
// Curses keeps pair 0 for the default colours, hence the + 1. Attribute 0x1F gives 1 * 16 + 15 + 1
// = 32, and the whole range is 1 to 128.
short pairOf(int attr) { return static_cast<short>(((attr >> 4) & 7) * 16 + (attr & 15) + 1); }

}  // namespace

struct CursesTerminal::Impl {
    int master = -1;
    int slave = -1;
    FILE* out = nullptr;
    FILE* in = nullptr;
    SCREEN* screen = nullptr;
    std::thread drain;
    std::mutex lock;
    std::condition_variable arrived;
    std::string received;  // from the terminal's far side, not yet taken

    void drainLoop() {
        char buffer[65536];
        for (;;) {
            ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) return;  // the slave side closed
            std::lock_guard guard(lock);
            received.append(buffer, static_cast<std::size_t>(n));
            arrived.notify_all();
        }
    }
};

CursesTerminal::CursesTerminal() : impl_(new Impl) {
    winsize size{};
    size.ws_row = screenRows;
    size.ws_col = screenColumns;
    termios modes{};
    // Raw modes keep the terminal from rewriting output, such as a newline into CR LF, which would
    // change the byte count.
    cfmakeraw(&modes);
    if (openpty(&impl_->master, &impl_->slave, nullptr, &modes, &size) != 0)
        throw std::runtime_error("no pty");
    impl_->drain = std::thread([this] { impl_->drainLoop(); });
    // ncurses takes its character encoding from the locale, so this comes before newterm.
    std::setlocale(LC_ALL, "C.UTF-8");
    // Duplicates, so that each stream closes its own descriptor and slave stays open for the
    // marker.
    impl_->out = fdopen(dup(impl_->slave), "w");
    impl_->in = fdopen(dup(impl_->slave), "r");
    impl_->screen = newterm("xterm-256color", impl_->out, impl_->in);
    if (!impl_->screen)
        throw std::runtime_error("newterm failed: is the xterm-256color entry installed?");
    set_term(impl_->screen);
    raw();
    noecho();
    nonl();
    // Let curses use all it knows: insert and delete lines and characters,
    // scrolling regions.
    idlok(stdscr, TRUE);
    idcok(stdscr, TRUE);
    start_color();
    for (int attr = 0; attr < 128; ++attr)
        init_pair(pairOf(attr), cursesColour(attr & 15), cursesColour((attr >> 4) & 7));
    takeOutput();
}

// The reader must outlive endwin, which still writes to the terminal, and Impl must outlive the
// reader, which uses its members.
CursesTerminal::~CursesTerminal() {
    endwin();
    delscreen(impl_->screen);
    std::fclose(impl_->out);
    std::fclose(impl_->in);
    close(impl_->slave);
    impl_->drain.join();  // ends as the last slave descriptor closes
    close(impl_->master);
    delete impl_;
}

void CursesTerminal::show(const test::Frame& frame) {
    for (int y = 1; y <= screenRows; ++y) {
        for (int x = 1; x <= screenColumns; ++x) {
            const std::uint8_t c = frame.charAt(x, y);
            const std::uint8_t attr = frame.attrAt(x, y);
            wchar_t glyph[2] = {c == 0 || c == 255 ? L' ' : static_cast<wchar_t>(cp437ToUnicode[c]),
                                0};
            cchar_t cell;
            // Bit 7 means blink here, not a bright background, so the pair comes from the lower
            // seven bits.
            setcchar(&cell, glyph, (attr & 0x80) ? A_BLINK : A_NORMAL, pairOf(attr & 0x7F),
                     nullptr);
            // The bottom-right cell is stored though curses answers ERR
            // (the cursor cannot advance past it).
            mvwadd_wch(stdscr, y - 1, x - 1, &cell);
        }
    }
    // Placed after the loop because adding cells moves the curses cursor too.
    wmove(stdscr, frame.cursorY - 1, frame.cursorX - 1);
    wnoutrefresh(stdscr);
    doupdate();
    std::fflush(impl_->out);
}

std::string CursesTerminal::takeOutput() {
    std::fflush(impl_->out);
    for (std::string_view rest = marker; !rest.empty();) {
        ssize_t n = write(impl_->slave, rest.data(), rest.size());
        if (n <= 0) throw std::runtime_error("pty write failed");
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    std::unique_lock guard(impl_->lock);
    std::size_t at;
    // The predicate leaves the marker's position in at, and is tested before the first wait, so a
    // marker already received is not missed.
    impl_->arrived.wait(guard,
                        [&] { return (at = impl_->received.find(marker)) != std::string::npos; });
    std::string output = impl_->received.substr(0, at);
    impl_->received.erase(0, at + marker.size());
    return output;
}

}  // namespace zyt::bench

#include "terminal/raw_mode.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace zyt {

namespace {

// Where the signal handlers find the saved modes.
int modesFd = -1;
termios savedModes{};
volatile std::sig_atomic_t modesSaved = 0;

void setModes(int when, const termios& modes) {
    while (tcsetattr(modesFd, when, &modes) != 0 && errno == EINTR) {}
}

}  // namespace

termios rawModes(termios modes) {
    // No break, parity or CR/NL translation on input, no XON/XOFF: Ctrl-S and
    // Ctrl-Q are keys like the others.
    modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | INPCK | ISTRIP | INLCR |
                                            IGNCR | ICRNL | IXON | IXOFF);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // No echo, no line editing, no Ctrl-V or Ctrl-O; ISIG stays. NOFLSH: a
    // Ctrl-C or Ctrl-Z must not throw away what the terminal has not shown
    // yet, or the picture on it would no longer be the one we think.
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    modes.c_lflag |= NOFLSH;
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

RawMode::RawMode(int fd) {
    if (modesSaved || tcgetattr(fd, &savedModes) != 0) return;
    modesFd = fd;
    modesSaved = 1;
    owner_ = true;
    enter();
}

RawMode::~RawMode() {
    if (!owner_) return;
    restore();
    modesSaved = 0;
    modesFd = -1;
}

bool RawMode::active() const { return owner_; }

void RawMode::enter() {
    if (owner_) setModes(TCSANOW, rawModes(savedModes));
}

void RawMode::restore() {
    if (owner_) setModes(TCSADRAIN, savedModes);
}

void RawMode::restoreFromSignal() noexcept {
    if (!modesSaved) return;
    tcflush(modesFd, TCIFLUSH);  // the keys not read would reach the shell
    tcsetattr(modesFd, TCSANOW, &savedModes);
}

}  // namespace zyt

// The measurements of the program's costs, each printing its own table.
#pragma once

#include <string>

namespace zyt::bench {

// delayMs on the terminal session's clock over many waits of 1 to 255 ms,
// beside a pure busy-wait and a single plain sleep: the error and the CPU.
void measurePacing();
// The bytes the renderer writes for the standard frame sequences, beside
// ncurses presenting the same screens.
void measureOutput();
// Each frame's bytes from both, as text, for the sequences whose name
// contains this.
void dumpOutput(const std::string& sequenceName);
// The built program in a pseudo-terminal: key-to-repaint latency at the
// menu, CPU while the menu waits, and a whole run's peak memory.
void measureProgram();
// The built program as a door on a socket: keys per second at the menu,
// ignored ones and highlight moves.
void measureKeyRates();
// 200 callers at once through systemd-socket-activate: CPU and memory per
// caller, callers per core while animating, bytes of a tour, and that every
// process ends and every application file is whole.
void measureLoad();

}  // namespace zyt::bench

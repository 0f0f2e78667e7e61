// Every exit status a run can end with. The I/O failure stop ends with its
// I/O error number (2-162, see ioError); the endings that come from outside
// the program are numbered as a shell reports a process killed by that
// signal, so a BBS or a script reads them the same either way.
#pragma once

namespace zyt {

// The credits played, or the agreement was refused.
inline constexpr int normalEndStatus = 0;
// The break key.
inline constexpr int breakStatus = 255;
// The terminal or the caller's connection went away (SIGHUP).
inline constexpr int hangupStatus = 128 + 1;
// SIGQUIT (Ctrl-\).
inline constexpr int quitStatus = 128 + 3;
// SIGTERM.
inline constexpr int terminatedStatus = 128 + 15;
// A caller left a key wait idle too long (as timeout(1) reports it).
inline constexpr int idleStatus = 124;
// A fault of the program itself (EX_SOFTWARE).
inline constexpr int internalErrorStatus = 70;

}  // namespace zyt

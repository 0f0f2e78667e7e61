// Every exit status a run can end with. The I/O failure stop ends with its
// I/O error number (2-162, see ioError); the endings that come from outside
// the program are numbered as a shell reports a process killed by that
// signal, so a BBS or a script reads them the same either way.
#pragma once

namespace zyt {

inline constexpr int normalEndStatus = 0;  // the credits played, or the agreement was refused
inline constexpr int breakStatus = 255;    // the break key
inline constexpr int hangupStatus =
    128 + 1;  // the terminal or the caller's connection went away (SIGHUP)
inline constexpr int quitStatus = 128 + 3;         // SIGQUIT (Ctrl-\)
inline constexpr int terminatedStatus = 128 + 15;  // SIGTERM
inline constexpr int idleStatus =
    124;  // a caller left a key wait idle too long (as timeout(1) reports)
inline constexpr int internalErrorStatus = 70;  // a fault of the program itself (EX_SOFTWARE)

}  // namespace zyt

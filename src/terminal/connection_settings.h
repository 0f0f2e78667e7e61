// What the environment says about the caller's connection: the kind of
// connection, a character set that overrides every other sign, and how long
// a caller may leave a key wait idle.
//
//   ZYT_CONNECTION=raw|telnet  when standard input is no terminal: a raw
//                              connection (a BBS door, a pipe) by default, or
//                              one that speaks telnet
//   ZYT_CHARSET=cp437|utf8     the glyphs and keys in this character set
//   ZYT_IDLE_SECONDS=N         on a connection, the run ends (quietly) when
//                              a key wait has had no key for N seconds
//
// A value that is none of these counts as unset.
#pragma once

#include <optional>
#include <string>

namespace zyt {

enum class ConnectionKind { terminal, raw, telnet };

struct ConnectionSettings {
    ConnectionKind kind = ConnectionKind::terminal;
    std::optional<bool> utf8;  // ZYT_CHARSET: true for UTF-8, false for CP437
    int idleSeconds = 0;       // 0: callers may idle as long as they like
};

// From the process's environment. `inputIsTerminal`: standard input is a
// terminal, where the settings of a connection do not apply.
ConnectionSettings connectionSettings(bool inputIsTerminal,
                                      const char* (*lookUp)(const char* name) = nullptr);

// The caller's connection when the program was started by socket activation
// with one connection passed the systemd way (LISTEN_FDS=1 for this
// process: the connection is descriptor 3), or -1: the connection (or the
// terminal) is standard input and output, as inetd and a BBS pass it.
int activatedConnection();

// Whether glyphs and keys are UTF-8: ZYT_CHARSET if given; for a telnet
// caller its terminal type (see terminalTypeWantsCp437), since the machine's
// locale is not the caller's; otherwise the locale.
bool connectionUsesUtf8(const ConnectionSettings& settings, bool localeUtf8,
                        const std::optional<std::string>& terminalType);

}  // namespace zyt

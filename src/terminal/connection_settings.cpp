/*
 * Turns environment variables into connection settings, with unset or malformed values falling
 * back to defaults instead of failing. The settings are filled first; connectionUsesUtf8 then
 * weighs them against the terminal type and the locale. A connection passed by socket activation
 * is detected separately.
 */
#include "terminal/connection_settings.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "terminal/telnet_connection.h"

namespace zyt {

namespace {

// A day: longer than any caller waits, short enough for any clock.
constexpr int longestIdleSeconds = 86400;

// Without a lookUp the process environment is read. An unset variable and an empty one look the
// same to the caller.
std::string_view setting(const char* (*lookUp)(const char*), const char* name) {
    const char* value = lookUp ? lookUp(name) : std::getenv(name);
    return value ? value : "";
}

// The whole text must be a number: "90s", "-5" and a value too big for int all give 0, no limit,
// while 100000 is cut to 86400.
int idleSecondsFrom(std::string_view text) {
    int seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error != std::errc() || end != text.data() + text.size() || seconds < 0) return 0;
    return seconds > longestIdleSeconds ? longestIdleSeconds : seconds;
}

}  // namespace

ConnectionSettings connectionSettings(bool inputIsTerminal, const char* (*lookUp)(const char*)) {
    ConnectionSettings settings;
    std::string_view charset = setting(lookUp, "ZYT_CHARSET");
    if (charset == "cp437") settings.utf8 = false;
    if (charset == "utf8") settings.utf8 = true;
    // The character set applies to a terminal too, so it is read before this return.
    if (inputIsTerminal) return settings;
    settings.kind = setting(lookUp, "ZYT_CONNECTION") == "telnet" ? ConnectionKind::telnet
                                                                  : ConnectionKind::raw;
    settings.idleSeconds = idleSecondsFrom(setting(lookUp, "ZYT_IDLE_SECONDS"));
    return settings;
}

int activatedConnection() {
    constexpr int firstPassedFd = 3;
    const std::string_view pid = setting(nullptr, "LISTEN_PID"),
                           fds = setting(nullptr, "LISTEN_FDS");
    // Must be worked out before the unsetenv calls, since pid and fds view the environment's own
    // strings. The pid test rejects variables inherited from another process.
    const bool ours = !pid.empty() && pid == std::to_string(getpid()) && fds == "1";
    // Not for the children of this process.
    for (const char* name : {"LISTEN_PID", "LISTEN_FDS", "LISTEN_FDNAMES"}) unsetenv(name);
    return ours ? firstPassedFd : -1;
}

bool connectionUsesUtf8(const ConnectionSettings& settings, bool localeUtf8,
                        const std::optional<std::string>& terminalType) {
    if (settings.utf8) return *settings.utf8;
    if (settings.kind == ConnectionKind::telnet) return !terminalTypeWantsCp437(terminalType);
    return localeUtf8;
}

}  // namespace zyt

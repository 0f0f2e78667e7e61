#include "terminal/connection_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zyt {
namespace {

std::map<std::string, std::string> environment;

const char* lookUp(const char* name) {
    auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
}

ConnectionSettings settingsWith(std::map<std::string, std::string> values, bool terminal = false) {
    environment = std::move(values);
    return connectionSettings(terminal, lookUp);
}

TEST(ConnectionSettings, KindAndIdleOnlyOnAConnection) {
    EXPECT_EQ(settingsWith({}).kind, ConnectionKind::raw);
    EXPECT_EQ(settingsWith({{"ZYT_CONNECTION", "telnet"}}).kind, ConnectionKind::telnet);
    EXPECT_EQ(settingsWith({{"ZYT_CONNECTION", "raw"}}).kind, ConnectionKind::raw);
    EXPECT_EQ(settingsWith({{"ZYT_CONNECTION", "TELNET"}}).kind, ConnectionKind::raw);
    EXPECT_EQ(settingsWith({{"ZYT_CONNECTION", "telnet"}, {"ZYT_IDLE_SECONDS", "300"}}, true).kind,
              ConnectionKind::terminal);
    EXPECT_EQ(settingsWith({{"ZYT_IDLE_SECONDS", "300"}}, true).idleSeconds, 0);
    EXPECT_EQ(settingsWith({}).idleSeconds, 0);
    const std::pair<const char*, int> idle[] = {{"2", 2},           {"300", 300},      {"0", 0},
                                                {"-5", 0},          {"5s", 0},         {"", 0},
                                                {"9999999", 86400}, {"99999999999", 0}};
    for (auto [text, seconds] : idle)
        EXPECT_EQ(settingsWith({{"ZYT_IDLE_SECONDS", text}}).idleSeconds, seconds) << text;
}

TEST(ConnectionSettings, CharacterSetByOverrideThenTypeThenLocale) {
    const std::optional<std::string> ansi = "ANSI", xterm = "xterm-256color", none;
    ConnectionSettings telnet = settingsWith({{"ZYT_CONNECTION", "telnet"}});
    // The locale never decides for a telnet caller.
    for (bool locale : {false, true}) {
        EXPECT_FALSE(connectionUsesUtf8(telnet, locale, ansi));
        EXPECT_TRUE(connectionUsesUtf8(telnet, locale, xterm));
        EXPECT_FALSE(connectionUsesUtf8(telnet, locale, none));
    }
    EXPECT_TRUE(connectionUsesUtf8(settingsWith({}), true, none));
    EXPECT_FALSE(connectionUsesUtf8(settingsWith({}), false, none));
    EXPECT_FALSE(connectionUsesUtf8(settingsWith({}, true), false, none));
    // ZYT_CHARSET overrides on every connection.
    EXPECT_TRUE(connectionUsesUtf8(
        settingsWith({{"ZYT_CONNECTION", "telnet"}, {"ZYT_CHARSET", "utf8"}}), false, ansi));
    EXPECT_FALSE(connectionUsesUtf8(
        settingsWith({{"ZYT_CONNECTION", "telnet"}, {"ZYT_CHARSET", "cp437"}}), true, xterm));
    EXPECT_FALSE(connectionUsesUtf8(settingsWith({{"ZYT_CHARSET", "cp437"}}), true, none));
    EXPECT_FALSE(connectionUsesUtf8(settingsWith({{"ZYT_CHARSET", "cp437"}}, true), true, none));
    EXPECT_TRUE(connectionUsesUtf8(settingsWith({{"ZYT_CHARSET", "latin1"}}), true, none));
}

}  // namespace
}  // namespace zyt

// The terminal session on a caller's connection (a socket pair): telnet
// between the connection and the keys, and the idle limit.
#include "terminal/terminal_session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace zyt {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string iac = "\xff";
const std::string ip = "\xf4", sb = "\xfa", se = "\xf0", will = "\xfb", wont = "\xfc";
const std::string naws = "\x1f", ttype = "\x18";

struct RecordingPainter final : TerminalSession::Painter {
    int repaints = 0;
    std::pair<int, int> size{0, 0};
    void leaving() override {}
    void resized(int columns, int rows) override { size = {columns, rows}; }
    void repaint() override { ++repaints; }
};

// The program's end of a socket pair is the session's; the test is the caller.
struct Connection {
    int caller = -1;
    int program = -1;
    Connection() {
        int pair[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
        caller = pair[0];
        program = pair[1];
    }
    ~Connection() {
        if (caller >= 0) close(caller);
        close(program);
    }
    void send(const std::string& bytes) const {
        ASSERT_EQ(write(caller, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    std::string received() const {
        std::string all;
        char buffer[4096];
        ssize_t n;
        while ((n = recv(caller, buffer, sizeof buffer, MSG_DONTWAIT)) > 0)
            all.append(buffer, std::size_t(n));
        return all;
    }
    void hangUp() {
        close(caller);
        caller = -1;
    }
};

std::string windowSize(int columns, int rows) {
    return iac + sb + naws +
           std::string{char(columns >> 8), char(columns), char(rows >> 8), char(rows)} + iac + se;
}

TEST(NetworkSession, TelnetBetweenTheConnectionAndTheKeys) {
    Connection line;
    RecordingPainter painter;
    // The caller's answers are there before the session starts: it takes
    // them while it negotiates and does not wait out its second.
    line.send(iac + will + naws + windowSize(60, 20) + iac + will + ttype + iac + sb + ttype +
              std::string("\0ANSI", 5) + iac + se + "ab");
    const auto started = Clock::now();
    TerminalSession session({line.program, line.program, true, true, 0}, painter);
    EXPECT_LT(Clock::now() - started, 900ms);
    EXPECT_EQ(session.terminalType(), "ANSI");
    EXPECT_EQ(session.size(), std::make_pair(60, 20));
    EXPECT_EQ(painter.repaints, 0);  // the first screen is yet to come
    session.useUtf8(false);
    EXPECT_EQ(session.takeKey(), (Key{'a', 0}));
    EXPECT_EQ(session.takeKey(), (Key{'b', 0}));

    // The offers went out first; output is escaped.
    EXPECT_TRUE(line.received().starts_with(iac + will + "\x01"));
    session.write("x\xffy");
    EXPECT_EQ(line.received(), "x\xff\xffy");

    // A new window size is a resize and a repaint; IAC IAC is the key 255.
    line.send(windowSize(80, 25) + iac + iac);
    EXPECT_EQ(session.takeKey(), (Key{255, 0}));
    EXPECT_EQ(painter.size, std::make_pair(80, 25));
    EXPECT_EQ(painter.repaints, 1);
    EXPECT_EQ(session.size(), std::make_pair(80, 25));

    // IAC IP is the break: the wait for a key returns at once.
    line.send(iac + ip);
    EXPECT_EQ(session.takeKey(), (Key{0, 0}));
    EXPECT_TRUE(session.breakRequested());
    session.clearBreak();

    // The end of the connection ends the run at once, keys unread or not.
    line.send("zz");
    line.hangUp();
    session.sleepMs(50);
    EXPECT_EQ(session.ending(), Ending::hangup);
}

TEST(NetworkSession, AClientThatNeverAnswersGetsTheDefaults) {
    Connection line;
    RecordingPainter painter;
    const auto started = Clock::now();
    TerminalSession session({line.program, line.program, true, true, 0}, painter);
    const auto waited = Clock::now() - started;
    EXPECT_GE(waited, 900ms);
    EXPECT_LT(waited, 10s);  // only a hang takes this long
    EXPECT_EQ(session.terminalType(), std::nullopt);
    EXPECT_EQ(session.size(), std::make_pair(80, 25));
}

TEST(NetworkSession, AnIdleKeyWaitEndsTheRun) {
    Connection line;
    RecordingPainter painter;
    TerminalSession session({line.program, line.program, true, false, 1}, painter);
    // Keys keep the caller in; the limit counts from the last one.
    line.send("k");
    EXPECT_EQ(session.takeKey(), (Key{'k', 0}));
    const auto waitFrom = Clock::now();
    EXPECT_EQ(session.takeKey(), (Key{0, 0}));
    EXPECT_GE(Clock::now() - waitFrom, 1s);
    EXPECT_EQ(session.ending(), Ending::idle);
}

TEST(NetworkSession, AnIdlePromptThatOnlyLooksForKeysEndsTheRunToo) {
    Connection line;
    RecordingPainter painter;
    TerminalSession session({line.program, line.program, true, false, 1}, painter);
    // A busy stretch without a look for keys does not count.
    session.sleepMs(1200);
    EXPECT_EQ(session.ending(), Ending::none);
    const auto deadline = Clock::now() + 10s;
    while (session.ending() == Ending::none && Clock::now() < deadline) {
        EXPECT_FALSE(session.keyWaiting());
        session.sleepMs(40);
    }
    EXPECT_EQ(session.ending(), Ending::idle);
}

}  // namespace
}  // namespace zyt

/*
 * Plays the client's side of a telnet session with plain byte strings, without a socket. Bytes
 * given to receive() come out as key data appended to the caller's string, while replies gather
 * inside the connection until takeOutgoing() hands them over and empties the queue. A new
 * connection already has its opening offers queued, so tests that look at later replies drain them
 * first. The negotiation is remembered from call to call, so the order of the steps within a test
 * matters.
 */
#include "terminal/telnet_connection.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"

namespace zyt {
namespace {

using namespace std::string_literals;

// The protocol's bytes, by name.
const std::string iac = "\xff", will = "\xfb", wont = "\xfc", doo = "\xfd", dont = "\xfe";
const std::string sb = "\xfa", se = "\xf0", ip = "\xf4", brk = "\xf3";
// The s suffix keeps the zero byte of binary; as a plain C string it would end there and be empty.
const std::string echo = "\x01", sga = "\x03", binary = "\x00"s, ttype = "\x18", naws = "\x1f";

// The body goes in as it is, so a caller whose body may hold the byte 255 must double it first, or
// it would read as a command.
std::string subnegotiation(const std::string& option, const std::string& body) {
    return iac + sb + option + body + iac + se;
}
// Two bytes for each number, high byte first: 80 by 25 travels as 0, 80, 0, 25. With 255 columns
// the body is 0, 255, 255, 0, 25, the 255 being doubled.
std::string windowSize(int columns, int rows) {
    std::string body = {char(columns >> 8), char(columns & 255), char(rows >> 8), char(rows & 255)};
    std::string escaped;
    for (char c : body) escaped += c == '\xff' ? "\xff\xff" : std::string(1, c);
    return subnegotiation(naws, escaped);
}
std::string terminalType(const std::string& name) { return subnegotiation(ttype, "\x00"s + name); }

TEST(TelnetConnection, OpensAsABoardDoes) {
    TelnetConnection telnet;
    EXPECT_EQ(telnet.takeOutgoing(), iac + will + echo + iac + will + sga + iac + will + binary +
                                         iac + doo + binary + iac + doo + naws + iac + doo + ttype);
    EXPECT_EQ(telnet.takeOutgoing(), "");
    // The client has not answered any offer yet.
    EXPECT_FALSE(telnet.settled());
}

TEST(TelnetConnection, OutputDoublesOnlyTheByte255) {
    TelnetConnection telnet;
    telnet.takeOutgoing();
    std::string all, expected;
    for (int byte = 0; byte < 256; ++byte) all += char(byte);
    // Bytes 0 to 254 pass unchanged, zero and carriage return among them; the last one, 255, is
    // written twice.
    expected = all.substr(0, 255) + "\xff\xff";
    telnet.send(all + "\xff");
    EXPECT_EQ(telnet.takeOutgoing(), expected + "\xff\xff");
}

struct InputCase {
    const char* name;
    std::string wire;
    // A key with code 0 takes two entries, the 0 and its scan code, so the up arrow is 0, 72.
    std::vector<int> keys;  // as readKey delivers them (CP437 caller)
    bool breakAsked = false;
};

// googletest finds this by the argument's type, so it must stay in the namespace of InputCase; a
// failure then shows the case's name instead of its raw bytes.
void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

// Built from the protocol strings above, which must stay defined before it: globals of one file
// are initialised from top to bottom.
const std::vector<InputCase> inputCases = {
    {"plain keys", "ab\x1b[A", {'a', 'b', 0, 72}},
    {"IAC IAC is the byte 255", "a" + iac + iac + "b", {'a', 255, 'b'}},
    {"CR NUL and CR LF are one Enter", "\r\0x\r\ny\r"s, {13, 'x', 13, 'y', 13}},
    {"commands are no keys",
     "a" + iac + "\xf1" + iac + "\xf6" + iac + "\xf9" + iac + "\xf2" + "b",
     {'a', 'b'}},
    {"negotiations are no keys",
     iac + will + "\x63" + iac + doo + "\x2a" + iac + dont + echo + "z",
     {'z'}},
    {"subnegotiations are no keys",
     windowSize(80, 25) + "k" + terminalType("ANSI") + subnegotiation("\x27", "abc"),
     {'k'}},
    {"IAC IP is the break", "a" + iac + ip + "b", {'a', 'b'}, true},
    {"IAC BRK is the break", iac + brk, {}, true},
};

class TelnetInput : public testing::TestWithParam<InputCase> {};

// The case's bytes cut in two at every place: the same keys each time.
TEST_P(TelnetInput, GivesOnlyTheKeysWhereverTheBytesAreCut) {
    const InputCase& c = GetParam();
    // Both ends are included, so one of the two calls gets no bytes at the first and last cut. In
    // between, a cut can fall inside a command, a doubled 255 or a CR LF pair.
    for (std::size_t cut = 0; cut <= c.wire.size(); ++cut) {
        // A new connection for each cut, so that no half-read command or break carries over.
        TelnetConnection telnet;
        std::string data;
        telnet.receive(std::string_view(c.wire).substr(0, cut), data);
        telnet.receive(std::string_view(c.wire).substr(cut), data);
        KeyDecoder decoder(false);
        std::deque<Key> keys;
        decoder.feed(data, keys);
        decoder.timeout(keys);
        std::vector<int> codes;
        for (Key key : keys) {
            codes.push_back(key.code);
            if (key.code == 0) codes.push_back(key.scan);
        }
        EXPECT_EQ(codes, c.keys) << "cut at " << cut;
        // The break is reported apart from the keys: a, IAC IP, b still gives both letters.
        EXPECT_EQ(telnet.takeBreak(), c.breakAsked) << "cut at " << cut;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TelnetInput, testing::ValuesIn(inputCases));

TEST(TelnetConnection, AsksForTheTypeAndTakesTheWindowSizes) {
    TelnetConnection telnet;
    telnet.takeOutgoing();
    std::string data;
    telnet.receive(iac + will + ttype + iac + will + naws, data);
    EXPECT_EQ(telnet.takeOutgoing(), subnegotiation(ttype, "\x01"));
    // Promises alone do not settle the connection; the size and the type themselves must arrive,
    // and the size by itself is not enough either.
    EXPECT_FALSE(telnet.settled());

    telnet.receive(windowSize(60, 20), data);
    EXPECT_FALSE(telnet.settled());
    telnet.receive(terminalType("SyncTERM"), data);
    EXPECT_TRUE(telnet.settled());
    EXPECT_EQ(telnet.terminalType(), "SyncTERM");
    EXPECT_EQ(telnet.takeWindowSize(), (WindowSize{60, 20}));
    EXPECT_EQ(telnet.takeWindowSize(), std::nullopt);

    // A later size is news only when it differs; 255 travels doubled; a
    // size of 0 (a client that cannot tell) is no size.
    telnet.receive(windowSize(60, 20) + windowSize(0, 0), data);
    EXPECT_EQ(telnet.takeWindowSize(), std::nullopt);
    telnet.receive(windowSize(255, 25), data);
    EXPECT_EQ(telnet.takeWindowSize(), (WindowSize{255, 25}));
    // A second type (the client's next name) changes nothing.
    telnet.receive(terminalType("XTERM"), data);
    EXPECT_EQ(telnet.terminalType(), "SyncTERM");
    EXPECT_EQ(data, "");
}

TEST(TelnetConnection, AClientThatRefusesEverythingStillWorks) {
    TelnetConnection telnet;
    telnet.takeOutgoing();
    std::string data;
    telnet.receive(iac + dont + echo + iac + dont + sga + iac + dont + binary + iac + wont +
                       binary + iac + wont + naws + iac + wont + ttype + "hi",
                   data);
    // A refusal counts as an answer, so nobody is left waiting for a type or a size that will not
    // come.
    EXPECT_TRUE(telnet.settled());
    EXPECT_EQ(telnet.terminalType(), std::nullopt);
    EXPECT_EQ(telnet.windowSize(), std::nullopt);
    EXPECT_EQ(data, "hi");
    telnet.send("\xff");
    // Refusals of our own offers need no answer.
    EXPECT_EQ(telnet.takeOutgoing(), iac + iac);
}

TEST(TelnetConnection, AnswersEachRequestOnce) {
    TelnetConnection telnet;
    telnet.takeOutgoing();
    std::string data;
    // Yes to our offers; the options we do not know refused; a change of
    // mind confirmed once; the same request again not answered again.
    telnet.receive(iac + doo + echo + iac + will + binary, data);
    // DO echo and WILL binary only agree to what the opening asked for, and replying to them could
    // set off an endless exchange.
    EXPECT_EQ(telnet.takeOutgoing(), "");
    telnet.receive(iac + will + "\x63" + iac + doo + "\x2a", data);
    EXPECT_EQ(telnet.takeOutgoing(), iac + dont + "\x63" + iac + wont + "\x2a");
    telnet.receive(iac + dont + echo + iac + dont + echo, data);
    EXPECT_EQ(telnet.takeOutgoing(), iac + wont + echo);
    telnet.receive(iac + doo + echo + iac + doo + echo, data);
    EXPECT_EQ(telnet.takeOutgoing(), iac + will + echo);
    telnet.receive(iac + will + naws + iac + will + ttype + iac + will + ttype, data);
    // The second WILL for the type brings no second request.
    EXPECT_EQ(telnet.takeOutgoing(), subnegotiation(ttype, "\x01"));
    telnet.receive(iac + wont + ttype, data);
    // Here the option had been agreed, so withdrawing it is confirmed; a WONT that refuses the
    // opening request gets no reply.
    EXPECT_EQ(telnet.takeOutgoing(), iac + dont + ttype);
    EXPECT_EQ(data, "");
}

// Case does not matter, and neither a shared beginning nor a familiar word decides: ansi-bbs is in
// but ansi-color is out, xterm-cp437 is in but XTERM is out. An empty name counts as CP437, as
// does no name at all, which is what a client refusing to tell its type leaves.
TEST(TelnetConnection, TerminalTypeChoosesTheCharacterSet) {
    for (const char* type : {"ANSI", "ansi-bbs", "PCANSI", "pc-ansi", "SyncTERM", "CP437",
                             "xterm-cp437", "IBM437", ""})
        EXPECT_TRUE(terminalTypeWantsCp437(std::string(type))) << type;
    EXPECT_TRUE(terminalTypeWantsCp437(std::nullopt));
    for (const char* type :
         {"XTERM", "xterm-256color", "VT100", "linux", "screen", "ansi-color", "tmux-256color"})
        EXPECT_FALSE(terminalTypeWantsCp437(std::string(type))) << type;
}

}  // namespace
}  // namespace zyt

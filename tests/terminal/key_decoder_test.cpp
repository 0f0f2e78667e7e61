/*
 * Drives KeyDecoder with raw terminal bytes and compares the keys it yields with a table of
 * expected codes. Each table row goes through decode, first with its opening burst whole and then
 * cut in two at each inner position, so the result must not depend on how reads fall. The
 * decoder's answer to waiting() decides whether a burst is followed by a timeout, which is how a
 * lone Escape is told from the start of a sequence. A last test follows waiting() itself on one
 * decoder that is kept across inputs.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace zyt {
namespace {

using namespace std::string_literals;

// The KeyCode bytes the console's readKey would return for these keys.
std::vector<int> keyCodes(const std::deque<Key>& keys) {
    std::vector<int> codes;
    for (Key key : keys) {
        codes.push_back(key.code);
        // A key with code 0 takes two entries, the zero and then its scan: the up arrow becomes 0,
        // 72, while 'a' stays a single 97.
        if (key.code == 0) codes.push_back(key.scan);
    }
    return codes;
}

// Rows fill this by position, so the order of the fields matters; utf8 comes last so that a row
// can leave it out.
struct DecoderCase {
    const char* name;
    // Bursts of bytes: after each one the terminal is silent for longer
    // than the Escape timeout.
    std::vector<std::string> bursts;
    // The keys of all bursts in one flat list, with no mark where a burst ended: {27, 'q'} spans
    // two bursts, while {0, 72} is one key.
    std::vector<int> expected;
    bool utf8 = true;
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in place of a dump
// of the struct.
void PrintTo(const DecoderCase& c, std::ostream* out) { *out << c.name; }

std::string csi(const std::string& rest) { return "\x1b[" + rest; }
std::string ss3(const std::string& rest) { return "\x1bO" + rest; }

// A \x escape takes in every hex digit that follows, so a literal is broken before such a
// character: "\x1b" "a" is Escape and a, but "\x1ba" would be one escape too large for a char.
// Strings holding a zero byte need the s suffix, because construction from a plain literal stops
// at the first zero.
const std::vector<DecoderCase> decoderCases = {
    // Plain keys.
    {"printable", {"aZ~ 1"}, {'a', 'Z', '~', ' ', '1'}},
    {"controls", {"\x01\x1a\t\x03\x13\x11"}, {1, 26, 9, 3, 19, 17}},
    {"backspace", {"\x7f\b"}, {8, 8}},
    {"enter", {"\r", "\n", "\n\n"}, {13, 13, 13, 13}},
    {"enter sent as a pair", {"\r\n\r\0\r\r"s}, {13, 13, 13, 13}},
    {"ctrl space", {"\0"s}, {0, 3}},
    // Cursor keys: xterm normal and application mode, with modifiers.
    {"arrows", {csi("A") + csi("B") + csi("C") + csi("D")}, {0, 72, 0, 80, 0, 77, 0, 75}},
    {"application arrows",
     {ss3("A") + ss3("B") + ss3("C") + ss3("D")},
     {0, 72, 0, 80, 0, 77, 0, 75}},
    {"modified arrows",
     {csi("1;5A") + csi("1;2B") + ss3("5C") + csi("1;3D")},
     {0, 72, 0, 80, 0, 77, 0, 75}},
    {"home and end",
     {csi("H") + csi("F") + ss3("H") + ss3("F") + csi("1;5H")},
     {0, 71, 0, 79, 0, 71, 0, 79, 0, 71}},
    // VT220, Linux console and rxvt editing keys.
    {"editing keys",
     {csi("1~") + csi("4~") + csi("2~") + csi("3~") + csi("5~") + csi("6~")},
     {0, 71, 0, 79, 0, 82, 0, 83, 0, 73, 0, 81}},
    {"rxvt home and end", {csi("7~") + csi("8~")}, {0, 71, 0, 79}},
    {"modified editing keys", {csi("5;5~") + csi("3;2~")}, {0, 73, 0, 83}},
    {"rxvt shift and ctrl",
     {csi("a") + ss3("b") + csi("2^") + csi("3$") + csi("5@")},
     {0, 72, 0, 80, 0, 82, 0, 83, 0, 73}},
    {"rxvt alt arrow", {"\x1b" + csi("A")}, {0, 72}},
    {"shift tab", {csi("Z")}, {0, 15}},
    // Function keys.
    {"F1-F4 xterm", {ss3("P") + ss3("Q") + ss3("R") + ss3("S")}, {0, 59, 0, 60, 0, 61, 0, 62}},
    {"F1-F4 vt220",
     {csi("11~") + csi("12~") + csi("13~") + csi("14~")},
     {0, 59, 0, 60, 0, 61, 0, 62}},
    {"F1-F5 linux console",
     {csi("[A") + csi("[B") + csi("[C") + csi("[D") + csi("[E")},
     {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
    {"F5-F10",
     {csi("15~") + csi("17~") + csi("18~") + csi("19~") + csi("20~") + csi("21~")},
     {0, 63, 0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
    {"modified F1", {csi("1;2P") + ss3("1;5Q")}, {0, 59, 0, 60}},
    {"keypad in application mode",
     {ss3("M") + ss3("p") + ss3("y") + ss3("k") + ss3("o")},
     {13, '0', '9', '+', '/'}},
    // Escape alone, decided by the timeout, and Alt as Escape and a key.
    {"lone escape", {"\x1b"}, {27}},
    {"escapes in a row", {"\x1b\x1b", "\x1b\x1b\x1b"}, {27, 27, 27, 27, 27}},
    {"escape then a key later", {"\x1b", "q"}, {27, 'q'}},
    {"alt letters",
     {"\x1bq\x1bQ\x1bm\x1b"
      "a\x1bz"},
     {0, 16, 0, 16, 0, 50, 0, 30, 0, 44}},
    {"alt digits and punctuation",
     {"\x1b"
      "1\x1b"
      "0\x1b-\x1b=\x1b/"},
     {0, 120, 0, 129, 0, 130, 0, 131, 0, 53}},
    {"alt backspace and enter", {"\x1b\x7f\x1b\r"}, {0, 14, 0, 28}},
    {"alt [ and alt O", {"\x1b[", "\x1bO", "\x1bo"}, {0, 26, 0, 24, 0, 24}},
    {"escape then alt", {"\x1b\x1bx"}, {27, 0, 45}},
    // UTF-8 to CP437.
    {"utf8", {"\xc3\xa9\xc3\xbc\xe2\x96\x91\xc2\xa3"}, {130, 129, 176, 156}},
    {"utf8 without cp437", {"\xe2\x82\xac\xe2\x98\xbax"}, {'x'}},
    {"broken utf8",
     {"a\xa9"
      "b\xc3"
      "c",
      "\xe2\x96", "d"},
     {'a', 'b', 'c', 'd'}},
    {"utf8 cut by a sequence", {"\xc3" + csi("A")}, {0, 72}},
    {"cp437 input", {"\x82\xb0"}, {130, 176}, false},
    // Unknown and broken sequences leave nothing behind.
    {"unknown sequences",
     {csi("200~") + csi("?1;2c") + csi("<0;10;20M") + csi("I") + csi("23~") + ss3("E") + "x"},
     {'x'}},
    {"sub-parameters", {csi("1:5A") + "x"}, {'x'}},
    {"overlong sequence", {csi("1;2;3;4;5;6;7;8;9;10;11;12A") + "x"}, {'x'}},
    {"sequence cut by a key", {csi("1\r") + csi("1") + csi("B")}, {13, 0, 80}},
    {"sequence cut by silence", {csi("2"), "x", csi("["), "y", ss3("5"), "z"}, {'x', 'y', 'z'}},
    {"linux console unknown", {csi("[Z") + "x"}, {'x'}},
    {"alt with no pc key", {"\x1b\x01\x1b\xc3\xa9x"}, {'x'}},
};

// GoogleTest accepts only letters, digits and underscores here and needs unique names: "F1-F4
// xterm" becomes F1_F4_xterm, so two rows must differ in more than punctuation.
std::string caseName(const testing::TestParamInfo<DecoderCase>& info) {
    std::string name;
    for (char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class KeyDecoderTable : public testing::TestWithParam<DecoderCase> {};

// Feeds the bursts, with a timeout after each while the decoder waits; the
// first burst is split at `split` (no timeout there: one burst read in two).
std::vector<int> decode(const DecoderCase& c, std::size_t split) {
    // A new decoder for each call, so no open sequence carries over from another row or split.
    KeyDecoder decoder(c.utf8);
    std::deque<Key> keys;
    for (std::size_t i = 0; i < c.bursts.size(); ++i) {
        const std::string& burst = c.bursts[i];
        // A split equal to the burst's length fails this test and feeds the burst whole; later
        // bursts are whole in any case.
        if (i == 0 && split < burst.size()) {
            decoder.feed(burst.substr(0, split), keys);
            decoder.feed(burst.substr(split), keys);
        } else {
            decoder.feed(burst, keys);
        }
        // Closes what the burst left open: a lone Escape becomes 27 here, and a carriage return
        // stops waiting for its line feed.
        if (decoder.waiting()) decoder.timeout(keys);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must
        // return one.
        EXPECT_FALSE(decoder.waiting());
    }
    return keyCodes(keys);
}

TEST_P(KeyDecoderTable, GivesTheKeyCodes) {
    const DecoderCase& c = GetParam();
    EXPECT_EQ(decode(c, c.bursts[0].size()), c.expected);
}

TEST_P(KeyDecoderTable, SplitReadsAtEveryPositionGiveTheSame) {
    const DecoderCase& c = GetParam();
    // Starts at 1 so that neither half is empty: the three bytes of ESC [ A are cut after 1 and
    // after 2, and a one-byte burst gives no rounds.
    for (std::size_t split = 1; split < c.bursts[0].size(); ++split)
        EXPECT_EQ(decode(c, split), c.expected) << "split at " << split;
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDecoderTable, testing::ValuesIn(decoderCases), caseName);

TEST(KeyDecoder, WaitsOnlyWhileASequenceIsOpen) {
    // The last prefix below, two bytes of a three-byte character, stays open only when UTF-8 is
    // decoded, so the test relies on that being the default.
    KeyDecoder decoder;
    std::deque<Key> keys;
    const std::string sequences[] = {"\x1b",     "\x1b[",  "\x1b[1;5", "\x1bO",
                                     "\x1b\x1b", "\x1b[[", "\xe2\x96"};
    // One decoder serves all the prefixes, so each round has to end closed for the next round's
    // first check to mean anything.
    for (const std::string& prefix : sequences) {
        decoder.feed(prefix, keys);
        EXPECT_TRUE(decoder.waiting()) << testing::PrintToString(prefix);
        decoder.feed("\x1b[A", keys);  // any open sequence is given up for the new one
        EXPECT_FALSE(decoder.waiting());
    }
    decoder.feed("a", keys);
    EXPECT_FALSE(decoder.waiting());
    decoder.feed("\r", keys);  // its line feed may follow
    EXPECT_TRUE(decoder.waiting());
}

}  // namespace
}  // namespace zyt

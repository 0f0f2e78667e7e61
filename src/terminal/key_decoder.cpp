#include "terminal/key_decoder.h"

#include <array>
#include <optional>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace zyt {

namespace {

constexpr Key extended(std::uint8_t scan) { return Key{0, scan}; }

// Alt with a key of the main block: the terminal sends Escape and the key's
// character (shifted or not); the PC gives 0 and the key's scan code (the
// digit row, minus and equals have codes of their own, 120-131).
struct AltKey {
    char plain;
    char shifted;
    std::uint8_t scan;
};
// Laid out as the keyboard's rows, for the formatter to keep:
// clang-format off
constexpr std::array<AltKey, 47> altKeys = {{
    {'1', '!', 120}, {'2', '@', 121}, {'3', '#', 122}, {'4', '$', 123}, {'5', '%', 124},
    {'6', '^', 125}, {'7', '&', 126}, {'8', '*', 127}, {'9', '(', 128}, {'0', ')', 129},
    {'-', '_', 130}, {'=', '+', 131},
    {'q', 'Q', 16}, {'w', 'W', 17}, {'e', 'E', 18}, {'r', 'R', 19}, {'t', 'T', 20},
    {'y', 'Y', 21}, {'u', 'U', 22}, {'i', 'I', 23}, {'o', 'O', 24}, {'p', 'P', 25},
    {'[', '{', 26}, {']', '}', 27},
    {'a', 'A', 30}, {'s', 'S', 31}, {'d', 'D', 32}, {'f', 'F', 33}, {'g', 'G', 34},
    {'h', 'H', 35}, {'j', 'J', 36}, {'k', 'K', 37}, {'l', 'L', 38}, {';', ':', 39},
    {'\'', '"', 40}, {'`', '~', 41}, {'\\', '|', 43},
    {'z', 'Z', 44}, {'x', 'X', 45}, {'c', 'C', 46}, {'v', 'V', 47}, {'b', 'B', 48},
    {'n', 'N', 49}, {'m', 'M', 50}, {',', '<', 51}, {'.', '>', 52}, {'/', '?', 53},
}};
// clang-format on

std::optional<std::uint8_t> altScan(std::uint8_t byte) {
    for (const AltKey& key : altKeys)
        if (byte == static_cast<std::uint8_t>(key.plain) ||
            byte == static_cast<std::uint8_t>(key.shifted))
            return key.scan;
    return std::nullopt;
}

// The number of "CSI n ~" (VT220, xterm, Linux console, rxvt; rxvt ends
// with $, ^ or @ instead of ~ when Shift or Ctrl is held).
std::optional<std::uint8_t> tildeScan(int number) {
    switch (number) {
    case 1:
    case 7: return scanHome;  // 7 and 8: rxvt
    case 2: return scanInsert;
    case 3: return scanDelete;
    case 4:
    case 8: return scanEnd;
    case 5: return scanPageUp;
    case 6: return scanPageDown;
    case 11: return scanF1;
    case 12: return scanF2;
    case 13: return scanF3;
    case 14: return scanF4;
    case 15: return scanF5;
    case 17: return scanF6;
    case 18: return scanF7;
    case 19: return scanF8;
    case 20: return scanF9;
    case 21: return scanF10;
    default: return std::nullopt;
    }
}

// Final bytes shared by CSI and SS3: cursor keys (normal and application
// mode, with or without modifiers), Home, End, F1-F4, and rxvt's Shift
// (CSI) and Ctrl (SS3) arrows in small letters.
std::optional<std::uint8_t> cursorScan(std::uint8_t final) {
    switch (final) {
    case 'A':
    case 'a': return scanUp;
    case 'B':
    case 'b': return scanDown;
    case 'C':
    case 'c': return scanRight;
    case 'D':
    case 'd': return scanLeft;
    case 'H': return scanHome;
    case 'F': return scanEnd;
    case 'P': return scanF1;
    case 'Q': return scanF2;
    case 'R': return scanF3;
    case 'S': return scanF4;
    default: return std::nullopt;
    }
}

// The numeric keypad in application mode (SS3 and a letter): its characters.
std::optional<std::uint8_t> keypadChar(std::uint8_t final) {
    if (final >= 'p' && final <= 'y') return static_cast<std::uint8_t>('0' + (final - 'p'));
    switch (final) {
    case 'M': return 13;
    case 'X': return '=';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    default: return std::nullopt;
    }
}

// Longer parameter strings than this are no key of ours; the sequence is
// still read to its end and then dropped.
constexpr std::size_t maxParameters = 16;

bool isControl(std::uint8_t byte) { return byte < 0x20 || byte >= 0x7F; }

}  // namespace

void KeyDecoder::feed(std::uint8_t byte, std::deque<Key>& keys) {
    bool afterCarriageReturn = lastWasCarriageReturn_;
    lastWasCarriageReturn_ = false;
    switch (state_) {
    case State::ground:
        // A client that ends a line with CR LF or CR NUL means one Enter.
        if (afterCarriageReturn && (byte == 10 || byte == 0)) return;
        ground(byte, keys);
        break;
    case State::escape: afterEscape(byte, keys); break;
    case State::escapeEscape:
        // Escape before a sequence is Alt with that key (rxvt): the key.
        if (byte == '[' || byte == 'O') {
            startSequence(byte == '[' ? State::csi : State::ss3);
            meta_ = true;
        } else if (byte == 27) {
            keys.push_back(Key{keyEscape, 0});
        } else {
            keys.push_back(Key{keyEscape, 0});
            state_ = State::escape;
            afterEscape(byte, keys);
        }
        break;
    case State::csi:
    case State::ss3:
    case State::linuxFunction: sequence(byte, keys); break;
    }
}

void KeyDecoder::ground(std::uint8_t byte, std::deque<Key>& keys) {
    if (utf8_ && (byte >= 0x80 || !utf8Decoder_.idle())) {
        std::optional<char32_t> codePoint = utf8Decoder_.feed(byte);
        if (!codePoint) return;
        if (*codePoint < 0x80) {  // a broken sequence ended by a plain byte
            ground(static_cast<std::uint8_t>(*codePoint), keys);
            return;
        }
        if (std::optional<std::uint8_t> code = unicodeToCp437(*codePoint, false))
            keys.push_back(Key{*code, 0});
        return;
    }
    switch (byte) {
    case 27: state_ = State::escape; return;
    case 127:
    case 8: keys.push_back(Key{keyBackspace, 0}); return;
    case 13:
        lastWasCarriageReturn_ = true;
        keys.push_back(Key{keyEnter, 0});
        return;
    case 10: keys.push_back(Key{keyEnter, 0}); return;
    case 0: keys.push_back(extended(3)); return;  // Ctrl-Space, like the PC's Ctrl-2
    default: keys.push_back(Key{byte, 0}); return;
    }
}

void KeyDecoder::afterEscape(std::uint8_t byte, std::deque<Key>& keys) {
    state_ = State::ground;
    if (byte == '[' || byte == 'O') {
        startSequence(byte == '[' ? State::csi : State::ss3);
        return;
    }
    if (byte == 27) {
        state_ = State::escapeEscape;
        return;
    }
    if (std::optional<std::uint8_t> scan = altScan(byte)) keys.push_back(extended(*scan));
    else if (byte == 127 || byte == 8) keys.push_back(extended(scanAltBackspace));
    else if (byte == 13 || byte == 10) keys.push_back(extended(scanAltEnter));
    else if (byte == ' ') keys.push_back(Key{' ', 0});  // the PC gives Alt+Space as a space
    // Anything else with Alt has no PC key: dropped. A UTF-8 character's
    // remaining bytes are then dropped by the UTF-8 decoder in turn.
}

void KeyDecoder::startSequence(State state) {
    state_ = state;
    parameters_.clear();
    overlong_ = false;
    meta_ = false;
}

void KeyDecoder::sequence(std::uint8_t byte, std::deque<Key>& keys) {
    if (isControl(byte)) {
        // A broken sequence: dropped, and the byte counts on its own (it is
        // the start of the next key, or a key typed in the middle).
        state_ = State::ground;
        ground(byte, keys);
        return;
    }
    if (state_ == State::linuxFunction) {  // Linux console F1-F5: CSI [ A to E
        state_ = State::ground;
        if (byte >= 'A' && byte <= 'E')
            keys.push_back(extended(static_cast<std::uint8_t>(scanF1 + (byte - 'A'))));
        return;
    }
    if (state_ == State::csi && byte == '[' && parameters_.empty()) {
        state_ = State::linuxFunction;
        return;
    }
    bool final = byte >= 0x40 || (state_ == State::csi && byte == '$');  // $: rxvt's Shift
    if (!final) {
        if (parameters_.size() < maxParameters) parameters_ += static_cast<char>(byte);
        else overlong_ = true;
        return;
    }
    finishSequence(byte, keys);
    state_ = State::ground;
}

int KeyDecoder::parameter(int index, int fallback) const {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = parameters_.find(';', start);
        if (start == std::string::npos) return fallback;
        ++start;
    }
    int value = 0;
    bool any = false;
    for (std::size_t i = start; i < parameters_.size() && parameters_[i] != ';'; ++i) {
        value = value * 10 + (parameters_[i] - '0');
        any = true;
    }
    return any ? value : fallback;
}

void KeyDecoder::finishSequence(std::uint8_t final, std::deque<Key>& keys) {
    // Only plain numbers separated by ";" make a key; private markers,
    // intermediates and sub-parameters belong to sequences we do not know.
    if (overlong_) return;
    for (char c : parameters_)
        if (!(c >= '0' && c <= '9') && c != ';') return;
    // Modifiers (the second number: CSI 1;5A is Ctrl+Up) are ignored: the
    // key is the key.
    if (std::optional<std::uint8_t> scan = cursorScan(final)) {
        keys.push_back(extended(*scan));
        return;
    }
    if (state_ == State::ss3) {
        if (std::optional<std::uint8_t> code = keypadChar(final)) keys.push_back(Key{*code, 0});
        return;
    }
    if (final == 'Z') {
        keys.push_back(extended(scanShiftTab));
        return;
    }
    if (final == '~' || final == '$' || final == '^' || final == '@')
        if (std::optional<std::uint8_t> scan = tildeScan(parameter(0, 0)))
            keys.push_back(extended(*scan));
}

void KeyDecoder::timeout(std::deque<Key>& keys) {
    bool bare = parameters_.empty() && !meta_;
    switch (state_) {
    case State::ground: break;
    case State::escape: keys.push_back(Key{keyEscape, 0}); break;
    case State::escapeEscape:
        keys.push_back(Key{keyEscape, 0});
        keys.push_back(Key{keyEscape, 0});
        break;
    // Escape and "[" or "O" and nothing more was Alt with that key.
    case State::csi:
        if (bare) keys.push_back(extended(*altScan('[')));
        break;
    case State::ss3:
        if (bare) keys.push_back(extended(*altScan('O')));
        break;
    case State::linuxFunction: break;
    }
    state_ = State::ground;
    utf8Decoder_.reset();
    lastWasCarriageReturn_ = false;
}

}  // namespace zyt

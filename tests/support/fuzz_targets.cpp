#include "support/fuzz_targets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>
#include <unistd.h>

#include "console/console.h"
#include "console/crunched_image.h"
#include "console/text_file.h"
#include "support/silent_platform.h"
#include "terminal/key_decoder.h"
#include "terminal/telnet_connection.h"

namespace zyt::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

test::SilentPlatform nullPlatform;

}  // namespace

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"crunched_image", crunchedImage},    {"key_decoder_bytes", keyDecoderBytes},
        {"key_decoder_keys", keyDecoderKeys}, {"telnet_input", telnetInput},
        {"text_file_lines", textFileLines},
    };
    return all;
}

void crunchedImage(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    startConsole(nullPlatform);
    // The first two bytes choose the destination cell; the rest is the image,
    // copied into a buffer of exactly its length so a read past it is caught.
    int cell = (data[0] | (data[1] << 8)) % static_cast<int>(screenCells);
    std::size_t length = std::min<std::size_t>(size - 2, 0xFFFF);
    auto image = std::make_unique<std::uint8_t[]>(length ? length : 1);
    if (length) std::memcpy(image.get(), data + 2, length);
    gotoXY(7, 9);
    setTextColor(lightRed);
    uncrunchImage(CrunchedImage{image.get(), static_cast<std::uint16_t>(length)},
                  cell % screenColumns + 1, cell / screenColumns + 1);
    if (whereX() != 7 || whereY() != 9) fail("the decoder moved the cursor");
    if (textAttribute() != 0x0C) fail("the decoder changed the current attribute");
}

namespace {

// The scan codes of the PC keys the terminal's keys stand for: Ctrl-2 (3),
// Alt+Backspace, Shift-Tab, the Alt letters and punctuation, Alt+Enter,
// F1-F10, the cursor and editing block, Alt+1 ... Alt+=.
bool isPcScanCode(std::uint8_t scan) {
    return scan == 3 || scan == 14 || scan == 15 || (scan >= 16 && scan <= 28) ||
           (scan >= 30 && scan <= 41) || (scan >= 43 && scan <= 53) || (scan >= 59 && scan <= 68) ||
           scan == 71 || scan == 72 || scan == 73 || scan == 75 || scan == 77 ||
           (scan >= 79 && scan <= 83) || (scan >= 120 && scan <= 131);
}

// A key the console can deliver: a character code (1-255), or 0 and a scan
// code of a key that exists.
bool isValidKey(Key key) { return key.code != 0 ? key.scan == 0 : isPcScanCode(key.scan); }

// Reads the fuzzer's input front to back.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    bool empty() const { return size == 0; }
    std::uint8_t take() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::string_view takeUpTo(std::size_t n) {
        n = std::min(n, size);
        std::string_view piece(reinterpret_cast<const char*>(data), n);
        data += n;
        size -= n;
        return piece;
    }
};

// One decoder with its keys, fed and checked as the terminal session does.
struct CheckedDecoder {
    explicit CheckedDecoder(bool utf8) : decoder(utf8) {}
    KeyDecoder decoder;
    std::deque<Key> keys;

    void feed(std::string_view bytes) {
        for (char c : bytes) {
            std::size_t before = keys.size();
            decoder.feed(static_cast<std::uint8_t>(c), keys);
            if (keys.size() > before + 2) fail("more than two keys from one byte");
        }
    }
    void pause() {
        if (!decoder.waiting()) return;
        std::size_t before = keys.size();
        decoder.timeout(keys);
        if (keys.size() > before + 2) fail("more than two keys from one timeout");
        if (decoder.waiting()) fail("still waiting after a timeout");
    }
};

}  // namespace

void keyDecoderBytes(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    CheckedDecoder utf8(true);
    CheckedDecoder pc(false);
    bool ascii = true;
    // Pieces: a header byte (its low six bits and one: the length; bit 6: a
    // pause after it), then the piece's bytes, as one read hands them over.
    while (!in.empty()) {
        std::uint8_t header = in.take();
        std::string_view piece = in.takeUpTo((header & 0x3F) + 1u);
        for (char c : piece) ascii = ascii && static_cast<std::uint8_t>(c) < 0x80;
        utf8.feed(piece);
        pc.feed(piece);
        if (header & 0x40) {
            utf8.pause();
            pc.pause();
        }
    }
    for (CheckedDecoder* d : {&utf8, &pc}) {
        d->pause();
        for (Key key : d->keys)
            if (!isValidKey(key)) fail("a key no PC keyboard has");
        // Whatever came before, after a pause a key is itself.
        std::size_t before = d->keys.size();
        d->feed("a");
        if (d->keys.size() != before + 1 || d->keys.back() != Key{'a', 0} || d->decoder.waiting())
            fail("a key after garbage and a pause was not itself");
    }
    if (ascii && utf8.keys != pc.keys) fail("ASCII decoded differently in UTF-8 and CP437");
}

namespace {

enum class Coding : std::uint8_t { both, utf8, pc };

// Terminal keys and what the PC keyboard gives for them.
struct TerminalKey {
    std::string_view bytes;
    std::vector<Key> keys;
    Coding coding = Coding::both;
    bool needsPause = false;  // only a pause tells it from the start of a longer key
};

constexpr Key pc(std::uint8_t scan) { return Key{0, scan}; }

const std::vector<TerminalKey>& terminalKeys() {
    using namespace std::string_view_literals;
    static const std::vector<TerminalKey> all = {
        {"\r", {{13, 0}}},
        {"\n", {{13, 0}}},
        {"\r\n", {{13, 0}}},
        {"\r\0"sv, {{13, 0}}},
        {"\x7f", {{8, 0}}},
        {"\b", {{8, 0}}},
        {"\t", {{9, 0}}},
        {"\x01", {{1, 0}}},
        {"\x03", {{3, 0}}},
        {"\x13", {{19, 0}}},
        {"\x1a", {{26, 0}}},
        {"\0"sv, {pc(3)}},
        {"\x1b", {{27, 0}}, Coding::both, true},
        {"\x1b[A", {pc(72)}},
        {"\x1b[B", {pc(80)}},
        {"\x1bOC", {pc(77)}},
        {"\x1b[1;5D", {pc(75)}},
        {"\x1b[H", {pc(71)}},
        {"\x1bOF", {pc(79)}},
        {"\x1b[1~", {pc(71)}},
        {"\x1b[8~", {pc(79)}},
        {"\x1b[2~", {pc(82)}},
        {"\x1b[3;2~", {pc(83)}},
        {"\x1b[5~", {pc(73)}},
        {"\x1b[6^", {pc(81)}},
        {"\x1bOP", {pc(59)}},
        {"\x1b[1;2Q", {pc(60)}},
        {"\x1b[13~", {pc(61)}},
        {"\x1b[[D", {pc(62)}},
        {"\x1b[[E", {pc(63)}},
        {"\x1b[21~", {pc(68)}},
        {"\x1b[Z", {pc(15)}},
        {"\x1bOM", {{13, 0}}},
        {"\x1bOq", {{'1', 0}}},
        {"\x1bq", {pc(16)}},
        {"\x1bZ", {pc(44)}},
        {"\x1b"
         "1",
         {pc(120)}},
        {"\x1b=", {pc(131)}},
        {"\x1b\x7f", {pc(14)}},
        {"\x1b\r", {pc(28)}},
        {"\x1b ", {{' ', 0}}},
        {"\x1b[", {pc(26)}, Coding::both, true},
        {"\x1bO", {pc(24)}, Coding::both, true},
        {"\x1b\x1b[A", {pc(72)}},
        {"\x1b\x1b", {{27, 0}, {27, 0}}, Coding::both, true},
        // Keys that have no PC key, and reports no key: nothing.
        {"\x1b[24~", {}},
        {"\x1b[<0;10;5M", {}},
        {"\x1b[I", {}},
        {"\x1b[200~", {}},
        {"\x1b\x01", {}},
        // Beyond ASCII.
        {"\xc3\xa9", {{130, 0}}, Coding::utf8},
        {"\xe2\x96\x91", {{176, 0}}, Coding::utf8},
        {"\xc2\xa0", {{255, 0}}, Coding::utf8},
        {"\xe2\x82\xac", {}, Coding::utf8},
        {"\xf0\x9f\x98\x80", {}, Coding::utf8},
        {"\x82", {{130, 0}}, Coding::pc},
        {"\xb0", {{176, 0}}, Coding::pc},
        {"\xff", {{255, 0}}, Coding::pc},
    };
    return all;
}

}  // namespace

void keyDecoderKeys(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return;
    Reader in{data, size};
    const bool utf8 = in.take() & 1;
    const Coding unusable = utf8 ? Coding::pc : Coding::utf8;
    // Each byte picks a key with its low seven bits (the table's, and past
    // its end a printable character) and, with bit 7, a pause after it.
    struct Typed {
        TerminalKey key;
        bool pause;
    };
    std::vector<Typed> typed;
    while (!in.empty()) {
        std::uint8_t pick = in.take();
        std::size_t index = pick & 0x7F;
        TerminalKey key;
        if (index < terminalKeys().size() && terminalKeys()[index].coding != unusable) {
            key = terminalKeys()[index];
        } else {
            static const std::string printable = [] {
                std::string all;
                for (char c = ' '; c <= '~'; ++c) all += c;
                return all;
            }();
            std::size_t c = index % printable.size();
            key = {std::string_view(printable).substr(c, 1),
                   {{static_cast<std::uint8_t>(printable[c]), 0}}};
        }
        typed.push_back({key, (pick & 0x80) != 0 || key.needsPause});
    }
    // A CR, then a line feed or NUL: one Enter, unless they came apart.
    for (std::size_t i = 0; i + 1 < typed.size(); ++i) {
        std::uint8_t next = static_cast<std::uint8_t>(typed[i + 1].key.bytes[0]);
        if (typed[i].key.bytes == "\r" && (next == 10 || next == 0)) typed[i].pause = true;
    }

    CheckedDecoder decoder(utf8);
    std::vector<Key> expected;
    for (const Typed& t : typed) {
        decoder.feed(t.key.bytes);
        if (t.pause) decoder.pause();
        expected.insert(expected.end(), t.key.keys.begin(), t.key.keys.end());
    }
    decoder.pause();
    if (!std::equal(expected.begin(), expected.end(), decoder.keys.begin(), decoder.keys.end()))
        fail("the keys typed did not come out as typed");
}

namespace {

// The file the line reader reads, one name for the process; each file goes
// as soon as it is open, so none is left behind however the fuzzer ends.
const std::string& scratchFile() {
    static const std::string name = [] {
        std::string path = (std::filesystem::temp_directory_path() / "zyt-fuzz-lines-").string() +
                           std::to_string(getpid());
        return path.size() <= TextFile::nameLength ? path
                                                   : "zyt-fuzz-lines-" + std::to_string(getpid());
    }();
    return name;
}

// The file's lines as the text is defined: the bytes in front of the first
// 26, cut at every 13 (a 10 right after it belongs to the line end).
std::vector<std::string_view> linesOf(std::string_view text) {
    text = text.substr(0, text.find('\x1a'));
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\r');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        if (!text.empty() && text[0] == '\n') text.remove_prefix(1);
    }
    return lines;
}

}  // namespace

void textFileLines(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    // One to four maximum lengths, used in turn (0 stands for 255).
    std::vector<std::uint8_t> lengths(1 + in.take() % 4u);
    for (std::uint8_t& n : lengths) {
        std::uint8_t pick = in.take();
        n = pick ? pick : 255;
    }
    std::string_view content = in.takeUpTo(in.size);
    {
        std::ofstream out(scratchFile(), std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) fail("could not write the scratch file");
    }
    startConsole(nullPlatform);
    const std::vector<std::string_view> expected = linesOf(content);
    TextFile file;
    file.openForReading(ShortText(scratchFile()));
    std::remove(scratchFile().c_str());
    std::size_t count = 0;
    while (!file.atEndOfFile()) {
        // Every line read takes at least one byte.
        if (count == content.size()) fail("more lines than bytes: the reader does not end");
        std::uint8_t n = lengths[count % lengths.size()];
        ShortText line = file.readLine(n);
        if (line.size() > n) fail("a line longer than its maximum");
        if (line.view().find_first_of(std::string_view("\r\x1a", 2)) != std::string_view::npos)
            fail("a 13 or 26 in a line");
        if (count >= expected.size() || line.view() != expected[count].substr(0, n))
            fail("a line that is not the file's next line");
        ++count;
    }
    if (count != expected.size()) fail("the end came before the last line");
    if (!file.readLine(255).empty() || !file.atEndOfFile()) fail("something read after the end");
    file.close();
}

void telnetInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const bool utf8 = in.take() & 1;
    TelnetConnection telnet;
    telnet.takeOutgoing();  // the opening
    CheckedDecoder decoder(utf8);
    std::string received, wire;
    std::size_t answers = 0;
    // Pieces as in the key decoder's target: a header byte (the length in
    // its low six bits, and one; bit 6: a pause after it), then the bytes.
    while (!in.empty()) {
        std::uint8_t header = in.take();
        std::string_view piece = in.takeUpTo((header & 0x3F) + 1u);
        wire += piece;
        std::string pieceData;
        telnet.receive(piece, pieceData);
        received += pieceData;
        decoder.feed(pieceData);
        if (header & 0x40) decoder.pause();
        answers += telnet.takeOutgoing().size();
        telnet.takeBreak();
        telnet.takeWindowSize();
    }
    decoder.pause();
    for (Key key : decoder.keys)
        if (!isValidKey(key)) fail("a key no PC keyboard has");
    if (wire.find('\xff') == std::string::npos && received != wire)
        fail("data without a 255 changed");
    // Each request of three bytes is answered by at most three, a terminal
    // type question by six.
    if (answers > 2 * wire.size()) fail("more answers than requests");

    // The same bytes as the program's output, to another telnet end.
    TelnetConnection caller;
    std::string delivered;
    telnet.send(wire);
    caller.receive(telnet.takeOutgoing(), delivered);
    if (delivered != wire) fail("output did not arrive as it was sent");
}

}  // namespace zyt::fuzz

/*
 * Lists a crunched image as text while following the colour and the write position as a decoder
 * would. CrunchedReader splits the bytes into commands, and dumpCrunched keeps the attribute,
 * position and row start between them. Neighbouring characters and neighbouring row breaks are
 * merged by peeking at the next byte before reading it.
 */
#include "art/crunched_dump.h"

#include <cstdio>
#include <sstream>

#include "art/crunched_reader.h"
#include "art/source_text.h"
#include "console/cp437.h"

namespace zyt::art {

namespace {

const char* const colourNames[16] = {"black",     "blue",          "green",       "cyan",
                                     "red",       "magenta",       "brown",       "light grey",
                                     "dark grey", "light blue",    "light green", "light cyan",
                                     "light red", "light magenta", "yellow",      "white"};

// Shows at most six bytes, three characters each, then "...": 18 + 3 = 21, the width that line()
// pads to.
std::string hex(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t size) {
    std::string out;
    char text[4];
    for (std::size_t i = 0; i < size; ++i) {
        if (i == 6) return out + "...";
        std::snprintf(text, sizeof text, "%02X ", bytes[from + i]);
        out += text;
    }
    return out;
}

std::string glyph(std::uint8_t byte) { return toUtf8(std::u32string(1, cp437ToUnicode[byte])); }

// "row 3, columns 25-52" for cells [first, first + count) of the screen.
std::string where(std::size_t first, int count) {
    // Cells count from 0 and the text from 1: first 184 and count 28 give last 211, so 184 / 80 +
    // 1 = row 3, 184 % 80 + 1 = column 25 and 211 % 80 + 1 = column 52.
    std::size_t last = first + static_cast<std::size_t>(count) - 1;
    std::ostringstream out;
    out << "row " << first / 80 + 1 << (count > 1 ? ", columns " : ", column ") << first % 80 + 1;
    if (count > 1) {
        out << "-";
        if (last / 80 != first / 80) out << "row " << last / 80 + 1 << " ";
        out << last % 80 + 1;
    }
    if (last >= 2000) out << " (past the screen's last cell)";
    return out.str();
}

}  // namespace

std::string dumpCrunched(std::span<const std::uint8_t> bytes) {
    std::ostringstream out;
    char head[16];
    unsigned attribute = 0;
    std::size_t position = 0, rowStart = 0;
    int breaks = 0;
    auto line = [&](std::size_t offset, const std::string& raw, const std::string& what) {
        std::snprintf(head, sizeof head, "%04zX  ", offset);
        out << head << raw << std::string(raw.size() < 21 ? 21 - raw.size() : 1, ' ') << what
            << "\n";
    };
    CrunchedReader reader(bytes);
    while (!reader.done()) {
        Command c = reader.read();
        std::string raw = hex(bytes, c.offset, c.size);
        char attr[32];
        // Taken before the switch, so it holds the attribute that this command's cells are written
        // in.
        std::snprintf(attr, sizeof attr, "  [%02X]", attribute);
        switch (c.kind) {
        case Command::foreground:
            // Only the low four bits change: 1E with foreground 7 becomes 17.
            attribute = (attribute & 0xF0) | c.value;
            line(c.offset, raw,
                 "foreground " + std::to_string(c.value) + " " + colourNames[c.value]);
            break;
        case Command::background:
            // The mask keeps the foreground and the blink bit, and the colour goes into bits 4 to
            // 6.
            attribute = (attribute & 0x8F) | (c.value << 4);
            line(c.offset, raw,
                 "background " + std::to_string(c.value) + " " + colourNames[c.value]);
            break;
        case Command::blinkToggle:
            attribute ^= 0x80;
            line(c.offset, raw, std::string("blink ") + (attribute & 0x80 ? "on" : "off"));
            break;
        case Command::skipped: line(c.offset, raw, "no effect"); break;
        case Command::cutOff: line(c.offset, raw, "run cut off by the end: nothing drawn"); break;
        case Command::rowBreak: {
            int count = 1;
            // A row break is one byte long, so c.offset + count is the next unread byte; done()
            // has to be asked first to keep the index in range.
            while (!reader.done() && bytes[c.offset + static_cast<std::size_t>(count)] == 24) {
                reader.read();
                ++count;
            }
            breaks += count;
            // Breaks count from the start of the current row, not from the position, so text that
            // ran past column 80 doesn't shift the next row. From row 1, three breaks give 240,
            // which is row 4.
            position = rowStart += 80 * static_cast<std::size_t>(count);
            std::ostringstream what;
            if (count == 1) what << "row break";
            else what << count << " row breaks";
            what << " -> row " << rowStart / 80 + 1;
            line(c.offset, count == 1 ? raw : "18 x" + std::to_string(count), what.str());
            break;
        }
        case Command::blankRun:
        case Command::characterRun: {
            std::ostringstream what;
            what << c.count << " x ";
            if (c.value == 32) what << "blank";
            else what << "'" << glyph(c.value) << "'";
            what << "  " << where(position, c.count) << attr;
            line(c.offset, raw, what.str());
            position += static_cast<std::size_t>(c.count);
            break;
        }
        case Command::character: {
            std::string text = glyph(c.value);
            std::size_t size = 1;
            // Bytes from 32 up are one-byte commands, so peeking and reading stay in step, and a
            // colour code or a run ends the text.
            while (!reader.done() && bytes[c.offset + size] >= 32) {
                text += glyph(reader.read().value);
                ++size;
            }
            std::ostringstream what;
            what << '"' << text << "\"  " << where(position, static_cast<int>(size)) << attr;
            // The bytes are formatted again because raw covers the first character only.
            line(c.offset, hex(bytes, c.offset, size), what.str());
            position += size;
            break;
        }
        }
    }
    out << bytes.size() << " bytes, " << breaks << " row breaks\n";
    return out.str();
}

}  // namespace zyt::art

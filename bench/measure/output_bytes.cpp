// The bytes written to the terminal for each standard frame sequence: our
// renderer beside ncurses, both from the same screen on. Both outputs are
// played into a terminal emulator, and every frame it then shows is compared
// with the screen it should show, so that neither count comes from a wrong
// picture.
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "measure/curses_terminal.h"
#include "measure/measurements.h"
#include "measure/table.h"
#include "support/frame_sequences.h"
#include "support/vterm_screen.h"
#include "terminal/renderer.h"

namespace zyt::bench {

namespace {

// The tally of one sequence through one renderer. Both renderers fill it through the same add, so
// their figures are reached in the same way.
struct Count {
    std::vector<std::string> frames;  // each frame's bytes, when they are kept
    // Has to be set before the first add, since earlier frames are not stored afterwards.
    bool keep = false;
    std::size_t bytes = 0;
    std::size_t largestFrame = 0;
    std::size_t wrongFrames = 0;  // frames after which the emulator showed another picture

    // Call it once per frame, after the terminal has been fed `written`: the comparison reads the
    // emulator as it stands, so an unfed frame would be judged by the picture before it. Only
    // cells are compared, not the cursor position.
    void add(const std::string& written, const VtermScreen& terminal, const Frame& frame) {
        if (keep) frames.push_back(written);
        bytes += written.size();
        largestFrame = std::max(largestFrame, written.size());
        if (terminal.cellsDifferingFrom(frame.cells) != 0) ++wrongFrames;
    }
};

// Plays the sequence through one renderer and one emulator, so each frame is written as a change
// from the one before. The start bytes and the opening screen reach the emulator but not the
// count.
Count ourBytes(const FrameSequence& sequence, bool keep = false) {
    Renderer renderer(TerminalStyle{true, false});
    renderer.resize(screenColumns, screenRows);
    VtermScreen terminal;
    terminal.feed(renderer.start());
    terminal.feed(
        renderer.frame(sequence.before.cells, sequence.before.cursorX, sequence.before.cursorY));
    Count count;
    count.keep = keep;
    for (const Frame& frame : sequence.frames) {
        const std::string written = renderer.frame(frame.cells, frame.cursorX, frame.cursorY);
        terminal.feed(written);
        count.add(written, terminal, frame);
    }
    return count;
}

// The same steps as ourBytes with ncurses drawing. The opening screen's output is taken and fed
// before the loop, which keeps it out of the first frame's count.
Count cursesBytes(const FrameSequence& sequence, bool keep = false) {
    CursesTerminal curses;
    VtermScreen terminal;
    curses.show(sequence.before);
    terminal.feed(curses.takeOutput());
    Count count;
    count.keep = keep;
    for (const Frame& frame : sequence.frames) {
        curses.show(frame);
        const std::string written = curses.takeOutput();
        terminal.feed(written);
        count.add(written, terminal, frame);
    }
    return count;
}

std::string checked(const Count& count) {
    return count.wrongFrames == 0 ? "ok" : std::to_string(count.wrongFrames) + " wrong";
}

// Bytes as C escapes, control characters in octal.
std::string escaped(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        // Where char is signed, a UTF-8 byte such as 0xe2 would be -30 and pass the test for
        // control characters below; unsigned it is 226 and is copied unchanged.
        auto byte = static_cast<unsigned char>(c);
        // Tested before the control range, which also holds 0x1b and would turn it into \033.
        if (byte == 0x1b) text += "\\e";
        else if (byte == '\\') text += "\\\\";
        else if (byte < 32 || byte == 127) {
            char octal[8];
            // Always three digits, so that a digit following in the output stays apart: byte 7 and
            // then "1" give \0071.
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            text += octal;
        } else text += c;
    }
    return text;
}

}  // namespace

void dumpOutput(const std::string& sequenceName) {
    for (const FrameSequence& sequence : standardSequences()) {
        // A match anywhere in the name is enough, and an empty argument selects every sequence.
        if (sequence.name.find(sequenceName) == std::string::npos) continue;
        const Count ours = ourBytes(sequence, true);
        const Count curses = cursesBytes(sequence, true);
        std::printf("%s\n", sequence.name.c_str());
        for (std::size_t i = 0; i < sequence.frames.size(); ++i) {
            // The size is that of the raw bytes, not of the longer escaped text beside it.
            std::printf("frame %zu\n  ours    %5zu  %s\n", i + 1, ours.frames[i].size(),
                        escaped(ours.frames[i]).c_str());
            std::printf("  ncurses %5zu  %s\n", curses.frames[i].size(),
                        escaped(curses.frames[i]).c_str());
        }
    }
}

void measureOutput() {
    Table table(
        "Output: bytes written for each frame sequence at 80x25, UTF-8, 16 colours "
        "(goal: ours <= ncurses)",
        {"sequence", "frames", "ours", "ncurses", "ours/ncurses", "largest frame ours",
         "largest ncurses", "shown right (ours, ncurses)"});
    std::size_t oursTotal = 0, cursesTotal = 0;
    for (const FrameSequence& sequence : standardSequences()) {
        const Count ours = ourBytes(sequence);
        const Count curses = cursesBytes(sequence);
        oursTotal += ours.bytes;
        cursesTotal += curses.bytes;
        table.add({sequence.name, count(sequence.frames.size()), count(ours.bytes),
                   count(curses.bytes),
                   fixed(static_cast<double>(ours.bytes) / static_cast<double>(curses.bytes), 2),
                   count(ours.largestFrame), count(curses.largestFrame),
                   checked(ours) + ", " + checked(curses)});
    }
    // The ratio of the sums, so long sequences weigh more: 100 of 200 bytes and 900 of 1000 give
    // 0.83, not the mean 0.70.
    table.add({"all", "", count(oursTotal), count(cursesTotal),
               fixed(static_cast<double>(oursTotal) / static_cast<double>(cursesTotal), 2), "", "",
               ""});
    table.print();
}

}  // namespace zyt::bench

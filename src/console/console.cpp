/*
 * Output goes through put into videoBuffer at the cursor, and the platform sees it when the buffer
 * is presented: before a fresh key wait, a key poll or a delay, and at the end of the run. Cursor,
 * colour and a held second key byte sit in one console object that startConsole resets, so
 * startConsole must come first. Text writes and readKey finish with checkBreak, and checkEnding
 * follows the platform calls that wait, poll or present. Both stop the run through endProgram,
 * which throws ProgramEnd.
 */
#include "console/console.h"

#include <cstring>

#include "console/exit_status.h"
#include "console/program_end.h"

namespace zyt {

VideoBuffer videoBuffer{};

namespace {

// The console state, owned by the console alone.
struct ConsoleState {
    Platform* platform = nullptr;
    TextAttribute attribute = lightGrey;  // on black
    int x = 1;
    int y = 1;
    bool secondBytePending = false;
    std::uint8_t secondByte = 0;
};

ConsoleState console;

void fillRow(int row, TextAttribute attribute) {
    for (int x = 1; x <= screenColumns; ++x) {
        cellChar(x, row) = 32;
        cellAttr(x, row) = attribute;
    }
}

// Rows below `row` move up one; row 25 becomes blank in the current attribute.
void removeRow(int row) {
    // Pointers, not subscripts: for row 25 the source is the buffer's end.
    std::uint8_t* cells = videoBuffer.data();
    // Source and target overlap, hence memmove. For row 25 the length is 0, so nothing moves and
    // the row is only blanked.
    std::memmove(cells + cellOffset(1, row), cells + cellOffset(1, row + 1),
                 cellOffset(1, screenRows) - cellOffset(1, row));
    fillRow(screenRows, console.attribute);
    console.platform->rowRemoved(row);
}

void lineFeed() {
    if (console.y < screenRows) ++console.y;
    else removeRow(1);
}

// One byte by the output rules, without the break check.
void put(std::uint8_t byte) {
    switch (byte) {
    case 7: console.platform->bell(); break;
    case 8:
        if (console.x > 1) --console.x;
        break;
    case 10: lineFeed(); break;
    case 13: console.x = 1; break;
    default:
        // A byte put at column 80 of row 25 scrolls the screen at once, and a full 80-column row
        // followed by writeLine leaves an empty row below it.
        cellChar(console.x, console.y) = byte;
        cellAttr(console.x, console.y) = console.attribute;
        if (++console.x > screenColumns) {  // the wrap comes at once, not with the next byte
            console.x = 1;
            lineFeed();
        }
    }
}

// The break stop: "^C", a line end, no keys left, status 255.
[[noreturn]] void breakStop() {
    console.platform->clearBreak();
    console.secondBytePending = false;
    console.platform->discardKeys();
    stopWithLine(ShortText("^C"), breakStatus);
}

void checkBreak() {
    if (console.platform->breakRequested()) breakStop();
}

int endingStatus(Ending ending) {
    switch (ending) {
    case Ending::hangup: return hangupStatus;
    case Ending::terminated: return terminatedStatus;
    case Ending::quit: return quitStatus;
    case Ending::idle: return idleStatus;
    case Ending::none: break;
    }
    return internalErrorStatus;
}

// After every platform call: the run cannot go on once the platform says so.
void checkEnding() {
    if (Ending ending = console.platform->ending(); ending != Ending::none)
        endProgram(endingStatus(ending));
}

}  // namespace

void startConsole(Platform& platform) {
    console = ConsoleState{};
    console.platform = &platform;
    for (int row = 1; row <= screenRows; ++row) fillRow(row, console.attribute);
}

// A colour above 15 sets bit 7, the blink bit: 0x8E on background 0x10 gives 0x9E. A colour of
// 0-15 clears it, as only bits 4-6 are kept.
void setTextColor(PcColour colour) {
    TextAttribute background = console.attribute & 0x70;
    if (colour & 0xF0) console.attribute = background | (colour & 0x0F) | 0x80;
    else console.attribute = background | colour;
}

void setTextBackground(PcColour colour) {
    console.attribute = (console.attribute & 0x8F) | ((colour & 7) << 4);
}

TextAttribute textAttribute() { return console.attribute; }

void writeTextLine(const ShortText& text) {
    writeText(text);
    writeLine();
}

void writeRows(std::span<const ShortText> rows) {
    for (const ShortText& row : rows) writeTextLine(row);
}

// The sum wraps as a byte: from column 3, -5 gives 254, which gotoXY ignores, but +256 gives 3
// again.
void moveColumns(int count) { gotoXY(static_cast<std::uint8_t>(whereX() + count), whereY()); }

void gotoXY(std::uint8_t column, std::uint8_t row) {
    if (column < 1 || column > screenColumns || row < 1 || row > screenRows) return;
    console.x = column;
    console.y = row;
}

std::uint8_t whereX() { return static_cast<std::uint8_t>(console.x); }
std::uint8_t whereY() { return static_cast<std::uint8_t>(console.y); }

void clearScreen() {
    for (int row = 1; row <= screenRows; ++row) fillRow(row, console.attribute);
    console.x = 1;
    console.y = 1;
}

void deleteLine() { removeRow(console.y); }

void writeChar(std::uint8_t byte) {
    put(byte);
    checkBreak();
}

void writeText(const ShortText& text) {
    for (std::size_t i = 0; i < text.size(); ++i) put(text.at(i));
    checkBreak();
}

void writeLine() {
    put(13);
    put(10);
    checkBreak();
}

// A key with code 0 takes two calls: the first returns 0 and holds the scan code, the next returns
// that code without asking the platform for a key.
KeyCode readKey() {
    KeyCode result;
    if (console.secondBytePending) {
        console.secondBytePending = false;
        result = console.secondByte;
    } else {
        presentScreen();
        Key key = console.platform->takeKey();
        checkEnding();
        result = key.code;
        if (key.code == 0 && !console.platform->breakRequested()) {
            console.secondBytePending = true;
            console.secondByte = key.scan;
        }
    }
    checkBreak();
    return result;
}

// A held scan code counts as a waiting key. A break is not acted on here but at the next readKey
// or text write.
bool keyPressed() {
    presentScreen();
    if (console.secondBytePending) return true;
    const bool waiting = console.platform->keyWaiting();
    checkEnding();
    return waiting;
}

// Zero skips the sleep but still shows the screen.
void delayMs(std::uint16_t milliseconds) {
    presentScreen();
    if (milliseconds == 0) return;
    console.platform->sleepMs(milliseconds);
    checkEnding();
}

// At 18 or below the platform is not called, so an earlier tone is left as it was.
void startTone(std::uint16_t hertz) {
    if (hertz <= 18) return;
    console.platform->tone(hertz);
}

void stopTone() { console.platform->tone(0); }

// With both pending, the ending wins: its status is used and no "^C" is written.
void stopIfInterrupted() {
    checkEnding();
    checkBreak();
}

void stopWithLine(const ShortText& line, int status) {
    for (std::size_t i = 0; i < line.size(); ++i) put(line.at(i));
    put(13);
    put(10);
    endProgram(status);
}

bool callerOnConnection() { return console.platform && console.platform->onConnection(); }

void presentScreen() {
    if (!console.platform) return;
    console.platform->present(videoBuffer, console.x, console.y);
    checkEnding();
}

// Presents directly because presentScreen would call checkEnding, which would come back here for
// as long as the ending stands.
void endProgram(int status) {
    if (console.platform) console.platform->present(videoBuffer, console.x, console.y);
    throw ProgramEnd{status};
}

}  // namespace zyt

// The text console: the one output and input device of the system.
// Coordinates are 1-based, column first. Nothing here fails.
#pragma once

#include <cstdint>
#include <span>

#include "console/pc_colours.h"
#include "console/pc_keys.h"
#include "console/platform.h"
#include "console/short_text.h"
#include "console/video_buffer.h"

namespace zyt {

// Start-up: binds the console to a platform, blanks the screen in light grey
// on black, cursor at (1, 1), no key pending, break flag clear.
void startConsole(Platform& platform);

void setTextColor(PcColour colour);
void setTextBackground(PcColour colour);
TextAttribute textAttribute();
void gotoXY(std::uint8_t column, std::uint8_t row);
// Moves the cursor this many columns along its row. A target outside columns
// 1-80 is passed on as it is (as a byte), and gotoXY ignores it.
void moveColumns(int count);
std::uint8_t whereX();
std::uint8_t whereY();
void clearScreen();
void deleteLine();
void writeChar(std::uint8_t byte);
void writeText(const ShortText& text);
void writeLine();
// The text, then a line end.
void writeTextLine(const ShortText& text);
// Each row followed by a line end: the fixed pages, written in the current colour.
void writeRows(std::span<const ShortText> rows);
KeyCode readKey();
bool keyPressed();
void delayMs(std::uint16_t milliseconds);
void startTone(std::uint16_t hertz);
void stopTone();

// The break key is the platform's to see (Platform::breakRequested); the
// console examines it at the end of every readKey and every console write
// and then stops the run: "^C", a line end, status 255. When the platform
// says the run cannot go on (the terminal gone, SIGTERM), the console ends
// it after the platform call that saw it.

// For a system call that a signal interrupted (EINTR): the run ends here if
// the break key or an ending came, as it would at the next check; otherwise
// the caller tries the call again. So no retry outlives a break or SIGTERM.
void stopIfInterrupted();

// Writes the line and a line end at the cursor, with no break check, and
// ends the run with this status (the run-time error line of the I/O failure
// stop: a pending break does not cut into it).
[[noreturn]] void stopWithLine(const ShortText& line, int status);

// True when the caller is on a connection rather than at the terminal.
bool callerOnConnection();

// Makes the current screen visible now (the console does this itself before
// every wait; the program end does it once more).
void presentScreen();

}  // namespace zyt

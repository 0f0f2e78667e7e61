// The text console: the one output and input device of the system.
// Coordinates are 1-based, column first. Nothing here fails.
#pragma once

#include <cstdint>

#include "console/platform.h"
#include "console/short_text.h"
#include "console/video_buffer.h"

namespace zyt {

using KeyCode = std::uint8_t;

// Start-up: binds the console to a platform, blanks the screen in light grey
// on black, cursor at (1, 1), no key pending, break flag clear.
void startConsole(Platform& platform);
Platform& consolePlatform();

void setTextColor(std::uint8_t colour);
void setTextBackground(std::uint8_t colour);
TextAttribute textAttribute();
void gotoXY(std::uint8_t column, std::uint8_t row);
std::uint8_t whereX();
std::uint8_t whereY();
void clearScreen();
void deleteLine();
void writeChar(std::uint8_t byte);
void writeText(const ShortText& text);
void writeLine();
KeyCode readKey();
bool keyPressed();
void delayMs(std::uint16_t milliseconds);
void startTone(std::uint16_t hertz);
void stopTone();

// The break key: safe to call from a signal handler. The console examines
// the flag at the end of every readKey and every console write.
void requestBreak();
bool breakPending();

// Makes the current screen visible now (the console does this itself before
// every wait; the program end does it once more).
void presentScreen();

}  // namespace zyt

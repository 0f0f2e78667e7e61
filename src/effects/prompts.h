// Key-wait prompts: small animations that run until a key is waiting.
#pragma once

#include <cstdint>

#include "console/pc_colours.h"
#include "console/short_text.h"

namespace zyt {

// A line break, a lead-in, the text in light red and a spinning bar after it.
// Throws away one key byte already waiting when it starts. Returns with the
// key still waiting, the cursor on the bar and red (4) current.
void spinnerPrompt(const ShortText& text);
// The text with one character highlighted, bouncing from end to end; tests
// for a key after every frame. Returns with the key still waiting and the
// cursor on the first character.
void bouncePrompt(const ShortText& text, PcColour highlightColour, PcColour baseColour,
                  std::uint16_t frameDelayMs);
// White text, from one column left of the cursor, along which a blue flash
// runs forwards and back; tests for a key after every cycle, then reads and
// discards one key byte (an arrow leaves its scan code). Leaves white (15).
void pulsePrompt(const ShortText& text);

}  // namespace zyt

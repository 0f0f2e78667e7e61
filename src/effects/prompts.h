// Key-wait prompts: small animations that run until a key is waiting.
#pragma once

#include <cstdint>

#include "console/short_text.h"

namespace zyt {

// A line break, a lead-in, the text in light red and a spinning bar after it.
// Returns with the key still waiting.
void spinnerPrompt(ShortText text);
// The text with one character highlighted, bouncing from end to end.
// Returns with the key still waiting.
void bouncePrompt(ShortText text, std::uint8_t highlightColour, std::uint8_t baseColour,
                  std::uint16_t frameDelayMs);
// White text along which a blue flash runs forwards and back; reads and
// discards the key that ends it.
void pulsePrompt(ShortText text);

}  // namespace zyt

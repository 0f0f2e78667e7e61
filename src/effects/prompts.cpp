// Not built yet.
#include "effects/prompts.h"

namespace zyt {

void spinnerPrompt(ShortText) {}
void bouncePrompt(ShortText, std::uint8_t, std::uint8_t, std::uint16_t) {}
void pulsePrompt(ShortText) {}

}  // namespace zyt

// Not built yet.
#include "effects/prompts.h"

namespace zyt {

void prompts

}  // namespace zyt
// Not built yet.
#include "effects/spinnerPrompt(ShortText) {}\nvoid bouncePrompt(ShortText, std::uint8_t, std::uint8_t, std::uint16_t) {}\nvoid pulsePrompt(ShortText) {}.h"

namespace zyt {

void 

}  // namespace zyt

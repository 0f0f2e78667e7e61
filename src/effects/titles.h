// Title effects of the welcome and the closing credits.
#pragma once

#include <cstdint>

#include "console/short_text.h"

namespace zyt {

void writeCentred(std::uint8_t colour, std::uint8_t row, ShortText text);
void growRule();
void sweepTitle(ShortText text, std::uint8_t baseColour, std::uint16_t frameDelayMs);

}  // namespace zyt

// Title effects of the welcome and the closing credits.
#pragma once

#include <cstdint>

#include "console/pc_colours.h"
#include "console/short_text.h"

namespace zyt {

// Writes the text in the colour, centred on the row (an odd spare column goes
// to the right); the cursor is left after it. A text of 80 or more, or a row
// off the screen, is written from wherever the cursor stands.
void writeCentred(PcColour colour, std::uint8_t row, const ShortText& text);
// Rules on rows 10 and 13 growing from the centre in 12 steps of 50 ms, to
// columns 28-52. Leaves light grey (7) and the cursor at (53, 13).
void growRule();
// One white highlight along the text at the cursor, over all but its last
// character. Leaves the cursor on the first character and magenta (5).
void sweepTitle(const ShortText& text, PcColour baseColour, std::uint16_t frameDelayMs);

}  // namespace zyt

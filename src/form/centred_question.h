// The centred questions of the questionnaire: a question that types itself
// out from its first column, and a bracketed field of blue dots under it.
#pragma once

#include "console/short_text.h"

namespace zyt {

// Writes the text at the cursor so that it grows out of its first column,
// its end leading, 2 ms a character; leaves the cursor on its first
// character and the colour unchanged.
void revealText(const ShortText& text);

// The question centred on the row below the cursor, in light cyan; a field
// of `width` dots centred on the row below that; the cursor on its first dot.
void showCentredQuestion(const ShortText& question, int width);

// The field alone: `width` blue dots between magenta brackets, centred on
// the cursor's row; the cursor on its first dot.
void showField(int width);

}  // namespace zyt

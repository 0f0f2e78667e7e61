// The field editors: typing in place over a field the caller has drawn,
// starting at the cursor. They neither draw nor read the field around them.
#pragma once

#include <cstdint>

#include "console/short_text.h"

namespace zyt {

// The refusal: a 220 Hz tone for 100 ms.
void beep();

// Free text of 1 to limit - 1 characters; every byte but Backspace and Enter
// is taken as typed, an extended key's two bytes included. The limit is 2 to
// 81. Leaves the cursor after the last character and the colour light cyan.
ShortText editLine(std::int16_t limit);

// Ten digits typed over the mask "[(...)...-....]" from its first dot,
// skipping the ")" and the "-". Digits come out in the current colour.
ShortText editPhoneNumber();

// Waits for Y or N in either case and returns "Y" or "N"; echoes nothing.
std::uint8_t askYesNo();

}  // namespace zyt

// The listing of the echo areas, two fixed pages of rows (code page 437),
// shown on screen rows 2 to 23.
#pragma once

#include <array>

#include "console/short_text.h"

namespace zyt {

extern const std::array<ShortText, 22> echoPage1;
extern const std::array<ShortText, 22> echoPage2;

}  // namespace zyt

// The rules of the network, two fixed pages of rows (code page 437).
#pragma once

#include <array>

#include "console/short_text.h"

namespace zyt {

extern const std::array<ShortText, 20> rulesPage1;
extern const std::array<ShortText, 22> rulesPage2;

}  // namespace zyt

// Turns a picture into a crunched image laid out by the catalogue's
// conventions, which fix its bytes (and so its size) completely:
// - it opens with the first written cell's foreground code and the background
//   code 16 (then that cell's background code if it isn't black);
// - afterwards a colour code stands only where the colour changes;
// - each row writes its cells up to its last one that is not a blank on
//   black, and ends with one row break; 100 row breaks in all;
// - 3+ equal blanks are a blank run, 4+ equal other characters a character
//   run, anything shorter plain bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "art/art_picture.h"

namespace zyt::art {

constexpr int rowBreaksPerImage = 100;

std::vector<std::uint8_t> encodeCrunched(const Picture& picture);

}  // namespace zyt::art

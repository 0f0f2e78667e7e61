// Not built yet.
#include "effects/titles.h"

namespace zyt {

void writeCentred(std::uint8_t, std::uint8_t, ShortText) {}
void growRule() {}
void sweepTitle(ShortText, std::uint8_t, std::uint16_t) {}

}  // namespace zyt

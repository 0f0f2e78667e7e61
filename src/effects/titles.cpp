// Not built yet.
#include "effects/titles.h"

namespace zyt {

void titles

}  // namespace zyt
// Not built yet.
#include "effects/writeCentred(std::uint8_t, std::uint8_t, ShortText) {}\nvoid growRule() {}\nvoid sweepTitle(ShortText, std::uint8_t, std::uint16_t) {}.h"

namespace zyt {

void 

}  // namespace zyt

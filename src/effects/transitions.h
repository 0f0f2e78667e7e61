// Screen transitions: the talking-face cartoon and the scroll-off wipe.
#pragma once

#include <cstdint>

namespace zyt {

void playTransition();
void scrollOffWipe(std::uint16_t stepDelayMs);

}  // namespace zyt

// Screen transitions: the talking-face cartoon and the scroll-off wipe.
#pragma once

#include <cstdint>

namespace zyt {

// The ten transition frames, each on a cleared screen, 60 ms apart. Leaves
// frame 10, the cursor at (1, 1) and the colour as it was.
void playTransition();
// Scrolls the screen up 24 rows, one a step, waiting after each; the old row
// 25 is left on row 1. Leaves the cursor at (1, 1) and the colour as it was.
void scrollOffWipe(std::uint16_t stepDelayMs);

}  // namespace zyt

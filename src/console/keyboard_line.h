// The console's line input: one line typed with echo at the cursor and ended
// by Enter; the text is thrown away (the system only waits for the Enter).
#pragma once

namespace zyt {

void readKeyboardLine();

}  // namespace zyt

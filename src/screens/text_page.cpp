/*
 * Puts an indented bouncing prompt under a finished page and awaits a key.
 */
#include "screens/text_page.h"

#include "console/console.h"
#include "effects/prompts.h"

namespace zyt {

void pauseUnderPage() {
    writeText(blanks(17));
    bouncePrompt("Pause", white, blue, 35);
    readKey();
}

}  // namespace zyt

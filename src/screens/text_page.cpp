#include "screens/text_page.h"

#include "console/console.h"
#include "effects/prompts.h"

namespace zyt {

void writeRows(std::span<const ShortText> rows) {
    for (const ShortText& row : rows) {
        writeText(row);
        writeLine();
    }
}

void pauseUnderPage() {
    writeText(ShortText(std::string(17, ' ')));
    bouncePrompt("Pause", 15, 1, 35);
    readKey();
}

}  // namespace zyt

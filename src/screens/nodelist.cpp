// Menu item 4: the nodelist file listed line by line in magenta, then a
// Pause prompt.
#include "console/console.h"
#include "console/text_file.h"
#include "effects/prompts.h"
#include "screens/screens.h"

namespace zyt {

namespace {
const ShortText nodelistFileName = "ZYT.004";
constexpr std::uint8_t lineLength = 80;
}  // namespace

void showNodelist() {
    setTextColor(magenta);
    clearScreen();
    TextFile nodelist;
    openForReading(nodelist, nodelistFileName);
    while (!atEndOfFile(nodelist)) {
        writeText(readLineFrom(nodelist, lineLength));
        writeLine();
    }
    closeTextFile(nodelist);
    writeText(blanks(30));
    bouncePrompt(cp437(".∙°Pause°∙."), blue, green, 30);
    readKey();
}

}  // namespace zyt

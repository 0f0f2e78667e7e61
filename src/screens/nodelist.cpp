// Menu item 4: the nodelist file listed line by line in magenta, then a
// Pause prompt.
#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/file_system.h"
#include "console/text_file.h"
#include "effects/prompts.h"
#include "screens/screens.h"

namespace zyt {

namespace {

const std::string nodelistFileName = "ZYT.004";
constexpr std::uint8_t lineLength = 80;

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// DOS names have no case: an archive unpacked here may hold "zyt.004". The
// name itself when it is here, else the first in byte order that matches.
std::string nodelistNameHere() {
    std::vector<std::string> names = fileSystem().namesHere();
    if (std::find(names.begin(), names.end(), nodelistFileName) != names.end())
        return nodelistFileName;
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (sameIgnoringCase(name, nodelistFileName)) return name;
    return nodelistFileName;
}

}  // namespace

void showNodelist() {
    setTextColor(magenta);
    clearScreen();
    TextFile nodelist;
    nodelist.openForReading(ShortText(nodelistNameHere()));
    while (!nodelist.atEndOfFile()) {
        writeTextLine(nodelist.readLine(lineLength));
    }
    nodelist.close();
    writeText(blanks(30));
    bouncePrompt(cp437(".∙°Pause°∙."), blue, green, 30);
    readKey();
}

}  // namespace zyt

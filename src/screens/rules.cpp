// Menu item 2: the rules, two pages of white text on black.
#include "assets/rules_pages.h"
#include "console/console.h"
#include "screens/screens.h"
#include "screens/text_page.h"

namespace zyt {

namespace {

void showRulesPage(std::span<const ShortText> page) {
    clearScreen();
    setTextColor(white);
    writeRows(page);
    pauseUnderPage();
}

}  // namespace

void showRules() {
    showRulesPage(rulesPage1);
    showRulesPage(rulesPage2);
}

}  // namespace zyt

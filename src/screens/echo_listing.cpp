// Menu item 3: the echo areas the network carries, two pages of white text
// on black below an empty first row.
#include "assets/echo_listing_pages.h"
#include "console/console.h"
#include "screens/screens.h"
#include "screens/text_page.h"

namespace zyt {

namespace {

void showEchoPage(std::span<const ShortText> page) {
    clearScreen();
    setTextColor(white);
    writeLine();
    writeRows(page);
    pauseUnderPage();
}

}  // namespace

void showEchoListing() {
    showEchoPage(echoPage1);
    showEchoPage(echoPage2);
}

}  // namespace zyt

// The welcome: the old screen scrolls away, a greeting page in red with the
// coordinators' contact lines, then the title page with its growing rule.
// Each page ends with a prompt and one key read and thrown away.
#include <array>
#include <string>

#include "assets/screen_images.h"
#include "console/console.h"
#include "console/crunched_image.h"
#include "effects/prompts.h"
#include "effects/titles.h"
#include "effects/transitions.h"
#include "network_settings.h"
#include "screens/screens.h"

namespace zyt {

namespace {

const ShortText versionNumber = "1.01";

// Rows 1 to 10 of the greeting page. Rows 7 and 8 carry the build's contact
// settings, so the table is made when the page is drawn.
std::array<ShortText, 10> greetingPage() {
    namespace settings = networkSettings;
    return {
        ShortText("                        Welcome to ZYT Network"),
        blanks(24) + cp437("────────────────────── "),
        ShortText("                              Version ") + versionNumber,
        ShortText(),
        ShortText("   First, I thank you for downloading this information package."),
        ShortText("If you have any questions please contact:"),
        ShortText("Iron Lotus TorQ @ ") + settings::firstCoordinatorPhone + " (Rusty Gate Farm - " +
            settings::firstBoardAddress + ")",
        ShortText("Milo Quarry @ ") + settings::secondCoordinatorPhone + " (Blue Tin Shack - " +
            settings::secondBoardAddress + ") ",
        ShortText("ZYT is a network based on down to earth conversation about a large amount  "),
        ShortText("topics.  Most posters are very liberal about their methods of speaking.    "),
    };
}

}  // namespace

void playWelcome() {
    scrollOffWipe(75);

    setTextColor(red);
    clearScreen();
    writeRows(greetingPage());
    gotoXY(35, 19);  // no visible effect: the prompt starts on the next row
    spinnerPrompt("Shoot ");
    readKey();

    drawScreenImage(welcomeBackdrop);
    writeCentred(lightGrey, 11, "ZYT The Net Of The 90's");
    writeCentred(darkGrey, 12, "By [QoX]");
    growRule();
    gotoXY(35, 19);
    bouncePrompt(cp437(".·°Pause°·."), lightGreen, magenta, 70);
    readKey();
}

}  // namespace zyt

// The closing credits: a thanks page, the staff page whose contact lines fade
// to grey, and the farewell page that stays on the screen when the run ends.
#include <array>
#include <string>

#include "assets/screen_images.h"
#include "console/console.h"
#include "console/crunched_image.h"
#include "effects/prompts.h"
#include "effects/titles.h"
#include "network_settings.h"
#include "screens/screens.h"

namespace zyt {

namespace {

const std::array<ShortText, 15> thanksPage = {
    cp437("Coded By:  TorQ, Milo Quarry"),
    cp437("           Quillo"),
    cp437("                  ┌───────────────────────────────────┐"),
    cp437("                  │░▒▓█▓▒░  Shouts And Greets  ░▒▓█▓▒░│"),
    cp437("                  └───────────────────────────────────┘"),
    blanks(55),
    cp437("KobalT:            Dude Thanks For SaBLe :)"),
    cp437("Copper Twilight:   Dude, Thanks for the Tele-Confrence"),
    cp437("Stone Echo:        Thanks For Makeing Kick Ass ANSi's  "),
    cp437("And anybody else I forgot"),
    blanks(35),
    cp437("                 -Milo Quarry"),
    cp437("                 -Iron Lotus TorQ"),
    ShortText(),
    ShortText(),
};

const ShortText networkName = "Zephyr Yonder Talkline Net";

// Rows 16 to 20 of the staff page: the coordinators and their numbers.
std::array<ShortText, 5> staffBlock() {
    namespace settings = networkSettings;
    return {
        blanks(19) + "Torq - Zone Echo Coordinator/National Hub ",
        blanks(32) + settings::firstCoordinatorPhone + blanks(15),
        blanks(58),
        blanks(24) + "Milo Quarry -  Net Coordinator       ",
        blanks(32) + settings::secondCoordinatorPhone + blanks(15),
    };
}

// The staff block in one colour, from a blank in column 1 of row 15 down,
// waiting pauseMs after each of its lines (0: drawn at once).
void writeStaffBlock(PcColour colour, std::uint16_t pauseMs) {
    gotoXY(1, 15);
    setTextColor(colour);
    writeTextLine(" ");
    for (const ShortText& line : staffBlock()) {
        writeTextLine(line);
        if (pauseMs != 0) delayMs(pauseMs);
    }
}

void showThanksPage() {
    clearScreen();  // in the white on black that the menu's last item left
    writeRows(thanksPage);
    writeText(blanks(30));
    bouncePrompt(cp437(".·°Pause°·."), red, lightRed, 60);
    readKey();
}

void showStaffPage() {
    clearScreen();
    writeCentred(red, 11, "ZYT The Net Of The 90's");
    writeCentred(darkGrey, 12, cp437("The Staƒƒ:"));
    growRule();
    writeStaffBlock(white, 0);
    gotoXY(1, 24);
    spinnerPrompt("Shoot! ");  // its key is left unread
    for (PcColour colour : {white, lightGrey, darkGrey}) writeStaffBlock(colour, 50);
}

void showFarewellPage() {
    clearScreen();
    delayMs(255);
    setTextColor(darkGrey);
    gotoXY(1, 1);
    uncrunchImage(closingBackdrop, 1, 1);
    writeTextLine(blanks(34) + "Peace!");
    gotoXY(26, 4);
    sweepTitle(networkName, black, 60);
    sweepTitle(networkName, darkGrey, 70);
    gotoXY(1, 24);
}

}  // namespace

void playCredits() {
    showThanksPage();
    showStaffPage();
    showFarewellPage();
}

}  // namespace zyt

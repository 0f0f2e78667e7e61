#include "shell/main_menu.h"

#include <array>
#include <vector>

#include "assets/screen_images.h"
#include "console/console.h"
#include "console/crunched_image.h"

namespace zyt {

namespace {

struct DescriptionLine {
    std::uint8_t column;
    std::uint8_t row;
    const char* text;
};

struct MenuItemRow {
    const char* plainLabel;
    const char* highlightedLabel;
    std::vector<DescriptionLine> description;
};

const std::array<MenuItemRow, 5> menuItems = {{
    {"Apply As Node",
     "Apply As Node",
     {{17, 8, "If you wish to become a part of ZYT, please"},
      {20, 9, "fill out the App. You will be contacted"},
      {20, 10, "within 2 days of receipt of the file"}}},
    {"Read The Rules",
     "Read The Rules",
     {{16, 8, "Read The Rules And Regulations for ZYT Network"}}},
    {"Check Out The Subs",
     "Check Out The Subs",
     {{20, 8, "A small descriptive echo listing Of The Subs"}, {30, 9, "Carried By ZYT."}}},
    {"NodeList",
     "Nodelist",
     {{20, 8, "Look At The Nodelist for ZYT Network"}, {30, 9, "As Of 09/16/93"}}},
    {"Exit To Dos", "Exit To Dos", {{29, 8, "Hmmm.. Exit To Dos??!"}}},
}};

constexpr std::uint8_t labelColumn = 29;
std::uint8_t labelRow(int item) { return static_cast<std::uint8_t>(13 + item); }

}  // namespace

void drawMenuBackdrop() {
    clearScreen();
    uncrunchImage(menuBackdrop, 1, 1);
}

void drawMenu() {
    drawMenuBackdrop();
    setTextBackground(black);
    setTextColor(blue);
    for (int item = 1; item <= 5; ++item) {
        gotoXY(labelColumn, labelRow(item));
        writeText(menuItems[item - 1].plainLabel);
    }
}

void highlightMenuItem(MenuItem item) {
    drawMenu();
    setTextBackground(black);
    setTextColor(lightGrey);
    if (item >= 1 && item <= 5) {
        const MenuItemRow& row = menuItems[item - 1];
        gotoXY(labelColumn, labelRow(item));
        setTextColor(white);
        setTextBackground(black);
        writeTextLine(row.highlightedLabel);
        for (const DescriptionLine& line : row.description) {
            gotoXY(line.column, line.row);
            writeTextLine(line.text);
        }
    }
    if (item != 5) setTextColor(lightGrey);
    setTextBackground(black);
}

MenuItem chooseMenuItem() {
    MenuItem current = 1;
    highlightMenuItem(1);
    for (;;) {
        KeyCode key = readKey();
        if (key == 0) key = readKey();  // an extended key: its scan code
        // The scan codes are also the characters "H" (72) and "P" (80).
        if (key == scanUp) {
            current = static_cast<MenuItem>(current == 1 ? 5 : current - 1);
            highlightMenuItem(current);
        } else if (key == scanDown) {
            current = static_cast<MenuItem>(current == 5 ? 1 : current + 1);
            highlightMenuItem(current);
        } else if (key == keyEnter) {
            return current;
        }
    }
}

}  // namespace zyt

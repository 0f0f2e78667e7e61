// The main menu: the backdrop, five labels and one highlighted item.
#pragma once

#include <cstdint>

namespace zyt {

using MenuItem = int;  // 1 to 5

void drawMenuBackdrop();
void drawMenu();
void highlightMenuItem(std::int16_t item);
MenuItem chooseMenuItem();

}  // namespace zyt

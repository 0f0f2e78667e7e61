// The main menu: the backdrop, five labels and one highlighted item.
#pragma once

#include <cstdint>

namespace zyt {

// The number of a menu item, 1 to 5; highlightMenuItem takes any other too
// and then highlights none.
using MenuItem = std::int16_t;

void drawMenuBackdrop();
void drawMenu();
void highlightMenuItem(MenuItem item);
MenuItem chooseMenuItem();

}  // namespace zyt

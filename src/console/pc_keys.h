// The PC keyboard's codes as readKey gives them: the key's character code,
// or 0 and then the scan code of a key that has no character.
#pragma once

#include <cstdint>

namespace zyt {

using KeyCode = std::uint8_t;

// Character codes of the keys that type no letter.
inline constexpr KeyCode keyCtrlA = 1;
inline constexpr KeyCode keyCtrlC = 3;
inline constexpr KeyCode keyCtrlD = 4;
inline constexpr KeyCode keyCtrlF = 6;
inline constexpr KeyCode keyBackspace = 8;
inline constexpr KeyCode keyTab = 9;
inline constexpr KeyCode keyEnter = 13;
inline constexpr KeyCode keyCtrlS = 19;
inline constexpr KeyCode keyEscape = 27;

// Scan codes of the keys without a character (Alt with a letter or digit
// has one too: the key decoder's table).
inline constexpr KeyCode scanAltBackspace = 14;
inline constexpr KeyCode scanShiftTab = 15;
inline constexpr KeyCode scanAltEnter = 28;
inline constexpr KeyCode scanF1 = 59;
inline constexpr KeyCode scanF2 = 60;
inline constexpr KeyCode scanF3 = 61;
inline constexpr KeyCode scanF4 = 62;
inline constexpr KeyCode scanF5 = 63;
inline constexpr KeyCode scanF6 = 64;
inline constexpr KeyCode scanF7 = 65;
inline constexpr KeyCode scanF8 = 66;
inline constexpr KeyCode scanF9 = 67;
inline constexpr KeyCode scanF10 = 68;
inline constexpr KeyCode scanHome = 71;
inline constexpr KeyCode scanUp = 72;
inline constexpr KeyCode scanPageUp = 73;
inline constexpr KeyCode scanLeft = 75;
inline constexpr KeyCode scanRight = 77;
inline constexpr KeyCode scanEnd = 79;
inline constexpr KeyCode scanDown = 80;
inline constexpr KeyCode scanPageDown = 81;
inline constexpr KeyCode scanInsert = 82;
inline constexpr KeyCode scanDelete = 83;

}  // namespace zyt

#include "console/keyboard_line.h"

#include <array>
#include <cstddef>

#include "console/console.h"

namespace zyt {

namespace {

constexpr std::size_t lineCapacity = 126;

// The line as typed. Erasing leaves the characters in place behind the end,
// so Ctrl-D and Ctrl-F can bring them back.
struct KeyboardLine {
    std::array<std::uint8_t, lineCapacity> characters{};
    std::size_t length = 0;
    std::size_t furthestTyped = 0;

    void append(std::uint8_t character) {
        if (length == lineCapacity) return;
        characters[length++] = character;
        if (furthestTyped < length) furthestTyped = length;
        writeChar(character);
    }
    bool eraseLast() {
        if (length == 0) return false;
        --length;
        writeText(ShortText("\x08 \x08"));
        return true;
    }
    bool bringBack() {
        if (length == furthestTyped) return false;
        writeChar(characters[length++]);
        return true;
    }
};

}  // namespace

void readKeyboardLine() {
    KeyboardLine line;
    for (;;) {
        const KeyCode key = readKey();
        switch (key) {
        case keyEnter: writeLine(); return;
        case keyBackspace:
        case keyCtrlS: line.eraseLast(); break;
        case keyEscape:
        case keyCtrlA:
            while (line.eraseLast()) {}
            break;
        case keyCtrlD: line.bringBack(); break;
        case keyCtrlF:
            while (line.bringBack()) {}
            break;
        case 0: readKey(); break;  // an extended key: its scan code goes too
        default:
            if (key >= 32) line.append(key);
        }
    }
}

}  // namespace zyt

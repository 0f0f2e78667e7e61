#include "console/keyboard_line.h"

#include <array>
#include <cstddef>

#include "console/console.h"

namespace zyt {

namespace {

constexpr std::size_t lineCapacity = 126;

constexpr KeyCode backspace = 8;
constexpr KeyCode ctrlS = 19;
constexpr KeyCode escape = 27;
constexpr KeyCode ctrlA = 1;
constexpr KeyCode ctrlD = 4;
constexpr KeyCode ctrlF = 6;
constexpr KeyCode enter = 13;

// The line as typed. Erasing leaves the characters in place behind the end,
// so Ctrl-D and Ctrl-F can bring them back.
struct KeyboardLine {
    std::array<std::uint8_t, lineCapacity> characters{};
    std::size_t length = 0;
    std::size_t stood = 0;  // how far characters have stood

    void append(std::uint8_t character) {
        if (length == lineCapacity) return;
        characters[length++] = character;
        if (stood < length) stood = length;
        writeChar(character);
    }
    bool eraseLast() {
        if (length == 0) return false;
        --length;
        writeText(ShortText("\x08 \x08"));
        return true;
    }
    bool bringBack() {
        if (length == stood) return false;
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
        case enter: writeLine(); return;
        case backspace:
        case ctrlS: line.eraseLast(); break;
        case escape:
        case ctrlA:
            while (line.eraseLast()) {
            }
            break;
        case ctrlD: line.bringBack(); break;
        case ctrlF:
            while (line.bringBack()) {
            }
            break;
        case 0: readKey(); break;  // an extended key: its scan code goes too
        default:
            if (key >= 32) line.append(key);
        }
    }
}

}  // namespace zyt

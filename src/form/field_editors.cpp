#include "form/field_editors.h"

#include <algorithm>
#include <array>

#include "console/console.h"

namespace zyt {

namespace {

constexpr PcColour echoColour = lightCyan;
constexpr PcColour fieldColour = blue;    // the colour of a field's dots
constexpr std::int16_t longestLine = 80;  // what the working answer can hold

bool isDigit(std::uint8_t key) { return key >= '0' && key <= '9'; }

}  // namespace

void beep() {
    startTone(220);
    delayMs(100);
    stopTone();
}

ShortText editLine(std::int16_t limit) {
    // A limit past 81 would let the answer outgrow what it can hold.
    limit = std::min<std::int16_t>(limit, longestLine + 1);
    ShortText answer;
    int p = 1;  // the answer always holds p - 1 characters
    setTextColor(echoColour);
    for (;;) {
        const KeyCode key = readKey();
        if (key == keyBackspace) {
            if (p > 1) {
                moveColumns(-1);
                setTextColor(fieldColour);
                writeChar('.');
                setTextColor(echoColour);
                moveColumns(-1);
                answer.dropLast();
                --p;
            } else {
                beep();
            }
        } else if (key == keyEnter) {
            if (p > 1) return answer;
            beep();  // an empty answer is never returned
        } else if (p >= limit) {
            beep();
        } else {
            writeChar(key);
            answer += key;
            ++p;
        }
    }
}

ShortText editPhoneNumber() {
    std::array<std::uint8_t, 10> digits{};
    int n = 0;
    for (;;) {
        KeyCode key = readKey();
        while (key != keyBackspace && key != keyEnter && !isDigit(key)) key = readKey();

        if (key == keyEnter) {
            if (n == 10) break;
            beep();
        } else if (isDigit(key)) {
            if (n == 10) {
                beep();
                continue;
            }
            writeChar(key);
            digits[n] = key;
            if (n == 2 || n == 5) moveColumns(1);  // over the ")" or the "-" of the mask
            ++n;
        } else if (n > 0) {  // Backspace; with no digits it does nothing
            setTextColor(fieldColour);
            moveColumns(n == 3 || n == 6 ? -2 : -1);
            writeChar('.');
            moveColumns(-1);
            --n;
            digits[n] = 0;
            setTextColor(echoColour);
        }
    }
    ShortText number;
    for (std::uint8_t digit : digits) number += digit;
    return number;
}

std::uint8_t askYesNo() {
    for (;;) {
        KeyCode key = readKey();
        if (key >= 'a' && key <= 'z') key = static_cast<KeyCode>(key - 'a' + 'A');
        if (key == 'Y' || key == 'N') return key;
    }
}

}  // namespace zyt

/*
 * Looks up ready-made SGR parameter strings for a PC colour. The first request builds tables for
 * both the numbered and the 24-bit form, and later requests only pick an entry.
 */
#include "terminal/colours.h"

#include <array>
#include <string>

namespace zyt {

namespace {

std::string rgbParameters(const char* lead, int colour) {
    const Rgb& c = vgaPalette[colour];
    return lead + std::to_string(c.red) + ';' + std::to_string(c.green) + ';' +
           std::to_string(c.blue);
}

struct ParameterTables {
    std::array<std::string, 16> foreground, foregroundRgb;
    std::array<std::string, 8> background, backgroundRgb;
};

// The static tables live until the program exits, so the string views handed out from them stay
// valid.
const ParameterTables& parameterTables() {
    static const ParameterTables tables = [] {
        ParameterTables t;
        for (int colour = 0; colour < 16; ++colour) {
            // Colour 12 takes the base 90 plus the table entry for 12 & 7 = 4.
            t.foreground[colour] =
                std::to_string((colour < 8 ? 30 : 90) + ansiColourOfPc[colour & 7]);
            t.foregroundRgb[colour] = rgbParameters("38;2;", colour);
        }
        for (int colour = 0; colour < 8; ++colour) {
            t.background[colour] = std::to_string(40 + ansiColourOfPc[colour]);
            t.backgroundRgb[colour] = rgbParameters("48;2;", colour);
        }
        return t;
    }();
    return tables;
}

}  // namespace

// The colour is an unchecked index: 0 to 15 here, 0 to 7 for the background.
std::string_view foregroundParameters(int colour, bool truecolor) {
    const ParameterTables& t = parameterTables();
    return truecolor ? t.foregroundRgb[colour] : t.foreground[colour];
}

std::string_view backgroundParameters(int colour, bool truecolor) {
    const ParameterTables& t = parameterTables();
    return truecolor ? t.backgroundRgb[colour] : t.background[colour];
}

}  // namespace zyt

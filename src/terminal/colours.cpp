#include "terminal/colours.h"

namespace zyt {

const std::array<Rgb, 16> vgaPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

namespace {

void appendRgb(std::string& out, const char* lead, int colour) {
    const Rgb& c = vgaPalette[colour];
    out += lead;
    out += std::to_string(c.red) + ';' + std::to_string(c.green) + ';' + std::to_string(c.blue);
}

}  // namespace

void appendForeground(std::string& out, int colour, bool truecolor) {
    if (truecolor) return appendRgb(out, "38;2;", colour);
    int base = colour < 8 ? 30 : 90;
    out += std::to_string(base + ansiColourOfPc[colour & 7]);
}

void appendBackground(std::string& out, int colour, bool truecolor) {
    if (truecolor) return appendRgb(out, "48;2;", colour);
    out += std::to_string(40 + ansiColourOfPc[colour & 7]);
}

}  // namespace zyt

// A screen of cells as text for a terminal: UTF-8 glyphs and SGR colours.
#pragma once

#include <string>

#include "art/crunched_reader.h"

namespace zyt::art {

struct PreviewStyle {
    bool exactColours = false;  // 24-bit VGA colours instead of the terminal's 16
    bool ruler = false;         // column ruler above, row numbers on the left
    int rows = 25;
};

std::string ansiPreview(const ScreenCells& screen, const PreviewStyle& style);

}  // namespace zyt::art

// Crunched screen images: a run-length text-screen format decoded straight
// into the video buffer.
#pragma once

#include <cstdint>

namespace zyt {

struct CrunchedImage {
    const std::uint8_t* bytes;
    std::uint16_t length;
};

// Decodes the image into the video buffer from the cell at (column, row).
// Touches neither the cursor nor the current attribute.
void uncrunchImage(const CrunchedImage& image, int column, int row);

// clearScreen, then the image from the top-left cell.
void drawScreenImage(const CrunchedImage& image);

}  // namespace zyt

#include "console/crunched_image.h"

#include "console/console.h"
#include "console/video_buffer.h"

namespace zyt {

namespace {

// The decoder's state, made afresh for every image.
struct Decoder {
    TextAttribute attribute = 0;
    std::size_t position;  // cell index of the next cell
    std::size_t rowStart;  // cell index where the current line began

    void store(std::uint8_t character) {
        if (position < screenCells) {  // nothing lands past column 80 of row 25
            videoBuffer[position * 2] = character;
            videoBuffer[position * 2 + 1] = attribute;
        }
        ++position;
    }
    void storeRun(int count, std::uint8_t character) {
        for (int i = 0; i < count; ++i) store(character);
    }
};

}  // namespace

void uncrunchImage(const CrunchedImage& image, int column, int row) {
    std::size_t start =
        static_cast<std::size_t>(row - 1) * screenColumns + static_cast<std::size_t>(column - 1);
    Decoder d{0, start, start};
    const std::uint8_t* next = image.bytes;
    std::size_t remaining = image.length;
    while (remaining > 0) {
        std::uint8_t byte = *next++;
        --remaining;
        if (byte >= 32) {
            d.store(byte);
        } else if (byte <= 15) {
            d.attribute = static_cast<TextAttribute>((d.attribute & 0xF0) | byte);
        } else if (byte <= 23) {
            d.attribute = static_cast<TextAttribute>((d.attribute & 0x8F) | ((byte - 16) << 4));
        } else if (byte == 24) {
            d.rowStart += screenColumns;
            d.position = d.rowStart;
        } else if (byte == 25) {
            if (remaining < 1) break;  // a run cut off by the end: nothing of it is drawn
            int count = *next++ + 1;
            --remaining;
            d.storeRun(count, 32);
        } else if (byte == 26) {
            if (remaining < 2) break;
            int count = *next++ + 1;
            std::uint8_t character = *next++;
            remaining -= 2;
            d.storeRun(count, character);
        } else if (byte == 27) {
            d.attribute ^= 0x80;
        }
        // 28-31: no effect
    }
}

void drawScreenImage(const CrunchedImage& image) {
    clearScreen();
    uncrunchImage(image, 1, 1);
}

}  // namespace zyt

/*
 * Encodes a picture as a stream of colour codes, characters, runs and row breaks. encodeCrunched
 * builds an Encoder from the whole picture, feeds it the rows from top to bottom and calls finish
 * once, which moves the bytes out. The current colour is carried from one row to the next, so the
 * rows can't be encoded separately or out of order.
 */
#include "art/crunch_encoder.h"

#include <stdexcept>

namespace zyt::art {

namespace {

constexpr std::uint8_t rowBreak = 24, blankRun = 25, characterRun = 26;
constexpr std::size_t maxImageBytes = 0xFFFF;  // the length travels as 16 bits

class Encoder {
public:
    explicit Encoder(const Picture& picture) {
        // The opening codes come from the first cell that is written at all.
        std::uint8_t first = 0;
        for (const Row& row : picture.rows)
            if (writtenLength(row) > 0) {
                first = row[0].attribute;
                break;
            }
        out_.push_back(first & 0x0F);
        out_.push_back(16);
        // Background black is recorded to match the 16 just written. A first cell of 1E thus gives
        // 14, 16, and its own colour() call then adds 17. A picture with nothing written opens
        // with 0, 16.
        attribute_ = first & 0x0F;
    }

    void row(const Row& cells) {
        std::size_t length = static_cast<std::size_t>(writtenLength(cells));
        for (std::size_t x = 0; x < length;) {
            std::size_t same = 1;
            while (x + same < length && cells[x + same] == cells[x]) ++same;
            colour(cells[x].attribute);
            put(cells[x].character, same);
            x += same;
        }
        out_.push_back(rowBreak);
    }

    std::vector<std::uint8_t> finish(std::size_t rowsDrawn) {
        // Each drawn row has already ended with its break, so 25 rows leave 75 to add.
        for (std::size_t r = rowsDrawn; r < rowBreaksPerImage; ++r) out_.push_back(rowBreak);
        if (out_.size() > maxImageBytes)
            throw std::length_error("a crunched image longer than 65535 bytes");
        return std::move(out_);
    }

private:
    void colour(std::uint8_t wanted) {
        if ((wanted & 0x0F) != (attribute_ & 0x0F)) out_.push_back(wanted & 0x0F);
        if ((wanted & 0x70) != (attribute_ & 0x70))
            out_.push_back(static_cast<std::uint8_t>(16 + ((wanted >> 4) & 7)));
        attribute_ = wanted;
    }

    // `count` equal cells of one character in the current colour.
    void put(std::uint8_t character, std::size_t count) {
        // A run starts where it saves a byte: a blank run takes two bytes, a character run three.
        std::size_t runFrom = character == 32 ? 3 : 4;
        if (count >= runFrom) {
            if (character == 32) {
                out_.push_back(blankRun);
            } else {
                out_.push_back(characterRun);
            }
            out_.push_back(static_cast<std::uint8_t>(count - 1));  // a row holds at most 80 cells
            if (character != 32) out_.push_back(character);
        } else {
            out_.insert(out_.end(), count, character);
        }
    }

    std::vector<std::uint8_t> out_;
    std::uint8_t attribute_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeCrunched(const Picture& picture) {
    if (picture.rows.size() > static_cast<std::size_t>(maxRows))
        throw std::length_error("a picture of more than 25 rows");
    Encoder encoder(picture);
    for (const Row& row : picture.rows) {
        // This limit keeps a run's count - 1 within its single byte.
        if (row.size() > static_cast<std::size_t>(maxColumns))
            throw std::length_error("a row of more than 80 cells");
        encoder.row(row);
    }
    return encoder.finish(picture.rows.size());
}

}  // namespace zyt::art

// Reads a crunched image command by command, as the decoder sees it, for the
// dump and the preview. A reading of its own, not the console's decoder: the
// dump needs every command with its offset and size, and a test holds the two
// readings to the same cells.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zyt::art {

struct Command {
    enum Kind {
        foreground,
        background,
        rowBreak,
        blankRun,
        characterRun,
        blinkToggle,
        skipped,
        character,
        cutOff
    };
    Kind kind;
    std::size_t offset;      // of its first byte
    std::size_t size;        // bytes it takes
    std::uint8_t value = 0;  // colour, character or run character
    int count = 1;           // cells a run writes
};

class CrunchedReader {
public:
    explicit CrunchedReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool done() const { return next_ >= bytes_.size(); }
    // The next command; a run cut off by the end of the bytes is `cutOff`
    // and ends the reading.
    Command read();

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t next_ = 0;
};

// The screen as 2000 cells of (character, attribute), row by row.
struct ScreenCells {
    std::array<std::uint8_t, 2000> characters;
    std::array<std::uint8_t, 2000> attributes;
    std::array<bool, 2000> written{};
};

// Decodes onto a screen cleared to blanks in `clearAttribute`.
ScreenCells decodeToScreen(std::span<const std::uint8_t> bytes, std::uint8_t clearAttribute);

}  // namespace zyt::art

/*
 * Splits crunched bytes into commands and applies them to a screen. read() alone decides where a
 * command ends, and decodeToScreen turns the results into cells. Callers must check done() before
 * each read(), which takes its first byte unchecked.
 */
#include "art/crunched_reader.h"

namespace zyt::art {

Command CrunchedReader::read() {
    std::size_t at = next_++;
    std::uint8_t byte = bytes_[at];
    auto available = bytes_.size() - next_;
    if (byte >= 32) return {Command::character, at, 1, byte};
    if (byte <= 15) return {Command::foreground, at, 1, byte};
    if (byte <= 23) return {Command::background, at, 1, static_cast<std::uint8_t>(byte - 16)};
    if (byte == 24) return {Command::rowBreak, at, 1};
    if (byte == 27) return {Command::blinkToggle, at, 1};
    if (byte >= 28) return {Command::skipped, at, 1, byte};
    // Just 25 and 26 are left here: a blank run has a count, a character run a count and a
    // character.
    std::size_t operands = byte == 25 ? 1 : 2;
    if (available < operands) {
        // Moving to the end makes done() true, so the leftover operands are not read as commands.
        next_ = bytes_.size();
        return {Command::cutOff, at, 1 + available, byte};
    }
    // The byte holds one less than the count, so 0 means 1 cell and 255 means 256.
    int count = bytes_[next_] + 1;
    std::uint8_t glyph = byte == 25 ? 32 : bytes_[next_ + 1];
    next_ += operands;
    return {byte == 25 ? Command::blankRun : Command::characterRun, at, 1 + operands, glyph, count};
}

ScreenCells decodeToScreen(std::span<const std::uint8_t> bytes, std::uint8_t clearAttribute) {
    ScreenCells screen;
    screen.characters.fill(32);
    screen.attributes.fill(clearAttribute);
    std::uint8_t attribute = 0;
    std::size_t position = 0, rowStart = 0;
    // Cells past the 2000th are dropped, but the position still advances.
    auto store = [&](std::uint8_t character, int count) {
        for (int i = 0; i < count; ++i, ++position)
            if (position < screen.characters.size()) {
                screen.characters[position] = character;
                screen.attributes[position] = attribute;
                screen.written[position] = true;
            }
    };
    CrunchedReader reader(bytes);
    while (!reader.done()) {
        Command c = reader.read();
        switch (c.kind) {
        case Command::foreground:
            attribute = static_cast<std::uint8_t>((attribute & 0xF0) | c.value);
            break;
        case Command::background:
            attribute = static_cast<std::uint8_t>((attribute & 0x8F) | (c.value << 4));
            break;
        // The next row is measured from the row start, wherever the writing had got to.
        case Command::rowBreak: position = rowStart += 80; break;
        case Command::blinkToggle: attribute ^= 0x80; break;
        case Command::character:
        case Command::blankRun:
        case Command::characterRun: store(c.value, c.count); break;
        case Command::skipped:
        case Command::cutOff: break;
        }
    }
    return screen;
}

}  // namespace zyt::art

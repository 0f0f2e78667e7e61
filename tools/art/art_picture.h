// A picture as its source describes it: up to 25 rows of up to 80 cells,
// each cell a CP437 character byte and a colour attribute. Rows may be
// shorter than 80; the cells after a row's end are not part of the picture.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zyt::art {

constexpr int maxColumns = 80;
constexpr int maxRows = 25;

struct Cell {
    std::uint8_t character = 32;
    std::uint8_t attribute = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

using Row = std::vector<Cell>;

struct Picture {
    std::vector<Row> rows;

    // Sets a cell, growing the picture with blanks on black as needed.
    void put(int column, int row, Cell cell);
    // The cell at 1-based (column, row); a blank on black outside the rows.
    Cell at(int column, int row) const;
    friend bool operator==(const Picture&, const Picture&) = default;
};

// A blank on black: at the end of a row such cells are left out of the image.
inline bool isBlankOnBlack(Cell cell) {
    return cell.character == 32 && (cell.attribute & 0x70) == 0;
}

// How many cells of the row an image writes: everything up to its last cell
// that is not a blank on black.
int writtenLength(const Row& row);

// A fault in a picture source, with its place: "file:line: what".
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void failAt(const std::string& file, int line, const std::string& what);

}  // namespace zyt::art

/*
 * Stores cells in rows that grow on demand, taking 1-based positions and turning them into 0-based
 * indexes.
 */
#include "art/art_picture.h"

namespace zyt::art {

// Both positions must be at least 1. Putting a cell at row 3 of an empty picture leaves rows 1 and
// 2 with no cells.
void Picture::put(int column, int row, Cell cell) {
    if (rows.size() < static_cast<std::size_t>(row)) rows.resize(static_cast<std::size_t>(row));
    Row& r = rows[static_cast<std::size_t>(row - 1)];
    if (r.size() < static_cast<std::size_t>(column)) r.resize(static_cast<std::size_t>(column));
    r[static_cast<std::size_t>(column - 1)] = cell;
}

Cell Picture::at(int column, int row) const {
    if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return {};
    const Row& r = rows[static_cast<std::size_t>(row - 1)];
    if (column < 1 || static_cast<std::size_t>(column) > r.size()) return {};
    return r[static_cast<std::size_t>(column - 1)];
}

// A space on a coloured background, such as attribute 0x10, still counts.
int writtenLength(const Row& row) {
    int length = static_cast<int>(row.size());
    while (length > 0 && isBlankOnBlack(row[static_cast<std::size_t>(length - 1)])) --length;
    return length;
}

void failAt(const std::string& file, int line, const std::string& what) {
    throw SourceError(file + ":" + std::to_string(line) + ": " + what);
}

}  // namespace zyt::art

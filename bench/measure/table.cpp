/*
 * Lays out rows of text cells as a table and writes it to standard output. A first pass over the
 * stored rows finds the width of each column, and a second pads the cells to those widths. Widths
 * count bytes, so columns line up when each character takes one byte. The two number helpers turn
 * values into cell text before a row is added.
 */
#include "measure/table.h"

#include <algorithm>

namespace zyt::bench {

void Table::print() const {
    std::vector<std::size_t> widths;
    for (const auto& row : rows_) {
        // The maximum keeps a short row from dropping columns already measured; new columns start
        // at width 0.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
    }
    auto line = [&](const std::vector<std::string>& row) {
        std::string text = "|";
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const std::string cell = i < row.size() ? row[i] : "";
            // The first column (names) to the left, numbers to the right.
            const std::string pad(widths[i] - cell.size(), ' ');
            text += ' ';
            text += i == 0 ? cell : pad;
            text += i == 0 ? pad : cell;
            text += " |";
        }
        std::printf("%s\n", text.c_str());
    };
    std::printf("\n%s\n\n", title_.c_str());
    // The constructor stores the header first, so row 0 exists even when no rows were added.
    line(rows_[0]);
    std::string rule = "|";
    // The 2 covers the blank on each side of a cell: width 5 gives seven dashes.
    for (std::size_t width : widths) rule += std::string(width + 2, '-') + "|";
    std::printf("%s\n", rule.c_str());
    for (std::size_t r = 1; r < rows_.size(); ++r) line(rows_[r]);
    std::fflush(stdout);
}

std::string fixed(double value, int decimals) {
    char text[64];
    // Text beyond 63 characters is cut off; fixed(2.5, 2) gives "2.50".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string count(std::size_t value) { return std::to_string(value); }

}  // namespace zyt::bench

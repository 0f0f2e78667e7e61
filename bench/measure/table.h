// A plain text table for the measurements: a title, a header, rows of cells,
// columns as wide as their widest cell.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zyt::bench {

class Table {
public:
    Table(std::string title, std::vector<std::string> header) : title_(std::move(title)) {
        rows_.push_back(std::move(header));
    }
    void add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
    void print() const;

private:
    std::string title_;
    std::vector<std::vector<std::string>> rows_;
};

// Numbers as the tables show them.
std::string fixed(double value, int decimals);
std::string count(std::size_t value);

}  // namespace zyt::bench

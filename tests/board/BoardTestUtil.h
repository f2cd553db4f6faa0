#pragma once
// Small helpers shared by the board tests.

#include <sstream>
#include <string>
#include <vector>

namespace zoble::boardtest {

/// Nine rows of nine copies of a cell text.
inline std::vector<std::string> Rows(const std::string& fill) {
    std::string row;
    for (int i = 0; i < 9; ++i) row += (i ? " " : "") + fill;
    return std::vector<std::string>(9, row);
}

/// Replaces the cell text at (x, y) of top-first rows.
inline void Put(std::vector<std::string>& rows, int x, int y, const std::string& cell) {
    std::istringstream in(rows[std::size_t(8 - y)]);
    std::vector<std::string> cells;
    std::string t;
    while (in >> t) cells.push_back(t);
    cells[std::size_t(x)] = cell;
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? " " : "") + cells[i];
    rows[std::size_t(8 - y)] = out;
}

}  // namespace zoble::boardtest

#pragma once
// Builds a MatchGrid from a picture: one string per row, the top row first.
//   R O Y G B P  plain pieces of colours 0..5     (lower case: protected piece)
//   1..6         line bombs: 1-3 ... see below
//   .            a cell without a piece            #  no cell
//   X            a cell whose piece never matches (no colour)
//   H V          horizontal / vertical line bomb of colour 0 (red)
//   A            area bomb of colour 0             W  rainbow piece (no colour)
//   C            candy piece (no colour)           K  a cell that cannot be crushed, holding a red piece
//   J            a red piece under an obstacle (data grid and cell)

#include <string>
#include <vector>

#include "play/MatchGrid.h"

namespace zoble::testgrid {

inline int ColorOf(char c) {
    switch (c) {
        case 'R': case 'r': return 0;
        case 'O': case 'o': return 1;
        case 'Y': case 'y': return 2;
        case 'G': case 'g': return 3;
        case 'B': case 'b': return 4;
        case 'P': case 'p': return 5;
        default: return -1;
    }
}

inline MatchGrid Make(const std::vector<std::string>& rows) {
    MatchGrid g;
    g.Clear();
    const int h = static_cast<int>(rows.size());
    int w = 0;
    for (auto& r : rows) w = std::max(w, static_cast<int>(r.size()));
    g.width = w;
    g.height = h;
    for (int row = 0; row < h; ++row) {
        const int y = h - 1 - row;
        for (int x = 0; x < static_cast<int>(rows[row].size()); ++x) {
            const char c = rows[row][x];
            if (c == '#' || c == ' ') continue;
            const bool block = c == 'J';
            g.SetCell(x, y, c != 'K', block);
            if (c == '.') continue;
            const int col = ColorOf(c);
            if (col >= 0) {
                g.SetPiece(x, y, int(ChipType::SimpleChip), col, true, c >= 'a' && c <= 'z', 0);
                continue;
            }
            switch (c) {
                case 'X': g.SetPiece(x, y, int(ChipType::SimpleChip), -1); break;
                case 'H': g.SetPiece(x, y, int(ChipType::HBomb), 0, true, false, 1); break;
                case 'V': g.SetPiece(x, y, int(ChipType::VBomb), 0, true, false, 1); break;
                case 'A': g.SetPiece(x, y, int(ChipType::SimpleBomb), 0, true, false, 3); break;
                case 'W': g.SetPiece(x, y, int(ChipType::RainbowBomb), -1, true, false, 2); break;
                case 'C': g.SetPiece(x, y, int(ChipType::CandyChip), -1, true, false, 0); break;
                case 'K': g.SetPiece(x, y, int(ChipType::SimpleChip), 0); break;
                case 'J': g.SetPiece(x, y, int(ChipType::SimpleChip), 0); break;
                default: break;
            }
        }
    }
    g.Finish();
    return g;
}

}  // namespace zoble::testgrid

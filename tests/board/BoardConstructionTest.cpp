/*
 * Builds nine-by-nine boards from text and checks the result: where the board is centred, how
 * cells are looked up, which neighbours are linked, what outline is drawn and which cells hold
 * pieces. Each test fills a BoardSpec with nine strings of space-separated cell codes, constructs
 * a BoardHarness from it and queries the board without stepping a frame. The strings run from the
 * top of the board down while y runs up, so the row for y is rows[8 - y].
 */
#include <gtest/gtest.h>

#include "support/board/BoardHarness.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "play/GameMain.h"

namespace zoble {
namespace {

using test::BoardHarness;
using test::BoardSpec;

// The separator goes before each code but the first, so a row splits into exactly nine cells.
std::vector<std::string> Full(const std::string& cell = "R") {
    std::string row;
    for (int i = 0; i < 9; ++i) row += (i ? " " : "") + cell;
    return std::vector<std::string>(9, row);
}

// Rows of a board whose missing columns and rows are given.
std::vector<std::string> WithHoles(std::vector<int> emptyColumns, std::vector<int> emptyRows) {
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r) {
        // The first string is the top row: r = 0 gives y = 8 and r = 8 gives y = 0.
        const int y = 8 - r;
        std::string row;
        for (int x = 0; x < 9; ++x) {
            // A cell is missing when either its column or its row is listed, so one entry clears a
            // whole line of nine.
            bool hole = std::find(emptyColumns.begin(), emptyColumns.end(), x) != emptyColumns.end() ||
                        std::find(emptyRows.begin(), emptyRows.end(), y) != emptyRows.end();
            row += (x ? " " : "") + std::string(hole ? "0" : "R");
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(BoardConstruction, CentringFollowsTheEmptyColumnsAndRows) {
    struct Case {
        std::vector<int> columns, rows;
        float x, y;
    };
    // Each surplus empty line on one side shifts the board by 34, half the 68 between cells.
    // Columns {0, 1, 8} leave a surplus of one on the left, hence -34; rows {0, 8} cancel out.
    const Case cases[] = {
        {{}, {}, 0, 0},           // full board
        {{0}, {}, -34, 0},        // more empty columns on the left: move left
        {{8}, {}, 34, 0},         // on the right: move right
        {{0, 8}, {}, 0, 0},       // balanced
        {{0, 1, 8}, {}, -34, 0},  // two left, one right
        {{}, {8}, 0, 34},         // an empty top row: move up
        {{}, {0}, 0, -34},        // an empty bottom row: move down
        {{8}, {0, 8}, 34, 0},
    };
    for (const Case& c : cases) {
        BoardSpec spec;
        spec.rows = WithHoles(c.columns, c.rows);
        BoardHarness h(spec);
        engine::Vector3 p = h.board().slotGroup->transform()->position();
        EXPECT_FLOAT_EQ(p.x, c.x) << "columns " << c.columns.size() << " rows " << c.rows.size();
        EXPECT_FLOAT_EQ(p.y, c.y);
        // The cells are centred on the panel's board position (the origin here).
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // Missing cells have no slot and are skipped, so the bounds cover only the cells that
        // exist.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = h.SlotAt(x, y)) {
                    engine::Vector3 q = s->Position();
                    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
                    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
                }
        // Opposite extremes cancel when the cells are centred. With column 0 empty, the centres
        // run from -238 to 238 after the shift.
        EXPECT_NEAR(minX + maxX, 0, 1e-3);
        EXPECT_NEAR(minY + maxY, 0, 1e-3);
    }
}

TEST(BoardConstruction, CellTableAndQueries) {
    BoardSpec spec;
    spec.rows = Full();
    BoardHarness h(spec);
    BoardManager& b = h.board();
    // The table is stored column by column, at index x * 9 + y: (1, 0) is entry 9 and (0, 8) is
    // entry 8.
    EXPECT_EQ(b.GetSlot(1, 0), b.slots[9].get());
    EXPECT_EQ(b.GetSlot(0, 8), b.slots[8].get());
    EXPECT_EQ(b.GetSlot(-1, 0), nullptr);
    EXPECT_EQ(b.GetSlot(9, 0), nullptr);
    // Despite its name, this returns true for a coordinate on the board and false for one outside
    // it.
    EXPECT_TRUE(b.IsInvalidCoordi(0, 0));
    EXPECT_FALSE(b.IsInvalidCoordi(-1, 0));
    EXPECT_EQ(b.GetGateDirection(4, 0), 2);
    EXPECT_EQ(b.GetGateDirection(4, 8), 1);
    EXPECT_EQ(b.GetGateDirection(0, 4), 4);
    EXPECT_EQ(b.GetGateDirection(8, 4), 3);
    // An inner cell gives 3, the same as the right edge, so 3 alone does not tell that a cell lies
    // on that edge.
    EXPECT_EQ(b.GetGateDirection(4, 4), 3);
    EXPECT_EQ(b.GetSlotPosition(4, 4), b.slotGroup->transform()->position());
    EXPECT_EQ(b.GetSlot(3, 4)->gameObject()->name(), "Slot_3x4");
    EXPECT_EQ(h.PieceCount(), 81);
    EXPECT_EQ(h.gm().eventCount, 1);
}

TEST(BoardConstruction, WallsCutLinksAndTunnelsKeepTwoSides) {
    BoardSpec spec;
    spec.rows = Full();
    spec.rows[8 - 3] = "R:WH R R R R:TN2 R R R:TN7 R";  // row y = 3
    BoardHarness h(spec);
    Slot* a = h.SlotAt(0, 3);
    // The wall lies between (0, 3) and (0, 4). It also cuts the diagonal to (1, 4), and each link
    // must be gone from both ends.
    EXPECT_EQ(a->Near(Side::Top), nullptr);
    EXPECT_EQ(a->Near(Side::TopRight), nullptr);
    EXPECT_EQ(h.SlotAt(0, 4)->Near(Side::Bottom), nullptr);
    EXPECT_EQ(h.SlotAt(1, 4)->Near(Side::BottomLeft), nullptr);
    EXPECT_TRUE(a->wallMask[int(Side::Top)]);
    EXPECT_EQ(h.board().listWall.size(), 1u);
    // Tunnel code 2: open only above and below.
    Slot* t = h.SlotAt(4, 3);
    // This cell has all eight neighbours on a full board, so a null link can only come from the
    // tunnel.
    EXPECT_NE(t->Near(Side::Top), nullptr);
    EXPECT_NE(t->Near(Side::Bottom), nullptr);
    for (Side s : {Side::Left, Side::Right, Side::TopLeft, Side::TopRight, Side::BottomLeft, Side::BottomRight})
        EXPECT_EQ(t->Near(s), nullptr) << int(s);
    // Code 7 cuts only the diagonals.
    Slot* u = h.SlotAt(7, 3);
    for (Side s : {Side::Top, Side::Bottom, Side::Left, Side::Right}) EXPECT_NE(u->Near(s), nullptr);
    for (Side s : {Side::TopLeft, Side::TopRight, Side::BottomLeft, Side::BottomRight}) EXPECT_EQ(u->Near(s), nullptr);
}

TEST(BoardConstruction, OutlineOfAnOddShape) {
    BoardSpec spec;
    spec.rows = Full();
    spec.rows[8 - 4] = "R R R R 0 R R R R";  // no cell (4, 4)
    BoardHarness h(spec);
    BoardManager& b = h.board();
    // Outline coordinates name cell corners, not cells, so they run from 0 to 9; (x, y) is the
    // lower left corner of cell (x, y).
    EXPECT_EQ(b.GetOutlineType(0, 9), BoardOutlineType::RoundLT);
    EXPECT_EQ(b.GetOutlineType(9, 9), BoardOutlineType::RoundRT);
    EXPECT_EQ(b.GetOutlineType(0, 0), BoardOutlineType::RoundLB);
    EXPECT_EQ(b.GetOutlineType(9, 0), BoardOutlineType::RoundRB);
    EXPECT_EQ(b.GetOutlineType(3, 9), BoardOutlineType::HT);
    EXPECT_EQ(b.GetOutlineType(3, 0), BoardOutlineType::HB);
    EXPECT_EQ(b.GetOutlineType(0, 3), BoardOutlineType::VL);
    EXPECT_EQ(b.GetOutlineType(9, 3), BoardOutlineType::VR);
    EXPECT_EQ(b.GetOutlineType(2, 2), BoardOutlineType::Null);
    // The missing cell (4, 4) has its corners at x and y of 4 and 5, and each type names the
    // corner's place around the hole.
    EXPECT_EQ(b.GetOutlineType(4, 4), BoardOutlineType::LB);
    EXPECT_EQ(b.GetOutlineType(5, 4), BoardOutlineType::RB);
    EXPECT_EQ(b.GetOutlineType(4, 5), BoardOutlineType::LT);
    EXPECT_EQ(b.GetOutlineType(5, 5), BoardOutlineType::RT);
    // 36 edge pieces around the board and four around the hole.
    EXPECT_EQ(b.BoardOutlineGroup->transform()->childCount(), 40);
}

TEST(BoardConstruction, PiecesOnlyWhereTheObstacleHoldsOne) {
    BoardSpec spec;
    spec.rows = Full("N1");
    // This is the top row, y = 8, and the codes fill x = 0 to 8 in order.
    spec.rows[0] = "O1 O2.1 O10 O11.2.H3 N9 E N2 N3 N4";
    BoardHarness h(spec);
    EXPECT_NE(h.ChipAt(0, 8), nullptr);  // a jail holds its piece
    EXPECT_EQ(h.ChipAt(1, 8), nullptr);
    EXPECT_EQ(h.ChipAt(2, 8), nullptr);
    EXPECT_EQ(h.ChipAt(3, 8), nullptr);
    EXPECT_EQ(h.ChipAt(4, 8), nullptr);  // the value 9 makes no piece
    EXPECT_EQ(h.ChipAt(5, 8), nullptr);
    // The code N2 yields id 1, and the piece grid holds the same id; a cell without a piece reads
    // -1 there.
    EXPECT_EQ(h.ChipAt(6, 8)->id, 1);
    EXPECT_EQ(h.Grid(6, 8), 1);
    EXPECT_EQ(h.Grid(5, 8), -1);
}

}  // namespace
}  // namespace zoble

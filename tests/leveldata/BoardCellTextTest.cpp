// The cell text of a board record: reading each cell grammar into the model and writing it back.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"

namespace zoble::test {
namespace {

// 81 cells of "R" with one cell replaced.
std::string CellsWith(int x, int y, const std::string& cell) {
  std::string out;
  for (int i = 0; i < 81; ++i) {
    if (i > 0) out += ',';
    // The index counts along x first, nine cells to a row: x = 2, y = 1 is cell 11.
    out += (i == y * 9 + x) ? cell : "R";
  }
  return out;
}

// The goal belongs to the case because some tokens are written back only under a matching goal.
struct CellCase {
  const char* in;
  int x, y;
  GoalTarget goal;
  const char* out;  // the cell as written back
};

class CellRoundTrip : public LevelDataTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(CellRoundTrip, WritesBackTheCell) {
  const CellCase& c = GetParam();
  MapBoardData board(Record(CellsWith(c.x, c.y, c.in)));
  EXPECT_EQ(board.GetSlotInfoJsonFormat(c.x, c.y, c.goal), c.out) << "read from " << c.in;
  // The fixture collects log messages; a cell inside the format must read without leaving one.
  EXPECT_TRUE(logs.empty()) << logs.front();
}

// Input and output differ where the writer has one normal form. N-1 becomes R, N2L loses its
// colour and becomes N0L, and O8.H2 comes back as O8.B2. Parts are put in a fixed order, so R:G:GS
// turns into R:GS:G, and the default direction DD is left out. A missing cell "0" drops its parts.
// BDS survives under BringDown but is lost under Score, so saving with the wrong goal loses data.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellRoundTrip,
    ::testing::Values(
        CellCase{"R", 0, 0, GoalTarget::Score, "R"}, CellCase{"E", 1, 0, GoalTarget::Score, "E"},
        CellCase{"N3", 2, 0, GoalTarget::Score, "N3"}, CellCase{"N-1", 3, 0, GoalTarget::Score, "R"},
        CellCase{"N0W", 4, 0, GoalTarget::Score, "N0W"}, CellCase{"N2L", 4, 0, GoalTarget::Score, "N0L"},
        CellCase{"N9", 4, 4, GoalTarget::Score, "N9"},
        CellCase{"N3H:G:DDL:O1:J", 5, 0, GoalTarget::Score, "N3H:G:DDL:O1:J"},
        CellCase{"R:GS:DU", 0, 8, GoalTarget::Score, "R:GS:DU"},
        CellCase{"R:G:GS", 1, 8, GoalTarget::Score, "R:GS:G"},
        CellCase{"O13.2:1", 6, 0, GoalTarget::Score, "O13.2:1"}, CellCase{"O2.3", 7, 0, GoalTarget::Score, "O2.3"},
        CellCase{"O6", 7, 1, GoalTarget::Score, "O6"},
        CellCase{"O8.H2.T1", 0, 1, GoalTarget::Digging, "O8.B2.T1"},
        CellCase{"O8.S3.T1", 0, 1, GoalTarget::Digging, "O8.S3.T1"},
        CellCase{"O11.4.H2", 0, 1, GoalTarget::Score, "O11.4.H2"},
        CellCase{"R:DLL", 1, 1, GoalTarget::Score, "R:DLL"}, CellCase{"R:DL", 1, 1, GoalTarget::Score, "R:DL"},
        CellCase{"R:DD", 1, 1, GoalTarget::Score, "R"},
        CellCase{"R:RAIL4503", 2, 1, GoalTarget::Score, "R:RAIL4503"},
        CellCase{"0:G:J", 3, 1, GoalTarget::Score, "0"}, CellCase{"0:B2:J:MK:WH:WV", 3, 1, GoalTarget::Score, "0"},
        CellCase{"R:WH:WV:YARN.2:RBN05.3:TN3:SAFE:MK:B2", 4, 1, GoalTarget::Score,
                 "R:B2:MK:SAFE:TN3:RBN05.3:YARN.2:WH:WV"},
        CellCase{"R:RB36", 2, 8, GoalTarget::RescueGingerMan, "R:RB36"},
        CellCase{"R:BDS", 5, 8, GoalTarget::BringDown, "R:BDS"},
        CellCase{"R:BDE", 5, 0, GoalTarget::CollectCracker, "R:BDE"},
        CellCase{"R:BDS", 5, 8, GoalTarget::Score, "R"},
        // Kept whole: a safe rail cell and a pastry bag's parameters.
        CellCase{"R:RAIL45SAFE", 6, 1, GoalTarget::Score, "R:RAIL45SAFE"},
        CellCase{"R:RAIL4503SAFE", 6, 1, GoalTarget::Score, "R:RAIL4503SAFE"},
        CellCase{"R:O6.2.3", 7, 2, GoalTarget::Score, "R:O6.2.3"},
        CellCase{"E:O6.1.0", 7, 2, GoalTarget::Score, "E:O6.1.0"}));

TEST_F(LevelDataTest, CellPartsSetTheModel) {
  // One cell that uses many parts at once: 3 is the chip, H the power, G the generator, DDL the
  // direction down plus the lock, O1 the block and J the jelly.
  MapBoardData b(Record(CellsWith(4, 4, "N3H:G:DDL:O1:J")));
  EXPECT_TRUE(b.slots(4, 4));
  EXPECT_EQ(b.chips(4, 4), 3);
  EXPECT_EQ(b.powerUps(4, 4), Powerup::ColorHBomb);
  EXPECT_TRUE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(4, 4)));
  EXPECT_EQ(b.dropDirection(4, 4), DropDirection::Down);
  EXPECT_TRUE(b.dropLock(4, 4));
  EXPECT_EQ(b.blocks(4, 4), IBlockType::ChocolateJail);
  EXPECT_TRUE(b.jellyTile(4, 4));

  MapBoardData n(Record(CellsWith(0, 0, "N0W")));
  // The 0 before W stays the chip value, and the power is stored apart from it.
  EXPECT_EQ(n.chips(0, 0), 0);
  EXPECT_EQ(n.powerUps(0, 0), Powerup::RainbowBomb);

  MapBoardData o(Record(CellsWith(0, 0, "O13.2:1")));
  EXPECT_EQ(o.blocks(0, 0), IBlockType::NumberChocolate_2);
  EXPECT_EQ(o.inOrder(0, 0), 1);

  // The two numbers after O6 go to param1 and param2, while the leading R still sets the chip to
  // 0.
  MapBoardData p(Record(CellsWith(0, 0, "R:O6.2.3")));
  EXPECT_EQ(p.blocks(0, 0), IBlockType::PastryBag);
  EXPECT_EQ(p.param1(0, 0), 2);
  EXPECT_EQ(p.param2(0, 0), 3);
  EXPECT_EQ(p.chips(0, 0), 0);

  MapBoardData r(Record(CellsWith(0, 0, "R:RAIL4503")));
  EXPECT_TRUE(r.rail(0, 0));
  // The first two digits after RAIL are the x and y of the next cell, and the remaining 03 is the
  // image number.
  EXPECT_EQ(*r.dicRailNextPosition.Find(BoardPosition(0, 0)), BoardPosition(4, 5));
  EXPECT_EQ(r.railImage(0, 0), 3);

  MapBoardData s(Record(CellsWith(0, 0, "R:RAIL45SAFE")));
  EXPECT_TRUE(s.rail(0, 0));
  EXPECT_TRUE(s.safeObsSlot(0, 0));
  // Without image digits the number stays 0, and SAFE directly after the target is still
  // recognised.
  EXPECT_EQ(s.railImage(0, 0), 0);

  MapBoardData g(Record(CellsWith(2, 8, "R:RB36")));
  EXPECT_EQ(g.rescueGinerManSize(2, 8), RescueGingerManSize::Size3x6);
  EXPECT_TRUE(logs.empty());
}

TEST_F(LevelDataTest, EmptyOrNullBoardIsAllRandomCells) {
  // An empty text and the word NULL must give the same full board, not one without slots.
  for (const char* text : {"", "NULL"}) {
    MapBoardData b(Record(text));
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) {
        // ASSERT stops at the first wrong cell, which avoids up to 81 repeated failures.
        ASSERT_TRUE(b.slots(x, y));
        ASSERT_EQ(b.chips(x, y), 0);
      }
    EXPECT_EQ(b.GetBoardJsonFormat(GoalTarget::Score), CellsWith(0, 0, "R"));
  }
}

TEST_F(LevelDataTest, CellsRunRowByRowFromTheBottom) {
  // Cell 10 is x = 1, y = 1; fewer than 81 cells leave the rest at their defaults.
  MapBoardData b(Record("R,R,R,R,R,R,R,R,R,R,E,0"));
  // E keeps the slot but has no chip, stored as -1, whereas the 0 in cell 11 takes away the slot
  // itself. Cell 12 is not in the text and keeps its default slot.
  EXPECT_EQ(b.chips(1, 1), -1);
  EXPECT_FALSE(b.slots(2, 1));
  EXPECT_TRUE(b.slots(3, 1));
  // Twelve one-letter cells with their commas make 24 characters; the writer goes on to fill in
  // the cells that the text left out.
  EXPECT_EQ(b.GetBoardJsonFormat(GoalTarget::Score).substr(0, 24), "R,R,R,R,R,R,R,R,R,R,E,0,");
}

TEST_F(LevelDataTest, RoadGates) {
  PacketGameMapData r = Record("");
  // Each side of the colon holds x and y without a separator, so the reader has to take "-1" as
  // one number: "-1-1" is two values.
  r.road = "34:-1-1";
  MapBoardData b(r);
  EXPECT_EQ(b.gateEnterX, 3);
  EXPECT_EQ(b.gateEnterY, 4);
  EXPECT_EQ(b.gateExitX, -1);
  EXPECT_EQ(b.gateExitY, -1);
  EXPECT_EQ(b.GetRoadJsonFormat(), "34:-1-1");
  // A board that never read a road has both gates at -1, -1 and writes them out that way.
  EXPECT_EQ(MapBoardData().GetRoadJsonFormat(), "-1-1:-1-1");
  EXPECT_TRUE(b.IsExitPosition(-1, -1));
}

// Items outside the format are skipped, the rest of the text still reads, and each text logs once.
struct SkipCase {
  // The expected output is what remains of the cell: a bad chip or block item falls back to R,
  // while good parts beside a bad one are kept.
  const char* cell;
  int x, y;
  const char* out;
};

class CellOutsideFormat : public LevelDataTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(CellOutsideFormat, IsSkippedAndLoggedOnce) {
  const SkipCase& c = GetParam();
  // A second bad cell in the same text must not add a second message.
  std::string text = CellsWith(c.x, c.y, c.cell);
  // The last character is the R of cell (8, 8), as no case uses that cell. It becomes a block item
  // outside the format.
  text.replace(text.size() - 1, 1, "O2.9");
  MapBoardData b(Record(text));
  EXPECT_EQ(b.GetSlotInfoJsonFormat(c.x, c.y, GoalTarget::Score), c.out) << c.cell;
  EXPECT_EQ(b.blocks(8, 8), IBlockType::None);
  // Cell (0, 8) lies between the two bad cells in the text and must still read as a plain random
  // cell.
  EXPECT_TRUE(b.slots(0, 8) && b.chips(0, 8) == 0);
  // Two bad cells, one message: logging is per text, so a badly damaged board does not flood the
  // log.
  ASSERT_EQ(logs.size(), 1u) << c.cell;
  EXPECT_NE(logs[0].find("board_data"), std::string::npos);
}

// Position counts as well as spelling. RB36 reads well at (2, 8) in the round trip but is skipped
// at (2, 4), and RAIL95 names x = 9 where the columns end at 8. In R:RB84:J only the middle part
// goes, and J stays.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellOutsideFormat,
    ::testing::Values(SkipCase{"N7", 0, 0, "R"}, SkipCase{"N8H", 0, 0, "R"}, SkipCase{"N", 0, 0, "R"},
                      SkipCase{"O2", 0, 0, "R"}, SkipCase{"O3.7", 0, 0, "R"}, SkipCase{"O13.9", 0, 0, "R"},
                      SkipCase{"O11.7.H1", 0, 0, "R"}, SkipCase{"O8", 0, 0, "R"}, SkipCase{"O8.H4", 0, 0, "R"},
                      SkipCase{"O8.H1.X1", 0, 0, "R"}, SkipCase{"R:RAIL95", 1, 1, "R"},
                      SkipCase{"R:RAIL49", 1, 1, "R"}, SkipCase{"R:RAIL4", 1, 1, "R"},
                      SkipCase{"R:RB84:J", 2, 8, "R:J"}, SkipCase{"R:RB36", 2, 4, "R"},
                      SkipCase{"R:D:J", 1, 1, "R:J"}, SkipCase{"R:TN", 1, 1, "R"}, SkipCase{"R:RBN1", 1, 1, "R"},
                      SkipCase{"N3:O2.0", 1, 1, "N3"}));

TEST_F(LevelDataTest, CellsBeyondTheBoardAreSkipped) {
  // Three cells too many, 84 in all. They must change nothing on the board and share a single log
  // message.
  std::string text = CellsWith(0, 0, "R") + ",O1,O1,E";
  MapBoardData b(Record(text));
  EXPECT_EQ(b.GetBoardJsonFormat(GoalTarget::Score), CellsWith(0, 0, "R"));
  EXPECT_EQ(logs.size(), 1u);
}

TEST_F(LevelDataTest, PowerWithoutTokenIsWrittenAsAMissingCell) {
  // The format has no token for these powers; the writer keeps its documented behaviour.
  MapBoardData b;
  b.chips(0, 0) = 2;
  b.powerUps(0, 0) = Powerup::CrossBomb;
  // The power decides here, although the cell holds chip 2. Read back, "0" is a cell without a
  // slot, so such a cell does not survive a save and load.
  EXPECT_EQ(b.GetSlotInfoJsonFormat(0, 0, GoalTarget::Score), "0");
}

}  // namespace
}  // namespace zoble::test

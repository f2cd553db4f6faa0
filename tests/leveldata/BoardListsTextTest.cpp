// Moving and rotating groups, colour weights, drop lists and board parameters of a board record.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "leveldata/GeneratorSpecialSlots.h"

namespace zoble::test {
namespace {

// Checks how the list fields of a board record turn into a board's lists and back into text. With
// makes a record for level 7, board 2, with one field set; a test builds a MapBoardData from it
// and compares the lists, or the text the board writes. Drop lists also depend on the cells, so
// those tests take cells from Generators. The parameterized suite at the end feeds items outside
// the format and expects the remaining ones to survive.
PacketGameMapData With(std::string PacketGameMapData::*field, const std::string& text,
                       const std::string& cells = "") {
  PacketGameMapData r;
  r.gid = 7;
  r.mid = 2;
  r.board_data = cells;
  r.*field = text;
  return r;
}

// 81 cells with the given features at (0,0) and (0,8).
std::string Generators(const std::string& at00, const std::string& at08) {
  std::string out;
  // Cells run along x first, nine to a row, so (x,y) has index y * 9 + x: 72 is 8 * 9 + 0, the
  // cell (0,8).
  for (int i = 0; i < 81; ++i) {
    if (i > 0) out += ',';
    out += i == 0 ? at00 : (i == 72 ? at08 : "R");
  }
  return out;
}

TEST_F(LevelDataTest, MovingGroupsReadAndWriteBack) {
  MapBoardData b(With(&PacketGameMapData::moving, "3412:21,0088:11"));
  ASSERT_EQ(b.listMovingSlot.size(), 2u);
  const auto& g = *b.listMovingSlot[0];
  EXPECT_EQ(g.startX, 3);
  EXPECT_EQ(g.startY, 4);
  EXPECT_EQ(g.targetX, 1);
  EXPECT_EQ(g.targetY, 2);
  EXPECT_EQ(g.width, 2);
  EXPECT_EQ(g.height, 1);
  EXPECT_EQ(b.GetMovingJsonFormat(), "3412:21,0088:11");
  EXPECT_TRUE(logs.empty());
}

TEST_F(LevelDataTest, RotatingGroupsReadAndWriteBack) {
  // The text holds position, size and a direction letter but nothing for isGrid: here size 3 gives
  // false and size 2 gives true. The reader keeps two groups on one cell, while AddRotationSlot
  // allows one.
  MapBoardData b(With(&PacketGameMapData::rotation, "44:3C,44:2R"));
  ASSERT_EQ(b.listRotationSlot.size(), 2u);
  EXPECT_EQ(b.listRotationSlot[0]->size, 3);
  EXPECT_TRUE(b.listRotationSlot[0]->isClockwork);
  EXPECT_FALSE(b.listRotationSlot[0]->isGrid);
  EXPECT_EQ(b.listRotationSlot[1]->size, 2);
  EXPECT_FALSE(b.listRotationSlot[1]->isClockwork);
  EXPECT_TRUE(b.listRotationSlot[1]->isGrid);
  EXPECT_EQ(b.GetRotaitonJsonFormat(), "44:3C,44:2R");
}

TEST_F(LevelDataTest, ColourWeightsFillFromTheFirst) {
  MapBoardData b(With(&PacketGameMapData::drop_block_prob, "30,30,40"));
  // Three weights replace the first three defaults and the fourth keeps its 25. The total is then
  // 125: the weights are not rescaled to 100.
  EXPECT_EQ(b.dropBlockProb, (std::array<int, 6>{30, 30, 40, 25, 0, 0}));
  EXPECT_EQ(b.GetDropBlockProbJsonFormat(), "30,30,40,25,0,0");
  EXPECT_EQ(MapBoardData().GetDropBlockProbJsonFormat(), "25,25,25,25,0,0");
  // Text that is no number becomes 0, whereas a number out of range keeps the default, as the
  // "-5,20,1000000" case below shows.
  MapBoardData m(With(&PacketGameMapData::drop_block_prob, "x,5"));
  EXPECT_EQ(m.dropBlockProb[0], 0);
  EXPECT_EQ(m.dropBlockProb[1], 5);
}

TEST_F(LevelDataTest, PlainDropListNeedsAGenerator) {
  MapBoardData with(With(&PacketGameMapData::drop, "00=N1:0:0:0:0:0:N0W", Generators("R:G", "R")));
  const auto& list = **with.dicGeneratorDropBlock.Find(BoardPosition(0, 0));
  EXPECT_EQ(list.dropBlocks[0].chipType, ChipType::SimpleChip);
  EXPECT_EQ(list.dropBlocks[0].chipColor, 1);
  EXPECT_EQ(list.dropBlocks[6].chipType, ChipType::RainbowBomb);
  EXPECT_EQ(list.dropBlocks[1].chipColor, 0);
  EXPECT_EQ(with.GetDropJsonFormat(), "00=N1:0:0:0:0:0:N0W,");

  // No cell marks (0,0) as a generator here, so the list is dropped, and without a log line.
  MapBoardData without(With(&PacketGameMapData::drop, "00=N1:0:0:0:0:0:0"));
  EXPECT_EQ(without.dicGeneratorDropBlock.Count(), 0u);
  EXPECT_EQ(without.GetDropJsonFormat(), "");
  EXPECT_TRUE(logs.empty());
}

TEST_F(LevelDataTest, WeightedDropListReadsIntoSlots) {
  MapBoardData b(With(&PacketGameMapData::drop, "GS|08=N2-10:N0W-5", Generators("R", "R:GS")));
  const auto& list = **b.dicGeneratorSpecialDropBlock.Find(BoardPosition(0, 8));
  // The block code picks the slot, not its place in the text: N2 goes to slot 1 and N0W to slot
  // 24. Reading leaves totalProb at 0, although the weights add up to 15.
  EXPECT_EQ(list.dropBlocks[1].chipType, ChipType::SimpleChip);
  EXPECT_EQ(list.dropBlocks[1].chipColor, 2);
  EXPECT_EQ(list.dropBlocks[1].prob, 10);
  EXPECT_EQ(list.dropBlocks[24].chipType, ChipType::RainbowBomb);
  EXPECT_EQ(list.dropBlocks[24].prob, 5);
  EXPECT_EQ(list.totalProb, 0);
  EXPECT_EQ(b.GetDropJsonFormat(), "GS|08=N2-10:N0W-5");
}

TEST_F(LevelDataTest, DropTextJoinsPlainAndWeightedLists) {
  MapBoardData b;
  b.AddGeneratorDropList(BoardPosition(0, 8));  // all random: writes nothing
  EXPECT_EQ(b.GetDropJsonFormat(), "");
  b.AddGeneratorSpecialDropList(BoardPosition(1, 8));  // no weights: an empty entry
  b.AddGeneratorSpecialDropList(BoardPosition(2, 8));
  b.SetGeneratorSpecialDropBlock(BoardPosition(2, 8), 0, "N1", 7);
  // Plain entries end with a comma, weighted ones are joined by commas. The empty entry of (1,8)
  // therefore leaves a bare comma before GS|28, and a plain list in front makes it two.
  EXPECT_EQ(b.GetDropJsonFormat(), ",GS|28=N1-7");
  b.SetGeneratorDropBlock(BoardPosition(0, 8), 3, "N4H");
  EXPECT_EQ(b.GetDropJsonFormat(), "08=0:0:0:N4H:0:0:0,,GS|28=N1-7");

  // And it reads back into the same lists.
  PacketGameMapData r(1, 1, GoalTarget::Score, b);
  // The plain list survives only if the written cells mark (0,8) as a generator, since without
  // that mark reading drops it.
  MapBoardData back(r);
  EXPECT_EQ(PacketGameMapData(1, 1, GoalTarget::Score, back), r);
}

TEST_F(LevelDataTest, CellWithBothListsKeepsBoth) {
  PacketGameMapData r = With(&PacketGameMapData::drop, "00=N3:0:0:0:0:0:0,GS|00=N1-5", Generators("R:G:GS", "R"));
  MapBoardData b(r);
  PacketGameMapData w(7, 2, GoalTarget::Score, b);
  EXPECT_EQ(w.drop, "00=N3:0:0:0:0:0:0,GS|00=N1-5");
  MapBoardData back(w);
  EXPECT_EQ((*back.dicGeneratorDropBlock.Find(BoardPosition(0, 0)))->dropBlocks[0].chipColor, 3);
  EXPECT_EQ((*back.dicGeneratorSpecialDropBlock.Find(BoardPosition(0, 0)))->dropBlocks[0].prob, 5);
}

TEST_F(LevelDataTest, TutorialCells) {
  MapBoardData b(With(&PacketGameMapData::map_param, "Other:1/Tutorial:1,2,3,4"));
  EXPECT_EQ(std::vector<int>({b.tutorial1X, b.tutorial1Y, b.tutorial2X, b.tutorial2Y}), std::vector<int>({1, 2, 3, 4}));
  EXPECT_EQ(b.GetMapParamJsonFormat(), "Tutorial:1,2,3,4");
  // With three numbers none is taken over: the fields stay at -1 and nothing is written.
  MapBoardData three(With(&PacketGameMapData::map_param, "Tutorial:1,2,3"));
  EXPECT_EQ(three.tutorial1X, -1);
  EXPECT_EQ(three.GetMapParamJsonFormat(), "");
}

TEST_F(LevelDataTest, SpecialSlotTable) {
  // The slots come in runs of six colours: plain from 0, H from 6, V from 12, B from 18, then the
  // N0 codes from 24. N6H is 6 + 5 = 11.
  EXPECT_EQ(GetGeneratorSpecialBlockIndex("N1"), 0);
  EXPECT_EQ(GetGeneratorSpecialBlockIndex("N6H"), 11);
  EXPECT_EQ(GetGeneratorSpecialBlockIndex("N1V"), 12);
  EXPECT_EQ(GetGeneratorSpecialBlockIndex("N6B"), 23);
  EXPECT_EQ(GetGeneratorSpecialBlockIndex("N0W"), 24);
  EXPECT_EQ(GetGeneratorSpecialBlockIndex("N0R"), 26);
  EXPECT_EQ(GetGeneratorSpecialBlockIndex("N0D"), -1);
  EXPECT_EQ(GetGeneratorSpecialBlockIndex(""), -1);
}

struct ListSkipCase {
  std::string PacketGameMapData::*field;
  const char* text;
  const char* written;  // the field as written back
};

class ListOutsideFormat : public LevelDataTest, public ::testing::WithParamInterface<ListSkipCase> {};

TEST_P(ListOutsideFormat, SkipsTheItemKeepsTheRest) {
  const ListSkipCase& c = GetParam();
  MapBoardData b(With(c.field, c.text, Generators("R:G", "R:GS")));
  PacketGameMapData w(7, 2, GoalTarget::Score, b);
  EXPECT_EQ(w.*c.field, c.written) << c.text;
  // One line covers the whole record, however many items are dropped: "3412:91,3412" loses two.
  ASSERT_EQ(logs.size(), 1u) << c.text;
  EXPECT_NE(logs[0].find("level 7, board 2"), std::string::npos) << logs[0];
}

// A group must fit on the board as a whole: a size 3 rotation about (0,4) would reach x = -1. What
// replaces a bad item depends on the field. A weight keeps its default, a plain drop entry becomes
// 0 so that later entries hold their places, a weighted entry vanishes, and a bad road half
// becomes -1-1 while the other half stays.
INSTANTIATE_TEST_SUITE_P(
    Lists, ListOutsideFormat,
    ::testing::Values(
        ListSkipCase{&PacketGameMapData::moving, "9412:21,3412:21", "3412:21"},
        ListSkipCase{&PacketGameMapData::moving, "3412:91,3412", ""},
        ListSkipCase{&PacketGameMapData::moving, "0012:12,3412:21", "3412:21"},
        ListSkipCase{&PacketGameMapData::moving, "341:21,3412:2", ""},
        ListSkipCase{&PacketGameMapData::rotation, "04:3C,44:3C", "44:3C"},
        ListSkipCase{&PacketGameMapData::rotation, "89:2C,44:3", ""},
        ListSkipCase{&PacketGameMapData::drop_block_prob, "1,2,3,4,5,6,7", "1,2,3,4,5,6"},
        ListSkipCase{&PacketGameMapData::drop_block_prob, "-5,20,1000000", "25,20,25,25,0,0"},
        ListSkipCase{&PacketGameMapData::drop, "00=N1:0:0:0:0:0:0:N2:N3", "00=N1:0:0:0:0:0:0,"},
        ListSkipCase{&PacketGameMapData::drop, "00=N7:N2", "00=0:N2:0:0:0:0:0,"},
        ListSkipCase{&PacketGameMapData::drop, "90=N1,00=N2", "00=N2:0:0:0:0:0:0,"},
        ListSkipCase{&PacketGameMapData::drop, "GS|08=N7H-5:N1-3:N2:N3-x", "GS|08=N1-3"},
        ListSkipCase{&PacketGameMapData::map_param, "Tutorial:9,0,1,1", ""},
        ListSkipCase{&PacketGameMapData::road, "3:44", "-1-1:44"},
        ListSkipCase{&PacketGameMapData::road, "34", "-1-1:-1-1"},
        ListSkipCase{&PacketGameMapData::road, "94:38", "-1-1:38"}));

}  // namespace
}  // namespace zoble::test

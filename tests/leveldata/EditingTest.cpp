// Editing operations on a board, a level and the catalogue.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"

namespace zoble::test {
namespace {

// Exercises the editing calls on a board, on a level's list of boards and on the shared catalogue,
// checking both what changes and what a refused call leaves alone. Board edits go through
// MapBoardData and act on one cell or group; MapData adds, removes and resets boards and adjusts
// the current indexes with them. The catalogue is static, and a later MapData(gid) is built from
// the records an edit put there. The table at the start covers SetChip kind by kind, and the last
// test pastes one level over another.
struct SetChipCase {
  ChipType kind;
  int color;
  int chips;
  Powerup power;
};

class SetChipTable : public LevelDataTest, public ::testing::WithParamInterface<SetChipCase> {};

TEST_P(SetChipTable, SetsPieceAndPower) {
  const SetChipCase& c = GetParam();
  MapBoardData b;
  // The cell starts with piece 5, Plus5Move and a block, so a kind that SetChip does not handle
  // shows up as 5 with Plus5Move, as CrossBomb and MouseChip do. The block is cleared in those
  // rows too.
  b.chips(1, 1) = 5;
  b.powerUps(1, 1) = Powerup::Plus5Move;
  b.SetBlock(1, 1, IBlockType::Crunky_HP2);
  b.SetChip(1, 1, c.kind, c.color);
  EXPECT_EQ(b.chips(1, 1), c.chips);
  EXPECT_EQ(b.powerUps(1, 1), c.power);
  EXPECT_EQ(b.blocks(1, 1), IBlockType::None);
}

// The colour passed is stored for simple chips, simple bombs and H and V bombs. The other handled
// kinds ignore it: BringDown with colour 4 stores 0 and is told apart by its power-up, and Empty
// stores -1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SetChipTable,
    ::testing::Values(SetChipCase{ChipType::None, 3, 0, Powerup::None},
                      SetChipCase{ChipType::SimpleChip, 4, 4, Powerup::None},
                      SetChipCase{ChipType::BringDown, 4, 0, Powerup::BringDownObject},
                      SetChipCase{ChipType::SimpleBomb, 2, 2, Powerup::SimpleBomb},
                      SetChipCase{ChipType::RainbowBomb, 2, 0, Powerup::RainbowBomb},
                      SetChipCase{ChipType::HBomb, 6, 6, Powerup::ColorHBomb},
                      SetChipCase{ChipType::VBomb, 1, 1, Powerup::ColorVBomb},
                      SetChipCase{ChipType::CandyChip, 1, 0, Powerup::CandyChip},
                      SetChipCase{ChipType::ChamelonChip, 1, 0, Powerup::Chameleon},
                      SetChipCase{ChipType::OreoCracker, 1, 0, Powerup::OreoCracker},
                      SetChipCase{ChipType::Empty, 1, -1, Powerup::None},
                      SetChipCase{ChipType::CrossBomb, 1, 5, Powerup::Plus5Move},
                      SetChipCase{ChipType::MouseChip, 1, 5, Powerup::Plus5Move}));

TEST_F(LevelDataTest, SetChipKeepsAJail) {
  MapBoardData b;
  // A jail is the exception to the clearing of blocks in the table above: the piece goes into the
  // cell and the jail stays.
  b.SetBlock(0, 0, IBlockType::ChocolateJail);
  b.SetChip(0, 0, ChipType::SimpleChip, 4);
  EXPECT_EQ(b.blocks(0, 0), IBlockType::ChocolateJail);
  EXPECT_EQ(b.chips(0, 0), 4);
  b.SetChip(-1, 3, ChipType::SimpleChip, 4);  // off the board: nothing
}

TEST_F(LevelDataTest, RailsRescueAndGenerators) {
  MapBoardData b;
  b.SetRailNextPosition(2, 2, 3, 2);
  // A cell has one next position, so this call replaces (3,2) with (2,3) and the count stays 1.
  b.SetRailNextPosition(2, 2, 2, 3);
  b.railImage(2, 2) = 4;
  EXPECT_EQ(b.dicRailNextPosition.Count(), 1u);
  EXPECT_EQ(*b.dicRailNextPosition.Find(BoardPosition(2, 2)), BoardPosition(2, 3));
  // Removing a rail must clear the flag, the image and the next position together, or the
  // dictionary would still lead on from a cell without a rail.
  b.RemoveRail(2, 2);
  EXPECT_FALSE(b.rail(2, 2));
  EXPECT_EQ(b.railImage(2, 2), 0);
  EXPECT_EQ(b.dicRailNextPosition.Count(), 0u);

  b.SetRescueBear(0, 8, 2, 4);
  EXPECT_EQ(b.rescueGinerManSize(0, 8), RescueGingerManSize::Size2x4);
  // A size that has no enum value is not ignored: it overwrites the earlier Size2x4 with Null.
  b.SetRescueBear(0, 8, 3, 3);
  EXPECT_EQ(b.rescueGinerManSize(0, 8), RescueGingerManSize::Null);

  // No list exists at (4,8) yet; setting an entry creates it, and the untouched entry 0 is a
  // simple chip.
  b.SetGeneratorDropBlock(BoardPosition(4, 8), 2, "N0W");
  const auto& list = **b.dicGeneratorDropBlock.Find(BoardPosition(4, 8));
  EXPECT_EQ(list.dropBlocks[2].chipType, ChipType::RainbowBomb);
  EXPECT_EQ(list.dropBlocks[2].chipColor, 0);
  EXPECT_EQ(list.dropBlocks[0].chipType, ChipType::SimpleChip);
  b.SetGeneratorDropBlock(BoardPosition(4, 8), 7, "N1");  // no such entry
  b.AddGeneratorDropList(BoardPosition(4, 8));             // already there: kept
  EXPECT_EQ((*b.dicGeneratorDropBlock.Find(BoardPosition(4, 8)))->dropBlocks[2].chipType, ChipType::RainbowBomb);
  b.RemoveGeneratorDropList(BoardPosition(4, 8));
  EXPECT_EQ(b.dicGeneratorDropBlock.Count(), 0u);

  b.SetGeneratorSpecialDropBlock(BoardPosition(5, 8), 7, "N2H", 15);
  const auto& special = **b.dicGeneratorSpecialDropBlock.Find(BoardPosition(5, 8));
  EXPECT_EQ(special.dropBlocks[7].chipType, ChipType::HBomb);
  EXPECT_EQ(special.dropBlocks[7].chipColor, 2);
  EXPECT_EQ(special.dropBlocks[7].prob, 15);
  // Slot 27 is one past the last slot, 26. Nothing is checked afterwards, so the test asks no more
  // than that the call returns.
  b.SetGeneratorSpecialDropBlock(BoardPosition(5, 8), 27, "N2H", 15);
}

TEST_F(LevelDataTest, CellGroups) {
  MapBoardData b;
  // The last argument is the distance: Left by 2 from (2,3) gives target (0,3), and Up by 3 from
  // (5,5) gives y = 8. The second call starts on the same cell and is refused, since the first
  // entry still has target x 0. Direction None still adds a group, with its target x at the start.
  b.AddMovingSlot(2, 3, MovingDirection::Left, 2, 1, 2);
  b.AddMovingSlot(2, 3, MovingDirection::Right, 1, 1, 1);
  b.AddMovingSlot(5, 5, MovingDirection::Up, 1, 1, 3);
  b.AddMovingSlot(6, 6, MovingDirection::None, 1, 1, 3);
  ASSERT_EQ(b.listMovingSlot.size(), 3u);
  EXPECT_EQ(b.listMovingSlot[0]->targetX, 0);
  EXPECT_EQ(b.listMovingSlot[0]->targetY, 3);
  EXPECT_EQ(b.listMovingSlot[1]->targetY, 8);
  EXPECT_EQ(b.listMovingSlot[2]->targetX, 6);
  EXPECT_TRUE(b.RemoveMovingSlot(2, 3));
  EXPECT_FALSE(b.RemoveMovingSlot(2, 3));

  b.AddRotationSlot(false, 4, 4, 3, true);
  b.AddRotationSlot(true, 4, 4, 2, false);
  // One group per position: the second call differs in size and direction but does not add
  // another.
  ASSERT_EQ(b.listRotationSlot.size(), 1u);
  EXPECT_TRUE(b.RemoveRotationSlot(4, 4));
  EXPECT_FALSE(b.RemoveRotationSlot(4, 4));
}

TEST_F(LevelDataTest, BoardsOfALevel) {
  MapData m;
  // A level keeps at least one board, so removing its sole board is refused.
  m.RemoveSubMap(0);
  EXPECT_EQ(m.SubMapCount(), 1);
  m.AddNewSubMap();
  m.AddNewSubMap();
  EXPECT_TRUE(m.listBoardData[2]->isNewMap);
  // With three boards the valid indexes are 0 to 2, so this removes nothing.
  m.RemoveSubMap(3);
  EXPECT_EQ(m.SubMapCount(), 3);
  m.currentBoardDataIndex = 2;
  m.currentLineDataIndex = 4;
  auto second = m.listBoardData[1];
  // The later boards move down by one and both current indexes go back to 0, even though the
  // selected board 2 still exists as board 1.
  m.RemoveSubMap(0);
  EXPECT_EQ(m.SubMapCount(), 2);
  EXPECT_EQ(m.listBoardData[0], second);
  EXPECT_EQ(m.currentBoardDataIndex, 0);
  EXPECT_EQ(m.currentLineDataIndex, 0);

  m.currentBoardDataIndex = 1;
  auto current = m.CurrentMapBoardData();
  // The selected board object itself is kept, not a copy, which is why current can be used for the
  // checks below.
  m.SetCurrentOneMap();
  ASSERT_EQ(m.SubMapCount(), 1);
  EXPECT_EQ(m.listBoardData[0], current);

  m.MapToolReset();
  EXPECT_EQ(m.collectBlocks[0].blockType, "O2.1");
  EXPECT_EQ(m.collectBlocks[0].count, 555);
  // The tool reset works on the existing board and gives the whole top row, y = 8, a plain drop
  // list. Reset further down puts a new board object in its place.
  for (int x = 0; x < 9; ++x) EXPECT_TRUE(current->dicGeneratorDropBlock.ContainsKey(BoardPosition(x, 8)));
  EXPECT_EQ(current->dicGeneratorDropBlock.Count(), 9u);

  m.Reset();
  EXPECT_EQ(m.SubMapCount(), 1);
  EXPECT_NE(m.listBoardData[0], current);
  EXPECT_EQ(m.collectBlocks[0].count, 0);
}

TEST_F(LevelDataTest, CatalogueEditing) {
  MapData::ReceiveServerGameData({Level(1, 1)});
  MapData level;
  level.target = GoalTarget::Jelly;
  level.moveCount = 17;
  level.CurrentMapBoardData()->SetChip(0, 0, ChipType::Empty, 0);
  // The key passed in becomes the gid of the stored record. A second add under that key is
  // refused; replacing a record is the job of UpdateServerGameData.
  EXPECT_TRUE(MapData::AddNewServerData(2, level));
  EXPECT_FALSE(MapData::AddNewServerData(2, level));
  EXPECT_EQ(MapData::dicServerGameData.at(2).gid, 2);
  EXPECT_EQ(MapData::dicServerGameData.at(2).move_count, 17);
  ASSERT_EQ(MapData::dicArrayServerMapData.at(2).size(), 1u);
  EXPECT_EQ(MapData::dicArrayServerMapData.at(2).at(0).mid, 1);
  EXPECT_EQ(MapData(2).listBoardData[0]->chips(0, 0), -1);

  PacketGameLevelData reply = Level(2, 2);
  reply.move_count = 40;
  MapData::UpdateServerGameData(2, {reply});
  EXPECT_EQ(MapData::dicServerGameData.at(2).move_count, 40);
  // The reply carries gid 2, so asking for level 3 finds no match in it and files nothing.
  MapData::UpdateServerGameData(3, {reply});
  EXPECT_EQ(MapData::dicServerGameData.count(3), 0u);

  // The reply above raised the map count to 2, so boards 1 and 2 are sorted into place and board 3
  // is dropped.
  MapData::UpdateServerMapData(2, {Board(2, 2, "E"), Board(2, 1, "O1"), Board(2, 3, "N1")});
  const auto& boards = MapData::dicArrayServerMapData.at(2);
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards.at(0).board_data, "O1");
  EXPECT_EQ(boards.at(1).board_data, "E");
}

TEST_F(LevelDataTest, CopyAndPasteLeavesTheTargetRecordsInTheCatalogue) {
  PacketGameLevelData from = Level(10, 3, GoalTarget::Jelly);
  from.move_count = 33;
  PacketGameLevelData to = Level(20, 2);
  MapData::ReceiveServerGameData({from, to});
  MapData::ReceiveServerMapData({Board(10, 1, "N1"), Board(10, 2, "N2"), Board(10, 3, "N3"), Board(20, 1, "E"),
                                 Board(20, 2, "E")});
  MapData::main = std::make_shared<MapData>(20);
  int changedTo = 0;
  MapData::hooks.changeLevel = [&](int gid) {
    changedTo = gid;
    // This rebuilds main from the catalogue, where level 20 has two boards. Three are expected
    // afterwards, so the copied data has to be applied after the hook has run.
    MapData::main = std::make_shared<MapData>(gid);
  };
  MapData::CopyAndPasteGameData(20, 10);
  EXPECT_EQ(changedTo, 20);
  ASSERT_EQ(MapData::main->SubMapCount(), 3);
  EXPECT_EQ(MapData::main->gid, 20);
  EXPECT_EQ(MapData::main->moveCount, 33);
  EXPECT_EQ(MapData::main->target, GoalTarget::Jelly);
  EXPECT_EQ(MapData::main->listBoardData[2]->chips(0, 0), 3);
  // The received count stays that of level 20. Boards within it, indexes 0 and 1, replace known
  // records, and the third counts as new.
  EXPECT_EQ(MapData::main->receivedServerMapCount, 2);
  EXPECT_FALSE(MapData::main->listBoardData[1]->isNewMap);
  EXPECT_TRUE(MapData::main->listBoardData[2]->isNewMap);
  EXPECT_EQ(MapData::dicServerGameData.at(20), to);
  ASSERT_EQ(MapData::dicArrayServerMapData.at(20).size(), 2u);
  EXPECT_EQ(MapData::dicArrayServerMapData.at(20).at(0).board_data, "E");
}

}  // namespace
}  // namespace zoble::test

// The level catalogue: receiving records, episodes, lookups and building a level from it.
#include <gtest/gtest.h>

#include <algorithm>

#include "LevelTestSupport.h"

namespace zoble::test {
namespace {

// Follows records from reception into the static catalogue of MapData and on into levels built
// from it. Level records come first, because they decide which board records are accepted and at
// which positions; MapData(gid) then reads both. The catalogue, MaxEpisode and the hooks are
// shared by the whole class, so the tests count on starting with them empty. The last test takes a
// level the whole way round and compares the written records with the received ones.
TEST_F(LevelDataTest, EmptyCatalogueGivesANewLevel) {
  MapData m(5);
  EXPECT_TRUE(m.isNewLevel);
  ASSERT_EQ(m.SubMapCount(), 1);
  EXPECT_TRUE(m.CurrentMapBoardData()->isNewMap);
}

TEST_F(LevelDataTest, MissingLevelKeepsTheDefaults) {
  // A single record for another level makes the catalogue non-empty, and that alone decides
  // isNewLevel: level 7 gets default values but does not count as new.
  MapData::ReceiveServerGameData({Level(1, 1)});
  MapData m(7);
  EXPECT_FALSE(m.isNewLevel);
  EXPECT_EQ(m.moveCount, 30);
  EXPECT_EQ(m.scorePoint, (std::array<int, 3>{1000, 3000, 5000}));
  EXPECT_EQ(m.SubMapCount(), 1);
  EXPECT_FALSE(m.CurrentMapBoardData()->isNewMap);
}

TEST_F(LevelDataTest, FirstOfDuplicateLevelsStays) {
  PacketGameLevelData a = Level(3, 1), b = Level(3, 1);
  a.move_count = 11;
  b.move_count = 22;
  MapData::ReceiveServerGameData({a, b});
  EXPECT_EQ(MapData::LevelCount(), 1);
  EXPECT_EQ(MapData::dicServerGameData.at(3).move_count, 11);
}

TEST_F(LevelDataTest, EpisodesFromTheHighestLevelBelow10000) {
  // The results fit (level - 1) / 45 + 1, divided towards zero: 45 gives 44 / 45 + 1 = 1 and 46
  // gives 45 / 45 + 1 = 2. For INT_MIN the subtraction does not fit in an int, so it needs a wider
  // type.
  EXPECT_EQ(MapData::GetEpsidoeNoByLevel(0), 1);
  EXPECT_EQ(MapData::GetEpsidoeNoByLevel(45), 1);
  EXPECT_EQ(MapData::GetEpsidoeNoByLevel(46), 2);
  EXPECT_EQ(MapData::GetEpsidoeNoByLevel(INT_MIN), -47721857);
  MapData::ReceiveServerGameData({Level(91, 1), Level(10050, 1), Level(2, 1)});
  // Level 10050 is left out, so 91 decides: 90 / 45 + 1 = 3.
  EXPECT_EQ(MapData::MaxEpisode, 3);
  EXPECT_EQ(MapData::LevelCount(), 3);
  // MaxEpisode falls from 3 to 1, so it is worked out afresh from the new set and not kept as a
  // running maximum. The limit is exclusive: 10000 itself does not count.
  MapData::ReceiveServerGameData({Level(10000, 1), Level(-4, 1)});
  EXPECT_EQ(MapData::MaxEpisode, 1);
}

TEST_F(LevelDataTest, BoardRecordsGoToTheirPositions) {
  MapData::ReceiveServerGameData({Level(1, 2), Level(2, 3)});
  // Map numbers start at 1 and the level's map count bounds them, so level 1 takes 1 and 2 and
  // turns down 0 and 3. Level 9 has no level record, so its board is ignored.
  MapData::ReceiveServerMapData({Board(1, 3, "E"), Board(1, 0, "E"), Board(1, 2, "0"), Board(9, 1),
                                 Board(2, 3, "O1"), Board(2, 1, "E"), Board(1, 1, "N1")});
  ASSERT_EQ(MapData::dicArrayServerMapData.at(1).size(), 2u);
  EXPECT_EQ(MapData::dicArrayServerMapData.count(9), 0u);

  MapData one(1);
  ASSERT_EQ(one.SubMapCount(), 2);
  EXPECT_EQ(one.listBoardData[0]->chips(0, 0), 1);
  EXPECT_FALSE(one.listBoardData[1]->slots(0, 0));

  // Map number 2 of level 2 is missing: its position stays empty and the boards keep their order.
  MapData two(2);
  ASSERT_EQ(two.SubMapCount(), 2);
  EXPECT_EQ(two.listBoardData[0]->chips(0, 0), -1);
  EXPECT_EQ(two.listBoardData[1]->blocks(0, 0), IBlockType::ChocolateJail);

  // An index past the end falls back to the first board.
  two.currentBoardDataIndex = 5;
  EXPECT_EQ(two.CurrentMapBoardData(), two.listBoardData[0]);
  two.currentBoardDataIndex = 1;
  EXPECT_EQ(two.CurrentMapBoardData(), two.listBoardData[1]);
}

TEST_F(LevelDataTest, BoardRecordsFirstLoadTheLevelRecords) {
  int loads = 0;
  MapData::hooks.loadGameLevelDataFromLocalFile = [&] {
    ++loads;
    MapData::ReceiveServerGameData({Level(4, 1)});
    return true;
  };
  MapData::ReceiveServerMapData({Board(4, 1)});
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(MapData::dicArrayServerMapData.count(4), 1u);
  // The first call filled the catalogue through the hook, so the loader is not called again.
  MapData::ReceiveServerMapData({Board(4, 1)});
  EXPECT_EQ(loads, 1);
}

TEST_F(LevelDataTest, GoalAndHardLevelLookups) {
  PacketGameLevelData a = Level(1, 1, GoalTarget::Digging), b = Level(2, 1), c = Level(3, 1);
  a.res_level = 1;
  b.res_level = 2;
  c.res_level = 3;
  MapData::ReceiveServerGameData({a, b, c});
  EXPECT_EQ(MapData::GetGoalTarget(1), GoalTarget::Digging);
  EXPECT_EQ(MapData::GetGoalTarget(99), GoalTarget::Score);
  EXPECT_TRUE(MapData::IsHardLevel(1));
  EXPECT_FALSE(MapData::IsHardLevel(2));
  EXPECT_TRUE(MapData::IsHardLevel(3));
  EXPECT_FALSE(MapData::IsHardLevel(99));
}

TEST_F(LevelDataTest, LevelWithoutBoardRecordsIsSkippedInPlay) {
  MapData::ReceiveServerGameData({Level(6, 2)});
  // The level record promises two boards and none arrived, which gives null in play. An unknown
  // level promises nothing and is built with defaults.
  EXPECT_EQ(MapData::Create(6), nullptr);
  auto other = MapData::Create(7);  // not in the catalogue: defaults
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->moveCount, 30);
  ASSERT_FALSE(logs.empty());
}

TEST_F(LevelDataTest, LevelWithoutBoardRecordsAlarmsInTheEditor) {
  std::vector<std::string> alarms;
  int resets = 0;
  MapData::hooks.isEditorScene = [] { return true; };
  MapData::hooks.openAlarm = [&](const std::string& t, const std::string& m) { alarms.push_back(t + "|" + m); };
  MapData::hooks.mapDataReset = [&] { ++resets; };
  PacketGameLevelData l = Level(6, 2);
  l.map_mode = "ReducingMoveCount:4";
  MapData::ReceiveServerGameData({l});
  auto m = MapData::Create(6);
  // The editor gets a level object where play gets null, so the alarm and the reset hook are what
  // report the loss.
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(alarms, std::vector<std::string>{"Error|Sorry, Map board data is lost"});
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(m->reducingMoveCount, 0);  // stopped before the mode parameters
}

TEST_F(LevelDataTest, RecordsWriteBackToThemselves) {
  PacketGameLevelData l = Level(30, 2, GoalTarget::BringDown);
  l.collect_data = "N0D:4,N2:30";
  l.map_mode = "ReducingMoveCount:3,KeepShow:2,Prob:20/30/50";
  l.ab_test = "a";
  PacketGameMapData b1 = Board(30, 1, "N1,N2H:G:DLL,E:O1,O13.0:2,R:RB21:B2:J:MK:BDS,R:RAIL1003SAFE:TN2:RBN12.4:YARN.3:WH:WV,0,O9,O8.H3.B2");
  b1.road = "10:-1-1";
  b1.moving = "3412:21";
  b1.rotation = "44:3C";
  b1.drop_block_prob = "10,20,30,40,0,5";
  // The comparison below is exact, so these texts are already in written form: a comma after the
  // plain list, weighted entries in slot order (0, 23, 26) and six colour weights.
  b1.drop = "10=N1:N0D:0:0:0:0:N3V,";
  b1.map_param = "Tutorial:0,0,1,0";
  PacketGameMapData b2 = Board(30, 2, "R:GS");
  b2.drop = "GS|00=N1-5:N6B-7:N0R-1";
  b2.road = "-1-1:-1-1";
  b2.drop_block_prob = "25,25,25,25,0,0";
  MapData::ReceiveServerGameData({l});
  // The boards arrive in reverse; the map number, not the arrival order, must put b1 first.
  MapData::ReceiveServerMapData({b2, b1});
  MapData m(30);
  ASSERT_EQ(m.SubMapCount(), 2);
  EXPECT_EQ(PacketGameLevelData(m), l);
  PacketGameMapData w1(30, 1, m.target, *m.listBoardData[0]);
  PacketGameMapData w2(30, 2, m.target, *m.listBoardData[1]);
  // Cells beyond those given are written as random cells ("R"), up to the board's 81.
  auto padded = [](std::string cells) {
    const auto given = std::count(cells.begin(), cells.end(), ',') + 1;
    for (auto i = given; i < 81; ++i) cells += ",R";
    return cells;
  };
  // The first board gives 9 cells and gains 72, the second gives 1 and gains 80.
  b1.board_data = padded(b1.board_data);
  b2.board_data = padded(b2.board_data);
  EXPECT_EQ(w1.board_data, b1.board_data);
  EXPECT_EQ(w2.board_data, b2.board_data);
  EXPECT_EQ(w1, b1);
  EXPECT_EQ(w2, b2);
  EXPECT_TRUE(logs.empty());
}

}  // namespace
}  // namespace zoble::test

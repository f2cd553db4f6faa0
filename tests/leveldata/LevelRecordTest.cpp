// The level record: collect targets, mode parameters and the fields read into and written from a level.
#include <gtest/gtest.h>

#include <functional>

#include "LevelTestSupport.h"

namespace zoble::test {
namespace {

// Checks how a level record becomes a MapData and how a PacketGameLevelData built from that level
// turns it back into a record. Build puts level 12 with one board into the static catalogue and
// constructs the level, so a test varies the goal, the two text fields and res_level. The tests
// cover collect targets, mode parameters that depend on the goal, and numbers outside their range,
// which leave defaults in place. Tests that expect log lines count them per record, so logs is
// cleared between steps.
class LevelRecordTest : public LevelDataTest {
 protected:
  // Puts one level with one board into the catalogue and builds it.
  MapData Build(GoalTarget goal, const std::string& collect, const std::string& mode, int resLevel = 0) {
    // A new reception replaces the earlier records. Without that, a second Build in one test would
    // still see the first level 12, because the first of two equal ids wins. The level record must
    // go in before the board record, which is accepted by its gid and map count.
    PacketGameLevelData l = Level(12, 1, goal);
    l.collect_data = collect;
    l.map_mode = mode;
    l.res_level = resLevel;
    l.res_star = 2;
    MapData::ReceiveServerGameData({l});
    MapData::ReceiveServerMapData({Board(12, 1)});
    return MapData(12);
  }
};

// The kinds are listed by position in the text, with Null where a position holds no target.
struct CollectCase {
  const char* in;
  const char* out;
  std::array<CollectBlockType, 4> kinds;
};

class CollectText : public LevelRecordTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(CollectText, ReadsTargetsByPositionAndWritesThemBack) {
  const CollectCase& c = GetParam();
  MapData m = Build(GoalTarget::Score, c.in, "");
  // Positions are kept in memory but not in the text. In "N1:20,junk,O4:5" the crow stays at index
  // 2, while writing skips the empty index 1 and puts it second. "N0W:x" keeps its kind, but
  // without a readable count it is not written.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.collectBlocks[i].GetCollectBlockType(), c.kinds[i]) << c.in << " target " << i;
  EXPECT_EQ(m.GetCollectJsonFormat(), c.out);
  EXPECT_EQ(PacketGameLevelData(m).collect_data, c.out);
}

using C = CollectBlockType;
INSTANTIATE_TEST_SUITE_P(
    Collect, CollectText,
    ::testing::Values(CollectCase{"N1:20,O4:5", "N1:20,O4:5", {C::NormalRed, C::Crow, C::Null, C::Null}},
                      CollectCase{"N1:20,junk,O4:5", "N1:20,O4:5", {C::NormalRed, C::Null, C::Crow, C::Null}},
                      CollectCase{"O2.1:3,O13.4:2", "O2.1:3,O13.4:2", {C::Crunky, C::NumberChocolate, C::Null, C::Null}},
                      CollectCase{"RB:2,N0W:x", "RB:2", {C::RescueGingerMan, C::MakeRainbowChip, C::Null, C::Null}},
                      CollectCase{"", "", {C::Null, C::Null, C::Null, C::Null}},
                      CollectCase{"NULL", "", {C::Null, C::Null, C::Null, C::Null}}));

TEST_F(LevelRecordTest, FieldsOfTheRecord) {
  MapData m = Build(GoalTarget::Jelly, "J:30", "");
  EXPECT_EQ(m.gid, 12);
  EXPECT_EQ(m.target, GoalTarget::Jelly);
  EXPECT_EQ(m.moveCount, 20);
  // Both move counts start from the record's 20; the out-of-range test below expects them to agree
  // as well when the default is used.
  EXPECT_EQ(m.orgMoveCount, 20);
  EXPECT_EQ(m.scorePoint, (std::array<int, 3>{100, 200, 300}));
  EXPECT_EQ(m.bonusOpenConditionStarCount, 2);
  EXPECT_EQ(m.receivedServerMapCount, 1);
  EXPECT_FALSE(m.isNewLevel);

  PacketGameLevelData w(m);
  EXPECT_EQ(w.ab_test, "a");
  EXPECT_EQ(w.arrival_time, 0);
  EXPECT_EQ(w.gid, 12);
  EXPECT_EQ(w.game_mode, 8);
  EXPECT_EQ(w.map_count, 1);
  EXPECT_EQ(w.move_count, 20);
  EXPECT_EQ(w.res_star, 2);
  EXPECT_EQ(w.star_point_3, 300);
}

TEST_F(LevelRecordTest, HardLevelMarkSurvivesAnEdit) {
  MapData m = Build(GoalTarget::Score, "", "", 3);
  // A res_level of 3 is a hard level mark, not a level number, so the bonus condition stays 0 and
  // the mark is written back. Once a condition level is set, here 40, that number is written
  // instead.
  EXPECT_EQ(m.bonusOpenConditionLevel, 0);
  EXPECT_EQ(PacketGameLevelData(m).res_level, 3);
  m.bonusOpenConditionLevel = 40;
  EXPECT_EQ(PacketGameLevelData(m).res_level, 40);
}

TEST_F(LevelRecordTest, ModeParametersByGoal) {
  MapData bring = Build(GoalTarget::BringDown, "", "Prob:50/50");
  // Two values replace the first two and the third keeps its default 34, so the sum may differ
  // from 100. KeepShow was not in the text, yet its default 3 is written for this goal.
  EXPECT_EQ(bring.dropBringDownProb, (std::array<int, 3>{50, 50, 34}));
  EXPECT_EQ(bring.GetParamJsonFormat(), "KeepShow:3,Prob:50/50/34");

  MapData vs = Build(GoalTarget::RescueVS, "", "ThrowProb:10/20/30/40/50/60/70");
  // There are six places, so the seventh value is dropped.
  EXPECT_EQ(vs.bossThrowObsProbs, (std::array<int, 6>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(vs.GetParamJsonFormat(), "ThrowProb:10/20/30/40/50/60");

  MapData score = Build(GoalTarget::Score, "", "Direction:3,KeepShow:9");
  // The score goal uses neither parameter, so both keep their defaults of 1 and 3 and neither is
  // written.
  EXPECT_EQ(score.diggingScrollDirection, 1);
  EXPECT_EQ(score.keepShowBringDownObjectCount, 3);
  EXPECT_EQ(score.GetParamJsonFormat(), "");

  MapData dig = Build(GoalTarget::Digging, "", "ReducingMoveCount:2,Direction:3");
  EXPECT_EQ(dig.reducingMoveCount, 2);
  EXPECT_EQ(dig.diggingScrollDirection, 3);
  EXPECT_EQ(dig.GetParamJsonFormat(), "ReducingMoveCount:2,Direction:3");

  MapData cracker = Build(GoalTarget::CollectCracker, "", "ReducingMoveCount:5,KeepShow:3,Prob:40/40/20");
  EXPECT_EQ(cracker.GetParamJsonFormat(), "ReducingMoveCount:5,KeepShow:3,Prob:40/40/20");

  // Only the reduction: the text ends with a comma and reads back the same.
  MapData reduced = Build(GoalTarget::Score, "", "ReducingMoveCount:5,");
  EXPECT_EQ(reduced.reducingMoveCount, 5);
  EXPECT_EQ(reduced.GetParamJsonFormat(), "ReducingMoveCount:5,");
  MapData malformed = Build(GoalTarget::Score, "", "ReducingMoveCount:five");
  EXPECT_EQ(malformed.reducingMoveCount, 0);
  // The log is not cleared within this test, so this covers the levels above too: an extra throw
  // value, parameters of another goal and an unreadable number pass without a line.
  EXPECT_TRUE(logs.empty());
}

TEST_F(LevelRecordTest, TextsBeyondTheModelAreSkipped) {
  MapData many = Build(GoalTarget::Score, "N1:1,N2:2,N3:3,N4:4,N5:5,N6:6", "");
  // A level has four collect targets; the fifth and sixth are dropped and share one log line.
  EXPECT_EQ(many.GetCollectJsonFormat(), "N1:1,N2:2,N3:3,N4:4");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("collect_data"), std::string::npos);
  logs.clear();

  MapData bare = Build(GoalTarget::BringDown, "", "KeepShow,Prob,ReducingMoveCount,Prob:10/20/30");
  // A name without a value leaves its parameter at the default, and the proper Prob at the end is
  // still read. Three bare names give one line.
  EXPECT_EQ(bare.keepShowBringDownObjectCount, 3);
  EXPECT_EQ(bare.reducingMoveCount, 0);
  EXPECT_EQ(bare.dropBringDownProb, (std::array<int, 3>{10, 20, 30}));
  EXPECT_EQ(logs.size(), 1u);
  logs.clear();

  MapData huge = Build(GoalTarget::RescueVS, "", "ThrowProb:5/-1/99999999");
  // Each bad value is judged alone: 5 stays, while -1 and 99999999 leave 0 in their places.
  EXPECT_EQ(huge.bossThrowObsProbs, (std::array<int, 6>{5, 0, 0, 0, 0, 0}));
  EXPECT_EQ(logs.size(), 1u);
}

// Numbers outside their range keep the level's defaults, with one log line for the record.
TEST_F(LevelRecordTest, OutOfRangeValuesOfTheRecordAreSkipped) {
  // Each case edits an otherwise good record and states the resulting values, so a field the edit
  // did not touch is checked too. A mode of -1 is valid and gives NotAssign, while 11 and -2 fall
  // back to Score. Moves start at 1, and 1000 is already too many.
  struct Case {
    const char* what;
    std::function<void(PacketGameLevelData&)> edit;
    int moves;
    GoalTarget target;
    std::array<int, 3> stars;
    size_t logLines;
  };
  const std::vector<Case> cases = {
      {"in range", [](PacketGameLevelData&) {}, 20, GoalTarget::Jelly, {100, 200, 300}, 0},
      {"no moves", [](PacketGameLevelData& l) { l.move_count = 0; }, 30, GoalTarget::Jelly, {100, 200, 300}, 1},
      {"one move", [](PacketGameLevelData& l) { l.move_count = 1; }, 1, GoalTarget::Jelly, {100, 200, 300}, 0},
      {"negative moves", [](PacketGameLevelData& l) { l.move_count = -3; }, 30, GoalTarget::Jelly, {100, 200, 300}, 1},
      {"too many moves", [](PacketGameLevelData& l) { l.move_count = 1000; }, 30, GoalTarget::Jelly, {100, 200, 300}, 1},
      {"unknown mode", [](PacketGameLevelData& l) { l.game_mode = 11; }, 20, GoalTarget::Score, {100, 200, 300}, 1},
      {"no goal yet", [](PacketGameLevelData& l) { l.game_mode = -1; }, 20, GoalTarget::NotAssign, {100, 200, 300}, 0},
      {"negative mode", [](PacketGameLevelData& l) { l.game_mode = -2; }, 20, GoalTarget::Score, {100, 200, 300}, 1},
      {"negative star and moves, one line",
       [](PacketGameLevelData& l) {
         // Star points are replaced one by one: the middle one goes to its default 3000 while 100
         // and 300 stay. The bad move count adds no second line.
         l.star_point_2 = -5;
         l.move_count = -1;
       },
       30, GoalTarget::Jelly, {100, 3000, 300}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Lines would add up over the cases otherwise, and the count is compared per case.
    logs.clear();
    PacketGameLevelData l = Level(12, 1, GoalTarget::Jelly);
    c.edit(l);
    MapData::ReceiveServerGameData({l});
    MapData::ReceiveServerMapData({Board(12, 1)});
    MapData m(12);
    EXPECT_EQ(m.moveCount, c.moves);
    EXPECT_EQ(m.orgMoveCount, c.moves);
    EXPECT_EQ(m.target, c.target);
    EXPECT_EQ(m.scorePoint, c.stars);
    EXPECT_EQ(logs.size(), c.logLines);
  }
}

// A level id that comes twice keeps its first record; a goal with a negative count is no goal. Each
// says so in the log instead of passing silently.
TEST_F(LevelRecordTest, ADuplicatedLevelAndANegativeGoalCountAreDroppedWithALogLine) {
  logs.clear();
  PacketGameLevelData first = Level(12, 1, GoalTarget::Jelly);
  PacketGameLevelData second = Level(12, 1, GoalTarget::Jelly);
  second.move_count = 7;
  MapData::ReceiveServerGameData({first, second});
  MapData::ReceiveServerMapData({Board(12, 1)});
  // The line comes from receiving the records and names the level; no MapData has been built yet.
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("12"), std::string::npos) << logs[0];
  EXPECT_EQ(MapData(12).moveCount, first.move_count);

  logs.clear();
  PacketGameLevelData l = Level(12, 1, GoalTarget::Jelly);
  l.collect_data = "N1:-4,N2:6";
  MapData::ReceiveServerGameData({l});
  MapData::ReceiveServerMapData({Board(12, 1)});
  MapData m(12);
  EXPECT_EQ(logs.size(), 1u);
  // The refused goal leaves its position empty, and N2 stays at index 1 instead of moving up.
  EXPECT_EQ(m.collectBlocks[0].count, 0);
  EXPECT_NE(m.collectBlocks[0].blockType, "N1");
  EXPECT_EQ(m.collectBlocks[1].blockType, "N2");
  EXPECT_EQ(m.collectBlocks[1].count, 6);
}

}  // namespace
}  // namespace zoble::test

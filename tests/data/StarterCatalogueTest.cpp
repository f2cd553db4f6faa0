// The starter catalogue as content: every level reads cleanly, refills, and asks only for goals its
// board can give. (Whether each level is won in play is the autoplayer's soak test.)
#include <gtest/gtest.h>

#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "data/ServerDataTable.h"
#include "leveldata/MapData.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

// Cells outside slots are dropped before pred is asked, so a block or tile value left in a hole of
// the board does not add to what a goal can collect. Both loops are fixed to 9 by 9.
int Count(const MapBoardData& b, const std::function<bool(int, int)>& pred) {
  int n = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (b.slots(x, y) && pred(x, y)) ++n;
  return n;
}

TEST(StarterCatalogue, EveryLevelReadsRefillsAndCanMeetItsGoals) {
  Harness h;
  // Levels are fed in through static calls, so what an earlier test handed over could outlast it.
  // The empty list goes in before the local files are loaded.
  MapData::ReceiveServerGameData({});
  ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  ASSERT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
  // Whatever the loading logged is dropped here, so the count taken in the loop is about reading
  // the levels.
  h.ClearLogs();
  const int levels = MapData::LevelCount();
  // Without this floor an empty catalogue would pass, since the loop below would have nothing to
  // check.
  ASSERT_GE(levels, 40);
  // Level ids start at 1 and must run without a gap up to the count: a missing id fails the ASSERT
  // on Create and ends the test there.
  for (int gid = 1; gid <= levels; ++gid) {
    SCOPED_TRACE("level " + std::to_string(gid));
    auto level = MapData::Create(gid);
    ASSERT_TRUE(level);
    // The first board is the one in play at the start; the generator, colour and tile checks below
    // look at it alone. A level with no board makes at() throw, which fails the test.
    const MapBoardData& b = *level->listBoardData.at(0);
    EXPECT_EQ(h.CountLogs(engine::LogType::Warning) + h.CountLogs(engine::LogType::Error), 0) << "outside the format";
    // Clearing after each level charges a warning to the level that caused it and not to the ones
    // after it.
    h.ClearLogs();

    // Pieces enter only at generators: the top cell of every column has one.
    for (int x = 0; x < 9; ++x)
      for (int y = 8; y >= 0; --y)
        if (b.slots(x, y)) {
          // The scan comes down from y = 8, so the first slot met is the column's top cell, and
          // the break leaves the cells below it unasked. With slots at y 0 to 6, rows 8 and 7 are
          // passed over and (x, 6) is checked. A column with no slots asks for nothing.
          EXPECT_TRUE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(x, y))) << "column " << x;
          break;
        }

    // A colour is in play when its drop weight is above zero. Weights of 20, 20, 20, 20, 0, 0
    // count as 4, the lowest number accepted below.
    const int colours = static_cast<int>(std::count_if(b.dropBlockProb.begin(), b.dropBlockProb.end(),
                                                       [](int w) { return w > 0; }));
    EXPECT_GE(colours, 4);
    EXPECT_LE(colours, 5);

    int goals = 0;
    for (const auto& c : level->collectBlocks) {
      // An entry with an empty blockType is an unused goal place. It is skipped before the tally,
      // so goals ends as the number of real targets.
      if (c.blockType.empty()) continue;
      ++goals;
      const CollectBlockType kind = c.GetCollectBlockType();
      // This has to stop the test and not just record a failure: the default case below uses the
      // kind as an index into the drop weights.
      ASSERT_NE(kind, CollectBlockType::Null) << c.blockType;
      EXPECT_GT(c.count, 0);
      // A digging board's later boards are its dig area: they scroll in with what they hold.
      auto block = [&](IBlockType lo, IBlockType hi) {
        // Counts cells whose block value lies from lo to hi, both included. That works because the
        // HP stages of a piece are neighbours in IBlockType; a value inserted between them would
        // be counted too. A piece counts once whatever its HP.
        int n = 0;
        for (const auto& board : level->listBoardData) {
          // The first board is counted for any target. For a level of three boards, a digging
          // target sums all three, while another target stops here when the second comes up.
          if (board != level->listBoardData.front() && level->target != GoalTarget::Digging) break;
          n += Count(*board, [&](int x, int y) { return board->blocks(x, y) >= lo && board->blocks(x, y) <= hi; });
        }
        return n;
      };
      switch (kind) {
        case CollectBlockType::ChocolateJail:
          EXPECT_LE(c.count, block(IBlockType::ChocolateJail, IBlockType::ChocolateJail));
          break;
        case CollectBlockType::Crunky:
          EXPECT_LE(c.count, block(IBlockType::Crunky_HP1, IBlockType::Crunky_HP3));
          break;
        case CollectBlockType::CarbonatedDrink: {
          EXPECT_LE(c.count, block(IBlockType::SpriteDrink_1_HP1, IBlockType::SpriteDrink_6_HP3));
          // a drink opens only to its own colour, which must be in play
          for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
              // The drink blocks take the values 51 to 68, three HP stages for each of six
              // colours, so (t - 51) / 3 is the colour's place in the weights: 51 to 53 give 0,
              // and 68 gives 17 / 3 = 5. This depends on the numeric values in IBlockType and on
              // the drinks having the same colour order as dropBlockProb.
              const int t = static_cast<int>(b.blocks(x, y));
              if (t >= 51 && t <= 68) {
                EXPECT_GT(b.dropBlockProb[(t - 51) / 3], 0) << x << "," << y;
              }
            }
          break;
        }
        case CollectBlockType::RockCandy:
          // Rock candy lies in a tile layer of its own, so block() cannot see it. A cell with any
          // value above 0 counts as one.
          EXPECT_LE(c.count, Count(b, [&](int x, int y) { return b.rockCandyTile(x, y) > 0; }));
          break;
        case CollectBlockType::Jelly:
          EXPECT_EQ(level->target, GoalTarget::Jelly);
          EXPECT_GT(Count(b, [&](int x, int y) { return b.jellyTile(x, y); }), 0) << "jelly spreads from a seed";
          // Jelly already on the board does not count towards the goal; what can be gained is the
          // slots still without it. With 60 slots and 10 seeds, a goal of 50 passes and 51 fails.
          EXPECT_LE(c.count, Count(b, [&](int x, int y) { return !b.jellyTile(x, y); }));
          break;
        case CollectBlockType::Crow:
          EXPECT_LE(c.count, block(IBlockType::Crow, IBlockType::Crow));
          break;
        case CollectBlockType::MagicalCrow:
          EXPECT_LE(c.count, block(IBlockType::MagicalCrow, IBlockType::MagicalCrow));
          break;
        case CollectBlockType::NumberChocolate:
          EXPECT_LE(c.count, block(IBlockType::NumberChocolate, IBlockType::NumberChocolate_6));
          break;
        case CollectBlockType::DiggingCandy:
          EXPECT_LE(c.count, block(IBlockType::Digging_HP1_Collect, IBlockType::Digging_HP3_Collect));
          break;
        case CollectBlockType::DiggingTreasure_G1:
          EXPECT_LE(c.count, block(IBlockType::Digging_HP1_Treasure_G1, IBlockType::Digging_HP3_Treasure_G1));
          break;
        case CollectBlockType::DiggingTreasure_G2:
          EXPECT_LE(c.count, block(IBlockType::Digging_HP1_Treasure_G2, IBlockType::Digging_HP3_Treasure_G2));
          break;
        case CollectBlockType::DiggingTreasure_G3:
          EXPECT_LE(c.count, block(IBlockType::Digging_HP1_Treasure_G3, IBlockType::Digging_HP3_Treasure_G3));
          break;
        case CollectBlockType::RescueFriend: {
          // Friends on every board of the level count (a milk road frees them board by board).
          int friends = 0;
          // block() would stop after the first board here unless the target were digging, so the
          // boards are walked without that limit.
          for (const auto& board : level->listBoardData)
            friends += Count(*board, [&](int x, int y) { return board->blocks(x, y) == IBlockType::RescueFriend; });
          EXPECT_LE(c.count, friends);
          break;
        }
        case CollectBlockType::RescueGingerMan:
          // A cell with a size set stands for one ginger man, however large he is.
          EXPECT_LE(c.count, Count(b, [&](int x, int y) {
                      return b.rescueGinerManSize(x, y) != RescueGingerManSize::Null;
                    }));
          break;
        case CollectBlockType::BringDown:
        case CollectBlockType::OreoCracker:
          // The goal's count is not compared with the board, because these pieces come in through
          // generators during play. What must exist is at least one cell where they enter and one
          // where they leave.
          EXPECT_GT(Count(b, [&](int x, int y) { return b.bringDownGenerator(x, y); }), 0);
          EXPECT_GT(Count(b, [&](int x, int y) { return b.bringDownGoal(x, y); }), 0);
          break;
        default:
          // The kinds left over are the plain colours. Their enum value doubles as the index into
          // dropBlockProb, so both must keep the same colour order, and a new kind placed after
          // NormalPurple needs a case of its own above.
          EXPECT_LE(static_cast<int>(kind), static_cast<int>(CollectBlockType::NormalPurple));
          EXPECT_GT(b.dropBlockProb[static_cast<int>(kind)], 0) << "a colour goal of a colour in play";
      }
    }
    EXPECT_GE(goals, 1) << "a level without a collect target can never be won";
    EXPECT_GE(level->moveCount, 15);
    // The three score marks may be equal but must not fall from one to the next.
    EXPECT_LE(level->scorePoint[0], level->scorePoint[1]);
    EXPECT_LE(level->scorePoint[1], level->scorePoint[2]);
  }
}

// Every part of the board model the level text carries, compared one by one.
void ExpectSameBoard(const MapBoardData& a, const MapBoardData& b) {
// Comparing inside EXPECT_TRUE asks of a field's type just an operator==, not a way to print it,
// so the field's name is added to the message. As these are expectations, one run lists every
// field that differs. A new board field needs its own line here, or its loss in the text goes
// unseen.
#define ZOBLE_SAME(field) EXPECT_TRUE(a.field == b.field) << #field
  ZOBLE_SAME(width);
  ZOBLE_SAME(height);
  ZOBLE_SAME(slots);
  ZOBLE_SAME(chips);
  ZOBLE_SAME(blocks);
  ZOBLE_SAME(powerUps);
  ZOBLE_SAME(bringDownGenerator);
  ZOBLE_SAME(bringDownGoal);
  ZOBLE_SAME(clothButton);
  ZOBLE_SAME(dropDirection);
  ZOBLE_SAME(dropLock);
  ZOBLE_SAME(dropWallsH);
  ZOBLE_SAME(dropWallsV);
  ZOBLE_SAME(inOrder);
  ZOBLE_SAME(jellyTile);
  ZOBLE_SAME(knot);
  ZOBLE_SAME(milkTile);
  ZOBLE_SAME(param1);
  ZOBLE_SAME(param2);
  ZOBLE_SAME(rail);
  ZOBLE_SAME(railImage);
  ZOBLE_SAME(rescueGinerManSize);
  ZOBLE_SAME(rescueGingerManSubPosX);
  ZOBLE_SAME(rescueGingerManSubPosY);
  ZOBLE_SAME(ribbon);
  ZOBLE_SAME(rockCandyTile);
  ZOBLE_SAME(safeObsSlot);
  ZOBLE_SAME(teleport);
  ZOBLE_SAME(tunnel);
  ZOBLE_SAME(wallsH);
  ZOBLE_SAME(wallsV);
  ZOBLE_SAME(yarn);
  ZOBLE_SAME(dropBlockProb);
  ZOBLE_SAME(gateEnterX);
  ZOBLE_SAME(gateEnterY);
  ZOBLE_SAME(gateExitX);
  ZOBLE_SAME(gateExitY);
  ZOBLE_SAME(tutorial1X);
  ZOBLE_SAME(tutorial1Y);
  ZOBLE_SAME(tutorial2X);
  ZOBLE_SAME(tutorial2Y);
#undef ZOBLE_SAME
  // The links are copied into vectors in iteration order, so the same links in another order count
  // as a difference.
  std::vector<std::pair<BoardPosition, BoardPosition>> railsA, railsB;
  for (const auto& [pos, next] : a.dicRailNextPosition) railsA.emplace_back(pos, next);
  for (const auto& [pos, next] : b.dicRailNextPosition) railsB.emplace_back(pos, next);
  EXPECT_EQ(railsA, railsB) << "rail links";
  // The drop lists and the moving and rotating groups are records of their own; their texts stand for them.
  EXPECT_EQ(a.GetDropJsonFormat(), b.GetDropJsonFormat());
  EXPECT_EQ(a.GetMovingJsonFormat(), b.GetMovingJsonFormat());
  EXPECT_EQ(a.GetRotaitonJsonFormat(), b.GetRotaitonJsonFormat());
  EXPECT_EQ(a.GetMapParamJsonFormat(), b.GetMapParamJsonFormat());
}

// Every packaged level and board is written and read again: the model read back is the model the
// packaged records gave, so no shipped content depends on text the writer cannot give back.
TEST(StarterCatalogue, EveryLevelAndBoardSurvivesAWriteAndARead) {
  Harness h;
  MapData::ReceiveServerGameData({});
  ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  ASSERT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
  const int levels = MapData::LevelCount();
  ASSERT_GE(levels, 40);
  // read and levelRecords hold one entry per level at index gid - 1. boardRecords is flat, with as
  // many entries per level as it has boards.
  std::vector<std::shared_ptr<MapData>> read;
  std::vector<PacketGameLevelData> levelRecords;
  std::vector<PacketGameMapData> boardRecords;
  for (int gid = 1; gid <= levels; ++gid) {
    auto m = MapData::Create(gid);
    ASSERT_TRUE(m) << "level " << gid;
    // A level without boards would add no board record and leave nothing to compare.
    ASSERT_GE(m->SubMapCount(), 1) << "level " << gid;
    levelRecords.emplace_back(*m);
    // Board numbers in the records start at 1 while the list starts at 0: level 7 with two boards
    // gives records (7, 1) and (7, 2).
    for (int i = 0; i < m->SubMapCount(); ++i) boardRecords.emplace_back(gid, i + 1, m->target, *m->listBoardData[i]);
    // The move empties m, so it comes after both kinds of record have been built from it.
    read.push_back(std::move(m));
  }
  h.ClearLogs();
  // From here on Create reads what was just written. The models kept in read were built earlier
  // and still hold the packaged content.
  MapData::ReceiveServerGameData(levelRecords);
  MapData::ReceiveServerMapData(boardRecords);
  ASSERT_EQ(MapData::LevelCount(), levels);
  for (int gid = 1; gid <= levels; ++gid) {
    SCOPED_TRACE("level " + std::to_string(gid));
    const MapData& a = *read[static_cast<std::size_t>(gid - 1)];
    auto again = MapData::Create(gid);
    ASSERT_TRUE(again);
    const MapData& b = *again;
    EXPECT_EQ(b.target, a.target);
    EXPECT_EQ(b.moveCount, a.moveCount);
    EXPECT_EQ(b.scorePoint, a.scorePoint);
    // Unused goal places are compared as well, so an empty entry must come back empty and in the
    // same place.
    for (std::size_t i = 0; i < a.collectBlocks.size(); ++i) {
      EXPECT_EQ(b.collectBlocks[i].blockType, a.collectBlocks[i].blockType) << "target " << i;
      EXPECT_EQ(b.collectBlocks[i].count, a.collectBlocks[i].count) << "target " << i;
    }
    EXPECT_EQ(b.dropBringDownProb, a.dropBringDownProb);
    EXPECT_EQ(b.bossThrowObsProbs, a.bossThrowObsProbs);
    EXPECT_EQ(b.keepShowBringDownObjectCount, a.keepShowBringDownObjectCount);
    EXPECT_EQ(b.reducingMoveCount, a.reducingMoveCount);
    EXPECT_EQ(b.diggingScrollDirection, a.diggingScrollDirection);
    // The loop below indexes b's boards by a's count, so a difference must end the test here.
    ASSERT_EQ(b.SubMapCount(), a.SubMapCount());
    for (int i = 0; i < a.SubMapCount(); ++i) {
      SCOPED_TRACE("board " + std::to_string(i + 1));
      ExpectSameBoard(*a.listBoardData[static_cast<std::size_t>(i)], *b.listBoardData[static_cast<std::size_t>(i)]);
    }
    // And the text written from the model read back is the text it was read from.
    EXPECT_EQ(PacketGameLevelData(b), levelRecords[static_cast<std::size_t>(gid - 1)]);
  }
  // The logs were last cleared before the written records went in and are left alone in the loop,
  // so one warning from any level read back fails this.
  EXPECT_EQ(h.CountLogs(engine::LogType::Warning) + h.CountLogs(engine::LogType::Error), 0);
}

}  // namespace
}  // namespace zoble::test

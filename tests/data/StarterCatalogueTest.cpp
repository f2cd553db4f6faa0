// The starter catalogue as content: every level reads cleanly, refills, and asks only for goals its
// board can give. (Whether each level is won in play is the autoplayer's soak test.)
#include <gtest/gtest.h>

#include "data/ServerDataTable.h"
#include "leveldata/MapData.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

int Count(const MapBoardData& b, const std::function<bool(int, int)>& pred) {
  int n = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (b.slots(x, y) && pred(x, y)) ++n;
  return n;
}

TEST(StarterCatalogue, EveryLevelReadsRefillsAndCanMeetItsGoals) {
  Harness h;
  MapData::ReceiveServerGameData({});
  ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  ASSERT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
  h.ClearLogs();
  for (int gid = 1; gid <= 40; ++gid) {
    SCOPED_TRACE("level " + std::to_string(gid));
    auto level = MapData::Create(gid);
    ASSERT_TRUE(level);
    const MapBoardData& b = *level->listBoardData.at(0);
    EXPECT_EQ(h.CountLogs(engine::LogType::Warning) + h.CountLogs(engine::LogType::Error), 0) << "outside the format";
    h.ClearLogs();

    // Pieces enter only at generators: the top cell of every column has one.
    for (int x = 0; x < 9; ++x)
      for (int y = 8; y >= 0; --y)
        if (b.slots(x, y)) {
          EXPECT_TRUE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(x, y))) << "column " << x;
          break;
        }

    const int colours = static_cast<int>(std::count_if(b.dropBlockProb.begin(), b.dropBlockProb.end(),
                                                       [](int w) { return w > 0; }));
    EXPECT_GE(colours, 4);
    EXPECT_LE(colours, 5);

    int goals = 0;
    for (const auto& c : level->collectBlocks) {
      if (c.blockType.empty()) continue;
      ++goals;
      const CollectBlockType kind = c.GetCollectBlockType();
      ASSERT_NE(kind, CollectBlockType::Null) << c.blockType;
      EXPECT_GT(c.count, 0);
      auto block = [&](IBlockType lo, IBlockType hi) {
        return Count(b, [&](int x, int y) { return b.blocks(x, y) >= lo && b.blocks(x, y) <= hi; });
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
              const int t = static_cast<int>(b.blocks(x, y));
              if (t >= 51 && t <= 68) {
                EXPECT_GT(b.dropBlockProb[(t - 51) / 3], 0) << x << "," << y;
              }
            }
          break;
        }
        case CollectBlockType::RockCandy:
          EXPECT_LE(c.count, Count(b, [&](int x, int y) { return b.rockCandyTile(x, y) > 0; }));
          break;
        case CollectBlockType::Jelly:
          EXPECT_EQ(level->target, GoalTarget::Jelly);
          EXPECT_GT(Count(b, [&](int x, int y) { return b.jellyTile(x, y); }), 0) << "jelly spreads from a seed";
          EXPECT_LE(c.count, Count(b, [&](int x, int y) { return !b.jellyTile(x, y); }));
          break;
        case CollectBlockType::BringDown:
        case CollectBlockType::OreoCracker:
          EXPECT_GT(Count(b, [&](int x, int y) { return b.bringDownGenerator(x, y); }), 0);
          EXPECT_GT(Count(b, [&](int x, int y) { return b.bringDownGoal(x, y); }), 0);
          break;
        default:
          EXPECT_LE(static_cast<int>(kind), static_cast<int>(CollectBlockType::NormalPurple));
          EXPECT_GT(b.dropBlockProb[static_cast<int>(kind)], 0) << "a colour goal of a colour in play";
      }
    }
    EXPECT_GE(goals, 1) << "a level without a collect target can never be won";
    EXPECT_GE(level->moveCount, 15);
    EXPECT_LE(level->scorePoint[0], level->scorePoint[1]);
    EXPECT_LE(level->scorePoint[1], level->scorePoint[2]);
  }
}

}  // namespace
}  // namespace zoble::test

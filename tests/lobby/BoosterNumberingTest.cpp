// Play and the player data count boosters the same way: the stock play lowers is the one saved.
#include <gtest/gtest.h>

#include "data/GameEnums.h"
#include "data/PlayerDataManager.h"
#include "play/PlayHost.h"
#include "support/Harness.h"
#include "ui/popups/levelflow/GameFlowHost.h"

namespace zoble {
namespace {

TEST(BoosterNumbering, PlayUsesTheStockIndexes) {
  // The third column pins the number itself: comparing only the two enums would still pass if both
  // were renumbered together, yet saved stock is keyed by that number (Booster_0 for the hammer,
  // Booster_1 for the candy pack).
  struct Case { int play; BoosterType data; int stored; };
  for (const Case c : {Case{boostertype::Hammer, BoosterType::Hammer, 0}, Case{boostertype::CandyPack, BoosterType::CandyPack, 1},
                       Case{boostertype::Shuffle, BoosterType::Shuffle, 2}, Case{boostertype::HBomb, BoosterType::HBomb, 3},
                       Case{boostertype::VBomb, BoosterType::VBomb, 4}, Case{boostertype::PrePlusMove, BoosterType::PrePlusMove, 5},
                       Case{boostertype::PreHBomb, BoosterType::PreHBomb, 6},
                       Case{boostertype::PreSimpleBomb, BoosterType::PreSimpleBomb, 7},
                       Case{boostertype::Max, BoosterType::Max, 8}}) {
    EXPECT_EQ(c.play, static_cast<int>(c.data)) << c.stored;
    EXPECT_EQ(c.play, c.stored);
  }
}

TEST(BoosterNumbering, StockRoundTripsThroughTheLevelHost) {
  test::Harness h;
  auto* pd = PlayerDataManager::Instance();
  // A different count for each index, 10 to 17, so a stock copied to the wrong place can't match
  // by chance.
  for (int t = 0; t < 8; ++t) pd->BoosterCount[t] = 10 + t;
  auto& host = GameFlowHost::Get();
  host.Sync();
  for (int t = 0; t < boostertype::Max; ++t) EXPECT_EQ(host.boosterCount[t], 10 + t) << t;
  // These flags go by pre-booster slot, not by booster type: slot 1 is PreHBomb, whose stock index
  // is 6.
  pd->runPreBooster = {false, true, false};
  host.Sync();
  host.SpendPreBooster(boostertype::PreHBomb, 1);
  // Index 6 began at 16, so one spent leaves 15, in the player data and the host's copy alike.
  EXPECT_EQ(pd->BoosterCount[static_cast<int>(BoosterType::PreHBomb)], 15);
  EXPECT_EQ(host.boosterCount[boostertype::PreHBomb], 15);
  EXPECT_FALSE(pd->runPreBooster[1]);
  // Stocks of other boosters keep their starting 10 + index.
  EXPECT_EQ(pd->BoosterCount[static_cast<int>(BoosterType::Shuffle)], 12);
  EXPECT_EQ(pd->BoosterCount[static_cast<int>(BoosterType::HBomb)], 13);
}

}  // namespace
}  // namespace zoble

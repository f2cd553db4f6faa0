/*
 * Follows the player's progress, coins, boosters and settings through app starts on one data
 * folder. A test changes PlayerDataManager or writes store keys, calls Boot to start again on the
 * same folder, and compares what was read back. Store writes reach the next start only once they
 * are saved. The manager also has static parts, such as the device id and the hooks, which the
 * fixture clears so that they cannot pass for stored data or leak into another test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>

#include "data/PlayerDataManager.h"
#include "data/RecordJson.h"
#include "data/ServerDataTable.h"
#include "data/Store.h"
#include "engine/SystemInfo.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

// Owns the data folder separately from the Harness, so the Harness can be replaced while the files
// stay.
class PlayerData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders.
    // An id can come round again, so leftovers are removed first.
    dir = (std::filesystem::temp_directory_path() / ("zoble-player-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(dir);
    Boot();
  }
  void TearDown() override {
    // The app goes before its folder does. The hooks are cleared because a test may have set
    // lambdas that refer to its own local variables, which are gone by now.
    h.reset();
    PlayerDataManager::hooks = {};
    std::filesystem::remove_all(dir);
  }
  // Starts (or restarts) the app on the same data folder and runs the player data's start step.
  void Boot() {
    // The old Harness must be gone before the new one is built. Assigning the new one alone would
    // build it while the old one still lived.
    h.reset();
    ServerDataTable::MAX_LEVEL = ServerDataTable::DefaultMaxLevel;
    // The id is held in a static, so without this a restart would answer from memory and not from
    // the store or the machine.
    PlayerDataManager::deviceID.clear();
    HarnessOptions o;
    o.dataDir = dir;
    h = std::make_unique<Harness>(o);
    p = PlayerDataManager::Instance();
    h->Step(1);
  }
  std::string dir;
  std::unique_ptr<Harness> h;
  PlayerDataManager* p = nullptr;
};

TEST_F(PlayerData, AFreshInstallStartsWithTheDefaults) {
  EXPECT_EQ(p->Coin(), 0);
  for (int c : p->BoosterCount) EXPECT_EQ(c, 1);
  EXPECT_EQ(p->CurrentLevelNo, 1);
  EXPECT_TRUE(p->IsOnSoundBGM && p->IsOnSoundEffect);
  EXPECT_TRUE(p->IsFirstAppInstall && p->IsFirstSession && p->IsFirstPlayer);
  // The fallback is 1, so reading 0 proves that the key was written.
  EXPECT_EQ(store::GetInt("FirstPlay", 1), 0);
  EXPECT_EQ(store::GetString("LastLoginDateTime"), "2026-03-02 12:00:00");
  EXPECT_EQ(p->markPreBooster.size(), 3u);
}

TEST_F(PlayerData, TheDeviceIdIsTheMachinesOwnInEveryDataFolder) {
  const std::string machine = engine::SystemInfo::deviceUniqueIdentifier();
  if (machine.empty()) GTEST_SKIP() << "this system has no machine id";
  EXPECT_EQ(PlayerDataManager::GetDeviceID(), machine);
  EXPECT_EQ(store::GetString("Device"), machine);
  // A new data folder on the same machine gives the same id.
  std::filesystem::remove_all(dir);
  Boot();
  // Read before GetDeviceID is called, since that call writes the key. The order shows that the
  // new folder really started without an id.
  EXPECT_EQ(store::GetString("Device"), "");
  EXPECT_EQ(PlayerDataManager::GetDeviceID(), machine);
}

TEST_F(PlayerData, EveryKeySurvivesARestart) {
  p->IncreaseCoin(120);
  p->DecreaseCoin(20);
  p->UpdateBoosterData(BoosterType::HBomb, 7);
  p->IsOnSoundBGM = false;
  p->SaveOptionSound();
  p->PayCount = 2;
  p->PayTotalDollar = 5.98f;
  p->EnabledDoubleShopCoin = true;
  p->SavePayInfo();
  p->IncStepPackageIndex();
  // Clearing levels 1 and 2 in turn moves the current level from 1 to 3, as checked after the
  // restart.
  p->UpdateLevelScore(1, 5000, 3);
  p->UpdateLevelScore(2, 7000, 2);
  p->SetDailyBonusReceived();
  PlayerDataManager::SetSessionStartDateTimeString();
  PlayerDataManager::SetSessionEndDateTimeString();
  // Written straight to the store; the manager picks it up at the next start.
  store::SetInt("lastLevelStreakFailCount", 4);
  p->LastPayUnixTimeStamp = 1772000000;
  // The payment time was set after the first SavePayInfo, so it needs a second call to be stored.
  p->SavePayInfo();
  const std::string device = PlayerDataManager::GetDeviceID();
  const int firstLaunch = PlayerDataManager::firstGameLaunchTick;
  // Writes out what is still held in memory, such as the streak count set directly above.
  store::Save();

  Boot();
  EXPECT_EQ(p->Coin(), 100);
  EXPECT_EQ(p->BoosterCount[3], 7);
  EXPECT_FALSE(p->IsOnSoundBGM);
  EXPECT_TRUE(p->IsOnSoundEffect);
  EXPECT_EQ(p->PayCount, 2);
  EXPECT_FLOAT_EQ(p->PayTotalDollar, 5.98f);
  EXPECT_TRUE(p->EnabledDoubleShopCoin);
  EXPECT_EQ(p->StepPackageIndex, 1);
  EXPECT_EQ(p->LastPayUnixTimeStamp, 1772000000);
  EXPECT_EQ(p->CurrentLevelNo, 3);
  EXPECT_EQ(p->dicPlayedLevelScore.at(1), 5000);
  EXPECT_EQ(p->dicPlayedLevelStarPoint.at(2), 2);
  EXPECT_EQ(p->lastLevelStreakFailCount, 4);
  EXPECT_FALSE(p->IsFirstAppInstall);
  EXPECT_FALSE(p->IsFirstSession);
  EXPECT_FALSE(p->IsFirstPlayer);
  EXPECT_EQ(PlayerDataManager::GetDeviceID(), device);
  EXPECT_EQ(PlayerDataManager::firstGameLaunchTick, firstLaunch);
  EXPECT_EQ(PlayerDataManager::FormatDateText(p->lastLoginDateTime), "2026-03-02 12:00:00");
  EXPECT_EQ(PlayerDataManager::GetSessionStartDateTimeString(), "2026-03-02 12:00:00");
  EXPECT_EQ(PlayerDataManager::GetSessionEndDateTimeString(), "2026-03-02 12:00:00");
  p->LoadLastDailyBonusDate();
  EXPECT_EQ(PlayerDataManager::FormatDateText(p->lastRecvDailyBonusDateTime), "2026-03-02 12:00:00");
  // The array has no level numbers: position 0 is level 1 and position 1 is level 2.
  EXPECT_EQ(store::GetString("LvS"), "[5000,7000]");
  EXPECT_EQ(store::GetInt("AllClearedLevel", -1), 0);
}

TEST_F(PlayerData, TheAllClearedFlagSurvivesARestart) {
  p->CurrentLevelNo = 71;
  // There is no store::Save before the restart, so the flag lasting through it shows that
  // UpdateLevelScore saves by itself.
  p->UpdateLevelScore(71, 100, 1);
  Boot();
  EXPECT_TRUE(p->AllLevelCleared);
  EXPECT_EQ(p->CurrentLevelNo, 71);
  EXPECT_EQ(store::GetString("LvS").substr(0, 1), "[");
}

TEST_F(PlayerData, ValuesNotSavedAreLostWithAKilledProcess) {
  store::SetInt("CCC", 999);  // written, never saved
  // Boot discards the Harness without saving, which stands for the killed process.
  Boot();
  EXPECT_EQ(p->Coin(), 0);
}

TEST_F(PlayerData, UnreadableStoredTextsCountAsAbsent) {
  // One bad element makes the whole array count as absent; the readable 1 is not kept either.
  store::SetString("LvS", "[1,\"two\"]");
  store::SetString("LvP", "null");
  store::SetString("LastLoginDateTime", "03/02/2026 12:00");
  // The shape is right but February has no 30th, so the calendar is checked as well as the format.
  store::SetString("LastDailyBonus", "2026-02-30 10:00:00");
  store::Save();
  Boot();
  EXPECT_TRUE(p->dicPlayedLevelScore.empty());
  EXPECT_TRUE(p->dicPlayedLevelStarPoint.empty());
  EXPECT_FALSE(p->IsFirstAppInstall) << "a login text was there";
  EXPECT_EQ(PlayerDataManager::FormatDateText(p->lastLoginDateTime), "2026-03-02 12:00:00") << "the start time stands in";
  p->LoadLastDailyBonusDate();
  // Without a readable bonus date, the day before the start time is used: March 1 at noon for a
  // start on March 2.
  EXPECT_EQ(PlayerDataManager::FormatDateText(p->lastRecvDailyBonusDateTime), "2026-03-01 12:00:00");
  // These miss the zero padding, use another separator, carry a trailing letter or name month 13.
  // The text must match the format from end to end.
  for (const char* bad : {"", "2026-3-2 12:00:00", "2026-03-02T12:00:00", "2026-03-02 12:00:00Z", "2026-13-01 00:00:00"})
    EXPECT_FALSE(PlayerDataManager::ParseDateText(bad)) << bad;
}

TEST_F(PlayerData, LevelClearsMoveProgressByTheRules) {
  struct Case {
    int current;
    bool allCleared;
    int cleared;
    int currentAfter;
    bool allClearedAfter, bonus;
  };
  // Progress moves only when the cleared level is the current one: at 12, clearing 5 or 13 changes
  // nothing. Clearing 10 advances to 11 and sets the bonus flag unless all levels were already
  // cleared. Clearing 71 stays at 71 and sets the all-cleared flag.
  const std::vector<Case> cases = {
      {10, false, 10, 11, false, true},  {10, true, 10, 11, true, false}, {71, false, 71, 71, true, false},
      {12, false, 5, 12, false, false},  {12, false, 13, 12, false, false}, {9, false, 9, 10, false, false},
  };
  for (const auto& c : cases) {
    // All three inputs are set for each case, because the call changes them and the next case
    // would inherit the result.
    p->CurrentLevelNo = c.current;
    p->AllLevelCleared = c.allCleared;
    p->isBonusLevelClear = false;
    p->UpdateLevelScore(c.cleared, 1000, 1);
    EXPECT_EQ(p->CurrentLevelNo, c.currentAfter) << c.current << "/" << c.cleared;
    EXPECT_EQ(p->AllLevelCleared, c.allClearedAfter) << c.current << "/" << c.cleared;
    EXPECT_EQ(p->isBonusLevelClear, c.bonus) << c.current << "/" << c.cleared;
    EXPECT_EQ(store::GetInt("LocalGid"), c.currentAfter);
  }
  // The loop stored scores for levels such as 5 and 10, yet both arrays come out empty. What is
  // written follows the current level, and no level lies below 1.
  p->CurrentLevelNo = 1;
  p->SaveLocalScoreAndStarPoint();
  EXPECT_EQ(store::GetString("LvS"), "[]");
  EXPECT_EQ(store::GetString("LvP"), "[]");
}

TEST_F(PlayerData, ServerItemsAreGrantedByTheirIds) {
  std::vector<int> coinEvents, itemEvents;
  PlayerDataManager::hooks.sendCoinEarned = [&](int, int before, int amount, int after, int) {
    // Records how far the reported balance is from before plus amount, so 0 means the three
    // numbers agree.
    coinEvents.push_back(after - before - amount);
  };
  PlayerDataManager::hooks.sendInGameItemEarned = [&](BoosterType t, int, int amount, int, int) {
    // Packs type and amount into one number: type 3 with amount 1 becomes 301, and type 0 with
    // amount -10 stays -10.
    itemEvents.push_back(static_cast<int>(t) * 100 + amount);
  };
  struct Case {
    int id, count, coins;
    std::array<int, 8> stock;
  };
  // The rows build on each other, so stock is the total after each grant. Ids 0, 16 and 22 change
  // nothing. The last row takes 10 from a stock of 3, which stops at 0 and does not go to -7.
  const std::vector<Case> cases = {
      {1, 50, 50, {1, 1, 1, 1, 1, 1, 1, 1}},  {7, 2, 50, {3, 1, 1, 1, 1, 1, 1, 1}},
      {8, 1, 50, {3, 2, 1, 1, 1, 1, 1, 1}},   {16, 5, 50, {3, 2, 1, 1, 1, 1, 1, 1}},
      {17, 1, 50, {3, 2, 1, 2, 1, 1, 1, 1}},  {18, 1, 50, {3, 2, 1, 2, 2, 1, 1, 1}},
      {19, 1, 50, {3, 2, 1, 2, 2, 2, 1, 1}},  {20, 1, 50, {3, 2, 1, 2, 2, 2, 2, 1}},
      {21, 4, 50, {3, 2, 1, 2, 2, 2, 2, 5}},  {0, 9, 50, {3, 2, 1, 2, 2, 2, 2, 5}},
      {22, 9, 50, {3, 2, 1, 2, 2, 2, 2, 5}},  {7, -10, 50, {0, 2, 1, 2, 2, 2, 2, 5}},
  };
  for (const auto& c : cases) {
    p->RewardServerItem(static_cast<ServerItemIndex>(c.id), c.count, 0, 1, false);
    EXPECT_EQ(p->Coin(), c.coins) << c.id;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p->BoosterCount[i], c.stock[i]) << "item " << c.id << " stock " << i;
  }
  EXPECT_EQ(coinEvents, std::vector<int>{0});
  // The booster ids 7, 8, 17 to 21 and 7 again make eight events. The last one carries the full
  // -10 although only 3 could be taken.
  EXPECT_EQ(itemEvents.size(), 8u) << "every booster grant sends its event, the negative one too";
  EXPECT_EQ(itemEvents.back(), -10);
  EXPECT_EQ(store::GetInt("Booster_7"), 5);
}

TEST_F(PlayerData, SmallHelpers) {
  EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(BoosterType::PrePlusMove, true), 0);
  // With the flag false, a pre-game booster has no place among the indexes and gives -1.
  EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(BoosterType::PrePlusMove, false), -1);
  EXPECT_EQ(p->GetBoosterUiIndexesFromBoosterType(BoosterType::Shuffle, false), 4);
  EXPECT_EQ(p->GetPreBoosterIndex(BoosterType::PreSimpleBomb), 2);
  // A booster that is not a pre-game one also gives 0 here, not -1, so callers cannot use this
  // result to tell the kinds apart.
  EXPECT_EQ(p->GetPreBoosterIndex(BoosterType::Hammer), 0);
  p->StepPackageIndex = 4;
  // The step stops at 4, and a further call leaves it there.
  p->IncStepPackageIndex();
  EXPECT_EQ(p->StepPackageIndex, 4);
  EXPECT_EQ(PlayerDataManager::GetRewardCountValue(ServerItemIndex::Coin, 30), "x 30");
  const auto backup = json::parse(p->GetJsonSaveDataForBackup());
  EXPECT_EQ(backup["LocalGid"], 1);
  EXPECT_EQ(backup["Booster_0"], 1);
}

}  // namespace
}  // namespace zoble::test

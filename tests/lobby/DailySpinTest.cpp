// The daily spin through the real game: the free spin once per local day, paid spins for 5 coins, the
// weighted draw, the reward popup with its video double, and a paid spin across midnight.
#include <gtest/gtest.h>

#include "data/PlayerDataManager.h"
#include "engine/Time.h"
#include "services/AdNetworkManager.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/popups/shop/PopupDailySpinReward.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

int Popup() { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); }

TEST(DailySpinTable, WeightsAddUpAndTheDrawWalksThemInOrder) {
  int sum = 0;
  for (const auto& s : PopupDailySpinReward::itemData()) sum += s.prob;
  EXPECT_EQ(sum, 1000);
  const std::pair<int, int> cases[] = {{0, 0},   {1, 1},   {2, 1},   {3, 2},   {102, 2}, {103, 3},
                                       {302, 3}, {303, 4}, {503, 5}, {529, 5}, {530, 6}, {929, 6},
                                       {930, 7}, {999, 7}};
  for (auto [d, slot] : cases) EXPECT_EQ(PopupDailySpinReward::SlotForDraw(d), slot) << d;
  // Only the two pre-level bombs and the 3 coins offer the video double.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(PopupDailySpinReward::OffersVideoDouble(i), i == 3 || i == 4 || i == 6);
}

std::string ShotPath(const char* name) { return std::string(ZOBLE_BINARY_DIR) + "/screenshots/" + name; }

class DailySpin : public ::testing::Test {
 protected:
  AppRun app;
  ScriptedAdNetwork* net = nullptr;

  void SetUp() override {
    UIManager::holdOnUpdateCoin = false;
    AdNetworkManager::networkFactory = [this] {
      auto n = std::make_unique<ScriptedAdNetwork>();
      net = n.get();
      return n;
    };
    ASSERT_TRUE(app.BootToLobby());
    app.h().Step(60);
    PopupManager::Instance()->CloseAllPopup(false);
  }
  void TearDown() override { AdNetworkManager::networkFactory = nullptr; }

  PopupDailySpinReward* Open() {
    PopupManager::Instance()->Open(PopupType::PopupEventDailySpinReward, true);
    app.h().Step(30);
    return dynamic_cast<PopupDailySpinReward*>(PopupManager::Instance()->CurrentPopup.get());
  }
  bool WaitReward() { return app.WaitPopup(static_cast<int>(PopupType::PopupRewardItems), 450); }
};

TEST_F(DailySpin, FreeOnceThenFiveCoinsAndTheShopWhenShort) {
  auto* pd = PlayerDataManager::Instance();
  pd->lastRecvDailyBonusDateTime = PlayerDataManager::LocalNow() - std::chrono::hours(24);
  pd->SetCoin(5);
  PopupDailySpinReward* spin = Open();
  ASSERT_NE(spin, nullptr);
  EXPECT_TRUE(spin->ObjsSpinButton[0]->activeSelf());
  EXPECT_FALSE(spin->ObjsSpinButton[1]->activeSelf());
  EXPECT_FALSE(spin->objCloseButton->activeSelf());
  EXPECT_EQ(spin->TextRetryCoinCount->text(), "x 5");
  EXPECT_EQ(spin->TextRewardItemValues[0]->text(), "x 50");
  EXPECT_TRUE(app.Shot(ShotPath("wheel.png")));

  app.Tap(spin->ObjsSpinButton[0]);
  EXPECT_TRUE(spin->Spinning());
  EXPECT_TRUE(spin->DisableBackKey);
  app.h().Step(100);
  EXPECT_TRUE(app.Shot(ShotPath("wheel-turning.png")));
  ASSERT_TRUE(WaitReward());
  const int slot = spin->selectedRewardItemDataIndex;
  ASSERT_GE(slot, 0);
  // The wheel stopped with the drawn slot under the pointer.
  const float z = std::fmod(spin->rouletteBody->localEulerAngles().z + 3600.f, 360.f);
  EXPECT_NEAR(z, std::fmod(45.f * static_cast<float>(slot), 360.f), 0.5f);
  EXPECT_FALSE(PopupDailySpinReward::FreeSpinAvailable());
  EXPECT_EQ(pd->Coin(), 5 + (PopupDailySpinReward::itemData()[static_cast<size_t>(slot)].rewardIndex == ServerItemIndex::Coin
                                 ? PopupDailySpinReward::itemData()[static_cast<size_t>(slot)].rewardCount
                                 : 0));
  app.h().Step(40);
  EXPECT_TRUE(app.Shot(ShotPath("wheel-reward.png")));
  PopupManager::Instance()->CurrentPopup->OnEventClose();
  app.h().StepUntil([] { return !UIManager::Instance()->isWaitingToUpdateForEffect; }, 300);  // coins landed
  app.h().Step(5);
  EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupEventDailySpinReward));
  EXPECT_FALSE(spin->ObjsSpinButton[0]->activeSelf());
  EXPECT_TRUE(spin->ObjsSpinButton[1]->activeSelf());
  EXPECT_TRUE(spin->objCloseButton->activeSelf());

  // A paid spin with exactly 5 coins leaves 0 before the reward.
  pd->SetCoin(5);
  app.Tap(spin->ObjsSpinButton[1]);
  EXPECT_EQ(pd->Coin(), 0);
  ASSERT_TRUE(WaitReward());
  PopupManager::Instance()->CurrentPopup->OnEventClose();
  app.h().StepUntil([] { return !UIManager::Instance()->isWaitingToUpdateForEffect; }, 300);
  app.h().Step(5);
  // Too few coins: the coin shop opens over the wheel, which stays idle.
  pd->SetCoin(4);
  app.Tap(spin->ObjsSpinButton[1]);
  EXPECT_EQ(pd->Coin(), 4);
  EXPECT_FALSE(spin->Spinning());
  EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupShopCoin));
}

TEST_F(DailySpin, VideoDoubleGrantsTheRewardAgainOnlyWhenWatched) {
  auto* pd = PlayerDataManager::Instance();
  pd->SetCoin(0);
  UIManager::holdOnUpdateCoin = false;
  PopupManager::Instance()->Open(PopupType::PopupRewardItems, true);
  app.h().Step(2);
  auto* reward = dynamic_cast<PopupRewardItems*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(reward, nullptr);
  reward->SetData(ServerItemIndex::Coin, 3, true);
  ASSERT_TRUE(reward->ObjButtonRewardVideoAD->activeSelf());
  net->videoWatched = {false};
  reward->OnPressDoubleRewardForWatchAD();
  app.h().Step(10);
  EXPECT_EQ(pd->Coin(), 0);
  EXPECT_EQ(PopupManager::Instance()->CurrentPopup.get(), reward);
  ASSERT_TRUE(app.h().StepUntil([] { return AdNetworkManager::Instance()->IsRewardVideoReady(); }, 100));
  reward->OnPressDoubleRewardForWatchAD();
  app.h().Step(10);
  EXPECT_EQ(pd->Coin(), 3);
  auto* second = dynamic_cast<PopupRewardItems*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, reward);
  EXPECT_EQ(second->TextRewardValue[0]->text(), "x 3");
  EXPECT_FALSE(PopupManager::Instance()->IsOpendPopupObject(PopupType::PopupNone));
}

TEST_F(DailySpin, PaidSpinAcrossMidnightStoresItsEndAsTheNewDaysBonus) {
  using namespace std::chrono;
  auto* pd = PlayerDataManager::Instance();
  // 23:59:58 local; the free spin of this day is used.
  const auto now = WallClock::UtcNow();
  const auto dayStart = floor<days>(now);
  WallClock::Set(dayStart + hours(23) + minutes(59) + seconds(58));
  pd->SetDailyBonusReceived();
  pd->SetCoin(10);
  PopupDailySpinReward* spin = Open();
  ASSERT_NE(spin, nullptr);
  ASSERT_TRUE(spin->ObjsSpinButton[1]->activeSelf());
  app.Tap(spin->ObjsSpinButton[1]);
  EXPECT_TRUE(spin->spinByCoin);
  WallClock::Advance(seconds(10));  // past midnight before the result
  const auto before = pd->lastRecvDailyBonusDateTime;
  ASSERT_TRUE(WaitReward());
  // The stored day was the day before when the result came: the end time is stored, so the new day's
  // spin is the one just paid for.
  EXPECT_GT(pd->lastRecvDailyBonusDateTime, before);
  EXPECT_FALSE(PopupDailySpinReward::FreeSpinAvailable());
  EXPECT_GE(pd->Coin(), 5);
  // Opened again on the new day: the paid spin is offered, not a free one.
  PopupManager::Instance()->CloseAllPopup(false);
  app.h().Step(5);
  spin = Open();
  ASSERT_NE(spin, nullptr);
  EXPECT_FALSE(spin->ObjsSpinButton[0]->activeSelf());
  EXPECT_TRUE(spin->ObjsSpinButton[1]->activeSelf());
}

}  // namespace
}  // namespace zoble

// The economy where the level flow meets it: the clear popup's step-sale pack sold through the store,
// and the next-by-video control paying only when the video was watched.
#include <gtest/gtest.h>

#include "data/PlayerDataManager.h"
#include "play/GameMain.h"
#include "services/AdNetworkManager.h"
#include "services/IAPManager.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/popups/levelflow/PopupGameClearNew.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// Columns count from 0 at the left, and the swipes below count rows from 0 at the bottom. Swiping
// (4, 1) down trades the R there for the O under it, so the bottom row RROYG becomes RRRYG, a
// match of three made by one move.
const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};

class ClearPopupEconomy : public ::testing::Test {
 protected:
  AppRun app;
  ScriptedStoreController* store = nullptr;
  ScriptedAdNetwork* net = nullptr;

  // Both factories are set before the boot, and store and net stay null until those factories run.
  // A failed ASSERT in here makes GoogleTest skip the test body, so the tests can use clear
  // without checking it again; TearDown still runs.
  void SetUp() override {
    UIManager::holdOnUpdateCoin = false;
    IAPManager::controllerFactory = [this] {
      auto c = std::make_unique<ScriptedStoreController>();
      // The returned unique_ptr owns the controller. This raw pointer only lets the test look
      // inside it, so it must not be deleted or used after the app drops the controller.
      store = c.get();
      c->answerFrames = 4;
      return c;
    };
    AdNetworkManager::networkFactory = [this] {
      auto n = std::make_unique<ScriptedAdNetwork>();
      net = n.get();
      return n;
    };
    ASSERT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
    app.h().Step(60);
    ASSERT_TRUE(app.StartCurrentLevel());
    app.SwipeCell(4, 1, {0, -60});
    ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000));
    app.h().Step(150);
    // The cast gives null when another popup type is on top, and the check below then stops the
    // test before it can touch the wrong object.
    clear = dynamic_cast<PopupGameClearNew*>(PopupManager::Instance()->CurrentPopup.get());
    ASSERT_NE(clear, nullptr);
  }
  // The factories are static and their lambdas hold this fixture's address, so they are cleared
  // before the fixture goes away; a later boot would otherwise write through a dangling pointer.
  void TearDown() override {
    IAPManager::controllerFactory = nullptr;
    AdNetworkManager::networkFactory = nullptr;
  }
  PopupGameClearNew* clear = nullptr;
};

TEST_F(ClearPopupEconomy, StepSalePackIsSoldThroughTheStoreAndMovesToTheNextStep) {
  ItemsShopCoinPackage* row = clear->packageBehavior;
  ASSERT_NE(row, nullptr);
  ASSERT_TRUE(row->gameObject()->activeInHierarchy());
  EXPECT_EQ(row->TextPrice->text(), "$ 2.99");
  EXPECT_EQ(row->TextRewardCoin->text(), "10");
  auto* pd = PlayerDataManager::Instance();
  // Balances are read before the tap so that the checks below measure only what the pack adds: 10
  // coins, and one to the first booster count.
  const int coins = pd->Coin(), hammers = pd->BoosterCount[0];
  // Starting from step 0 makes the later value of 1 prove that the sale advanced the step by
  // exactly one.
  pd->StepPackageIndex = 0;
  app.Tap(row->ButtonPurchase->gameObject());
  ASSERT_EQ(store->initiated, std::vector<std::string>{"step_package_1_kvl"});
  // The request is recorded as soon as the tap returns, but the payment is counted some frames
  // later, so the rewards are read only once PayCount has moved.
  ASSERT_TRUE(app.h().StepUntil([&] { return pd->PayCount == 1; }, 20));
  EXPECT_EQ(pd->Coin(), coins + 10);
  EXPECT_EQ(pd->BoosterCount[0], hammers + 1);
  EXPECT_EQ(pd->StepPackageIndex, 1);
  EXPECT_EQ(AppEventManager::m_TempBox.coinProductType, AppEventManager::CoinPurchasedProductType::StepSalePack_1);
  EXPECT_NEAR(pd->PayTotalDollar, 2.99f, 1e-3);
  EXPECT_FALSE(row->ButtonPurchase->interactable());
  // The purchase restarted the interstitial pacing: the clear popup's close shows none.
  EXPECT_EQ(AdNetworkManager::Instance()->GameClearedCountForAD, 0);
}

TEST_F(ClearPopupEconomy, NextByVideoGivesThreeMovesOnlyWhenWatched) {
  ASSERT_TRUE(clear->ObjButtonNextByAD->activeSelf());
  // One answer for each showing, in order: the first video is left unwatched and the second is
  // watched to the end.
  net->videoWatched = {false, true};
  app.Tap(clear->ObjButtonNextByAD);
  app.h().Step(10);
  EXPECT_FALSE(GameMain::rewardMove3ByADStart);
  EXPECT_EQ(PopupManager::Instance()->CurrentPopup.get(), clear);
  // The control may be hidden for a while after the unwatched video, so the second tap waits until
  // it is active again.
  ASSERT_TRUE(app.h().StepUntil([&] { return clear->ObjButtonNextByAD->activeSelf(); }, 100));
  app.h().Step(30);  // the loading cover has faded out
  app.Tap(clear->ObjButtonNextByAD);
  app.h().Step(10);
  EXPECT_TRUE(GameMain::rewardMove3ByADStart);
  EXPECT_NE(PopupManager::Instance()->CurrentPopup.get(), clear);
  // This flag is static and outlives the fixture, so it is put back for the tests that follow.
  GameMain::rewardMove3ByADStart = false;
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

// A step-sale pack the store cannot sell (it does not hold the product, or holds it but cannot sell it
// now) stays on the clear popup with its buy control disabled; a tap on it asks the store for nothing.
TEST(ClearPopupStepSale, APackTheStoreCannotSellShowsADisabledBuyControl) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "unavailable");
    UIManager::holdOnUpdateCoin = false;
    ScriptedStoreController* store = nullptr;
    // The conditional picks one of the two lists itself, not a copy, so the first pass fills
    // missing and the second fills unavailable. The lambda refers to a local of this pass, which
    // is why the factory is cleared at the end of the loop body.
    IAPManager::controllerFactory = [&store, missing] {
      auto c = std::make_unique<ScriptedStoreController>();
      store = c.get();
      (missing ? c->missing : c->unavailable) = {"step_package_1_kvl"};
      return c;
    };
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
    // Step 0 is the step that sells step_package_1_kvl, the product withheld above, so it has to
    // be set before the clear popup is built.
    PlayerDataManager::Instance()->StepPackageIndex = 0;
    app.h().Step(60);
    // With the store known to be up, a disabled control can only be put down to the product and
    // not to a store still starting.
    ASSERT_TRUE(IAPManager::Instance()->IsStoreInitialized);
    ASSERT_TRUE(app.StartCurrentLevel());
    app.SwipeCell(4, 1, {0, -60});
    ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000));
    app.h().Step(150);
    auto* clear = dynamic_cast<PopupGameClearNew*>(PopupManager::Instance()->CurrentPopup.get());
    ASSERT_NE(clear, nullptr);
    ItemsShopCoinPackage* row = clear->packageBehavior;
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->gameObject()->activeInHierarchy());
    EXPECT_FALSE(row->ButtonPurchase->interactable());
    app.Tap(row->ButtonPurchase->gameObject());
    app.h().Step(10);
    EXPECT_TRUE(store->initiated.empty());
    EXPECT_EQ(PopupManager::Instance()->CurrentPopup.get(), clear);
    IAPManager::controllerFactory = nullptr;
  }
}

}  // namespace
}  // namespace zoble

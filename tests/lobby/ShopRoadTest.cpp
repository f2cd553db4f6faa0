// The coin shop through the real game with the scripted store: opened from the coin bar's "+",
// bought, cancelled and failed through the row buttons, and the purchase flow's order for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "services/FacebookManager.h"
#include "services/AdNetworkManager.h"
#include "services/AppEventManager.h"
#include "services/IAPManager.h"
#include "support/app/AppFixture.h"
#include "ui/DataHooks.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;
using Outcome = ScriptedPurchaseOutcome;

int Popup() { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); }

class ShopRoad : public ::testing::Test {
 protected:
  AppRun app;
  ScriptedStoreController* store = nullptr;

  void SetUp() override {
    UIManager::holdOnUpdateCoin = false;  // process-wide: an earlier run may have left it set
    IAPManager::controllerFactory = [this] {
      auto c = std::make_unique<ScriptedStoreController>();
      store = c.get();
      c->answerFrames = 4;
      return c;
    };
    ASSERT_TRUE(app.BootToLobby());
    DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
    ASSERT_TRUE(app.h().StepUntil([] { return IAPManager::Instance()->IsStoreInitialized; }, 10));
    // A coin table of six visible rows and one hidden one.
    auto* t = ServerDataTable::Instance();
    t->m_dicTableCoin.clear();
    t->listTableCoinOrder.clear();
    const int coins[] = {100, 550, 0, 1200, 2500, 6500, 9999};
    for (int i = 0; i < 7; ++i) {
      PacketDataSpecCoin r;
      r.lid = 11 + i;
      r.coin = coins[i];
      r.price = 0.99f + static_cast<float>(i);
      r.rate = i == 1 ? 10.f : 0.f;
      r.view = i == 2 ? 0 : 1;
      t->m_dicTableCoin[r.lid] = r;
      t->listTableCoinOrder.push_back(r.lid);
    }
    PlayerDataManager::Instance()->SetCoin(50);
    AppEventManager::Instance()->sent.clear();
  }
  void TearDown() override { IAPManager::controllerFactory = nullptr; }

  PopupShopCoin* Shop() { return dynamic_cast<PopupShopCoin*>(PopupManager::Instance()->CurrentPopup.get()); }
  void OpenFromPlus() {
    Button* plus = UIManager::Instance()->CoinCurrencyCamera->GetComponentInChildren<Button>(true);
    ASSERT_NE(plus, nullptr);
    app.Tap(plus->gameObject());
    ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupShopCoin), 20));
    app.h().Step(30);  // the opening tween
  }
  void TapBuy(int row) { app.Tap(Shop()->listItem[static_cast<size_t>(row)].ButtonBuy->gameObject()); }
  std::vector<std::string> Events() { return AppEventManager::Instance()->sent; }
};

TEST_F(ShopRoad, RowsFromTheCoinTableWithMarksRatesAndStorePrices) {
  OpenFromPlus();
  PopupShopCoin* shop = Shop();
  ASSERT_NE(shop, nullptr);
  // The hidden row takes no place; the sixth visible row has no row object and is not shown.
  EXPECT_EQ(shop->listCoinItemIndex, (std::vector<int>{11, 12, 14, 15, 16}));
  EXPECT_EQ(shop->listItem[2].TextPrice2->text(), "1200");
  EXPECT_EQ(shop->listItem[0].TextBuy->text(), "$ 5.99");   // product Coin1, by screen position
  EXPECT_EQ(shop->listItem[2].TextBuy->text(), "$ 18.99");  // Coin3
  EXPECT_TRUE(shop->listItem[1].GroupRateMore->activeSelf());
  EXPECT_EQ(shop->listItem[1].TextRatePercent->text(), "10%");
  EXPECT_FALSE(shop->listItem[0].GroupRateMore->activeSelf());
  EXPECT_TRUE(shop->ObjDailyFreeCoin->activeSelf());
  EXPECT_EQ(shop->shopCoinPackageBehavior[0]->TextPrice->text(), "$ 9.99");
  EXPECT_EQ(UIManager::Instance()->CoinLayerDepth(), 13);
  EXPECT_EQ(Events().front(), "PURCHASE_FUNNEL_POPUP_SHOWN_M_1");
}

TEST_F(ShopRoad, FirstPurchaseGrantsInOrderThenOpensTheDoubleShopWhichGivesTwice) {
  OpenFromPlus();
  TapBuy(1);
  EXPECT_TRUE(UIManager::Instance()->IsModalLoading);
  EXPECT_EQ(store->initiated, std::vector<std::string>{"jewelstore_coin_2_kvl"});
  // A second press while the first is in flight starts nothing.
  UIManager::Instance()->HideLoading();
  TapBuy(0);
  EXPECT_EQ(store->initiated.size(), 1u);
  ASSERT_TRUE(app.h().StepUntil([] { return PlayerDataManager::Instance()->PayCount == 1; }, 10));
  auto* pd = PlayerDataManager::Instance();
  EXPECT_EQ(pd->Coin(), 600);
  EXPECT_TRUE(pd->EnabledDoubleShopCoin);
  EXPECT_TRUE(UIManager::holdOnUpdateCoin);
  const std::vector<std::string> flow = {"PURCHASE_FUNNEL_POPUP_SHOWN_M_1", "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1",
                                         "COIN_PURCHASED_M", "PURCHASES_M", "COIN_EARNED_M", "FIRST_TIME_PURCHASE_M",
                                         "PURCHASE_FUNNEL_CONFIRMED_M_1", "PURCHASE_FUNNEL_CONVERSION_RATE_M_1"};
  EXPECT_EQ(Events(), flow);
  EXPECT_NEAR(pd->PayTotalDollar, 12.99f, 1e-3);
  // During the coin effect no second purchase starts.
  TapBuy(0);
  EXPECT_EQ(store->initiated.size(), 1u);
  // The coins fly in, then the regular shop gives way to the double-coin shop.
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupCoinDoubleShop), 400));
  EXPECT_FALSE(UIManager::holdOnUpdateCoin);
  EXPECT_FALSE(PopupManager::Instance()->IsOpendPopupObject(PopupType::PopupShopCoin));
  app.h().Step(30);
  PopupShopCoin* dbl = Shop();
  ASSERT_NE(dbl, nullptr);
  EXPECT_EQ(dbl->listItem[1].TextX2->text(), "1100");
  AppEventManager::Instance()->sent.clear();
  TapBuy(1);
  ASSERT_TRUE(app.h().StepUntil([] { return PlayerDataManager::Instance()->PayCount == 2; }, 10));
  EXPECT_EQ(pd->Coin(), 600 + 1100);
  EXPECT_FALSE(pd->EnabledDoubleShopCoin);
  const auto ev = Events();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "FIRST_TIME_PURCHASE_M"), 0);
  // No completion action now: the double shop stays.
  app.h().Step(300);
  EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupCoinDoubleShop));
}

TEST_F(ShopRoad, CancelChangesNothingAndAFailureShowsTheFailedPopup) {
  OpenFromPlus();
  store->outcomes = {Outcome::Cancel, Outcome::Failure};
  TapBuy(0);
  app.h().Step(5);
  auto* pd = PlayerDataManager::Instance();
  EXPECT_EQ(pd->Coin(), 50);
  EXPECT_EQ(pd->PayCount, 0);
  EXPECT_FALSE(UIManager::Instance()->IsModalLoading);
  EXPECT_EQ(Events().back(), "PURCHASE_FUNNEL_CANCELED_M_1");
  EXPECT_EQ(Shop()->purchaseReachedStep, AppEventManager::PurchaseReachedStep::ClickedPurchaseButton);
  app.h().Step(30);  // the cover has faded out
  TapBuy(0);
  EXPECT_EQ(store->initiated.size(), 2u);
  app.h().Step(5);
  EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupInAppPurchaseFailed));
  EXPECT_EQ(pd->Coin(), 50);
  PopupManager::Instance()->Close();
  // Closing sends the conversion event with the step reached, and puts the coin layer back under.
  AppEventManager::Instance()->sent.clear();
  Shop()->OnEventClose();
  EXPECT_EQ(Events(), std::vector<std::string>{"PURCHASE_FUNNEL_CONVERSION_RATE_M_1"});
  EXPECT_EQ(UIManager::Instance()->CoinLayerDepth(), 1);
}

TEST_F(ShopRoad, ShopClosedBeforeTheStoreAnswersStillGetsWhatWasPaidFor) {
  OpenFromPlus();
  TapBuy(1);
  ASSERT_EQ(store->initiated.size(), 1u);
  // The cover went away on its own (a lost answer) and the player closed the shop.
  UIManager::Instance()->HideLoading();
  Shop()->OnEventClose();
  app.h().Step(1);
  ASSERT_TRUE(app.h().StepUntil([] { return PlayerDataManager::Instance()->PayCount == 1; }, 20));
  EXPECT_EQ(PlayerDataManager::Instance()->Coin(), 50 + 550);
  EXPECT_TRUE(PlayerDataManager::Instance()->EnabledDoubleShopCoin);
  EXPECT_EQ(store->consumed.size(), 1u);
}

TEST_F(ShopRoad, BundleGrantsCoinsAndItemsAndRaisesTheStepIndex) {
  OpenFromPlus();
  auto* pd = PlayerDataManager::Instance();
  const int hammers = pd->BoosterCount[0];
  pd->StepPackageIndex = 0;
  app.Tap(Shop()->shopCoinPackageBehavior[2]->ButtonPurchase->gameObject());
  EXPECT_EQ(store->initiated, std::vector<std::string>{"booster_bundle_kvl"});
  ASSERT_TRUE(app.h().StepUntil([] { return PlayerDataManager::Instance()->PayCount == 1; }, 10));
  EXPECT_EQ(pd->Coin(), 350);
  EXPECT_NE(pd->BoosterCount[0], hammers);
  EXPECT_EQ(pd->StepPackageIndex, 1);
  EXPECT_FALSE(Shop()->shopCoinPackageBehavior[2]->ButtonPurchase->interactable());
  EXPECT_EQ(AppEventManager::m_TempBox.coinProductType, AppEventManager::CoinPurchasedProductType::Sweet_Bundle);
  // A bundle keeps no reached step and sends no conversion event of its own.
  const auto ev = Events();
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "PURCHASE_FUNNEL_CONVERSION_RATE_M_1"), 0);
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

std::string ShotPath(const char* name) { return std::string(ZOBLE_BINARY_DIR) + "/screenshots/" + name; }

// The on-screen stand-ins a person uses: the store's confirm dialog and the video panel.
TEST(ShopOnScreen, StoreDialogBuysOrCancelsAndTheVideoPanelPaysOnlyWhenWatched) {
  IAPManager::controllerFactory = [] { return std::make_unique<LocalStoreController>(); };
  AdNetworkManager::networkFactory = [] { return std::make_unique<LocalAdNetwork>(); };
  UIManager::holdOnUpdateCoin = false;  // process-wide: an earlier run may have left it set
  apptest::AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
  app.h().Step(60);  // the ad network starts a second after the shell
  auto* pd = PlayerDataManager::Instance();
  pd->SetCoin(50);
  Button* plus = UIManager::Instance()->CoinCurrencyCamera->GetComponentInChildren<Button>(true);
  app.Tap(plus->gameObject());
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupShopCoin), 20));
  app.h().Step(40);
  EXPECT_TRUE(app.Shot(ShotPath("shop.png")));
  auto* shop = dynamic_cast<PopupShopCoin*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(shop, nullptr);
  ASSERT_FALSE(shop->listItem.empty());

  auto* store = dynamic_cast<LocalStoreController*>(IAPManager::Instance()->Controller());
  ASSERT_NE(store, nullptr);
  // Cancel: nothing changes.
  app.Tap(shop->listItem[0].ButtonBuy->gameObject());
  ASSERT_NE(store->Dialog(), nullptr);
  app.h().Step(2);
  EXPECT_TRUE(app.Shot(ShotPath("store-dialog.png")));
  app.Tap(AppRun::FindPath("StoreStandInDialog/Panel/ButtonCancel"));
  app.h().Step(30);
  EXPECT_EQ(store->Dialog(), nullptr);
  EXPECT_EQ(pd->Coin(), 50);
  EXPECT_EQ(pd->PayCount, 0);
  // Buy: the coins fly in and the count rises.
  app.Tap(shop->listItem[0].ButtonBuy->gameObject());
  app.Tap(AppRun::FindPath("StoreStandInDialog/Panel/ButtonBuy"));
  ASSERT_TRUE(app.h().StepUntil([&] { return pd->PayCount == 1; }, 10));
  const int coins = pd->Coin();
  EXPECT_GT(coins, 50);
  app.h().Step(60);
  EXPECT_TRUE(app.Shot(ShotPath("shop-coins-flying.png")));

  // The daily free coins: the video panel with its countdown; closed early it pays nothing.
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupCoinDoubleShop), 400));
  PopupManager::Instance()->Close();
  app.h().Step(5);
  PopupManager::Instance()->Open(PopupType::PopupShopCoin, true);
  app.h().Step(40);
  shop = dynamic_cast<PopupShopCoin*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(AdNetworkManager::Instance()->IsRewardVideoReady());
  app.Tap(shop->ObjDailyFreeCoin);
  auto* ads = dynamic_cast<LocalAdNetwork*>(AdNetworkManager::Instance()->adNetwork.get());
  ASSERT_NE(ads, nullptr);
  ASSERT_NE(ads->Panel(), nullptr);
  app.h().Step(30);
  EXPECT_TRUE(app.Shot(ShotPath("video-panel.png")));
  app.Tap(AppRun::FindPath("AdStandInVideo/Panel/ButtonClose"));
  app.h().Step(5);
  EXPECT_EQ(pd->Coin(), coins);
  EXPECT_FALSE(UIManager::Instance()->IsModalLoading);
  // Watched to the end: two coins.
  ASSERT_TRUE(app.h().StepUntil([] { return AdNetworkManager::Instance()->IsRewardVideoReady(); }, 100));
  app.h().Step(30);
  app.Tap(shop->ObjDailyFreeCoin);
  app.h().Step(50 * 5 + 5);
  app.Tap(AppRun::FindPath("AdStandInVideo/Panel/ButtonClose"));
  app.h().Step(5);
  EXPECT_EQ(pd->Coin(), coins + 2);
  EXPECT_FALSE(shop->ObjDailyFreeCoin->activeSelf());
  EXPECT_FALSE(PopupShopCoin::DailyFreeCoinDue());
  IAPManager::controllerFactory = nullptr;
  AdNetworkManager::networkFactory = nullptr;
}

// What a session sent, as a person finds it in the persistent folder: the purchase flow's app events
// in order, and the store's attribution event with its text values.
TEST_F(ShopRoad, APurchaseIsWrittenToTheEventFilesOfTheDataFolder) {
  ASSERT_TRUE(app.h().StepUntil([] { return FacebookManager::SdkInitialized(); }, 30));
  const auto names = [this](const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(engine::File::ReadAllText(app.h().dataDir() + "/" + file).value_or(""));
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line).at("event"));
    return out;
  };
  const auto appBefore = names("analytics_app_events.jsonl");
  OpenFromPlus();
  TapBuy(1);
  ASSERT_TRUE(app.h().StepUntil([] { return PlayerDataManager::Instance()->PayCount == 1; }, 10));
  auto app = names("analytics_app_events.jsonl");
  app.erase(app.begin(), app.begin() + static_cast<std::ptrdiff_t>(appBefore.size()));
  EXPECT_EQ(app, (std::vector<std::string>{"PURCHASE_FUNNEL_POPUP_SHOWN_M_1", "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1",
                                           "COIN_PURCHASED_M", "PURCHASES_M", "COIN_EARNED_M", "FIRST_TIME_PURCHASE_M",
                                           "PURCHASE_FUNNEL_CONFIRMED_M_1", "PURCHASE_FUNNEL_CONVERSION_RATE_M_1"}));
  const auto attribution = names("analytics_attribution_events.jsonl");
  ASSERT_FALSE(attribution.empty());
  EXPECT_EQ(attribution.back(), "af_purchase");
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

// The "Purchase failed" notice lies over the shop: a tap where a shop button shows beside the notice (the
// X, a bundle's buy button) closes only the notice; the next tap on the X closes the shop, which sends
// its conversion event once.
TEST_F(ShopRoad, TheShopsButtonsUnderTheFailedNoticeOnlyCloseTheNotice) {
  OpenFromPlus();
  PopupShopCoin* shop = Shop();
  ASSERT_NE(shop, nullptr);
  GameObject* x = AppRun::FindPath("PopupShopCoin/Panel/ButtonClose");
  ASSERT_NE(x, nullptr);
  GameObject* bundleBuy = shop->shopCoinPackageBehavior[4]->ButtonPurchase->gameObject();
  const int depth = UIManager::Instance()->CoinLayerDepth();
  for (GameObject* under : {x, bundleBuy}) {
    store->outcomes = {Outcome::Failure};
    TapBuy(0);
    ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupInAppPurchaseFailed), 20));
    app.h().Step(30);
    AppEventManager::Instance()->sent.clear();
    const size_t initiated = store->initiated.size();
    app.Tap(under);
    app.h().Step(30);
    EXPECT_EQ(Popup(), static_cast<int>(PopupType::PopupShopCoin)) << under->name();
    EXPECT_EQ(Shop(), shop);
    EXPECT_EQ(Events(), std::vector<std::string>{}) << under->name();
    EXPECT_EQ(store->initiated.size(), initiated) << under->name();
    EXPECT_EQ(UIManager::Instance()->CoinLayerDepth(), depth);
  }

  app.Tap(x);
  app.h().Step(30);
  EXPECT_FALSE(PopupManager::Instance()->IsOpendPopupObject(PopupType::PopupShopCoin));
  EXPECT_EQ(Events(), std::vector<std::string>{"PURCHASE_FUNNEL_CONVERSION_RATE_M_1"});
}

}  // namespace
}  // namespace zoble

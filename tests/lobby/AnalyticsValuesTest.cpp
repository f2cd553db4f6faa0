// The values the analytics events carry, checked against the event catalogue on a real road: a coin row
// and a bundle bought in the shop, a pre-level booster bought on the start popup, a hammer pack bought in
// the in-game item store. Prices are the store's list prices, the ones it charges and books as spend.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "engine/Files.h"
#include "play/Booster.h"
#include "play/GameMain.h"
#include "services/FacebookManager.h"
#include "services/IAPManager.h"
#include "support/app/AppFixture.h"
#include "ui/DataHooks.h"
#include "ui/PopupManager.h"
#include "ui/SceneType.h"
#include "ui/UIManager.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/ingame/InGameUIOrientation.h"
#include "ui/popups/ingame/PopupInGameItemStore.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;
using nlohmann::json;

// Seven columns, no line of three; the goal is far off so the level stays in play.
const std::vector<std::string> kBoard = {"ROYGBPR", "OYGBPRO", "ROYGBPR", "GBPROYG", "YGRBPOY", "BPROYGB"};

int Popup() { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); }
PlayerDataManager& Pd() { return *PlayerDataManager::Instance(); }

struct Event {
  std::string name;
  json line;
};

std::vector<Event> ReadEvents(const std::string& path) {
  std::vector<Event> out;
  std::istringstream in(File::ReadAllText(path).value_or(""));
  for (std::string line; std::getline(in, line);) {
    json j = json::parse(line);
    out.push_back({j.at("event").get<std::string>(), std::move(j)});
  }
  return out;
}

GameObject* BarButton(BoosterType type) {
  auto& body = *CPanelGameUI::Instance()->varPortrait;
  for (size_t i = 0; i < body.boosterTypes.size(); ++i)
    if (body.boosterTypes[i] == static_cast<int>(type)) return body.boosterUI[i];
  return nullptr;
}

TEST(AnalyticsValues, TheEventsOfTheShopAndTheRoadCarryTheCataloguesValues) {
  UIManager::holdOnUpdateCoin = false;
  IAPManager::controllerFactory = [] {
    auto c = std::make_unique<ScriptedStoreController>();
    c->answerFrames = 4;
    return c;
  };
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
  ASSERT_TRUE(app.h().StepUntil([] { return FacebookManager::SdkInitialized(); }, 60));
  ASSERT_TRUE(app.h().StepUntil([] { return IAPManager::Instance()->IsStoreInitialized; }, 30));
  AppRun::PutLevel(1, kBoard, 20, "N1:99");
  for (int& c : Pd().BoosterCount) c = 0;
  Pd().SetCoin(100);
  app.h().Step(5);
  const std::string file = app.h().dataDir() + "/analytics_app_events.jsonl";
  const size_t before = ReadEvents(file).size();

  // The shop: the first coin row (product Coin1), then, in the double-coin shop that follows the first
  // purchase, the first bundle.
  Button* plus = UIManager::Instance()->CoinCurrencyCamera->GetComponentInChildren<Button>(true);
  ASSERT_NE(plus, nullptr);
  app.Tap(plus->gameObject());
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupShopCoin), 20));
  app.h().Step(30);
  auto* shop = dynamic_cast<PopupShopCoin*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(shop, nullptr);
  app.Tap(shop->listItem[0].ButtonBuy->gameObject());
  ASSERT_TRUE(app.h().StepUntil([] { return Pd().PayCount == 1; }, 20));
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupCoinDoubleShop), 400));
  app.h().Step(30);
  shop = dynamic_cast<PopupShopCoin*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(shop, nullptr);
  app.Tap(shop->shopCoinPackageBehavior[0]->ButtonPurchase->gameObject());
  ASSERT_TRUE(app.h().StepUntil([] { return Pd().PayCount == 2; }, 20));
  app.h().Step(200);
  app.Tap(AppRun::FindPath("PopupCoinDoubleShop/Panel/ButtonClose"));
  app.h().Step(30);
  ASSERT_EQ(Popup(), static_cast<int>(PopupType::PopupNone));

  // The start popup: the extra-moves pre-level booster bought with coins; then the level. The bundle
  // brought boosters; the hammer's are used up, so its button offers the store.
  for (int& c : Pd().BoosterCount) c = 0;
  app.Tap(AppRun::CurrentBall());
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60));
  app.h().Step(40);
  GameObject* moves = AppRun::FindPath("PopupGameStart/Panel/PreBoosters/PreBooster0");
  ASSERT_NE(moves, nullptr);
  app.Tap(moves);
  ASSERT_EQ(Pd().BoosterCount[static_cast<int>(BoosterType::PrePlusMove)], 1);
  app.Tap(AppRun::FindPath("PopupGameStart/Panel/ButtonPlay"));
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Game), 600));
  ASSERT_TRUE(app.h().StepUntil(
      [] { return GameMain::main && GameMain::main->isPlaying && Popup() != static_cast<int>(PopupType::PopupGameMessageStart); },
      600));
  if (Popup() == static_cast<int>(PopupType::PopupLiteTutorial)) {
    app.h().Step(40);
    app.Tap(AppRun::FindPath("PopupLiteTutorial/Panel/ButtonOK"));
  }
  ASSERT_TRUE(app.h().StepUntil(
      [] {
        GameMain* gm = GameMain::main;
        return gm->isPlaying && gm->isTurnResultEnd && gm->CanIWait() && Popup() == static_cast<int>(PopupType::PopupNone);
      },
      1500));

  // The in-game item store of the hammer (a hammer pack was bought before): its first row.
  store::SetInt("BuyBoosterV2" + Booster::TypeName(BoosterType::Hammer), 1);
  DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
  ASSERT_NE(BarButton(BoosterType::Hammer), nullptr);
  app.Tap(BarButton(BoosterType::Hammer));
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupInGameItemStore), 60)) << Popup();
  app.h().Step(40);
  auto* itemStore = dynamic_cast<PopupInGameItemStore*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(itemStore, nullptr);
  ItemsInGameStore* row = itemStore->listItems[0];
  const int coinsBefore = Pd().Coin();
  // The row is gone once the purchase closes the store: keep what the checks below read of it.
  const auto item = row->itemData;
  app.Tap(row->ButtonBuy->gameObject());
  ASSERT_EQ(Pd().Coin(), coinsBefore - item.normal_price);

  auto* iap = IAPManager::Instance();
  const float coin1 = iap->ListPriceDollar(static_cast<int>(IAPManager::StoreProductType::Coin1));
  const float bundle1 = iap->ListPriceDollar(static_cast<int>(IAPManager::StoreProductType::CoinPackage_1));
  ASSERT_FLOAT_EQ(coin1, 5.99f);
  EXPECT_NEAR(Pd().PayTotalDollar, coin1 + bundle1, 1e-3);

  std::vector<Event> events = ReadEvents(file);
  events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(before));
  const auto nth = [&events](const std::string& name, int n) -> const json* {
    for (const auto& e : events)
      if (e.name == name && n-- == 0) return &e.line;
    return nullptr;
  };
  struct Row {
    const char* event;
    int occurrence;     ///< of that event on this road, from 0
    const char* param;  ///< "valueToSum" for the event's value
    json expected;
  };
  const std::string hammerPack = "Magic Hammer Pack 1 : " + std::to_string(item.normal_cnt) + " Items (" +
                                 std::to_string(item.iid) + ")";
  const Row rows[] = {
      // The coin row: the list price of the product it is sold as, in every event of its purchase.
      {"PURCHASE_FUNNEL_BUTTON_CLICKED_M_1", 0, "PRICE_IN_DOLLAR", coin1},
      {"COIN_PURCHASED_M", 0, "PRICE_IN_DOLLAR", coin1},
      {"COIN_PURCHASED_M", 0, "IS_FIRST_TIME_PURCHASE", "YES"},
      {"COIN_PURCHASED_M", 0, "PLAYER_DAYS_SINCE_LAST_PURCHASE", -1},
      {"PURCHASES_M", 0, "PRICE_IN_DOLLAR", coin1},
      {"PURCHASES_M", 0, "valueToSum", coin1},
      {"FIRST_TIME_PURCHASE_M", 0, "PRICE_IN_DOLLAR", coin1},
      {"PURCHASE_FUNNEL_CONFIRMED_M_1", 0, "PRICE_IN_DOLLAR", coin1},
      {"PURCHASE_FUNNEL_CONVERSION_RATE_M_1", 0, "PRICE_IN_DOLLAR", coin1},
      {"PURCHASE_FUNNEL_CONVERSION_RATE_M_1", 0, "PURCHASE_STEP_REACHED", "3. Purchased"},
      // Before the first purchase is stamped there is no earlier one to count days from.
      {"PURCHASE_FUNNEL_CONVERSION_RATE_M_1", 0, "PLAYER_DAYS_SINCE_LAST_PURCHASE", -1},
      // The bundle, bought moments after the coin row: no day since that one.
      {"PURCHASE_FUNNEL_BUTTON_CLICKED_M_1", 1, "PRICE_IN_DOLLAR", bundle1},
      {"COIN_PURCHASED_M", 1, "PRICE_IN_DOLLAR", bundle1},
      {"COIN_PURCHASED_M", 1, "IS_FIRST_TIME_PURCHASE", "NO"},
      {"COIN_PURCHASED_M", 1, "PLAYER_DAYS_SINCE_LAST_PURCHASE", 0},
      {"PURCHASES_M", 1, "valueToSum", bundle1},
      {"PURCHASE_FUNNEL_CONFIRMED_M_1", 1, "PRICE_IN_DOLLAR", bundle1},
      // The pre-level booster, by its catalogue name, then the coins it took.
      {"PREBOOSTER_PURCHASED", 0, "BOOSTER_TYPE", "Pre Booster : Move+3"},
      {"COIN_CONSUMED_M", 0, "SPECIFIC_TYPE", "Plus Move (0)"},
      // The item store's pack, by the booster's catalogue name.
      {"COIN_CONSUMED_M", 1, "SPECIFIC_TYPE", hammerPack},
      {"COIN_CONSUMED_M", 1, "HOW_MANY_COINS", item.normal_price},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.event) + " #" + std::to_string(r.occurrence) + " " + r.param);
    const json* line = nth(r.event, r.occurrence);
    ASSERT_NE(line, nullptr);
    const json value = std::string(r.param) == "valueToSum" ? line->at("valueToSum")
                                                            : line->at("params").at(r.param).at("value");
    if (r.expected.is_number_float())
      EXPECT_NEAR(value.get<double>(), r.expected.get<double>(), 1e-3);
    else
      EXPECT_EQ(value, r.expected);
  }
  IAPManager::controllerFactory = nullptr;
}

}  // namespace
}  // namespace zoble

// A whole session headless with the analytics collector pointing at the local game server: a level
// won, a level lost and a coin pack bought through the scripted store. Both event files of the data
// folder hold the catalogue's events in order, and the server's database holds the same events.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "GameServer.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Files.h"
#include "services/AnalyticsUploader.h"
#include "services/AppEventManager.h"
#include "services/FacebookManager.h"
#include "services/IAPManager.h"
#include "support/app/AppFixture.h"
#include "ui/DataHooks.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};

int Popup() { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); }

std::vector<std::string> Names(const std::string& path) {
  std::vector<std::string> out;
  std::istringstream in(File::ReadAllText(path).value_or(""));
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line).at("event"));
  return out;
}

// Whether `want` appears in `all` in this order (other events may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& all, const std::vector<std::string>& want) {
  std::size_t at = 0;
  for (const auto& name : all)
    if (at < want.size() && name == want[at]) ++at;
  if (at == want.size()) return ::testing::AssertionSuccess();
  std::string seen;
  for (const auto& n : all) seen += n + " ";
  return ::testing::AssertionFailure() << "missing " << want[at] << " (in order) among: " << seen;
}

TEST(AnalyticsSession, AWinALossAndAPurchaseReachBothFilesAndTheServersDatabase) {
  tools::GameServer::Options o;
  o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
  tools::GameServer server(o);
  ASSERT_GT(server.Start(), 0);
  ASSERT_TRUE(AnalyticsUploader::SetCollectorURL(server.BaseUrl()));
  UIManager::holdOnUpdateCoin = false;
  IAPManager::controllerFactory = [] {
    auto c = std::make_unique<ScriptedStoreController>();
    c->answerFrames = 4;
    return c;
  };
  {
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
    ASSERT_TRUE(app.h().StepUntil([] { return FacebookManager::SdkInitialized(); }, 60));
    AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
    AppRun::PutLevel(2, kOneSwapBoard, 1, "N1:30");
    app.h().Step(5);

    // Level 1 is won with its one swap.
    ASSERT_TRUE(app.StartCurrentLevel());
    app.SwipeCell(4, 1, {0, -60});
    ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000));
    app.h().Step(150);
    app.Tap(AppRun::FindPath("PopupGameClearNew/Panel/ButtonClose"));
    ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
    app.h().Step(5);

    // Level 2 is lost: its one move cannot meet the goal, and the continue is declined.
    ASSERT_TRUE(app.StartCurrentLevel());
    app.SwipeCell(4, 1, {0, -60});
    ASSERT_TRUE(app.h().StepUntil([] { return Popup() == static_cast<int>(PopupType::PopupGameOver) ||
                                              Popup() == static_cast<int>(PopupType::PopupGameOverCollectInfo); },
                                  3000));
    app.h().Step(150);
    const std::string over = Popup() == static_cast<int>(PopupType::PopupGameOver) ? "PopupGameOver"
                                                                                    : "PopupGameOverCollectInfo";
    app.Tap(AppRun::FindPath(over + "/MainView/ButtonClose"));
    ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
    app.h().Step(5);

    // A coin pack from the coin bar's shop.
    ASSERT_TRUE(app.h().StepUntil([] { return IAPManager::Instance()->IsStoreInitialized; }, 30));
    Button* plus = UIManager::Instance()->CoinCurrencyCamera->GetComponentInChildren<Button>(true);
    ASSERT_NE(plus, nullptr);
    app.Tap(plus->gameObject());
    ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupShopCoin), 20));
    app.h().Step(30);
    auto* shop = dynamic_cast<PopupShopCoin*>(PopupManager::Instance()->CurrentPopup.get());
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->listItem.empty());
    app.Tap(shop->listItem[0].ButtonBuy->gameObject());
    ASSERT_TRUE(app.h().StepUntil([] { return PlayerDataManager::Instance()->PayCount == 1; }, 30));

    // The collector has everything once the outbox is empty.
    for (int i = 0; i < 600 && (AnalyticsUploader::Instance()->Queued() > 0 || AnalyticsUploader::Instance()->Posting());
         ++i) {
      app.h().Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(AnalyticsUploader::Instance()->Queued(), 0u);

    const auto appEvents = Names(app.h().dataDir() + "/analytics_app_events.jsonl");
    const auto attribution = Names(app.h().dataDir() + "/analytics_attribution_events.jsonl");
    // The session-start events go out before the social-network SDK has started, so they are lost.
    EXPECT_TRUE(InOrder(appEvents, {"LEVEL_STARTED_M", "LEVEL_CLEARED_M", "LEVEL_CLEAR_SCORE_M", "MISC_SHUFFLE_OCCURRED_M",
                                    "POPUP_LEVEL_CLEARED", "TIME_SPENT_M_2", "LEVEL_STARTED_M", "LEVEL_FAILED_M",
                                    "MISC_SHUFFLE_OCCURRED_M", "FIRST_TIME_LEVEL_FAILED_M",
                                    "PURCHASE_FUNNEL_POPUP_SHOWN_M_1", "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1",
                                    "COIN_PURCHASED_M", "PURCHASES_M", "COIN_EARNED_M", "FIRST_TIME_PURCHASE_M",
                                    "PURCHASE_FUNNEL_CONFIRMED_M_1", "PURCHASE_FUNNEL_CONVERSION_RATE_M_1"}));
    EXPECT_TRUE(InOrder(attribution, {"1st_session_level_failed", "af_purchase"}));

    // The server's database holds the same events of each file, in the same order.
    std::vector<std::string> storedApp, storedAttribution;
    for (const auto& e : server.AnalyticsEvents()) (e.sink == "app" ? storedApp : storedAttribution).push_back(e.event);
    EXPECT_EQ(storedApp, appEvents);
    EXPECT_EQ(storedAttribution, attribution);
  }
  IAPManager::controllerFactory = nullptr;
  AnalyticsUploader::SetCollectorURL("");
  server.Stop();
}

}  // namespace
}  // namespace zoble

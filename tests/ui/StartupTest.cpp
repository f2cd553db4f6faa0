/*
 * Drives the first scene from its build to the lobby and checks the order of the start-up steps
 * and the delay before notifications and ads start. The first test puts lambdas in the data hooks
 * that append to one list, each with a snapshot of the state at that moment, so order and
 * circumstances are compared as text. The hooks must be set before BuildFirst, because the
 * creation steps run during the build, while the start step waits for the next frame.
 */
#include "UiFixture.h"

#include "engine/Time.h"
#include "services/AdNetworkManager.h"
#include "services/Attribution.h"
#include "ui/QXCrossPromotion.h"

namespace zoble::uitest {
namespace {

using namespace zoble::engine;

TEST_F(UiFixture, StartUpRunsItsStepsInOrderAndReachesTheLobbyWithoutAFade) {
  std::vector<std::string> order;
  auto& hooks = DataHooks::Get();
  hooks.GetDeviceID = [] { return std::string("device-42"); };
  hooks.LoadConfigData = [&] {
    order.push_back("config fps=" + std::to_string(Application::targetFrameRate()));
  };
  hooks.LoadLangTableFromLocalFile = [&] {
    order.push_back(std::string("lang coin-layer=") + (Shell()->IsCoinLayerShown() ? "shown" : "hidden") +
                    " scene=" + std::to_string(static_cast<int>(Scenes()->CurrentSceneType)) +
                    " xpromo=" + std::to_string(QXCrossPromotion::Instance()->loadRequests));
  };
  // The recording hook below calls this earlier one after logging; without that call the switch to
  // the lobby would not happen.
  auto lobbyMove = hooks.MoveToLobbyScene;
  hooks.MoveToLobbyScene = [&, lobbyMove] {
    order.push_back("lobby");
    lobbyMove();
  };
  hooks.StartLoadData = [&] {
    order.push_back(std::string("versions loading=") + (Scenes()->IsLoadingScene ? "yes" : "no") +
                    " input=" + (IsInputEnabled() ? "on" : "off"));
  };
  const int xpromoBefore = QXCrossPromotion::Instance()->loadRequests;
  // Starts from a rate other than 50, so "config fps=50" proves that start-up sets the rate before
  // it loads the config.
  Application::targetFrameRate(20);

  BuildFirst();
  // The creation steps ran with the build: attribution started with the device id as customer.
  EXPECT_TRUE(Attribution::IsStarted());
  EXPECT_EQ(Attribution::CustomerUserId(), "device-42");
  EXPECT_TRUE(order.empty());

  h.Step();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], "config fps=50");
  EXPECT_EQ(order[1], "lang coin-layer=hidden scene=0 xpromo=" + std::to_string(xpromoBefore + 1));
  EXPECT_EQ(order[2], "lobby");
  EXPECT_EQ(order[3], "versions loading=yes input=off");

  ASSERT_TRUE(h.StepUntil([&] { return !Scenes()->IsLoadingScene; }, 100));
  EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Lobby);
  EXPECT_TRUE(IsInputEnabled());
  // No fade on the first switch: the cover never showed, and the first scene's root is gone.
  EXPECT_FALSE(Scenes()->sceneChangeLoading->gameObject()->activeSelf());
  EXPECT_EQ(FindObjectOfType<SceneFirstLoad>(true), nullptr);
  EXPECT_EQ(SceneLog(), (std::vector<std::string>{"Lobby:added", "Lobby:show", "Lobby:shown"}));
}

TEST_F(UiFixture, ShellStartsNotificationsAndAdsOneSecondAfterItStarts) {
  // The wait below ends on this flag, so a value left over from an earlier test would end it too
  // soon.
  AdNetworkManager::Instance()->isInit = false;
  BuildFirst();
  h.Step();
  EXPECT_TRUE(Shell()->IsInit);
  const float started = Time::time();
  EXPECT_FALSE(LocalPush::IsInit());
  ASSERT_TRUE(h.StepUntil([] { return AdNetworkManager::Instance()->isInit; }, 200));
  EXPECT_NEAR(Time::time() - started, 1.0f, 0.03f);
  EXPECT_TRUE(LocalPush::IsInit());
  EXPECT_EQ(LocalPush::DeleteCount(), 1);
}

}  // namespace
}  // namespace zoble::uitest

// Interstitials paced by won levels, counted where the player wins them: levels are played and won
// through the pointer path, and the clear popup's close asks for the ad.
#include <gtest/gtest.h>

#include "data/ServerDataTable.h"
#include "services/AdNetworkManager.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/PopupType.h"
#include "ui/SceneType.h"

namespace zoble {
namespace {

using apptest::AppRun;

const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};

TEST(AdPacing, TheInterstitialFollowsTheWinThatReachesTheServerCount) {
  ScriptedAdNetwork* net = nullptr;
  AdNetworkManager::networkFactory = [&net] {
    auto n = std::make_unique<ScriptedAdNetwork>();
    net = n.get();
    return n;
  };
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  ASSERT_TRUE(app.h().StepUntil([&net] { return net != nullptr; }, 120));
  ServerDataTable::Instance()->InterstitalGameClearCount = 3;
  for (int level = 1; level <= 5; ++level) AppRun::PutLevel(level, kOneSwapBoard, 5, "N1:3");
  app.h().Step(5);

  // Wins 1 and 2 ask for nothing; the third win's close shows the ad; the count starts again, so the
  // fourth and fifth wins are short of it again.
  const std::vector<int> shownAfterWin = {0, 0, 1, 1, 1};
  for (int win = 1; win <= 5; ++win) {
    ASSERT_TRUE(app.StartCurrentLevel()) << win;
    app.SwipeCell(4, 1, {0, -60});
    ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000)) << win;
    app.h().Step(150);
    app.Tap(AppRun::FindPath("PopupGameClearNew/Panel/ButtonClose"));
    ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600)) << win;
    app.h().Step(20);
    EXPECT_EQ(net->interstitialsShown, shownAfterWin[win - 1]) << "after win " << win;
  }
  EXPECT_EQ(AdNetworkManager::Instance()->GameClearedCountForAD, 2);
  AdNetworkManager::networkFactory = nullptr;
}

}  // namespace
}  // namespace zoble

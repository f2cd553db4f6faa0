// Faults met by playing the whole game headless: flows that must not strand the player.
#include <gtest/gtest.h>

#include "data/PlayerDataManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "play/GameMain.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/ingame/CPanelGameUI.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};

int TopPopup() { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); }

// A first clear of a tenth level goes through the bonus-level reward (when the game has it) to the clear
// popup, and the flag that asked for the reward is spent: the next clear does not ask again.
TEST(FlowFaults, FirstClearOfATenthLevelReachesTheClearPopupAndSpendsTheBonusFlag) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(10, kOneSwapBoard, 5, "N1:3");
  auto* pd = PlayerDataManager::Instance();
  pd->CurrentLevelNo = 10;
  pd->SaveCurrentLevel();
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  app.SwipeCell(4, 1, {0, -60});
  const int reward = static_cast<int>(PopupType::PopupBonusLevelClearReward);
  const int clear = static_cast<int>(PopupType::PopupGameClearNew);
  ASSERT_TRUE(app.h().StepUntil(
      [&] {
        if (auto* panel = CPanelGameUI::Instance())
          if (panel->ObjTouchToSkipEndBonusTime && panel->ObjTouchToSkipEndBonusTime->activeInHierarchy())
            panel->OnPressTouchToSkipGameEndBonus();
        return TopPopup() == reward || TopPopup() == clear;
      },
      3000));
  EXPECT_EQ(pd->CurrentLevelNo, 11);
  if (TopPopup() == reward) {
    app.h().Step(60);
    PopupManager::Instance()->CurrentPopup->OnEventClose();
  }
  ASSERT_TRUE(app.WaitPopup(clear, 120));
  EXPECT_FALSE(pd->isBonusLevelClear);
  EXPECT_EQ(static_cast<int>(SceneControlManager::Instance()->CurrentSceneType), static_cast<int>(SceneType::Game));
}

}  // namespace
}  // namespace zoble

// Faults met by playing the whole game headless: flows that must not strand the player.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Sound.h"
#include "ui/EngineGlue.h"
#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "play/AnimationController.h"
#include "play/GameMain.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/popups/levelflow/PopupGameStart.h"
#include "leveldata/MapData.h"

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

// A level in the catalogue without boards is not offered: the start popup says so, has no play button, and
// closing it leaves the player in the lobby.
TEST(FlowFaults, ALevelWithoutBoardsIsNotOffered) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
  MapData::dicArrayServerMapData.erase(1);
  app.h().Step(5);
  app.Tap(AppRun::CurrentBall());
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60));
  auto* start = dynamic_cast<PopupGameStart*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->TextMessage->text(), "This level cannot be played yet.");
  EXPECT_EQ(AppRun::FindPath("PopupGameStart/Panel/ButtonPlay"), nullptr);
  // Even a press that reaches the play step starts nothing.
  start->OnEventButtonGamePlay(false);
  app.h().Step(30);
  EXPECT_EQ(static_cast<int>(SceneControlManager::Instance()->CurrentSceneType), static_cast<int>(SceneType::Lobby));
  EXPECT_FALSE(SceneControlManager::Instance()->IsLoadingScene);
  EXPECT_FALSE(PopupManager::Instance()->IsOpenPopupNow());
  // A level with its boards is offered as before.
  AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
  EXPECT_TRUE(app.StartCurrentLevel());
}

// Music and effects switched off stay off when the game starts again.
TEST(FlowFaults, SoundSwitchesApplyWhenTheGameStartsAgain) {
  const auto dir = std::filesystem::temp_directory_path() / ("zoble-sound-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  test::HarnessOptions opt;
  opt.dataDir = dir.string();
  {
    AppRun app(opt);
    ASSERT_TRUE(app.BootToLobby());
    auto* pd = PlayerDataManager::Instance();
    pd->IsOnSoundBGM = false;
    pd->IsOnSoundEffect = false;
    pd->SaveOptionSound();
    store::Save();
    // The player data's other calls reach the shell: a coin reward can hold the coin counter.
    UIManager::holdOnUpdateCoin = false;
    pd->RewardServerItem(ServerItemIndex::Coin, 10, ItemEarnedBy{}, 0, true);
    EXPECT_TRUE(UIManager::holdOnUpdateCoin);
    UIManager::holdOnUpdateCoin = false;
    EXPECT_TRUE(PlayerDataManager::hooks.updateTextBoosterCount != nullptr);
  }
  {
    AppRun app(opt);
    Sound::musicVolume(1);
    Sound::effectsVolume(1);
    ASSERT_TRUE(app.BootToLobby());
    EXPECT_FALSE(PlayerDataManager::Instance()->IsOnSoundBGM);
    EXPECT_FLOAT_EQ(Sound::musicVolume(), 0.f);
    EXPECT_FLOAT_EQ(Sound::effectsVolume(), 0.f);
    PlayerDataManager::Instance()->IsOnSoundBGM = true;
    PlayerDataManager::Instance()->IsOnSoundEffect = true;
    PlayerDataManager::Instance()->SaveOptionSound();
    EXPECT_FLOAT_EQ(Sound::musicVolume(), 1.f);
    EXPECT_FLOAT_EQ(Sound::effectsVolume(), 1.f);
  }
  std::filesystem::remove_all(dir);
}

// The started voices of a clip (loop flag per start), from the silent backend's record.
std::vector<SilentSoundBackend::Call> Starts(const std::string& clip) {
  std::vector<SilentSoundBackend::Call> out;
  for (const auto& c : Sound::silent()->calls)
    if (c.what == "effect" && c.clip == clip) out.push_back(c);
  return out;
}

// The lobby plays its music, the level its own after the goal intro; the end bonus's loop plays looped
// until the skip, which also stops every effect; the clear popup's count loops until the count ends.
TEST(FlowFaults, LevelAndLobbyMusicLoopsAndStopAllReachTheSound) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  ASSERT_NE(Sound::silent(), nullptr);
  EXPECT_EQ(Sound::currentMusic(), "Lobby");
  AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  ASSERT_TRUE(app.h().StepUntil([] { return Sound::currentMusic() == "BGM"; }, 600));
  // A swap names its sound by the sound table's name: the clip of that entry plays.
  const size_t swapsBefore = Starts("TM_ingame_sfx_move").size();
  app.SwipeCell(4, 1, {0, -60});
  EXPECT_GT(Starts("TM_ingame_sfx_move").size(), swapsBefore);
  ASSERT_TRUE(app.h().StepUntil([] { return !Starts("TM_ingame_bgm_SF_loop").empty(); }, 3000));
  const auto loop = Starts("TM_ingame_bgm_SF_loop").front();
  EXPECT_TRUE(loop.loop);
  EXPECT_TRUE(Sound::IsPlaying(loop.id));
  const int stopAllBefore = [] {
    int n = 0;
    for (const auto& p : PlayedSounds()) n += p.clip == "<stop all>";
    return n;
  }();
  auto* panel = CPanelGameUI::Instance();
  ASSERT_TRUE(app.h().StepUntil(
      [&] { return panel->ObjTouchToSkipEndBonusTime && panel->ObjTouchToSkipEndBonusTime->activeInHierarchy(); }, 600));
  panel->OnPressTouchToSkipGameEndBonus();
  EXPECT_FALSE(Sound::IsPlaying(loop.id));
  int stopAll = 0;
  for (const auto& p : PlayedSounds()) stopAll += p.clip == "<stop all>";
  EXPECT_EQ(stopAll, stopAllBefore + 1);
  EXPECT_EQ(Sound::currentMusic(), "");

  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameClearNew), 600));
  ASSERT_TRUE(app.h().StepUntil([] { return !Starts("TM_ingame_sfx_count_loop").empty(); }, 120));
  const auto count = Starts("TM_ingame_sfx_count_loop").back();
  EXPECT_TRUE(count.loop);
  ASSERT_TRUE(app.h().StepUntil([] { return !Starts("TM_ingame_sfx_count_end").empty(); }, 600));
  EXPECT_FALSE(Sound::IsPlaying(count.id));

  // Back in the lobby its music fades in again.
  app.h().Step(30);
  PopupManager::Instance()->CurrentPopup->OnEventClose();
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
  ASSERT_TRUE(app.h().StepUntil([] { return Sound::currentMusic() == "Lobby"; }, 120));
  const SilentSoundBackend::Call* lastMusic = nullptr;
  for (const auto& c : Sound::silent()->calls)
    if (c.what == "music") lastMusic = &c;
  ASSERT_NE(lastMusic, nullptr);
  EXPECT_EQ(lastMusic->clip, "Lobby");
  EXPECT_GT(lastMusic->value, 0.f) << "the lobby's music fades in";
}


// The goals' board objects take turns at their idle animation once the board has rested: the panel queues
// them when it resets for the level, and each chosen jail visibly wiggles and settles back.
TEST(FlowFaults, GoalObstaclesPlayTheirIdleAnimationOnceTheBoardRests) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, {"##BPGYO##", "##YOBPG##", "##GYJBP##", "##JROYG##"}, 20, "O1:2");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  auto& queue = AnimationController::Instance().animationQueueGoal;
  ASSERT_EQ(queue.size(), 3u);
  EXPECT_EQ(queue[0].first, IdleAnimationType::ChocolateJail);
  EXPECT_EQ(queue[0].second->numOfAniObj, 5);
  EXPECT_EQ(queue[1].first, IdleAnimationType::Pause);
  std::vector<boardfx::IdleWiggle*> jails;
  for (auto* j : BoardManager::main->GetComponentsInChildren<ChocolateJail>())
    if (auto* w = j->GetComponent<boardfx::IdleWiggle>()) jails.push_back(w);
  ASSERT_EQ(jails.size(), 2u);
  auto played = [&] {
    int n = 0;
    for (auto* w : jails) n += w->played;
    return n;
  };
  const int before = played();
  ASSERT_TRUE(app.h().StepUntil([&] { return played() > before; }, 1200));
  bool swung = false;
  for (int f = 0; f < 20 && !swung; ++f) {
    app.h().Step();
    for (auto* w : jails) swung |= std::abs(w->transform()->localEulerAngles().z) > 1.f;
  }
  EXPECT_TRUE(swung);
  // Both jails are chosen (fewer than five), each plays twice, and each settles back upright.
  ASSERT_TRUE(app.h().StepUntil([&] { return played() >= before + 4; }, 120));
  app.h().Step(60);
  for (auto* w : jails) {
    const float z = w->transform()->localEulerAngles().z;
    EXPECT_NEAR(std::min(z, 360.f - z), 0.f, 0.01f);
  }
}

}  // namespace
}  // namespace zoble

#include "UiFixture.h"

#include "engine/Time.h"

namespace zoble::uitest {
namespace {

using namespace zoble::engine;

// Frames from the request until the cover is opaque, and until the switch has ended.
struct SwitchFrames {
  int toOpaque = -1;
  int toEnd = -1;
};

SwitchFrames Measure(test::Harness& h, const std::function<void()>& request) {
  auto* scenes = SceneControlManager::Instance();
  SwitchFrames f;
  request();
  for (int i = 1; i <= 400; ++i) {
    h.Step();
    if (f.toOpaque < 0 && scenes->sceneChangeLoading->IsOpaque()) f.toOpaque = i;
    if (!scenes->IsLoadingScene) {
      f.toEnd = i;
      break;
    }
  }
  return f;
}

TEST_F(UiFixture, SwitchToTheLevelClosesPopupsSilentlyFadesAndRunsTheStepsInOrder) {
  BootToLobby();
  SceneLog().clear();
  int closeActions = 0;
  Popups()->Open(PopupType::PopupCommonInfo, true, [&] { ++closeActions; });
  ASSERT_TRUE(Popups()->IsOpenPopupNow());
  int secondSchedulerRuns = 0;
  GlobalScheduler::Start(RoutineOf([&]() -> Routine {
    for (;;) {
      ++secondSchedulerRuns;
      co_await NextFrame();
    }
  }));

  auto f = Measure(h, [&] { Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::Color, Color(1, 1, 1, 1)); });
  EXPECT_FALSE(Popups()->IsOpenPopupNow());
  EXPECT_EQ(closeActions, 0);
  // 0.6 s of fade-in at 50 frames a second.
  EXPECT_EQ(f.toOpaque, 30);
  EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
  EXPECT_EQ(Scenes()->OldSceneType, SceneType::Lobby);
  EXPECT_TRUE(IsInputEnabled());
  EXPECT_EQ(SceneLog(), (std::vector<std::string>{"Lobby:hideStart", "Lobby:hideEnd", "GamePool:added", "Game:added",
                                                  "Game:show", "Game:shown"}));
  EXPECT_GT(secondSchedulerRuns, 0);
  // The kept lobby root is only hidden.
  ASSERT_TRUE(Scenes()->dicAllSceneClass.count(static_cast<int>(SceneType::Lobby)));
  EXPECT_FALSE(Scenes()->dicAllSceneClass[static_cast<int>(SceneType::Lobby)]->gameObject()->activeSelf());

  // Back to the lobby: the second scheduler stops before the level's hide-end step, the kept lobby
  // is shown again without loading (so no stop of all sounds) and the fade-out takes 0.8 s.
  SceneLog().clear();
  PlayedSounds().clear();
  const int runsBefore = secondSchedulerRuns;
  f = Measure(h, [&] { Scenes()->LoadScene(SceneType::Lobby, SceneChangeEffect::Color, Color(0, 0, 0, 0)); });
  EXPECT_EQ(GlobalScheduler::Count(), 0);
  EXPECT_LE(secondSchedulerRuns - runsBefore, 31);
  EXPECT_EQ(SceneLog(), (std::vector<std::string>{"Game:hideStart", "Game:hideEnd", "Lobby:show", "Lobby:shown"}));
  EXPECT_EQ(CountClip("<stop all>"), 0);
  // Fade-in 30 frames, show one frame, fade-out 40 frames, each wait seen one frame later.
  EXPECT_GE(f.toEnd - f.toOpaque, 40);
  EXPECT_LE(f.toEnd - f.toOpaque, 44);
  EXPECT_EQ(Scenes()->sceneChangeLoading->ImageColorFade->color(), Color(0, 0, 0, 1));
  EXPECT_FALSE(Scenes()->sceneChangeLoading->gameObject()->activeSelf());

  // The second visit to the level adds only "Game".
  SceneLog().clear();
  Measure(h, [&] { Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::None, Color(0, 0, 0, 0)); });
  EXPECT_EQ(SceneLog(), (std::vector<std::string>{"Lobby:hideStart", "Lobby:hideEnd", "Game:added", "Game:show",
                                                  "Game:shown"}));
}

TEST_F(UiFixture, LoadingTheLobbyByNameStopsAllSoundsAndTheCurrentTypeDoesNothing) {
  keepLobby = false;
  BootToLobby();
  EXPECT_EQ(CountClip("<stop all>"), 1);

  // Asking for the current type: no switch, input stays on.
  Scenes()->LoadScene(SceneType::Lobby, SceneChangeEffect::Color, Color(0, 0, 0, 1));
  EXPECT_FALSE(Scenes()->IsLoadingScene);
  EXPECT_TRUE(IsInputEnabled());

  Measure(h, [&] { Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::None, Color(0, 0, 0, 0)); });
  // Effect None: no cover, yet the hide-start step ran; the lobby root was destroyed.
  EXPECT_FALSE(Scenes()->sceneChangeLoading->gameObject()->activeSelf());
  EXPECT_FALSE(Scenes()->dicAllSceneClass.count(static_cast<int>(SceneType::Lobby)));
  PlayedSounds().clear();
  Measure(h, [&] { Scenes()->LoadScene(SceneType::Lobby, SceneChangeEffect::None, Color(0, 0, 0, 0)); });
  EXPECT_EQ(CountClip("<stop all>"), 1);
  EXPECT_EQ(SceneLog().back(), "Lobby:shown");
}

TEST_F(UiFixture, InputIsOffForTheWholeSwitch) {
  BootToLobby();
  Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::Color, Color(0, 0, 0, 1));
  EXPECT_FALSE(IsInputEnabled());
  int framesOff = 0;
  while (Scenes()->IsLoadingScene && framesOff < 400) {
    EXPECT_FALSE(IsInputEnabled());
    h.Step();
    ++framesOff;
  }
  EXPECT_TRUE(IsInputEnabled());
}

TEST_F(UiFixture, ReloadKeepsTheScreenBlackUntilTheNewLevelIsShownThenFadesOut) {
  BootToLobby();
  Measure(h, [&] { Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::None, Color(0, 0, 0, 0)); });
  SceneLog().clear();
  const int firstRoot = Scenes()->CurrentScene->GetInstanceID();

  Scenes()->ReloadGameScene();
  auto* cover = Scenes()->sceneChangeLoading.get();
  bool sawShown = false;
  int blackFramesAfterShown = 0;
  for (int i = 0; i < 400 && !(sawShown && cover->CurFadeState() == FadeState::None); ++i) {
    h.Step();
    auto* root = dynamic_cast<StubSceneRoot*>(Scenes()->CurrentScene.get());
    if (!sawShown && root && root->GetInstanceID() != firstRoot && root->label == "Game" && root->showEnded) sawShown = true;
    if (!sawShown && cover->IsOpaque()) {
      EXPECT_EQ(cover->Opacity(), 1.f);
    }
    if (sawShown && cover->CurFadeState() == FadeState::FadeOut) ++blackFramesAfterShown;
  }
  EXPECT_TRUE(sawShown);
  EXPECT_NE(Scenes()->CurrentScene->GetInstanceID(), firstRoot);
  EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
  EXPECT_NEAR(blackFramesAfterShown, 40, 2);
  EXPECT_EQ(SceneLog(), (std::vector<std::string>{"Game:hideStart", "Game:hideEnd", "Lobby:hideStart",
                                                  "Lobby:hideEnd", "Game:added", "Game:show", "Game:shown"}));
  EXPECT_FALSE(cover->gameObject()->activeSelf());
}

TEST_F(UiFixture, AReloadFromAPopupCoversAtOnceAndOneWithoutFadesIn) {
  BootToLobby();
  Measure(h, [&] { Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::None, Color(0, 0, 0, 0)); });
  auto* cover = Scenes()->sceneChangeLoading.get();

  // Asked from a popup (the dimmed screen of retry or of play after a clear): opaque before the next frame.
  Popups()->Open(PopupType::PopupCommonInfo, true, nullptr);
  ASSERT_TRUE(Popups()->IsBackBlockerShown());
  Scenes()->ReloadGameScene();
  EXPECT_FALSE(Popups()->IsOpenPopupNow());
  EXPECT_EQ(cover->Opacity(), 1.f);
  h.Step();
  EXPECT_TRUE(cover->IsOpaque());
  for (int i = 0; i < 400 && Scenes()->IsLoadingScene; ++i) h.Step();
  for (int i = 0; i < 400 && cover->CurFadeState() != FadeState::None; ++i) h.Step();
  ASSERT_FALSE(Scenes()->IsLoadingScene);

  // Popups closed in the same frame, just before the ask (as a retry does): at once too.
  Popups()->Open(PopupType::PopupCommonInfo, true, nullptr);
  h.Step(40);
  Popups()->CloseAllPopup(false);
  ASSERT_FALSE(Popups()->IsBackBlockerShown());
  Scenes()->ReloadGameScene();
  EXPECT_EQ(cover->Opacity(), 1.f);
  for (int i = 0; i < 400 && (Scenes()->IsLoadingScene || cover->CurFadeState() != FadeState::None); ++i) h.Step();

  // With nothing over the level the cover fades in over its 0.6 s.
  h.Step();
  Scenes()->ReloadGameScene();
  int frames = 0;
  float seconds = 0;
  while (!cover->IsOpaque() && frames < 400) {
    h.Step();
    ++frames;
    seconds += Time::deltaTime();
  }
  EXPECT_GT(frames, 10);
  EXPECT_NEAR(seconds, 0.6f, 0.04f);
  for (int i = 0; i < 400 && (Scenes()->IsLoadingScene || cover->CurFadeState() != FadeState::None); ++i) h.Step();
  EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Game);
}

TEST_F(UiFixture, RemoveCurrentSceneMakesThePreviousSceneCurrentAgain) {
  BootToLobby();
  Measure(h, [&] { Scenes()->LoadScene(SceneType::Game, SceneChangeEffect::None, Color(0, 0, 0, 0)); });
  Scenes()->RemoveCurrentScene();
  EXPECT_EQ(Scenes()->CurrentSceneType, SceneType::Lobby);
  EXPECT_FALSE(Scenes()->dicAllSceneClass.count(static_cast<int>(SceneType::Game)));
}

}  // namespace
}  // namespace zoble::uitest

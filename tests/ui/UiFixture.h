#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ui/FirstScene.h"
#include "engine/Engine.h"
#include "services/LocalPush.h"
#include "support/Harness.h"
#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"
#include "ui/PopupManager.h"
#include "ui/SceneClass.h"
#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"
#include "ui/UISceneLoading.h"

namespace zoble::uitest {

/// What the stub scene roots saw, in order ("Lobby:show", "Game:hideStart", ...).
inline std::vector<std::string>& SceneLog() {
  static std::vector<std::string> log;
  return log;
}

/// A scene root that records its steps; its show routine lasts `showFrames` frames.
class StubSceneRoot : public SceneClass {
 public:
  std::string label;
  int showFrames = 1;
  bool showEnded = false;
  engine::Routine OnSceneShow() override {
    SceneLog().push_back(label + ":show");
    for (int i = 0; i < showFrames; ++i) co_await engine::NextFrame();
    showEnded = true;
    SceneLog().push_back(label + ":shown");
  }
  void OnSceneHideStart() override { SceneLog().push_back(label + ":hideStart"); }
  void OnSceneHideEnd() override { SceneLog().push_back(label + ":hideEnd"); }
};

/// The first scene with the real managers and stub "Lobby", "GamePool" and "Game" scenes.
class UiFixture : public ::testing::Test {
 protected:
  test::Harness h;
  bool keepLobby = true;

  void SetUp() override {
    DataHooks::Reset();
    PlayedSounds().clear();
    LocalPush::ResetForTests();
    SceneLog().clear();
    content::RegisterUiContent();
    RegisterUiScene("Lobby", [this] {
      auto* root = engine::GameObject::Create("LobbyRoot")->AddComponent<StubSceneRoot>();
      root->label = "Lobby";
      root->DontDestroyAtSceneChange = keepLobby;
      SceneLog().push_back("Lobby:added");
    });
    RegisterUiScene("GamePool", [] { SceneLog().push_back("GamePool:added"); });
    RegisterUiScene("Game", [] {
      auto* root = engine::GameObject::Create("GameRoot")->AddComponent<StubSceneRoot>();
      root->label = "Game";
      root->showFrames = 3;
      SceneLog().push_back("Game:added");
    });
  }

  /// Builds the first scene; its start step runs in the next frame.
  void BuildFirst() {
    engine::BuildScope scope;
    content::BuildFirstScene();
  }

  /// Builds the first scene and steps until the start-up switch to the lobby has ended.
  void BootToLobby() {
    BuildFirst();
    ASSERT_TRUE(h.StepUntil([] { return SceneControlManager::Instance()->CurrentSceneType == SceneType::Lobby &&
                                        !SceneControlManager::Instance()->IsLoadingScene; },
                            200));
  }

  PopupManager* Popups() { return PopupManager::Instance(); }
  SceneControlManager* Scenes() { return SceneControlManager::Instance(); }
  UIManager* Shell() { return UIManager::Instance(); }

  int CountClip(const std::string& clip) const {
    int n = 0;
    for (auto& s : PlayedSounds())
      if (s.clip == clip) ++n;
    return n;
  }
};

}  // namespace zoble::uitest

#pragma once

#include <map>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "foundation/MonoSingleton.h"
#include "ui/SceneClass.h"
#include "ui/SceneType.h"

namespace zoble {

class UISceneLoading;

/// The only code that switches scenes: covers the screen, hides or removes the old root, re-shows a kept
/// root or adds the target scene, runs the new root's show routine and uncovers the screen.
class SceneControlManager : public MonoSingleton<SceneControlManager> {
 public:
  engine::Ref<SceneClass> CurrentScene;
  SceneType CurrentSceneType = SceneType::None;
  std::map<int, engine::Ref<SceneClass>> dicAllSceneClass;
  bool isLoadGamePool = false;
  bool IsLoadingScene = false;
  bool MainEventSystem = false;  ///< the input switch was on before the switch turned it off
  engine::Ref<SceneClass> OldScene;
  SceneType OldSceneType = SceneType::None;
  engine::Ref<UISceneLoading> sceneChangeLoading;

  /// Switches to `newSceneType`; asking for the current type does nothing.
  void LoadScene(SceneType newSceneType, SceneChangeEffect sceneChangeEffect, engine::Color fadeColor);
  /// Restarts the level scene behind an opaque black cover.
  void ReloadGameScene();
  /// Leaves the current scene without loading another; the previous scene becomes current again.
  void RemoveCurrentScene();
  /// The level editor's root registers itself.
  void SetFirstMapToolSet(SceneClass* mapToolSceneClass);

  /// Scene names added for the scene types.
  static constexpr const char* kLobbyScene = "Lobby";
  static constexpr const char* kGamePoolScene = "GamePool";
  static constexpr const char* kGameScene = "Game";
  static constexpr const char* kTitleScene = "Title";

  /// A hook run when a switch from the title scene to the lobby meets a player at level 1 (the level
  /// layer starts the first level there).
  std::function<void()> onTitleToLobbyFirstLevel;
  /// The player's current level, read by that hook's test.
  std::function<int()> currentLevelNo;

 private:
  engine::Routine LoadSceneAsync(SceneType newSceneType, SceneChangeEffect effect, engine::Color fadeColor);
  engine::Routine ReloadGameSceneAsync();
  engine::Routine AddSceneOfType(SceneType type);
  engine::Routine FadeOutCover();
  void SwitchInputOff();
  void SwitchInputOn();
};

}  // namespace zoble

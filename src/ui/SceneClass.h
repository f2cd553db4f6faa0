#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"

#include <functional>
#include <string>

namespace zoble {

/// Base of every scene root. Creating a root makes it the current scene of the scene switcher.
class SceneClass : public engine::Component {
 public:
  /// Leaving the scene hides the root (kept for a later visit) instead of destroying it.
  bool DontDestroyAtSceneChange = false;

  /// Runs when the scene becomes current; the base waits one frame.
  virtual engine::Routine OnSceneShow();
  /// Before the scene is left.
  virtual void OnSceneHideStart() {}
  /// While the scene is being removed.
  virtual void OnSceneHideEnd() {}

 protected:
  void Awake() override;
};

/// The first scene's root: runs the start-up sequence of the app.
class SceneFirstLoad : public SceneClass {
 protected:
  void Start() override;
};

/// Root of the title scene (nothing requests it): shows the version and moves on to the lobby.
class SceneTitle : public SceneClass {
 public:
  engine::Ref<engine::Text> versionText;
  std::function<std::string()> versionString;

 protected:
  void Start() override;
};

}  // namespace zoble

#pragma once
// The level scene's root: its show routine starts the current level, its hide steps clear the board
// and the level's pooled objects.
#include "ui/SceneClass.h"

namespace zoble {

class SceneGame : public SceneClass {
 public:
  SceneGame() = default;
  SceneGame(const SceneGame&) = default;
  engine::Routine OnSceneShow() override;
  void OnSceneHideEnd() override;
};

}  // namespace zoble

#pragma once
#include "engine/GameObject.h"

namespace zoble {

/// The button of one level ball; the ball's name is its level number.
class UILevelBallButtonEvent : public engine::Component {
 public:
  int level = 1;

  UILevelBallButtonEvent() = default;
  UILevelBallButtonEvent(const UILevelBallButtonEvent&) = default;

  /// Opens the start popup for the ball's level when that level can be played.
  void OnPressLevelBallButton();
  /// The start popup's play action: builds the level and requests the level scene.
  void GameStart();
  /// The level start shared with the lobby's start button.
  static void StartLevel(int level);
  /// The answer of a locked ball or episode row to a tap: a short shake of `t`.
  static void ShakeLocked(engine::Transform* t);
  /// Ends a shake of `t` at once, at rest.
  static void EndShake(engine::Transform* t);

 protected:
  void Awake() override;
};

}  // namespace zoble

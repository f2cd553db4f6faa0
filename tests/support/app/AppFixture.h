#pragma once
// The whole game headless: the first scene with its managers, the lobby, the level scene and the
// level-flow popups, booted to the lobby; plus helpers that press buttons through the pointer path.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Png.h"
#include "support/Harness.h"

namespace zoble::apptest {

/// Registers every content builder of the game (idempotent).
void RegisterGameContent();

class AppRun {
 public:
  explicit AppRun(test::HarnessOptions options = {});
  test::Harness& h() { return h_; }
  /// Builds the first scene and steps until the lobby is current and idle; false after the frame limit.
  bool BootToLobby(int maxFrames = 600);
  /// Steps until the scene type is current and no switch runs.
  bool WaitScene(int sceneType, int maxFrames = 600);
  /// Steps until the popup type is on top.
  bool WaitPopup(int popupType, int maxFrames = 600);
  /// Screen point of a UI object's centre.
  engine::Vector2 ScreenOf(engine::GameObject* obj) const;
  /// A tap (down, up) on a UI object through the engine's pointer path; the frames it takes are stepped.
  void Tap(engine::GameObject* obj);
  /// Puts a level into the catalogue under `gid`: board rows top first (R O Y G B P pieces), moves, collect text.
  static void PutLevel(int gid, const std::vector<std::string>& rows, int moves, const std::string& collect,
                       std::array<int, 3> stars = {50, 100, 150});
  /// The lobby ball of the player's current level (its row must be open), or nullptr.
  static engine::GameObject* CurrentBall();
  /// From the lobby: taps the current ball and the start popup's play button, waits for the level to be
  /// played (the start banner over, a tutorial page closed). False when a step did not happen.
  bool StartCurrentLevel();
  /// A drag on a board cell by d screen pixels through the pointer path.
  void SwipeCell(int x, int y, engine::Vector2 d);
  /// Steps until the popup type is on top, skipping the end bonus when its touch area shows.
  bool WaitPopupSkippingBonus(int popupType, int maxFrames);

  /// Draws the next frame with the software renderer and writes it as PNG to `path`; false when nothing
  /// was written.
  bool Shot(const std::string& path);
  /// The frame the last Shot drew (empty before the first).
  const engine::Bitmap& LastShot() const { return lastShot_; }

  /// The active object whose path from a root matches, e.g. "PopupGameStart/Panel/ButtonPlay"; nullptr when none.
  static engine::GameObject* FindPath(const std::string& path);

 private:
  test::Harness h_;
  engine::Bitmap lastShot_;
};

}  // namespace zoble::apptest

#pragma once

#include <functional>

namespace zoble {

/// States of a full-screen cover's fade.
enum class FadeState : int { None = 0, FadeIn = 1, FadeOut = 2 };

/// The opacity ramp shared by the scene-change cover and the modal loading cover:
/// a fade-in from 0 to 1 and a fade-out from 1 to 0 over fixed times, advanced by frame time.
class CoverFade {
 public:
  float fadeInTimes = 0.6f;
  float fadeOutTimes = 0.8f;

  FadeState CurFadeState() const { return state_; }
  float Opacity() const { return opacity_; }
  float Elapsed() const { return elapsed_; }

  /// Starts a fade-in from opacity `from` (0 by default); `onEnd` runs when it reaches 1.
  void BeginFadeIn(std::function<void()> onEnd, float from = 0.f);
  /// Starts a fade-out from opacity 1; `onEnd` runs when it reaches 0.
  void BeginFadeOut(std::function<void()> onEnd);
  /// Ends a fade at once without running its action.
  void Stop() { state_ = FadeState::None; }
  /// Advances by one frame; returns true in the frame a fade-out ended. `beforeFadeOutEnd` runs at that
  /// moment before the fade-out's own action (the cover hides itself there).
  bool Step(float dt, const std::function<void()>& beforeFadeOutEnd = {});

 private:
  FadeState state_ = FadeState::None;
  float elapsed_ = 0.f;
  float opacity_ = 0.f;
  std::function<void()> onFadeInEnd_;
  std::function<void()> onFadeOutEnd_;
};

}  // namespace zoble

#include "ui/CoverFade.h"

#include <algorithm>

namespace zoble {

namespace {

// Adds one frame and clamps at the fade time; a sum that misses it only by rounding
// (30 frames of 0.02 s against 0.6 s) counts as reached.
float Advance(float elapsed, float dt, float limit) {
  float next = elapsed + dt;
  if (next >= limit - 1e-5f) next = limit;
  return std::min(next, limit);
}

}  // namespace

void CoverFade::BeginFadeIn(std::function<void()> onEnd, float from) {
  // Starting from the given opacity every time: a fade-in that followed an earlier fade-out
  // would otherwise begin at the end and cover the screen in one frame.
  from = std::clamp(from, 0.f, 1.f);
  elapsed_ = from * fadeInTimes;
  opacity_ = from;
  onFadeInEnd_ = std::move(onEnd);
  state_ = FadeState::FadeIn;
}

void CoverFade::BeginFadeOut(std::function<void()> onEnd) {
  elapsed_ = 0.f;
  opacity_ = 1.f;
  onFadeOutEnd_ = std::move(onEnd);
  state_ = FadeState::FadeOut;
}

bool CoverFade::Step(float dt, const std::function<void()>& beforeFadeOutEnd) {
  if (state_ == FadeState::FadeIn) {
    elapsed_ = Advance(elapsed_, dt, fadeInTimes);
    opacity_ = fadeInTimes > 0.f ? elapsed_ / fadeInTimes : 1.f;
    if (opacity_ >= 1.f) {
      opacity_ = 1.f;
      state_ = FadeState::None;
      if (auto action = std::move(onFadeInEnd_)) action();
    }
    return false;
  }
  if (state_ == FadeState::FadeOut) {
    elapsed_ = Advance(elapsed_, dt, fadeOutTimes);
    opacity_ = fadeOutTimes > 0.f ? 1.f - elapsed_ / fadeOutTimes : 0.f;
    if (opacity_ <= 0.f) {
      opacity_ = 0.f;
      if (beforeFadeOutEnd) beforeFadeOutEnd();
      state_ = FadeState::None;
      if (auto action = std::move(onFadeOutEnd_)) action();
      return true;
    }
  }
  return false;
}

}  // namespace zoble

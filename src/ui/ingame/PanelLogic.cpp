/*
 * Computes the panel's numbers frame by frame, with no scene access. Each class keeps its own
 * progress, and the caller steps it and then reads the result to display.
 */
#include "ui/ingame/PanelLogic.h"

#include <algorithm>

namespace zoble {

void ScoreRoll::Reset(int score) {
  shown_ = target_ = old_ = score;
  lerp_ = 0.f;
}

void ScoreRoll::SetTarget(int target) {
  lerp_ = 0.f;
  target_ = target;
  old_ = shown_;
}

bool ScoreRoll::Step(float dt) {
  if (!(old_ < target_)) return false;
  const double f = std::min(lerp_, 1.f);
  // Written before the share advances, so a roll's first frame repeats the old score: 100 to 200
  // at 0.05 s a frame shows 100, 120, 140.
  shown_ = old_ + static_cast<int>(static_cast<double>(target_ - old_) * f);
  lerp_ += 4.f * dt;
  return true;
}

void StarGauges::Reset(const std::array<int, 3>& s) {
  for (int i = 0; i < 3; ++i) {
    gauges_[i].min = i == 0 ? 0.f : static_cast<float>(s[i - 1]);
    gauges_[i].max = static_cast<float>(s[i]);
    gauges_[i].value = 0.f;
    gauges_[i].lit = false;
  }
  starPoint_ = 0;
}

int StarGauges::Update(int score) {
  int newly = 0;
  for (int i = 0; i < 3; ++i) {
    auto& g = gauges_[i];
    // A slider clamps into its own range; a reversed range (bad data) pins to the minimum.
    g.value = std::max(g.min, std::min(g.max, static_cast<float>(score)));
    // Stars at 1000, 2000 and 3000 with a score of 2500 light two at once and return 2. A lit star
    // stays lit if the score drops.
    if (!g.lit && static_cast<float>(score) >= g.max) {
      g.lit = true;
      starPoint_ = i + 1;
      newly = i + 1;
    }
  }
  return newly;
}

MoveCounterLook MoveCounterLook::For(int moves, bool bonusTime) {
  MoveCounterLook l;
  if (moves > WarnAt || bonusTime) {
    l.top = Yellow;
    l.bottom = Orange;
  } else {
    l.top = Orange;
    l.bottom = Red;
    l.pulse = true;
  }
  return l;
}

bool ScoreCountUp::Step(float dt) {
  if (done_) return false;
  // The end is reported one step after the full score is shown; a score of 0 ends on the first
  // step with no text written.
  if (shown_ >= score_) {
    done_ = true;
    return true;
  }
  shown_ = static_cast<int>(static_cast<double>(score_) * std::min(t_, 1.f));
  t_ += 0.8f * dt;
  written_ = true;
  return false;
}

}  // namespace zoble

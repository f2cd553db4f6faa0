/*
 * Steps a list of float tweens that read and write their values through callbacks. Add only queues
 * a tween; Step waits out its delay, reads its start value, applies the easing and removes it at
 * the end. Ids identify tweens because positions in the list shift as others finish.
 */
#include "ui/ingame/TweenSet.h"

#include <algorithm>
#include <cmath>

namespace zoble {

float EaseValue(Ease e, float t) {
  t = std::clamp(t, 0.f, 1.f);
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.f;
  switch (e) {
    case Ease::Linear: return t;
    // Overshoots before settling: at t = 0.5 it is already about 1.09, so setters must accept
    // values past the target.
    case Ease::OutBack: return 1.f + c3 * std::pow(t - 1.f, 3.f) + c1 * std::pow(t - 1.f, 2.f);
    case Ease::OutQuart: return 1.f - std::pow(1.f - t, 4.f);
    case Ease::OutQuad: return 1.f - (1.f - t) * (1.f - t);
    case Ease::OutCubic: return 1.f - std::pow(1.f - t, 3.f);
    case Ease::InCubic: return t * t * t;
    case Ease::InOutBack:
      return t < 0.5f ? (std::pow(2.f * t, 2.f) * ((c2 + 1.f) * 2.f * t - c2)) / 2.f
                      : (std::pow(2.f * t - 2.f, 2.f) * ((c2 + 1.f) * (t * 2.f - 2.f) + c2) + 2.f) / 2.f;
    case Ease::InOutCubic: return t < 0.5f ? 4.f * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 3.f) / 2.f;
  }
  return t;
}

int TweenSet::Add(Getter get, Setter set, float to, float duration, float delay, Ease ease,
                  std::function<void()> onComplete) {
  Tween tw;
  tw.id = nextId_++;
  tw.get = std::move(get);
  tw.set = std::move(set);
  tw.to = to;
  tw.duration = std::max(0.f, duration);
  tw.delay = std::max(0.f, delay);
  tw.ease = ease;
  tw.onComplete = std::move(onComplete);
  tweens_.push_back(std::move(tw));
  return tweens_.back().id;
}

void TweenSet::Kill(int id, bool complete) {
  auto it = std::find_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; });
  if (it == tweens_.end()) return;
  // Taken out of the list before the callbacks run, so they may add or kill tweens themselves.
  Tween t = std::move(*it);
  tweens_.erase(it);
  if (complete) {
    if (t.set) t.set(t.to);
    if (t.onComplete) t.onComplete();
  }
}

// Drops everything where it stands, with no completion run.
void TweenSet::KillAll() { tweens_.clear(); }

bool TweenSet::IsPlaying(int id) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.id == id; });
}

void TweenSet::Step(float dt) {
  // Completions may add or kill tweens, so finished ones are collected first and run afterwards.
  std::vector<Tween> finished;
  // Getters and setters run while a reference into the list is held, so they must not add or kill
  // tweens here.
  for (size_t i = 0; i < tweens_.size();) {
    Tween& t = tweens_[i];
    float rest = dt;
    if (!t.started) {
      if (t.delay > rest) {
        t.delay -= rest;
        ++i;
        continue;
      }
      // Time left after the delay counts toward the motion: a 0.3 s delay in a 0.5 s step leaves
      // 0.2 s elapsed.
      rest -= t.delay;
      t.delay = 0;
      t.started = true;
      // Read only now, so a delayed tween starts from wherever an earlier one left the value.
      t.from = t.get ? t.get() : 0.f;
    }
    t.elapsed += rest;
    const float u = t.duration <= 0.f ? 1.f : std::min(1.f, t.elapsed / t.duration);
    if (t.set) t.set(t.from + (t.to - t.from) * EaseValue(t.ease, u));
    if (u >= 1.f) {
      finished.push_back(std::move(t));
      tweens_.erase(tweens_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  for (auto& t : finished)
    if (t.onComplete) t.onComplete();
}

}  // namespace zoble

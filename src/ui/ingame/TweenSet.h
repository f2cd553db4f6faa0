#pragma once
// A small set of float tweens stepped by its owner once per frame: the panel, the lobby rows and the
// level-flow popups animate positions, sizes and scales through it, on scaled or unscaled time.
#include <functional>
#include <vector>

namespace zoble {

/// Easing curves by name.
enum class Ease { Linear, OutBack, OutQuart, OutQuad, OutCubic, InCubic, InOutBack, InOutCubic };
/// The eased share for t in [0, 1].
float EaseValue(Ease ease, float t);

class TweenSet {
 public:
  using Getter = std::function<float()>;
  using Setter = std::function<void(float)>;

  /// Tweens a value from what `get` gives when the delay is over to `to`. Returns an id (never 0).
  int Add(Getter get, Setter set, float to, float duration, float delay = 0.f, Ease ease = Ease::Linear,
          std::function<void()> onComplete = nullptr);
  /// Stops a tween where it is; `complete` jumps it to its end value first (and runs its completion).
  void Kill(int id, bool complete = false);
  void KillAll();
  bool IsPlaying(int id) const;
  int Count() const { return static_cast<int>(tweens_.size()); }
  /// Advances every tween by dt seconds.
  void Step(float dt);

 private:
  struct Tween {
    int id;
    Getter get;
    Setter set;
    float from = 0, to = 0, duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    bool started = false;
    std::function<void()> onComplete;
  };
  std::vector<Tween> tweens_;
  int nextId_ = 1;
};

}  // namespace zoble

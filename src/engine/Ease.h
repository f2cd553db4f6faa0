#pragma once
// Easing curves by name, and custom curves made of keys.
#include <functional>
#include <string>
#include <vector>

namespace zoble::engine {

/// The standard easing curves.
enum class Ease {
  Unset,  ///< use the library's default ease (DOTween::defaultEaseType)
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// The eased value of t in [0, 1] (0 at 0, 1 at 1; Back and Elastic overshoot in between).
/// `overshoot` is the Back curves' overshoot (default 1.70158) and the Elastic curves' amplitude;
/// `period` is the Elastic curves' period (0 means 0.3).
float Evaluate(Ease ease, float t, float overshoot = 1.70158f, float period = 0.f);
/// The ease with the given name ("Linear", "InOutCubic", "OutBack", ...); Unset for an unknown name.
Ease EaseFromName(const std::string& name);
/// The name of an ease.
const char* EaseName(Ease ease);

/// One key of a curve: a value at a time with incoming and outgoing slopes.
struct Keyframe {
  float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

/// A custom curve through keys (cubic Hermite between keys, constant outside them).
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// A curve through the given keys (sorted by time).
  explicit AnimationCurve(std::vector<Keyframe> keys);
  /// The straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// A smooth S-curve from (t0, v0) to (t1, v1) with flat ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  /// The curve's value at time t.
  float Evaluate(float t) const;
  /// Adds a key, keeping keys sorted.
  void AddKey(Keyframe k);
  /// The keys.
  const std::vector<Keyframe>& keys() const { return keys_; }

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace zoble::engine

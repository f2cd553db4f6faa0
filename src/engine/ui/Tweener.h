#pragma once
// The tween-component package: components that each animate one property of their object between a
// start and an end value. A tweener plays when it is enabled (from its current factor), steps every frame
// by its duration, style and curve, and reports the eased factor to OnUpdate. Game code derives its own.
#include <type_traits>

#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/UIEvent.h"

namespace zoble::engine {

class UITweener : public Component {
 public:
  enum class Style { Once, Loop, PingPong };
  enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };

  /// Seconds to wait after it is enabled before it moves.
  float delay = 0;
  /// Seconds for one pass from the start value to the end value.
  float duration = 1;
  Style style = Style::Once;
  /// The easing applied to the linear factor before the curve.
  Ease method = Ease::Linear;
  /// Applied after the easing (identity by default).
  AnimationCurve animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
  /// Steps with unscaled time (unaffected by the time scale) when set.
  bool ignoreTimeScale = true;
  /// Runs when a Once tween reaches its end.
  UIEvent<> onFinished;

  /// The linear factor in [0, 1].
  float tweenFactor() const { return factor_; }
  void tweenFactor(float f) { factor_ = Mathf::Clamp01(f); }
  /// Forward when the factor grows.
  Direction direction() const { return amountPerDelta() < 0 ? Direction::Reverse : Direction::Forward; }
  /// Change of the factor per second (negative when playing in reverse).
  float amountPerDelta() const;

  /// Applies a factor at once (eased and curved) and tells OnUpdate.
  void Sample(float factor, bool isFinished);
  /// Puts it back to its start (or end, in reverse) and makes the next enable start over after its delay.
  void ResetToBeginning();
  /// Plays forward or in reverse from the current factor (enables the component).
  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  /// Reverses the direction.
  void Toggle();

  /// The start value becomes the object's current value.
  virtual void SetStartToCurrentValue() {}
  /// The end value becomes the object's current value.
  virtual void SetEndToCurrentValue() {}

  /// Adds (or reuses) a tweener of type T on the object, set to play once from the start over `duration`,
  /// and enables it. A duration of 0 or less puts it at its end at once and disables it.
  template <class T>
    requires std::is_base_of_v<UITweener, T>
  static T* Begin(GameObject* go, float duration) {
    if (!go) return nullptr;
    T* t = go->GetComponent<T>();
    if (!t) t = go->AddComponent<T>();
    t->Prepare(duration);
    if (duration <= 0) {
      t->Sample(1, true);
      t->enabled(false);
    } else {
      t->enabled(true);
    }
    return t;
  }

 protected:
  /// First step after being enabled.
  void Start() override;
  void Update() override;
  void OnEnable() override { started_ = false; }
  /// The eased factor and whether the tween has finished.
  virtual void OnUpdate(float factor, bool isFinished) = 0;

 private:
  void Prepare(float duration);
  float factor_ = 0;
  float sign_ = 1;
  bool started_ = false;
  double startTime_ = 0;
};

/// Moves the object between two positions (local, or world with worldSpace).
class TweenPosition : public UITweener {
 public:
  Vector3 from, to;
  bool worldSpace = false;
  Vector3 value() const;
  void value(Vector3 v);
  static TweenPosition* Begin(GameObject* go, float duration, Vector3 pos, bool worldSpace = false);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

 protected:
  void OnUpdate(float f, bool) override { value(Vector3::LerpUnclamped(from, to, f)); }
};

/// Scales the object between two local scales.
class TweenScale : public UITweener {
 public:
  Vector3 from{1, 1, 1}, to{1, 1, 1};
  Vector3 value() const;
  void value(Vector3 v);
  static TweenScale* Begin(GameObject* go, float duration, Vector3 scale);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

 protected:
  void OnUpdate(float f, bool) override { value(Vector3::LerpUnclamped(from, to, f)); }
};

/// Fades the object's canvas group, graphic or sprite between two alphas.
class TweenAlpha : public UITweener {
 public:
  float from = 1, to = 1;
  float value() const;
  void value(float a);
  static TweenAlpha* Begin(GameObject* go, float duration, float alpha);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

 protected:
  void OnUpdate(float f, bool) override { value(Mathf::LerpUnclamped(from, to, f)); }
};

/// Colours the object's graphic or sprite between two colours.
class TweenColor : public UITweener {
 public:
  Color from = Color::white(), to = Color::white();
  Color value() const;
  void value(Color c);
  static TweenColor* Begin(GameObject* go, float duration, Color colour);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }

 protected:
  void OnUpdate(float f, bool) override { value(Color::LerpUnclamped(from, to, f)); }
};

}  // namespace zoble::engine

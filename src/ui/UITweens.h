#pragma once

// The game's own tweens on the base tweener of the UI controls.

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Tweener.h"

namespace zoble {

/// An elastic punch of the object's position: it swings around `from` with a decaying amplitude set by
/// `to` and rests at `from` at both ends.
class TweenPunchPosition : public engine::UITweener {
 public:
  engine::Vector3 from{0, 0, 0};
  engine::Vector3 to{0, 0, 0};
  bool worldSpace = false;
  engine::Vector3 vecGap{0, 0, 0};
  engine::Vector3 vecAmplitude{0, 0, 0};
  float m_fPeriod = 0.3f;
  float m_fSpace = 0.f;

  TweenPunchPosition() = default;
  TweenPunchPosition(const TweenPunchPosition&) = default;

  engine::Vector3 value() const;
  void value(engine::Vector3 v);
  engine::Vector3 position() const { return value(); }
  void position(engine::Vector3 v) { value(v); }

  static TweenPunchPosition* Begin(engine::GameObject* obj, float duration, engine::Vector3 pos);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { value(from); }
  void SetCurrentValueToEnd() { value(to); }

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

/// The same punch on the object's local scale.
class TweenPunchScale : public engine::UITweener {
 public:
  engine::Vector3 from{1, 1, 1};
  engine::Vector3 to{1, 1, 1};
  engine::Vector3 vecGap{0, 0, 0};
  engine::Vector3 vecAmplitude{0, 0, 0};
  float m_fPeriod = 0.3f;
  float m_fSpace = 0.f;

  TweenPunchScale() = default;
  TweenPunchScale(const TweenPunchScale&) = default;

  engine::Vector3 value() const;
  void value(engine::Vector3 v);
  engine::Vector3 scale() const { return value(); }
  void scale(engine::Vector3 v) { value(v); }

  static TweenPunchScale* Begin(engine::GameObject* obj, float duration, engine::Vector3 scale);

  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  void SetCurrentValueToStart() { value(from); }
  void SetCurrentValueToEnd() { value(to); }

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

/// The punch offset of one step: per axis, the sign follows `to` and the size the gap; an axis whose
/// `to` is exactly 0 keeps its previous amplitude.
engine::Vector3 PunchAmplitude(engine::Vector3 from, engine::Vector3 to, engine::Vector3 previous, float factor,
                               float period);

/// Tweeners a popup plays when it opens (and a list for closing, played on demand).
class UITweenList : public engine::Component {
 public:
  std::vector<engine::Ref<engine::UITweener>> m_listTweenOpen;
  std::vector<engine::Ref<engine::UITweener>> m_listTweenClose;
  const std::vector<engine::Ref<engine::UITweener>>& listTweenOpen() const { return m_listTweenOpen; }

  UITweenList() = default;
  UITweenList(const UITweenList&) = default;

  void PlayTweenListOpen();
  void PlayTweenListClose();

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;
};

/// Plays several tween lists at once, in array order.
class UITweenListPlayer : public engine::Component {
 public:
  std::vector<engine::Ref<UITweenList>> arrUITweenList;

  UITweenListPlayer() = default;
  UITweenListPlayer(const UITweenListPlayer&) = default;

  void PlayTweenListOpen();
  void PlayTweenListClose();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

/// Restarts the tween animation of its object every `delay` seconds.
class TweenLoopAnimation : public engine::Component {
 public:
  float delay = 1.f;

 protected:
  void Start() override;

 private:
  engine::Routine Loop();
};

}  // namespace zoble

/*
 * Advances a linear factor each frame and turns it into a property value. Update moves factor_ by
 * the signed speed and applies the style at the ends, Sample eases it and passes it to OnUpdate,
 * and the subclasses there blend from and to and write the result to their object. Their Begin
 * functions capture the current value as the start before handing over to the shared
 * UITweener::Begin.
 */
#include "engine/ui/Tweener.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/render/ColorTargets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace zoble::engine {

// Without a positive duration the speed is 1000 per second, which keeps the sign for direction()
// and avoids dividing by zero.
float UITweener::amountPerDelta() const { return duration > 0 ? sign_ / duration : sign_ * 1000.f; }

// Leaves delay, method, ignoreTimeScale and onFinished alone, so a reused tweener keeps those
// settings.
void UITweener::Prepare(float d) {
  duration = d;
  factor_ = 0;
  sign_ = 1;
  style = Style::Once;
  started_ = false;
  animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
}

void UITweener::Sample(float factor, bool isFinished) {
  float f = Mathf::Clamp01(factor);
  f = Evaluate(method == Ease::Unset ? Ease::Linear : method, f);
  // Only the input was clamped; easing or curve may leave [0, 1], and the subclasses blend
  // unclamped to allow overshoot. A curve without keys is skipped.
  if (!animationCurve.keys().empty()) f = animationCurve.Evaluate(f);
  OnUpdate(f, isFinished);
}

void UITweener::ResetToBeginning() {
  started_ = false;
  factor_ = sign_ < 0 ? 1.f : 0.f;
  Sample(factor_, false);
}

void UITweener::Play(bool forward) {
  sign_ = forward ? 1.f : -1.f;
  enabled(true);
  // Starts the clock now instead of on the next frame, or takes a step if it is already running.
  Update();
}

void UITweener::Toggle() {
  sign_ = -sign_;
  enabled(true);
}

// The start step: the first Update after enabling starts the clock.
void UITweener::Start() {}

void UITweener::Update() {
  if (!Engine::CurrentOrNull()) return;
  const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  const double now = ignoreTimeScale ? Time::unscaledTime() : Time::timeAsDouble();
  if (!started_) {
    started_ = true;
    startTime_ = now + delay;
    // The frame that starts it does not move it: the first step happens once the delay has passed.
    return;
  }
  if (now < startTime_) return;
  factor_ += amountPerDelta() * dt;
  if (style == Style::Loop) {
    // Keeps the overshoot so that the pace stays even: 1.25 becomes 0.25, and below zero -0.25
    // becomes 0.75.
    if (factor_ > 1) factor_ -= std::floor(factor_);
    if (factor_ < 0) factor_ -= std::floor(factor_);
  } else if (style == Style::PingPong) {
    if (factor_ > 1) {
      // Reflects off the end: 1.25 becomes 0.75 and the direction turns.
      factor_ = 1 - (factor_ - std::floor(factor_));
      sign_ = -sign_;
    } else if (factor_ < 0) {
      factor_ = -factor_;
      factor_ -= std::floor(factor_);
      sign_ = -sign_;
    }
  }
  if (style == Style::Once && (duration <= 0 || factor_ > 1 || factor_ < 0)) {
    factor_ = Mathf::Clamp01(factor_);
    Sample(factor_, true);
    // Disabled before the listeners run, so one that starts this tweener again is not switched off
    // afterwards.
    enabled(false);
    onFinished.Invoke();
  } else {
    Sample(factor_, false);
  }
}

Vector3 TweenPosition::value() const { return worldSpace ? transform()->position() : transform()->localPosition(); }
void TweenPosition::value(Vector3 v) {
  if (worldSpace) transform()->position(v);
  else transform()->localPosition(v);
}
TweenPosition* TweenPosition::Begin(GameObject* go, float duration, Vector3 pos, bool worldSpace) {
  if (!go) return nullptr;
  TweenPosition* t = go->GetComponent<TweenPosition>();
  if (!t) t = go->AddComponent<TweenPosition>();
  // Set before value() is read, as it selects world or local position.
  t->worldSpace = worldSpace;
  t->from = t->value();
  t->to = pos;
  // Called after from and to are set, because a duration of 0 or less samples the end value
  // immediately.
  UITweener::Begin<TweenPosition>(go, duration);
  return t;
}

Vector3 TweenScale::value() const { return transform()->localScale(); }
void TweenScale::value(Vector3 v) { transform()->localScale(v); }
TweenScale* TweenScale::Begin(GameObject* go, float duration, Vector3 scale) {
  if (!go) return nullptr;
  TweenScale* t = go->GetComponent<TweenScale>();
  if (!t) t = go->AddComponent<TweenScale>();
  t->from = t->value();
  t->to = scale;
  UITweener::Begin<TweenScale>(go, duration);
  return t;
}

float TweenAlpha::value() const {
  // A canvas group takes precedence over the object's own colour; with neither, the alpha reads as
  // 1.
  if (auto* g = GetComponent<CanvasGroup>()) return g->alpha();
  Color c;
  if (GetTargetColour(gameObject(), c)) return c.a;
  return 1;
}
void TweenAlpha::value(float a) {
  if (auto* g = GetComponent<CanvasGroup>()) {
    g->alpha(a);
    return;
  }
  Color c;
  // Reads the whole colour first so that only its alpha changes.
  if (GetTargetColour(gameObject(), c)) {
    c.a = a;
    SetTargetColour(gameObject(), c);
  }
}
TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
  if (!go) return nullptr;
  TweenAlpha* t = go->GetComponent<TweenAlpha>();
  if (!t) t = go->AddComponent<TweenAlpha>();
  t->from = t->value();
  t->to = alpha;
  UITweener::Begin<TweenAlpha>(go, duration);
  return t;
}

Color TweenColor::value() const {
  Color c = Color::white();
  GetTargetColour(gameObject(), c);
  return c;
}
void TweenColor::value(Color c) { SetTargetColour(gameObject(), c); }
TweenColor* TweenColor::Begin(GameObject* go, float duration, Color colour) {
  if (!go) return nullptr;
  TweenColor* t = go->GetComponent<TweenColor>();
  if (!t) t = go->AddComponent<TweenColor>();
  t->from = t->value();
  t->to = colour;
  UITweener::Begin<TweenColor>(go, duration);
  return t;
}

}  // namespace zoble::engine

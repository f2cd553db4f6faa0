/*
 * Implements the punch tweens, lists of tweeners played together and a looping animation restart.
 * A punch receives its factor in OnUpdate, turns it into an offset with PunchAmplitude and writes
 * `from` plus that offset. UITweenList keeps its tweeners disabled and rewound from Awake until a
 * play call, and UITweenListPlayer passes such calls on to several lists.
 */
#include "ui/UITweens.h"


#include <algorithm>
#include <cmath>

#include "ui/UITween.h"
#include "ui/UITweenMath.h"

namespace zoble {

using namespace zoble::engine;

Vector3 PunchAmplitude(Vector3 from, Vector3 to, Vector3 previous, float factor, float period) {
  const Vector3 gap = to - from;
  auto axis = [&](float toAxis, float gapAxis, float prev) {
    // A positive target keeps the sign of the gap, so going from 3 to 1 swings downwards first.
    // From 1 to 1.2 with period 0.3, factor 0.075 is a quarter period: 0.2 * 2^-0.75 gives about
    // 0.12.
    if (toAxis > 0) return PunchValue(gapAxis, factor, period);
    if (toAxis < 0) return -PunchValue(std::fabs(gapAxis), factor, period);
    return prev;
  };
  return {axis(to.x, gap.x, previous.x), axis(to.y, gap.y, previous.y), axis(to.z, gap.z, previous.z)};
}

Vector3 TweenPunchPosition::value() const {
  return worldSpace ? transform()->position() : transform()->localPosition();
}

void TweenPunchPosition::value(Vector3 v) {
  if (worldSpace)
    transform()->position(v);
  else
    transform()->localPosition(v);
}

void TweenPunchPosition::OnUpdate(float factor, bool) {
  vecGap = to - from;
  vecAmplitude = PunchAmplitude(from, to, vecAmplitude, factor, m_fPeriod);
  value(from + vecAmplitude);
}

TweenPunchPosition* TweenPunchPosition::Begin(GameObject* obj, float duration, Vector3 pos) {
  auto* t = UITweener::Begin<TweenPunchPosition>(obj, duration);
  t->from = t->value();
  t->to = pos;
  t->vecGap = t->to - t->from;
  // Must start at zero: an axis whose target is 0 keeps this value throughout and so stays at
  // `from`.
  t->vecAmplitude = Vector3(0, 0, 0);
  if (duration <= 0.f) {
    t->Sample(1.f, true);
    t->enabled(false);
  }
  return t;
}

Vector3 TweenPunchScale::value() const { return transform()->localScale(); }
void TweenPunchScale::value(Vector3 v) { transform()->localScale(v); }

void TweenPunchScale::OnUpdate(float factor, bool) {
  vecGap = to - from;
  vecAmplitude = PunchAmplitude(from, to, vecAmplitude, factor, m_fPeriod);
  value(from + vecAmplitude);
}

TweenPunchScale* TweenPunchScale::Begin(GameObject* obj, float duration, Vector3 scale) {
  auto* t = UITweener::Begin<TweenPunchScale>(obj, duration);
  t->from = t->value();
  t->to = scale;
  t->vecGap = t->to - t->from;
  t->vecAmplitude = Vector3(0, 0, 0);
  if (duration <= 0.f) {
    t->Sample(1.f, true);
    t->enabled(false);
  }
  return t;
}

namespace {

void SortByDelayDescending(std::vector<Ref<UITweener>>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Ref<UITweener>& a, const Ref<UITweener>& b) {
    // An empty entry sorts as delay 0, and equal delays keep their order.
    const float da = a ? a->delay : 0.f, db = b ? b->delay : 0.f;
    return da > db;
  });
}

void Play(const std::vector<Ref<UITweener>>& list) {
  for (const auto& t : list) {
    if (!t) continue;
    t->ResetToBeginning();
    t->enabled(true);
  }
}

}  // namespace

void UITweenList::Awake() {
  SortByDelayDescending(m_listTweenOpen);
  SortByDelayDescending(m_listTweenClose);
  // The close list is rewound first, so the open list has the last word on a property both of them
  // drive.
  for (auto* list : {&m_listTweenClose, &m_listTweenOpen})
    for (auto& t : *list)
      if (t) {
        t->enabled(false);
        t->ResetToBeginning();
      }
}

void UITweenList::OnCloned(const CloneMap& map) {
  // The copied list still refers to the source's tweeners; without the mapping, the clone would
  // play those instead of its own.
  for (auto& t : m_listTweenOpen) t = map.Map(t);
  for (auto& t : m_listTweenClose) t = map.Map(t);
}

void UITweenList::PlayTweenListOpen() { Play(m_listTweenOpen); }
void UITweenList::PlayTweenListClose() { Play(m_listTweenClose); }

void UITweenListPlayer::OnCloned(const CloneMap& map) {
  for (auto& l : arrUITweenList) l = map.Map(l);
}

void UITweenListPlayer::PlayTweenListOpen() {
  for (auto& l : arrUITweenList)
    if (l) l->PlayTweenListOpen();
}

void UITweenListPlayer::PlayTweenListClose() {
  for (auto& l : arrUITweenList)
    if (l) l->PlayTweenListClose();
}

void TweenLoopAnimation::Start() {
  if (!HasRestartableAnimation(gameObject())) return;
  StartCoroutine(Loop());
}

Routine TweenLoopAnimation::Loop() {
  for (;;) {
    // Waits first, so the first restart comes one delay after Start; the delay is read anew in
    // each round.
    co_await WaitForSeconds(delay);
    RestartAnimation(gameObject());
  }
}

}  // namespace zoble

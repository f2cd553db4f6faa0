#pragma once
// Tweens: values animated over time with easing curves, delays, loops and sequences. Ticked once per
// frame in the tween step (after the routines, before LateUpdate). A tween made before the tween step of a
// frame gets that frame's time; one made inside the tween step starts next frame.
//
// Usage: `DOMove(t, {1, 2, 0}, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });`
//        `Sequence s = DOTween::Sequence(); s.Append(DOScale(t, 1.3f, 0.3f)).AppendInterval(0.1f);`
//        `co_await tween.WaitForCompletion();`
// A tween on an engine object (a transform, a renderer) is killed quietly when that object is destroyed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace zoble::engine {

class Transform;
class Camera;
class Component;

/// How loops follow each other.
enum class LoopType {
  Restart,     ///< each loop starts again from the start value
  Yoyo,        ///< every other loop plays backwards
  Incremental  ///< each loop goes on from where the previous one ended
};

/// How a rotation tween reaches its end angles.
enum class RotateMode {
  Fast,            ///< the shortest way (never more than 180 degrees per axis)
  FastBeyond360,   ///< the full difference, turning more than once when asked
  WorldAxisAdd,    ///< adds the angles to the world rotation
  LocalAxisAdd,    ///< adds the angles to the local rotation
};

namespace detail {
struct TweenCore;
}

/// A handle to a tween (or sequence). Copies name the same tween; a killed tween's handle stays safe and
/// does nothing. Setters return the handle so they can be chained.
class Tween {
 public:
  /// An empty handle (every call does nothing).
  Tween() = default;

  /// Sets the ease curve.
  Tween& SetEase(Ease ease);
  /// Sets the ease curve by name ("OutBack"); an unknown name keeps the current one.
  Tween& SetEase(const std::string& name);
  /// Sets the ease with the Back overshoot or Elastic amplitude (and Elastic period).
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.f);
  /// Uses a custom curve: t in [0, 1] to eased value.
  Tween& SetEase(std::function<float(float)> curve);
  /// Uses a custom key curve over [0, 1].
  Tween& SetEase(const AnimationCurve& curve);
  /// Waits this many seconds before playing (once, not per loop).
  Tween& SetDelay(float seconds);
  /// Plays `loops` times (-1: forever) in the given way.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// True: driven by unscaled time (goes on while the time scale is 0).
  Tween& SetUpdate(bool unscaledTime);
  /// True: the end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  /// False: the tween survives its end (it can be restarted) until killed.
  Tween& SetAutoKill(bool autoKill);
  /// Sets the object the tween is filed under for DOTween::Kill(target).
  Tween& SetTarget(const void* target);
  /// Sets an id for DOTween::Kill(id).
  Tween& SetId(int id);
  /// Ties the tween to a component: like the component's Update, it moves only while the component is enabled
  /// on an active object; it is killed quietly when the component is destroyed.
  Tween& SetLink(const Component* owner);
  /// Called once when the tween starts playing (after its delay).
  Tween& OnStart(std::function<void()> fn);
  /// Called after every update.
  Tween& OnUpdate(std::function<void()> fn);
  /// Called at the end of each loop.
  Tween& OnStepComplete(std::function<void()> fn);
  /// Called when the tween reaches its end.
  Tween& OnComplete(std::function<void()> fn);
  /// Called when the tween is killed (also after its end when auto-killed).
  Tween& OnKill(std::function<void()> fn);

  /// Jumps to the end (end values, complete call-backs) and kills the tween if auto-kill is on.
  /// Infinite loops end after the current loop.
  void Complete();
  /// Kills the tween; with complete, first jumps to its end.
  void Kill(bool complete = false);
  /// Pauses.
  void Pause();
  /// Plays (after Pause).
  void Play();
  /// Starts again from the beginning (delay included).
  void Restart();
  /// Moves to a time (seconds, loops included, delay excluded) and renders the values there.
  void Goto(float seconds, bool andPlay = false);

  /// Not killed.
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;
  /// Reached its end.
  bool IsComplete() const;
  /// Duration of one loop (all loops with includeLoops; -1 when infinite).
  float Duration(bool includeLoops = true) const;
  /// Seconds played (loops included, delay excluded).
  float Elapsed() const;
  /// Number of loops completed.
  int CompletedLoops() const;
  /// A wait that ends when the tween completes or is killed.
  WaitUntil WaitForCompletion() const;
  /// Whether this handle names a tween at all.
  explicit operator bool() const { return static_cast<bool>(core_); }
  bool operator==(const Tween& o) const { return core_ == o.core_; }

  /// Engine internal.
  explicit Tween(std::shared_ptr<detail::TweenCore> c) : core_(std::move(c)) {}
  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

/// A timeline of tweens, intervals and call-backs; itself a tween (loops, delay, callbacks).
class Sequence : public Tween {
 public:
  Sequence() = default;
  /// Adds a tween after everything so far.
  Sequence& Append(const Tween& t);
  /// Adds a tween starting with the last appended one.
  Sequence& Join(const Tween& t);
  /// Adds a tween at the given time (seconds from the sequence start).
  Sequence& Insert(float atSeconds, const Tween& t);
  /// Adds a pause after everything so far.
  Sequence& AppendInterval(float seconds);
  /// Adds a call-back after everything so far.
  Sequence& AppendCallback(std::function<void()> fn);
  /// Adds a call-back at the given time.
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
  /// Adds a tween before everything so far (the rest moves later).
  Sequence& Prepend(const Tween& t);

  /// Engine internal.
  explicit Sequence(std::shared_ptr<detail::TweenCore> c) : Tween(std::move(c)) {}
};

/// Library-wide tween settings and operations on all tweens.
class DOTween {
 public:
  /// The ease of tweens that set none (OutQuad unless changed).
  static Ease defaultEaseType;
  /// Whether new tweens are killed at their end.
  static bool defaultAutoKill;

  /// A tween of a float from getter() to end.
  static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  /// A tween of a 2D vector.
  static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                  float duration);
  /// A tween of a 3D vector.
  static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                  float duration);
  /// A tween of a colour.
  static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
  /// A tween that only drives a 0..1 value through fn (for custom effects).
  static Tween Virtual(float from, float to, float duration, std::function<void(float)> fn);
  /// A new empty sequence.
  static ::zoble::engine::Sequence Sequence();

  /// Kills every tween filed under the target; with complete, they jump to their end first. Returns the count.
  static int Kill(const void* target, bool complete = false);
  /// Kills every tween with the id.
  static int KillById(int id, bool complete = false);
  /// Kills every tween.
  static int KillAll(bool complete = false);
  /// Completes every tween filed under the target.
  static int Complete(const void* target);
  /// Whether some active tween is filed under the target.
  static bool IsTweening(const void* target);
  /// Number of active tweens (top level; tweens inside sequences not counted).
  static int TotalActiveTweens();
  /// Ticks all tweens by scaled dt / unscaled udt (the engine calls it once per frame).
  static void Step(float dt, float udt);
};

// ---- shortcuts on engine objects (the tween is filed under the object and dies with it) ----

/// Moves to a world position.
Tween DOMove(Transform* t, Vector3 end, float duration, bool snapping = false);
/// Moves the world x only.
Tween DOMoveX(Transform* t, float end, float duration, bool snapping = false);
/// Moves the world y only.
Tween DOMoveY(Transform* t, float end, float duration, bool snapping = false);
/// Moves the world z only.
Tween DOMoveZ(Transform* t, float end, float duration, bool snapping = false);
/// Moves to a local position.
Tween DOLocalMove(Transform* t, Vector3 end, float duration, bool snapping = false);
/// Moves the local x only.
Tween DOLocalMoveX(Transform* t, float end, float duration, bool snapping = false);
/// Moves the local y only.
Tween DOLocalMoveY(Transform* t, float end, float duration, bool snapping = false);
/// Moves the local z only.
Tween DOLocalMoveZ(Transform* t, float end, float duration, bool snapping = false);
/// Scales to a local scale.
Tween DOScale(Transform* t, Vector3 end, float duration);
/// Scales uniformly.
Tween DOScale(Transform* t, float end, float duration);
/// Scales the local x only.
Tween DOScaleX(Transform* t, float end, float duration);
/// Scales the local y only.
Tween DOScaleY(Transform* t, float end, float duration);
/// Rotates to world Euler angles.
Tween DORotate(Transform* t, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
/// Rotates to local Euler angles.
Tween DOLocalRotate(Transform* t, Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
/// Punches the local position by `punch` and springs back (vibrato: oscillations per second;
/// elasticity 0..1: how far it swings back beyond the start).
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1,
                      bool snapping = false);
/// Punches the local scale.
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Punches the local rotation.
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Shakes the local position (strength per axis; vibrato: shakes per second; randomness 0..180 degrees;
/// fadeOut: the strength falls to 0 by the end). Ends back at the start.
Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
/// Shakes the local position with one strength on x and y.
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
/// Shakes the local rotation.
Tween DOShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool fadeOut = true);
/// Shakes the local scale.
Tween DOShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                   bool fadeOut = true);
/// Shakes a camera's position (its transform), filed under the camera.
Tween DOShakePosition(Camera* camera, float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);
/// Shakes a camera with one strength on x and y.
Tween DOShakePosition(Camera* camera, float duration, float strength = 3, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);

/// Fades anything with color()/color(Color) (sprite renderers, images, texts) to an alpha.
template <class G>
Tween DOFade(G* g, float endAlpha, float duration);
/// Tweens the colour of anything with color()/color(Color).
template <class G>
Tween DOColor(G* g, Color end, float duration);
/// Moves the anchored position of anything with anchoredPosition()/anchoredPosition(Vector2) (UI rect transforms).
template <class R>
Tween DOAnchorPos(R* rt, Vector2 end, float duration, bool snapping = false);
/// Moves the anchored x only.
template <class R>
Tween DOAnchorPosX(R* rt, float end, float duration, bool snapping = false);
/// Moves the anchored y only.
template <class R>
Tween DOAnchorPosY(R* rt, float end, float duration, bool snapping = false);

namespace detail {
/// Files a tween under an engine object so it dies with it (engine internal).
Tween Guarded(Tween t, const Object* obj, const void* target);

struct TweenCore {
  // What a playing tween's frame reads comes first, so that a frame touches few memory lines per tween.
  bool killed = false;
  bool playing = true;
  bool complete = false;
  bool started = false;
  bool isSequence = false;
  bool unscaled = false;
  bool guarded = false;
  bool linked = false;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::Unset;
  int loops = 1;
  int completedLoops = 0;
  float duration = 0;
  float delay = 0;
  float delayElapsed = 0;
  float elapsed = 0;
  float overshoot = 1.70158f;
  float period = 0;
  TweenCore* parent = nullptr;  // the sequence it belongs to
  Ref<const Object> guard;  // the engine object it animates
  std::function<void(float eased, int loop)> apply;      // render at an eased position of a loop
  std::function<float(float)> customEase;
  std::function<void()> onUpdate, onStepComplete;
  // settings
  bool relative = false;
  bool autoKill = true;
  bool registered = false;
  int id = 0;
  const void* target = nullptr;
  Ref<const Component> link;  // the component it moves with
  // behaviour
  std::function<void()> startup;                         // capture start values
  std::function<void()> onStart, onComplete, onKill;
  // sequence
  struct Item {
    float at = 0;
    std::shared_ptr<TweenCore> tween;  // or a call-back
    std::function<void()> callback;
    bool fired = false;
  };
  std::vector<Item> items;
  float lastAppendAt = 0;
  int renderedLoop = 0;

  float FullDuration() const;  // -1 when infinite
  void Render(float time);  // render at a time inside the loops (delay excluded)
  void RenderItems(int loop, float pe);  // a sequence's part of Render
  void Update(float dt);
  void DoComplete();
  void DoKill();
  void StartIfNeeded();
};
}  // namespace detail

// ---- template bodies --------------------------------------------------------------------------------

template <class G>
Tween DOFade(G* g, float endAlpha, float duration) {
  if (!g) return {};
  Ref<G> ref = g;
  Tween t = DOTween::To([ref] { return ref ? ref->color().a : 0.f; },
                        [ref](float a) {
                          if (G* p = ref.get()) {
                            Color c = p->color();
                            c.a = a;
                            p->color(c);
                          }
                        },
                        endAlpha, duration);
  return detail::Guarded(t, g, g);
}

template <class G>
Tween DOColor(G* g, Color end, float duration) {
  if (!g) return {};
  Ref<G> ref = g;
  Tween t = DOTween::To([ref] { return ref ? ref->color() : Color{}; },
                        [ref](Color c) {
                          if (G* p = ref.get()) p->color(c);
                        },
                        end, duration);
  return detail::Guarded(t, g, g);
}

template <class R>
Tween DOAnchorPos(R* rt, Vector2 end, float duration, bool snapping) {
  if (!rt) return {};
  Ref<R> ref = rt;
  Tween t = DOTween::To([ref] { return ref ? ref->anchoredPosition() : Vector2{}; },
                        [ref, snapping](Vector2 v) {
                          if (R* p = ref.get())
                            p->anchoredPosition(snapping ? Vector2{std::round(v.x), std::round(v.y)} : v);
                        },
                        end, duration);
  return detail::Guarded(t, rt, rt);
}

template <class R>
Tween DOAnchorPosX(R* rt, float end, float duration, bool snapping) {
  if (!rt) return {};
  Ref<R> ref = rt;
  Tween t = DOTween::To([ref] { return ref ? ref->anchoredPosition().x : 0.f; },
                        [ref, snapping](float x) {
                          if (R* p = ref.get()) {
                            Vector2 v = p->anchoredPosition();
                            v.x = snapping ? std::round(x) : x;
                            p->anchoredPosition(v);
                          }
                        },
                        end, duration);
  return detail::Guarded(t, rt, rt);
}

template <class R>
Tween DOAnchorPosY(R* rt, float end, float duration, bool snapping) {
  if (!rt) return {};
  Ref<R> ref = rt;
  Tween t = DOTween::To([ref] { return ref ? ref->anchoredPosition().y : 0.f; },
                        [ref, snapping](float y) {
                          if (R* p = ref.get()) {
                            Vector2 v = p->anchoredPosition();
                            v.y = snapping ? std::round(y) : y;
                            p->anchoredPosition(v);
                          }
                        },
                        end, duration);
  return detail::Guarded(t, rt, rt);
}

}  // namespace zoble::engine

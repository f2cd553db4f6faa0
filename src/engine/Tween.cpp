/*
 * Moves values over time: each tween is a shared core holding its timing, its flags and two
 * closures, one that reads the start value and one that writes the value for a given progress.
 * Creating a tween registers its core with the current engine, and a frame hook calls
 * DOTween::Step, which updates each core, renders it and runs its call-backs. Handles only edit
 * the shared core, so setters such as relative or delay must be applied before the tween starts to
 * take full effect. A sequence is a core with timed items instead of a write closure; adopted
 * children leave the registry and are driven by the parent's local time. The transform shortcuts
 * at the end build ordinary tweens tied to the life of their object.
 */
#include "engine/Tween.h"

#include <cmath>
#include <exception>
#include <type_traits>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace zoble::engine {

// Copied into a value tween when it is made, so a later change reaches new tweens and those whose
// ease is Unset, which Render looks up afresh on each frame.
Ease DOTween::defaultEaseType = Ease::OutQuad;
bool DOTween::defaultAutoKill = true;

namespace detail {
namespace {

// Frame times are summed in floats; fifty frames of 0.02 s must reach a one-second end exactly.
constexpr float kTimeSlack = 1e-5f;

// The list shares ownership of running cores, so a tween goes on when the caller drops its handle.
// The stepping count is above zero while Step runs, which holds back removal from the list.
struct TweenRegistry {
  std::vector<std::shared_ptr<TweenCore>> active;
  int hook = 0;
  int stepping = 0;
};

// Fetches the list from the current engine and adds the frame hook on first use. The stored hook
// value keeps later calls from adding another, which would advance the tweens more than once a
// frame.
TweenRegistry& Registry() {
  Engine& e = Engine::Current();
  TweenRegistry& r = e.Service<TweenRegistry>();
  if (!r.hook)
    r.hook = e.AddFrameHook(FramePhase::Tweens, [] { DOTween::Step(Time::deltaTime(), Time::unscaledDeltaTime()); });
  return r;
}

// The flag makes a second call harmless; a core listed twice would get two updates per frame. Step
// clears it when it drops the core.
void Register(const std::shared_ptr<TweenCore>& c) {
  if (c->registered) return;
  c->registered = true;
  Registry().active.push_back(c);
}

// Runs user code so that an exception is logged and goes no further; the tween's own state changes
// then carry on as if the call-back had returned. An empty function is skipped.
void SafeCall(const std::function<void()>& fn, const char* what) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogException(e.what(), what);
  } catch (...) {
    Debug::LogException("unknown exception", what);
  }
}

}  // namespace

// Length of all loops without the delay; -1 marks an endless tween, so callers must test the sign
// before comparing times with it.
float TweenCore::FullDuration() const {
  if (loops < 0) return -1;
  return duration * static_cast<float>(loops);
}

void TweenCore::StartIfNeeded() {
  if (started) return;
  // Set before the closure runs, so a nested call cannot read the start value twice. Restart
  // leaves it set, which means the start value and the start call-back belong to the first run.
  started = true;
  // Not wrapped in SafeCall: an exception from a getter climbs to Step, which logs it and kills
  // the tween.
  if (startup) startup();
  SafeCall(onStart, "tween start call-back");
}

namespace {
// Drives a child of a sequence to its own local time.
void DriveChild(TweenCore& c, float local) {
  if (c.killed) return;
  // The child's own delay is spent inside the sequence's time, so a child placed at 1 s with a
  // delay of 0.5 s first renders at 1.5 s.
  if (local < c.delay) return;
  c.StartIfNeeded();
  float t = local - c.delay;
  // An endless child plays a single loop here, since a sequence needs a finite end.
  float full = c.FullDuration() < 0 ? c.duration : c.FullDuration();
  // Snapping to the exact end lets the last frame render progress 1 and makes the completion test
  // below succeed despite rounding in the sums.
  if (t > full - kTimeSlack) t = full;
  c.elapsed = t;
  c.Render(t);
  SafeCall(c.onUpdate, "tween update call-back");
  // A child past its end is still rendered on later frames, so the flag is what limits the
  // call-back to one per pass. RenderItems and Restart clear it for the next pass.
  if (t >= full && !c.complete) {
    c.complete = true;
    SafeCall(c.onComplete, "tween complete call-back");
  }
}
}  // namespace

namespace {
// floor(q) as an int; a cast already floors the non-negative values, which tween times always are.
inline int FloorToInt(float q) {
  if (q >= 0 && q < 2147483648.f) return static_cast<int>(q);
  return static_cast<int>(std::floor(q));
}
}  // namespace

// Turns a time without delay into a loop index and a progress from 0 to 1, then applies the value.
// With duration 2 and 3 loops, time 5 gives loop 2 and progress 0.5. Time 6 would give loop 3 and
// progress 0, so it is pulled back to loop 2 with progress 1, and 3 loops count as done.
void TweenCore::Render(float time) {
  int loop = 0;
  float p = 1;
  int done;  // loop ends reached so far
  if (duration > 0) {
    loop = FloorToInt(time / duration);
    done = loop;
    p = (time - static_cast<float>(loop) * duration) / duration;
    if (loops > 0 && loop >= loops) {
      loop = loops - 1;
      p = 1;
    }
  } else {
    // A zero duration cannot be divided by, so the tween jumps to the end of its last loop and
    // counts its loops as done at once.
    if (loops > 0) loop = loops - 1;
    done = loops > 0 ? loops : 1;
  }
  if (loops > 0 && done > loops) done = loops;
  // Yoyo plays odd loops backwards, so a tween with two loops finishes on its start value.
  bool forward = !(loopType == LoopType::Yoyo && loop % 2 == 1);
  float pe = forward ? p : 1 - p;
  if (isSequence) {
    // Items get the progress without easing; each child applies its own ease when it is rendered.
    RenderItems(loop, pe);
  } else if (apply) {
    apply(customEase ? customEase(pe) : Evaluate(ease == Ease::Unset ? DOTween::defaultEaseType : ease, pe, overshoot, period),
          loopType == LoopType::Incremental ? loop : 0);
  }
  // Catches up one call-back at a time when a long frame crosses several loop ends. The count is
  // not lowered when time goes back through Goto, so loops already counted are not reported again.
  while (completedLoops < done) {
    ++completedLoops;
    SafeCall(onStepComplete, "tween step call-back");
  }
}

void TweenCore::RenderItems(int loop, float pe) {
  // A new loop re-arms the call-backs and the children's completion flags; without this they would
  // fire in the first loop and stay silent afterwards.
  if (loop != renderedLoop)
    for (auto& it : items) {
      it.fired = false;
      if (it.tween) it.tween->complete = false;
    }
  renderedLoop = loop;
  float local = pe * duration;
  for (auto& it : items) {
    if (it.tween) {
      // The slack is added to the child's time as well, so a child due at 1 s is not missed when
      // the summed time reads slightly less.
      if (local + kTimeSlack >= it.at || it.tween->started) DriveChild(*it.tween, local - it.at + kTimeSlack);
    } else if (!it.fired && local + kTimeSlack >= it.at) {
      // Marked before the call, so a call-back that renders the sequence again does not fire
      // itself a second time.
      it.fired = true;
      SafeCall(it.callback, "sequence call-back");
    }
  }
}

// Advances one frame: checks the owner, spends the delay, then adds the rest of the frame to the
// elapsed time and renders. A completed tween that was not killed stops here until Restart clears
// its flag.
void TweenCore::Update(float dt) {
  if (killed || !playing || complete) return;
  // The separate flags tell an owner that was never set from one that has been destroyed, as both
  // references test false. No kill call-back runs on this path.
  if ((guarded && !guard) || (linked && !link)) {
    killed = true;  // its object is gone: end quietly
    return;
  }
  // A disabled link holds the tween still, its delay included, and it goes on from the same point
  // once the component is active again.
  if (linked && !link->isActiveAndEnabled()) return;
  if (delayElapsed < delay) {
    delayElapsed += dt;
    if (delayElapsed < delay) return;
    // The part of the frame beyond the delay is kept. With a delay of 0.5, 0.48 already waited and
    // a frame of 0.05, the tween starts 0.03 s in.
    dt = delayElapsed - delay;
  }
  StartIfNeeded();
  float full = FullDuration();
  elapsed += dt;
  // Pins the time to the exact end, so the final value is the one for progress 1 and the equality
  // in the completion test holds.
  if (full >= 0 && elapsed >= full - kTimeSlack) elapsed = full;
  Render(elapsed);
  SafeCall(onUpdate, "tween update call-back");
  // Tested again because the step or update call-back may have completed the tween already, and
  // the completion call-back must not run twice.
  if (full >= 0 && elapsed >= full && !complete) {
    complete = true;
    SafeCall(onComplete, "tween complete call-back");
    if (autoKill) DoKill();
  }
}

// Jumps to the end at once, without waiting for the delay and without the update call-back. The
// owner is checked first, since rendering would write to an object that may be gone.
void TweenCore::DoComplete() {
  if (killed || complete) return;
  if ((guarded && !guard) || (linked && !link)) {
    killed = true;
    return;
  }
  // The start value has to be read before rendering, as a tween completed in its first frame or
  // during its delay has none yet.
  StartIfNeeded();
  float full = FullDuration();
  if (full < 0) full = duration * static_cast<float>(completedLoops + 1);
  elapsed = full;
  if (loops < 0) {
    // An endless tween ends where its current loop ends.
    Render(full);
  } else {
    Render(full);
  }
  complete = true;
  SafeCall(onComplete, "tween complete call-back");
  if (autoKill) DoKill();
}

// Only marks the core; Step removes it from the list later. The flag is set before the call-back,
// so a kill from within it does nothing. Children are marked as well, but their own kill
// call-backs are not run.
void TweenCore::DoKill() {
  if (killed) return;
  killed = true;
  for (auto& it : items)
    if (it.tween) it.tween->killed = true;
  SafeCall(onKill, "tween kill call-back");
}

// Ties a tween to an object: it ends when the object is gone, and DOTween::Kill finds it by the
// target pointer. A second call replaces both, which the camera shortcut relies on.
Tween Guarded(Tween t, const Object* obj, const void* target) {
  if (auto& c = t.core()) {
    c->guard = obj;
    c->guarded = obj != nullptr;
    c->target = target;
  }
  return t;
}

}  // namespace detail

using detail::TweenCore;

// ---- Tween handle -----------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
  if (core_) {
    core_->ease = ease;
    // Render prefers a custom curve over the named ease, so an old curve must be cleared for the
    // new ease to show.
    core_->customEase = nullptr;
  }
  return *this;
}
Tween& Tween::SetEase(const std::string& name) {
  Ease e = EaseFromName(name);
  // A name that comes back as Unset leaves the current ease alone, unless the text asks for Unset
  // itself, which means using the default ease at render time.
  if (e != Ease::Unset || name == "Unset") SetEase(e);
  return *this;
}
Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  SetEase(ease);
  if (core_) {
    core_->overshoot = overshootOrAmplitude;
    core_->period = period;
  }
  return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  if (core_) core_->customEase = std::move(curve);
  return *this;
}
Tween& Tween::SetEase(const AnimationCurve& curve) {
  return SetEase(std::function<float(float)>([curve](float t) { return curve.Evaluate(t); }));
}
Tween& Tween::SetDelay(float seconds) {
  if (core_) core_->delay = seconds > 0 ? seconds : 0;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (core_) {
    // Zero becomes one loop, and any negative count becomes -1, the endless mark FullDuration
    // tests for.
    core_->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
    core_->loopType = type;
  }
  return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
  if (core_) core_->unscaled = unscaledTime;
  return *this;
}
Tween& Tween::SetRelative(bool relative) {
  // Read by the startup closure, so a change after the tween has started does nothing.
  if (core_) core_->relative = relative;
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (core_) core_->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  if (core_) core_->target = target;
  return *this;
}
// Besides ending the tween when the component is gone, a link pauses it while the component is
// inactive. This is separate from the guard that the shortcuts set.
Tween& Tween::SetLink(const Component* owner) {
  if (core_) {
    core_->link = owner;
    core_->linked = owner != nullptr;
  }
  return *this;
}
Tween& Tween::SetId(int id) {
  if (core_) core_->id = id;
  return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
  if (core_) core_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStepComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (core_) core_->onKill = std::move(fn);
  return *this;
}

void Tween::Complete() {
  // A child's time belongs to its sequence, so completing, killing or restarting it through its
  // own handle is ignored.
  if (core_ && !core_->parent) core_->DoComplete();
}
void Tween::Kill(bool complete) {
  if (!core_ || core_->parent) return;
  // Completion has to come first, because DoComplete returns at once on a killed tween. If
  // auto-kill already ended it there, the second kill does nothing.
  if (complete) core_->DoComplete();
  core_->DoKill();
}
void Tween::Pause() {
  // Update is what reads this flag; a child driven by a sequence follows the sequence and ignores
  // it.
  if (core_) core_->playing = false;
}
void Tween::Play() {
  if (core_) core_->playing = true;
}
// Rewinds time, loop count and item flags, but keeps the start value read in the first run. A
// killed tween cannot be restarted, so one meant for reuse needs auto-kill turned off.
void Tween::Restart() {
  if (!core_ || core_->killed || core_->parent) return;
  auto& c = *core_;
  c.elapsed = 0;
  c.delayElapsed = 0;
  c.completedLoops = 0;
  c.renderedLoop = 0;
  c.complete = false;
  c.playing = true;
  for (auto& it : c.items) {
    it.fired = false;
    if (it.tween) it.tween->complete = false;
  }
  // Shows the start value at once when there is no delay; with a delay, the last value stays until
  // the delay has passed.
  if (c.started && c.delay <= 0) c.Render(0);
}
void Tween::Goto(float seconds, bool andPlay) {
  if (!core_ || core_->killed) return;
  auto& c = *core_;
  c.StartIfNeeded();
  // Counts the delay as spent, so the given time is measured from the first moving frame and
  // playing on does not wait again.
  c.delayElapsed = c.delay;
  float full = c.FullDuration();
  c.elapsed = seconds < 0 ? 0 : (full >= 0 && seconds > full ? full : seconds);
  c.Render(c.elapsed);
  c.playing = andPlay;
}
// A finished tween that was kept alive still counts as active here; IsPlaying leaves it out.
bool Tween::IsActive() const { return core_ && !core_->killed; }
bool Tween::IsPlaying() const { return IsActive() && core_->playing && !core_->complete; }
bool Tween::IsComplete() const { return core_ && core_->complete; }
float Tween::Duration(bool includeLoops) const {
  if (!core_) return 0;
  return includeLoops ? core_->FullDuration() : core_->duration;
}
float Tween::Elapsed() const { return core_ ? core_->elapsed : 0; }
int Tween::CompletedLoops() const { return core_ ? core_->completedLoops : 0; }
WaitUntil Tween::WaitForCompletion() const {
  // The predicate holds its own share of the core, so the wait works after the handle is gone. A
  // kill ends it too, and an empty handle does not wait.
  auto c = core_;
  return WaitUntil([c] { return !c || c->killed || c->complete; });
}

// ---- Sequence ---------------------------------------------------------------------------------------

namespace {
// Time a child takes up in a sequence: delay 0.5, duration 1 and 2 loops give 2.5. It is measured
// when the child is added, so later changes to the child's delay or loops do not lengthen the
// sequence.
float ChildSpan(const TweenCore& c) {
  float full = c.FullDuration() < 0 ? c.duration : c.FullDuration();
  return c.delay + full;
}
void Adopt(TweenCore& seq, const Tween& t) {
  auto& c = t.core();
  // A set parent makes Step skip the core and drop it from the list, so it is not advanced twice;
  // the sequence's item keeps it alive.
  c->parent = &seq;
  // A child killed on completion could not play again in the sequence's next loop.
  c->autoKill = false;
}
void Grow(TweenCore& seq, float end) {
  if (end > seq.duration) seq.duration = end;
}
}  // namespace

// Places the child at the current end and remembers that point for Join. A 1 s tween appended at 0
// and a 2 s tween joined to it give a length of 2, where the next append starts. A tween that
// already has a parent is refused.
Sequence& Sequence::Append(const Tween& t) {
  if (!core_ || !t.core() || t.core()->parent) return *this;
  Adopt(*core_, t);
  float at = core_->duration;
  core_->items.push_back({at, t.core(), nullptr, false});
  core_->lastAppendAt = at;
  Grow(*core_, at + ChildSpan(*t.core()));
  return *this;
}
Sequence& Sequence::Join(const Tween& t) {
  if (!core_ || !t.core() || t.core()->parent) return *this;
  Adopt(*core_, t);
  float at = core_->lastAppendAt;
  core_->items.push_back({at, t.core(), nullptr, false});
  Grow(*core_, at + ChildSpan(*t.core()));
  return *this;
}
// Leaves the append point alone, so a following Join still lines up with the last appended tween.
Sequence& Sequence::Insert(float atSeconds, const Tween& t) {
  if (!core_ || !t.core() || t.core()->parent) return *this;
  Adopt(*core_, t);
  core_->items.push_back({atSeconds, t.core(), nullptr, false});
  Grow(*core_, atSeconds + ChildSpan(*t.core()));
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // A gap is just extra length with no item; the next append starts after it.
  if (core_) core_->duration += seconds > 0 ? seconds : 0;
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (core_) core_->items.push_back({core_->duration, nullptr, std::move(fn), false});
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (core_) {
    core_->items.push_back({atSeconds, nullptr, std::move(fn), false});
    Grow(*core_, atSeconds);
  }
  return *this;
}
// Shifts the existing items later by the child's span, and the append point with them so Join
// stays aligned. Items at 0 and 1 move to 0.5 and 1.5 for a span of 0.5.
Sequence& Sequence::Prepend(const Tween& t) {
  if (!core_ || !t.core() || t.core()->parent) return *this;
  Adopt(*core_, t);
  float span = ChildSpan(*t.core());
  for (auto& it : core_->items) it.at += span;
  core_->items.insert(core_->items.begin(), {0, t.core(), nullptr, false});
  core_->duration += span;
  core_->lastAppendAt += span;
  return *this;
}

// ---- DOTween ----------------------------------------------------------------------------------------

namespace {
// Whether a getter or setter can be called (an empty std::function cannot).
template <class F>
bool Callable(const F& f) {
  // Explicit conversions count here, so std::function is tested for being empty; a capturing
  // lambda has no conversion to bool and is taken as callable.
  if constexpr (std::is_constructible_v<bool, const F&>)
    return static_cast<bool>(f);
  else
    return true;
}

// A tween of a value from what the getter gives at the start to end. The getter and setter are kept
// as they come: the engine's shortcuts pass plain lambdas, so a frame's update calls one function.
template <class T, class Get, class Set>
Tween MakeValueTween(Get getter, Set setter, T end, float duration) {
  auto c = std::make_shared<TweenCore>();
  c->duration = duration > 0 ? duration : 0;
  c->ease = DOTween::defaultEaseType;
  c->autoKill = DOTween::defaultAutoKill;
  struct Values {
    T start{}, change{};
  };
  // Shared by both closures: startup fills it in and apply reads it on every render.
  auto v = std::make_shared<Values>();
  // A raw pointer, because a shared one stored in the core's own closure would form a cycle and
  // the core would never be freed. The closure is called through the core, which is alive then.
  TweenCore* raw = c.get();
  c->startup = [v, getter = std::move(getter), end, raw] {
    v->start = Callable(getter) ? getter() : T{};
    // When relative, the end is itself the change. From 2 to 10 the change is 8; an incremental
    // second loop at half progress gives 2 + 8 * 1.5 = 14.
    v->change = raw->relative ? end : end - v->start;
  };
  c->apply = [v, setter = std::move(setter)](float e, int loop) {
    if (Callable(setter)) setter(v->start + v->change * (static_cast<float>(loop) + e));
  };
  detail::Register(c);
  return Tween(c);
}
}  // namespace

Tween DOTween::To(std::function<float()> g, std::function<void(float)> s, float end, float d) {
  return MakeValueTween<float>(std::move(g), std::move(s), end, d);
}
Tween DOTween::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d) {
  return MakeValueTween<Vector2>(std::move(g), std::move(s), end, d);
}
Tween DOTween::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d) {
  return MakeValueTween<Vector3>(std::move(g), std::move(s), end, d);
}
Tween DOTween::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d) {
  return MakeValueTween<Color>(std::move(g), std::move(s), end, d);
}

// Animates a number that lives nowhere else: the shared float stands in for the property, and its
// initial content supplies the start value.
Tween DOTween::Virtual(float from, float to, float duration, std::function<void(float)> fn) {
  auto value = std::make_shared<float>(from);
  return To([value] { return *value; },
            [value, fn](float x) {
              *value = x;
              if (fn) fn(x);
            },
            to, duration);
}

::zoble::engine::Sequence DOTween::Sequence() {
  auto c = std::make_shared<TweenCore>();
  // Makes Render walk the items; the length then grows as children, gaps and call-backs are added.
  c->isSequence = true;
  c->ease = Ease::Linear;
  c->autoKill = DOTween::defaultAutoKill;
  detail::Register(c);
  return zoble::engine::Sequence(c);
}

namespace {
template <class Pred>
int KillWhere(Pred pred, bool complete) {
  // Works on a copy, since a call-back may create tweens and make the live list reallocate during
  // the loop. The killed test is made per entry, so one ended by an earlier call-back is not
  // counted.
  auto list = detail::Registry().active;
  int n = 0;
  for (auto& c : list) {
    if (c->killed || c->parent || !pred(*c)) continue;
    if (complete) c->DoComplete();
    c->DoKill();
    ++n;
  }
  return n;
}
}  // namespace

int DOTween::Kill(const void* target, bool complete) {
  // Tweens without a target may hold null, so a null argument must not be allowed to match them.
  if (!target) return 0;
  return KillWhere([target](const TweenCore& c) { return c.target == target; }, complete);
}
int DOTween::KillById(int id, bool complete) {
  return KillWhere([id](const TweenCore& c) { return c.id == id; }, complete);
}
int DOTween::KillAll(bool complete) {
  return KillWhere([](const TweenCore&) { return true; }, complete);
}
int DOTween::Complete(const void* target) {
  if (!target) return 0;
  auto list = detail::Registry().active;
  int n = 0;
  for (auto& c : list)
    if (!c->killed && !c->parent && c->target == target && !c->complete) {
      c->DoComplete();
      ++n;
    }
  return n;
}
bool DOTween::IsTweening(const void* target) {
  for (auto& c : detail::Registry().active)
    if (!c->killed && !c->parent && c->target == target && !c->complete) return true;
  return false;
}
// Counts paused and finished tweens too, as long as they have not been killed; children are
// represented by their sequence.
int DOTween::TotalActiveTweens() {
  int n = 0;
  for (auto& c : detail::Registry().active)
    if (!c->killed && !c->parent) ++n;
  return n;
}

// Updates the tweens present at the start of the step, each with scaled or unscaled time. Entries
// are reached by index because a call-back may add tweens and move the list's storage.
void DOTween::Step(float dt, float udt) {
  auto& r = detail::Registry();
  ++r.stepping;
  const size_t n = r.active.size();  // tweens made during the step start next frame
  for (size_t i = 0; i < n; ++i) {
    // The list only drops entries once no step is running, so the tween outlives its own update.
    TweenCore* c = r.active[i].get();
    if (c->killed || c->parent) continue;
    try {
      c->Update(c->unscaled ? udt : dt);
    } catch (const std::exception& e) {
      Debug::LogException(e.what(), "tween");
      // A tween that throws is dropped without its kill call-back, so the error is not logged
      // again every frame.
      c->killed = true;
    }
  }
  --r.stepping;
  // Only the outermost step removes entries; erasing inside a nested one would shift the indexes
  // the outer loop still uses. Adopted children leave the list here too.
  if (r.stepping == 0)
    std::erase_if(r.active, [](const auto& c) {
      if (c->killed || c->parent) {
        c->registered = false;
        return true;
      }
      return false;
    });
}

// ---- transform shortcuts ----------------------------------------------------------------------------

namespace {

// Rounds to whole units what is written, while the tween itself keeps running on the unrounded
// value.
float Snap(float v, bool on) { return on ? std::round(v) : v; }
Vector3 Snap(Vector3 v, bool on) { return on ? Vector3{std::round(v.x), std::round(v.y), std::round(v.z)} : v; }

// Builds a guarded vector tween on a transform. Both closures check the reference again before
// using it. A null transform gives an empty handle, on which the setters do nothing.
template <class Get, class Set>
Tween OnTransform(Transform* t, Get get, Set set, Vector3 end, float duration) {
  if (!t) return {};
  Ref<Transform> ref = t;
  Tween tw = MakeValueTween<Vector3>([ref, get] { return ref ? get(*ref.get()) : Vector3{}; },
                                     [ref, set](Vector3 v) {
                                       if (Transform* p = ref.get()) set(*p, v);
                                     },
                                     end, duration);
  return detail::Guarded(tw, t, t);
}

template <class Get, class Set>
Tween OnTransformF(Transform* t, Get get, Set set, float end, float duration) {
  if (!t) return {};
  Ref<Transform> ref = t;
  Tween tw = MakeValueTween<float>([ref, get] { return ref ? get(*ref.get()) : 0.f; },
                                   [ref, set](float v) {
                                     if (Transform* p = ref.get()) set(*p, v);
                                   },
                                   end, duration);
  return detail::Guarded(tw, t, t);
}

}  // namespace

Tween DOMove(Transform* t, Vector3 end, float d, bool snap) {
  return OnTransform(t, [](Transform& x) { return x.position(); },
                     [snap](Transform& x, Vector3 v) { x.position(Snap(v, snap)); }, end, d);
}
// Reads the whole position on each write and replaces one axis, so tweens of the other axes can
// run on the same transform together.
Tween DOMoveX(Transform* t, float end, float d, bool snap) {
  return OnTransformF(t, [](Transform& x) { return x.position().x; },
                      [snap](Transform& x, float v) {
                        Vector3 p = x.position();
                        p.x = Snap(v, snap);
                        x.position(p);
                      },
                      end, d);
}
Tween DOMoveY(Transform* t, float end, float d, bool snap) {
  return OnTransformF(t, [](Transform& x) { return x.position().y; },
                      [snap](Transform& x, float v) {
                        Vector3 p = x.position();
                        p.y = Snap(v, snap);
                        x.position(p);
                      },
                      end, d);
}
Tween DOMoveZ(Transform* t, float end, float d, bool snap) {
  return OnTransformF(t, [](Transform& x) { return x.position().z; },
                      [snap](Transform& x, float v) {
                        Vector3 p = x.position();
                        p.z = Snap(v, snap);
                        x.position(p);
                      },
                      end, d);
}
Tween DOLocalMove(Transform* t, Vector3 end, float d, bool snap) {
  return OnTransform(t, [](Transform& x) { return x.localPosition(); },
                     [snap](Transform& x, Vector3 v) { x.localPosition(Snap(v, snap)); }, end, d);
}
Tween DOLocalMoveX(Transform* t, float end, float d, bool snap) {
  return OnTransformF(t, [](Transform& x) { return x.localPosition().x; },
                      [snap](Transform& x, float v) {
                        Vector3 p = x.localPosition();
                        p.x = Snap(v, snap);
                        x.localPosition(p);
                      },
                      end, d);
}
Tween DOLocalMoveY(Transform* t, float end, float d, bool snap) {
  return OnTransformF(t, [](Transform& x) { return x.localPosition().y; },
                      [snap](Transform& x, float v) {
                        Vector3 p = x.localPosition();
                        p.y = Snap(v, snap);
                        x.localPosition(p);
                      },
                      end, d);
}
Tween DOLocalMoveZ(Transform* t, float end, float d, bool snap) {
  return OnTransformF(t, [](Transform& x) { return x.localPosition().z; },
                      [snap](Transform& x, float v) {
                        Vector3 p = x.localPosition();
                        p.z = Snap(v, snap);
                        x.localPosition(p);
                      },
                      end, d);
}
Tween DOScale(Transform* t, Vector3 end, float d) {
  return OnTransform(t, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vector3 v) { x.localScale(v); },
                     end, d);
}
Tween DOScale(Transform* t, float end, float d) { return DOScale(t, Vector3{end, end, end}, d); }
Tween DOScaleX(Transform* t, float end, float d) {
  return OnTransformF(t, [](Transform& x) { return x.localScale().x; },
                      [](Transform& x, float v) {
                        Vector3 s = x.localScale();
                        s.x = v;
                        x.localScale(s);
                      },
                      end, d);
}
Tween DOScaleY(Transform* t, float end, float d) {
  return OnTransformF(t, [](Transform& x) { return x.localScale().y; },
                      [](Transform& x, float v) {
                        Vector3 s = x.localScale();
                        s.y = v;
                        x.localScale(s);
                      },
                      end, d);
}

namespace {
// Animates Euler angles per axis. The mode picks how the change is worked out at the start, and
// also whether local or world angles are used.
Tween Rotation(Transform* t, Vector3 end, float duration, RotateMode mode, bool local) {
  if (!t) return {};
  Ref<Transform> ref = t;
  auto c = std::make_shared<TweenCore>();
  c->duration = duration > 0 ? duration : 0;
  c->ease = DOTween::defaultEaseType;
  c->autoKill = DOTween::defaultAutoKill;
  struct Values {
    Vector3 start, change;
  };
  auto v = std::make_shared<Values>();
  TweenCore* raw = c.get();
  c->startup = [v, ref, end, mode, local, raw] {
    Transform* p = ref.get();
    if (!p) return;
    // LocalAxisAdd uses local angles even when called through DORotate; the write below repeats
    // this test, and the two must agree.
    v->start = local || mode == RotateMode::LocalAxisAdd ? p->localEulerAngles() : p->eulerAngles();
    if (raw->relative || mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd) {
      v->change = end;
    } else if (mode == RotateMode::FastBeyond360) {
      // The plain difference allows full turns: from 10 to 370 it rotates by 360, where the
      // DeltaAngle branch wraps each axis.
      v->change = end - v->start;
    } else {
      v->change = {Mathf::DeltaAngle(v->start.x, end.x), Mathf::DeltaAngle(v->start.y, end.y),
                   Mathf::DeltaAngle(v->start.z, end.z)};
    }
  };
  c->apply = [v, ref, mode, local](float e, int loop) {
    Transform* p = ref.get();
    if (!p) return;
    Vector3 a = v->start + v->change * (static_cast<float>(loop) + e);
    if (local || mode == RotateMode::LocalAxisAdd)
      p->localEulerAngles(a);
    else
      p->eulerAngles(a);
  };
  detail::Register(c);
  return detail::Guarded(Tween(c), t, t);
}

// Offset of a punch at eased time p: swings with falling size, back to 0 at the end.
float PunchWave(float p, int vibrato, float duration, float elasticity) {
  // Vibrato is half swings per second, with at least two so the punch goes both ways. Vibrato 10
  // over 0.5 s gives 5; at progress 0.1 the sine is 1 and the result 0.9.
  int halfSwings = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  float w = std::sin(Mathf::PI * static_cast<float>(halfSwings) * p) * (1 - p);
  // Elasticity scales only the swings against the punch: at progress 0.3 the same wave is -0.7,
  // and an elasticity of 0.5 makes it -0.35. Zero removes the backswing.
  if (w < 0) w *= std::clamp(elasticity, 0.f, 1.f);
  return w;
}

// Picks the local property that a punch or shake works on. Read and Write must handle the same
// values, or the offset would be added to the wrong start.
enum class Channel { LocalPosition, LocalScale, LocalRotation };

Vector3 Read(Transform& t, Channel ch) {
  switch (ch) {
    case Channel::LocalPosition: return t.localPosition();
    case Channel::LocalScale: return t.localScale();
    case Channel::LocalRotation: return t.localEulerAngles();
  }
  return {};
}
void Write(Transform& t, Channel ch, Vector3 v) {
  switch (ch) {
    case Channel::LocalPosition: t.localPosition(v); break;
    case Channel::LocalScale: t.localScale(v); break;
    case Channel::LocalRotation: t.localEulerAngles(v); break;
  }
}

// A tween that adds offset(p) to the channel's value at its start.
Tween OffsetTween(Transform* t, Channel ch, float duration, std::function<void()> prepare,
                  std::function<Vector3(float)> offset, bool snapping) {
  if (!t) return {};
  Ref<Transform> ref = t;
  auto c = std::make_shared<TweenCore>();
  c->duration = duration > 0 ? duration : 0;
  // Linear, because the offset function shapes the motion itself and expects plain progress.
  c->ease = Ease::Linear;
  c->autoKill = DOTween::defaultAutoKill;
  auto start = std::make_shared<Vector3>();
  c->startup = [start, ref, ch, prepare] {
    if (Transform* p = ref.get()) *start = Read(*p, ch);
    if (prepare) prepare();
  };
  c->apply = [start, ref, ch, offset, snapping](float e, int) {
    // Writes start plus offset instead of adding to the current value, so errors do not build up
    // over frames. The loop index is ignored, so incremental loops do not drift.
    if (Transform* p = ref.get()) Write(*p, ch, Snap(*start + offset(e), snapping));
  };
  detail::Register(c);
  return detail::Guarded(Tween(c), t, t);
}

Tween Punch(Transform* t, Channel ch, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  return OffsetTween(
      t, ch, duration, nullptr,
      [punch, vibrato, duration, elasticity](float p) { return punch * PunchWave(p, vibrato, duration, elasticity); },
      snapping);
}

Tween Shake(Transform* t, Channel ch, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
            bool fadeOut) {
  // Shared by both closures: prepare fills the list at the start, and offset reads it on each
  // render.
  auto points = std::make_shared<std::vector<Vector3>>();
  int n = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
  randomness = std::clamp(randomness, 0.f, 180.f);
  // The shake points are drawn when the tween starts, from the global random source (seeded runs repeat).
  auto prepare = [points, n, strength, randomness, fadeOut] {
    points->assign(1, Vector3{});
    float angle = Random::Range(0.f, 360.f);
    for (int i = 1; i < n; ++i) {
      // Strength falls in even steps: with n = 4 the three inner points get 0.75, 0.5 and 0.25.
      float fade = fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(n) : 1.f;
      // Each point lies roughly opposite the last, off by up to the randomness in degrees. At 0
      // the x and y parts swing along a single line.
      if (i > 1) angle += 180.f + Random::Range(-randomness, randomness);
      float r = angle * Mathf::Deg2Rad;
      float zsign = (i % 2) ? 1.f : -1.f;
      points->push_back(
          Vector3{std::cos(r) * strength.x, std::sin(r) * strength.y, zsign * strength.z * Random::Range(0.5f, 1.f)} *
          fade);
    }
    // The first and last points are zero, so the shake begins and ends at the start value. The
    // list holds n + 1 points.
    points->push_back(Vector3{});
  };
  auto offset = [points](float p) {
    if (points->size() < 2) return Vector3{};
    float x = p * static_cast<float>(points->size() - 1);
    // With 5 points, progress 0.6 gives x = 2.4: 0.4 of the way from point 2 to point 3. At
    // progress 1 the index is held at 3, so the pair stays in range and the result is the last
    // point.
    size_t i = std::min(points->size() - 2, static_cast<size_t>(x));
    return Vector3::LerpUnclamped((*points)[i], (*points)[i + 1], x - static_cast<float>(i));
  };
  return OffsetTween(t, ch, duration, prepare, offset, snapping);
}

}  // namespace

Tween DORotate(Transform* t, Vector3 end, float d, RotateMode mode) { return Rotation(t, end, d, mode, false); }
Tween DOLocalRotate(Transform* t, Vector3 end, float d, RotateMode mode) { return Rotation(t, end, d, mode, true); }

Tween DOPunchPosition(Transform* t, Vector3 punch, float d, int vibrato, float elasticity, bool snapping) {
  return Punch(t, Channel::LocalPosition, punch, d, vibrato, elasticity, snapping);
}
Tween DOPunchScale(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, Channel::LocalScale, punch, d, vibrato, elasticity, false);
}
Tween DOPunchRotation(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, Channel::LocalRotation, punch, d, vibrato, elasticity, false);
}
Tween DOShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return Shake(t, Channel::LocalPosition, d, strength, vibrato, randomness, snapping, fadeOut);
}
Tween DOShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  // A single strength shakes x and y and leaves z unmoved.
  return DOShakePosition(t, d, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}
Tween DOShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::LocalRotation, d, strength, vibrato, randomness, false, fadeOut);
}
Tween DOShakeScale(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return Shake(t, Channel::LocalScale, d, strength, vibrato, randomness, false, fadeOut);
}
Tween DOShakePosition(Camera* camera, float d, Vector3 strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  if (!camera) return {};
  Tween t = DOShakePosition(camera->transform(), d, strength, vibrato, randomness, snapping, fadeOut);
  // Replaces the transform as guard and target, so this shake is found by the camera pointer in
  // DOTween::Kill, not by its transform.
  return detail::Guarded(t, camera, camera);
}
Tween DOShakePosition(Camera* camera, float d, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return DOShakePosition(camera, d, Vector3{strength, strength, 0}, vibrato, randomness, snapping, fadeOut);
}

}  // namespace zoble::engine

#pragma once
// Frame-stepped routines as C++20 coroutines.
//
// A routine is a function returning `Routine` that uses `co_await` on one of the waits below.
// The rules, pinned by tests:
//  - Starting a routine runs it synchronously up to its first wait (or its end).
//  - NextFrame, WaitForSeconds and WaitForSecondsRealtime always wait at least until the next frame;
//    a seconds wait ends in the first routine step whose (scaled or unscaled) frame time has reached
//    the time of the await plus the seconds.
//  - WaitUntil / WaitWhile test their condition at once; when it already lets the routine go on, it does
//    so without waiting; otherwise the condition is tested once per frame in the routine step.
//  - WaitForEndOfFrame resumes in the end-of-frame step of the current frame (of the next frame when
//    awaited between frames or in the end-of-frame step itself).
//  - `co_await child()` runs the child routine at once as part of the same routine; the parent goes on
//    in the same frame (the same step) the child ends. `co_await handle` waits for a separately started
//    routine and goes on in the same frame it ends or is stopped.
//  - A component's routines stop when its object is deactivated or destroyed, not when only the component
//    is disabled. Stopping is safe from inside the routine being stopped: it runs on to its next wait
//    and never resumes.
//  - An exception escaping a routine is logged (type Exception) and ends that routine (and its parents).
//  - Parameters taken by value are safe: they live in the routine's frame until it ends or is stopped.
//    But GCC 12 can destroy twice a temporary made inside a `co_await` expression, e.g. a lambda capturing
//    a shared_ptr or string by value in `co_await WaitUntil([p] {...})`: capture only plain values (ids,
//    pointers, references), or name the wait first (`WaitUntil w([p] {...}); co_await w;`).
#include <coroutine>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"

namespace zoble::engine {

class Component;
class RoutineScheduler;
struct TimeState;

namespace detail {
struct RoutineTask;
}

/// The return type of a routine (a coroutine). Owns the coroutine until started or awaited.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  /// The final suspend step: hands control back to the parent routine, if any.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  /// Coroutine promise (engine internal).
  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  /// An empty routine (awaiting or starting it does nothing).
  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Whether there is a coroutine that has not run yet.
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as a child of the awaiting routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume() noexcept {}

  /// Gives up ownership of the coroutine (engine internal).
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

/// A routine made from a callable that returns a Routine (a lambda with captures, say). The callable
/// is kept inside the routine, so its captures stay alive as long as the routine runs; prefer this to
/// calling a capturing coroutine lambda directly, whose captures would die with the temporary lambda.
template <class F>
Routine RoutineOf(F f) {
  co_await f();
}

/// A started routine, as StartCoroutine returns it. Empty when nothing was started.
/// Awaiting it waits until that routine ends or is stopped.
class Coroutine {
 public:
  Coroutine() = default;
  /// Whether the routine is still running (not ended, not stopped).
  bool IsRunning() const;
  /// Whether this names a started routine at all.
  explicit operator bool() const { return static_cast<bool>(task_); }
  bool operator==(const Coroutine& o) const { return task_ == o.task_; }

  bool await_ready() const noexcept;
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}

 private:
  friend class RoutineScheduler;
  explicit Coroutine(std::shared_ptr<detail::RoutineTask> t) : task_(std::move(t)) {}
  std::shared_ptr<detail::RoutineTask> task_;
};

/// Wait one frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Wait the given number of scaled seconds (stands still while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Wait the given number of unscaled seconds (ignores the time scale).
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Wait until the condition holds (tested at once, then once per frame).
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return !condition || condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Wait while the condition holds (tested at once, then once per frame).
struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return !condition || !condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Wait for the end-of-frame step (after drawing).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Runs routines one step per frame. The engine has two: one for routines owned by components and the
/// second, global one (see GlobalScheduler). Routines are resumed in the order they were started.
class RoutineScheduler {
 public:
  /// A scheduler reading frame numbers and times from `time`.
  explicit RoutineScheduler(const TimeState& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts a routine, running it at once to its first wait. With an owner, the routine stops when the
  /// owner is gone. An empty routine gives an empty handle.
  Coroutine Start(Routine routine, Component* owner = nullptr);
  /// Stops a routine (safe from inside it, and for handles that already ended).
  void Stop(const Coroutine& handle);
  /// Stops every routine of this scheduler.
  void StopAll();
  /// Stops every routine owned by the component.
  void StopOwnedBy(const Component* owner);
  /// Number of running routines.
  int Count() const;
  /// Number of running routines owned by the component.
  int CountOwnedBy(const Component* owner) const;

  /// The time values this scheduler reads.
  const TimeState& time() const { return time_; }

  /// Resumes the routines whose frame, seconds or condition waits are over (the routine step).
  void StepFrame();
  /// Resumes the routines waiting for the end of the frame.
  void StepEndOfFrame();

 private:
  friend struct detail::RoutineTask;
  // The task must be kept alive by the caller (the task list while a step runs, or a handle).
  void Resume(detail::RoutineTask* t);
  void Finish(detail::RoutineTask* t);
  void StopTask(detail::RoutineTask* t);
  void Compact();

  friend struct WaitForEndOfFrame;
  const TimeState& time_;
  std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
  int stepping_ = 0;
  int endOfFrameWaits_ = 0;  // at least the number of routines waiting for the end of the frame
};

/// The second, global scheduler of the running engine: its routines belong to no object and can all be
/// stopped at once. They run after the engine's own routines each frame.
class GlobalScheduler {
 public:
  /// Starts a routine on the second scheduler (runs at once to its first wait).
  static Coroutine Start(Routine routine);
  /// Stops one of its routines.
  static void Stop(const Coroutine& handle);
  /// Stops every routine of the second scheduler.
  static void StopAll();
  /// Number of running routines of the second scheduler.
  static int Count();
};

namespace detail {

/// What a suspended routine waits for.
struct WaitState {
  enum class Kind { None, Frame, Seconds, Realtime, Until, While, EndOfFrame, Task };
  Kind kind = Kind::None;
  long frame = 0;      ///< earliest frame to resume in
  double target = 0;   ///< time to reach (seconds waits)
  std::function<bool()> condition;
  std::shared_ptr<RoutineTask> other;  ///< awaited routine
  /// Back to no wait (cheaper than assigning a fresh state: most waits hold no condition or routine).
  void Clear() {
    kind = Kind::None;
    frame = 0;
    target = 0;
    if (condition) condition = nullptr;
    if (other) other.reset();
  }
};

/// One started routine with its chain of child routines.
struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  ///< innermost routine, the one to resume
  WaitState wait;
  Ref<Component> owner;
  const Component* ownerKey = nullptr;
  bool hasOwner = false;
  bool running = false;    ///< inside a resume right now
  bool completed = false;  ///< the root routine ended
  bool failed = false;     ///< an exception escaped
  bool stopped = false;    ///< a stop was asked for
  bool finished = false;   ///< frames destroyed; nothing more happens
  std::vector<std::weak_ptr<RoutineTask>> waiters;
  std::weak_ptr<RoutineTask> self;
};

}  // namespace detail

}  // namespace zoble::engine

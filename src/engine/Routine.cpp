/*
 * Runs coroutines in steps on a single thread of control: Start runs a routine to its first wait,
 * and StepFrame or StepEndOfFrame resumes it once that wait is over. A task stands for a whole
 * chain of nested routines; its leaf is the innermost one, which is what gets resumed, and
 * destroying the root frame releases the chain. Awaiters only record a wait in the task, and
 * Finish is where a task ends and its waiters are resumed. Finished tasks stay listed until no
 * step is running, because steps walk the list by index.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace zoble::engine {
namespace {

using detail::RoutineTask;
using detail::WaitState;
using Kind = detail::WaitState::Kind;

// Seconds waits compare accumulated float frame times; the tolerance keeps "50 frames of 0.02 s"
// from falling a hair short of one second.
constexpr double kTimeTolerance = 1e-6;

RoutineTask* TaskOf(Routine::Handle h) { return h ? h.promise().task : nullptr; }

// The frame in which a wait that is asked for now may end at the earliest.
long NextFrameNumber(const TimeState& t) { return t.frameCount + 1; }

// In these phases a wait for the end of the frame is put off to the next frame: asked in frame 10
// it ends in 11, while from other phases it ends in 10.
bool BetweenFrames(FramePhase p) {
  return p == FramePhase::None || p == FramePhase::EndOfFrame || p == FramePhase::Destroy;
}

void SetWait(Routine::Handle h, WaitState w) {
  RoutineTask* t = TaskOf(h);
  // A stopped routine needs no wait: Resume finishes it as soon as it suspends.
  if (!t || t->stopped) return;
  t->wait = std::move(w);
}

// A wait for a frame or a time: set in place (the routine's wait was cleared when it was resumed).
void SetTimedWait(RoutineTask* t, Kind kind, long frame, double target) {
  if (t->stopped) return;
  t->wait.Clear();
  t->wait.kind = kind;
  t->wait.frame = frame;
  t->wait.target = target;
}

// Rethrows the exception being handled to learn its type, so it may be called only while one is
// being handled.
std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

// ---- Routine --------------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// The child joins the parent's task and becomes its leaf, so its waits hold up the whole chain.
// When the task was stopped the child never starts, and control returns to Resume.
std::coroutine_handle<> Routine::await_suspend(Handle parent) {
  RoutineTask* t = TaskOf(parent);
  if (!t || t->stopped) return std::noop_coroutine();
  h_.promise().task = t;
  h_.promise().continuation = parent;
  t->leaf = h_;
  return h_;  // symmetric transfer: the child runs now, within the same step
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  RoutineTask* t = p.task;
  if (!t) return std::noop_coroutine();
  // No continuation means this is the root. Its frame cannot be destroyed from within, so it is
  // only marked here and Finish destroys it.
  if (!p.continuation) {
    t->completed = true;
    return std::noop_coroutine();
  }
  // An exception in a child does not reach the parent: the parent is not resumed and the whole
  // task ends.
  if (t->failed || t->stopped) return std::noop_coroutine();
  t->leaf = p.continuation;
  return p.continuation;  // the parent goes on in the same step its child ended
}

void Routine::promise_type::unhandled_exception() {
  Debug::LogException(CurrentExceptionText(), "routine");
  if (task) task->failed = true;
}

// ---- Coroutine handle -----------------------------------------------------------------------------

bool Coroutine::IsRunning() const { return task_ && !task_->finished && !task_->stopped; }

bool Coroutine::await_ready() const noexcept { return !task_ || task_->finished; }

void Coroutine::await_suspend(Routine::Handle h) {
  RoutineTask* t = TaskOf(h);
  if (!t || t->stopped) return;
  WaitState w;
  w.kind = Kind::Task;
  w.other = task_;
  t->wait = std::move(w);
  // The task is held weakly here, so a waiter that is gone is simply skipped by Finish. The wait
  // holds the awaited task strongly.
  task_->waiters.push_back(t->self);
}

// ---- Waits ----------------------------------------------------------------------------------------

void NextFrame::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  if (!t) return;
  SetTimedWait(t, Kind::Frame, NextFrameNumber(t->scheduler->time()), 0);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  if (!t) return;
  const TimeState& ts = t->scheduler->time();
  // Asked in frame 10 at time 2.0 for 0.5 seconds, it ends at time 2.5 but not before frame 11;
  // zero seconds still costs a frame.
  SetTimedWait(t, Kind::Seconds, NextFrameNumber(ts), ts.time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  if (!t) return;
  const TimeState& ts = t->scheduler->time();
  SetTimedWait(t, Kind::Realtime, NextFrameNumber(ts), ts.unscaledTime + seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  if (!t) return;
  WaitState w;
  w.kind = Kind::Until;
  // The condition is first tested in the next frame, even if it holds already.
  w.frame = NextFrameNumber(t->scheduler->time());
  w.condition = condition;
  SetWait(h, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  if (!t) return;
  WaitState w;
  w.kind = Kind::While;
  w.frame = NextFrameNumber(t->scheduler->time());
  w.condition = condition;
  SetWait(h, std::move(w));
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineTask* t = TaskOf(h);
  if (!t) return;
  const TimeState& ts = t->scheduler->time();
  SetTimedWait(t, Kind::EndOfFrame, BetweenFrames(ts.phase) ? ts.frameCount + 1 : ts.frameCount, 0);
  // Without this count StepEndOfFrame would return early and the routine would not be resumed.
  ++t->scheduler->endOfFrameWaits_;
}

// ---- Scheduler ------------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(const TimeState& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
  // Frames are destroyed without resuming anyone; waiters on other schedulers just stay waiting.
  for (auto& t : tasks_) {
    if (t->finished) continue;
    // Marked before the frame is destroyed, so destructors of its locals that try to stop this
    // task find it finished.
    t->stopped = t->finished = true;
    if (t->root) t->root.destroy();
    t->root = {};
  }
}

Coroutine RoutineScheduler::Start(Routine routine, Component* owner) {
  if (!routine.valid()) return {};
  auto t = std::make_shared<RoutineTask>();
  t->scheduler = this;
  t->self = t;
  t->root = routine.release();
  t->root.promise().task = t.get();
  t->leaf = t->root;
  if (owner) {
    t->owner = owner;
    // The raw pointer is only compared, never followed, so StopOwnedBy can match it even when the
    // Ref is empty. hasOwner tells an owner that is gone from none at all.
    t->ownerKey = owner;
    t->hasOwner = true;
  }
  tasks_.push_back(t);
  // Runs up to the first wait before Start returns. The local t keeps the task alive even if it
  // ends and is removed from the list meanwhile.
  Resume(t.get());
  return Coroutine(t);
}

void RoutineScheduler::Resume(RoutineTask* t) {
  // The running check keeps a routine from being resumed while it is already executing.
  if (t->finished || t->stopped || t->running) return;
  t->wait.Clear();
  t->running = true;
  t->leaf.resume();
  t->running = false;
  if (t->completed || t->failed || t->stopped) Finish(t);
}

void RoutineScheduler::Finish(RoutineTask* t) {
  if (t->finished) return;
  // Set before anything else, since destroying the frame or resuming waiters can lead back here.
  t->finished = true;
  t->wait.Clear();
  auto root = t->root;
  t->root = {};
  if (root) root.destroy();
  // Waiters go on at once, in this same step, whether the task completed, failed or was stopped.
  auto waiters = std::move(t->waiters);
  t->waiters.clear();
  for (auto& w : waiters) {
    auto waiter = w.lock();
    if (!waiter || waiter->finished || waiter->stopped) continue;
    // The waiter must still be waiting for this very task; it may have moved on since it was
    // listed.
    if (waiter->wait.kind != Kind::Task || waiter->wait.other.get() != t) continue;
    waiter->scheduler->Resume(waiter.get());  // the lock keeps it alive meanwhile
  }
}

void RoutineScheduler::StopTask(RoutineTask* t) {
  if (!t || t->finished) return;
  t->stopped = true;
  if (!t->running) Finish(t);  // a running routine is finished when it reaches its next wait
}

void RoutineScheduler::Stop(const Coroutine& handle) {
  if (!handle.task_) return;
  // A handle may belong to another scheduler, whose own list and step count must be used.
  if (handle.task_->scheduler != this) {
    handle.task_->scheduler->Stop(handle);
    return;
  }
  StopTask(handle.task_.get());
  if (stepping_ == 0) Compact();
}

void RoutineScheduler::StopAll() {
  // A copy, because finishing tasks runs destructors and waiters that may start routines and
  // change tasks_. Those new routines are not stopped.
  auto all = tasks_;
  for (auto& t : all)
    if (!t->finished) t->stopped = true;  // mark first, so none of them is resumed as a waiter
  for (auto& t : all) StopTask(t.get());
  if (stepping_ == 0) Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
  if (!owner) return;
  // Objects are deactivated far more often than they own a routine: look before copying the list.
  auto owned = [owner](const std::shared_ptr<RoutineTask>& t) { return t->hasOwner && t->ownerKey == owner; };
  if (std::none_of(tasks_.begin(), tasks_.end(), owned)) return;
  auto all = tasks_;
  // Marked first, as in StopAll; a waiter with another owner is still resumed when its awaited
  // task stops.
  for (auto& t : all)
    if (owned(t) && !t->finished) t->stopped = true;
  for (auto& t : all)
    if (owned(t)) StopTask(t.get());
  if (stepping_ == 0) Compact();
}

int RoutineScheduler::Count() const {
  return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(),
                                        [](const auto& t) { return !t->finished && !t->stopped; }));
}

int RoutineScheduler::CountOwnedBy(const Component* owner) const {
  return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(), [owner](const auto& t) {
    return !t->finished && !t->stopped && t->hasOwner && t->ownerKey == owner;
  }));
}

void RoutineScheduler::StepFrame() {
  ++stepping_;
  const size_t n = tasks_.size();  // routines started during this step wait for a later frame anyway
  for (size_t i = 0; i < n; ++i) {
    // Entries leave the list only once no step runs, so the task outlives its turn here.
    RoutineTask* t = tasks_[i].get();
    if (t->finished || t->stopped || t->running) continue;
    // The owner is gone, so the routine is ended rather than resumed.
    if (t->hasOwner && !t->owner) {
      StopTask(t);
      continue;
    }
    const WaitState& w = t->wait;
    bool ready = false;
    try {
      switch (w.kind) {
        case Kind::None: ready = true; break;
        case Kind::Frame: ready = time_.frameCount >= w.frame; break;
        case Kind::Seconds:
          // The tolerance is 1e-6: a target of 2.5 is met at 2.4999995.
          ready = time_.frameCount >= w.frame && time_.time + kTimeTolerance >= w.target;
          break;
        case Kind::Realtime:
          ready = time_.frameCount >= w.frame && time_.unscaledTime + kTimeTolerance >= w.target;
          break;
        // The frame is checked first, so the condition is not called too early.
        case Kind::Until: ready = time_.frameCount >= w.frame && w.condition(); break;
        case Kind::While: ready = time_.frameCount >= w.frame && !w.condition(); break;
        case Kind::EndOfFrame: ready = false; break;
        // Finish resumes waiters itself; this also covers a task finished without it, as in the
        // scheduler's destructor.
        case Kind::Task: ready = !w.other || w.other->finished; break;
      }
    } catch (...) {
      Debug::LogException(CurrentExceptionText(), "routine wait condition");
      // A throwing condition ends its own routine only; the step goes on with the next.
      StopTask(t);
      continue;
    }
    if (ready) Resume(t);
  }
  --stepping_;
  if (stepping_ == 0) Compact();
}

void RoutineScheduler::StepEndOfFrame() {
  // Only a WaitForEndOfFrame makes a routine wait here; the count is an upper bound of those waiting.
  if (endOfFrameWaits_ == 0) return;
  // Counted afresh: waits asked for during this step add themselves, and those left over are added
  // below.
  endOfFrameWaits_ = 0;
  ++stepping_;
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = tasks_[i].get();
    if (t->finished || t->stopped || t->wait.kind != Kind::EndOfFrame) continue;
    // A wait asked for during this step is set for the next frame and must not be resumed now.
    if (t->running || time_.frameCount < t->wait.frame) {
      ++endOfFrameWaits_;  // still waiting
      continue;
    }
    if (t->hasOwner && !t->owner) {
      StopTask(t);
      continue;
    }
    Resume(t);
  }
  --stepping_;
  if (stepping_ == 0) Compact();
}

// Call only while stepping_ is 0: erasing shifts the indexes and may free the task a step is
// using.
void RoutineScheduler::Compact() {
  std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

// ---- Second scheduler -----------------------------------------------------------------------------

Coroutine GlobalScheduler::Start(Routine routine) {
  // No owner is passed, so these routines are not tied to a component's life.
  return Engine::Current().globalRoutines().Start(std::move(routine));
}
void GlobalScheduler::Stop(const Coroutine& handle) { Engine::Current().globalRoutines().Stop(handle); }
void GlobalScheduler::StopAll() { Engine::Current().globalRoutines().StopAll(); }
int GlobalScheduler::Count() { return Engine::Current().globalRoutines().Count(); }

}  // namespace zoble::engine

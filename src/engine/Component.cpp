/*
 * Forwards a component's requests to its object and to the current engine, which runs the
 * routines. Delayed calls are ordinary routines whose handles are also kept in invokes_, so they
 * can be cancelled or queried apart from the rest.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace zoble::engine {

Component::~Component() = default;

const std::string& Component::name() const {
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

void Component::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Without a live object only the flag changes, and the engine is not told.
  if (gameObject_ && IsAlive()) Engine::Current().Refresh(this);
}

Coroutine Component::StartCoroutine(Routine routine) {
  if (!gameObject_ || !IsAlive() || !gameObject_->activeInHierarchy()) {
    Debug::LogWarning("Coroutine couldn't be started because the game object '" + name() + "' is inactive");
    return {};
  }
  return Engine::Current().routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(const Coroutine& handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllCoroutines() { Engine::Current().routines().StopOwnedBy(this); }

Coroutine Component::Invoke(std::function<void()> fn, float delay) {
  // Drops finished handles so that repeated calls don't grow the list.
  std::erase_if(invokes_, [](const Coroutine& c) { return !c.IsRunning(); });
  // Captured by value, because the body resumes after Invoke has returned.
  Coroutine c = StartCoroutine(RoutineOf([fn = std::move(fn), delay]() -> Routine {
    co_await WaitForSeconds(delay);
    if (fn) fn();
  }));
  if (c.IsRunning()) invokes_.push_back(c);
  return c;
}

void Component::CancelInvoke() {
  // Moved out first, so the loop doesn't walk the member while routines are being stopped.
  auto pending = std::move(invokes_);
  invokes_.clear();
  for (auto& c : pending) StopCoroutine(c);
}

bool Component::IsInvoking() const {
  for (auto& c : invokes_)
    if (c.IsRunning()) return true;
  return false;
}

int Component::spawnGeneration() const { return gameObject_ ? gameObject_->spawnGeneration() : 0; }

}  // namespace zoble::engine

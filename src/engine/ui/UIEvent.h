#pragma once
// A list of listeners that controls invoke (on-click, value changed, end edit).
#include <functional>
#include <utility>
#include <vector>

namespace zoble::engine {

/// Listeners called in the order added. Listeners added or removed while the event runs take effect the
/// next time it runs.
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  /// Adds a listener; returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) { listeners_.erase(it); return; }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int GetListenerCount() const { return static_cast<int>(listeners_.size()); }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

}  // namespace zoble::engine

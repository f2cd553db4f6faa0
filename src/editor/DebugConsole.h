#pragma once
// The editor's in-game debug console: the log's latest lines over the screen, shown and hidden with
// F12 or its button. It listens to the log from its start to its end.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace zoble::maptool {

class DebugConsole : public engine::Component {
 public:
  /// The panel shown and hidden, and the text that holds the lines.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> text;
  /// Lines shown at once; older lines scroll away.
  int visibleLines = 22;

  /// Starts listening to the log (again from an empty list when it listened already).
  void StartConsole();
  bool Started() const { return hook_ >= 0; }
  void Toggle();
  bool Shown() const { return panel && panel->activeSelf(); }
  /// The lines kept, oldest first.
  std::deque<std::string> Lines() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  /// What the log hook writes into; shared with the hook, which may still run on another thread for
  /// a moment after the console is gone.
  struct Sink {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool dirty = false;
  };
  void Refresh();
  std::shared_ptr<Sink> sink_ = std::make_shared<Sink>();
  int hook_ = -1;
};

}  // namespace zoble::maptool

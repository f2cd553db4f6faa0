/*
 * Collects log messages into a bounded list and draws the newest of them on the panel's text. The
 * hook set by StartConsole writes to the shared sink and marks it dirty. Update, on the main
 * thread, turns that into text through Refresh, and only while the panel is shown.
 */
#include "editor/DebugConsole.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/EventSystem.h"

namespace zoble::maptool {

using namespace zoble::engine;

namespace {
constexpr size_t kKeptLines = 200;
}

void DebugConsole::StartConsole() {
  // Without this, a second start would leave two hooks and store each message twice.
  if (hook_ >= 0) Debug::RemoveHook(hook_);
  {
    std::lock_guard<std::mutex> lock(sink_->mutex);
    sink_->lines.clear();
    sink_->dirty = true;
  }
  // The log may be written from the transfer threads: lines are collected under the sink's lock and
  // drawn on the main thread.
  std::shared_ptr<Sink> sink = sink_;
  // The hook holds the sink, not the component, so a late call never reaches a destroyed console.
  hook_ = Debug::AddHook([sink](const LogMessage& m) {
    std::string line = m.type == LogType::Log ? "" : std::string(LogTypeName(m.type)) + ": ";
    line += m.message;
    if (const size_t nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
    std::lock_guard<std::mutex> lock(sink->mutex);
    sink->lines.push_back(std::move(line));
    while (sink->lines.size() > kKeptLines) sink->lines.pop_front();
    sink->dirty = true;
  });
}

void DebugConsole::Toggle() {
  if (!panel) return;
  panel->SetActive(!panel->activeSelf());
  if (panel->activeSelf()) Refresh();
}

std::deque<std::string> DebugConsole::Lines() const {
  std::lock_guard<std::mutex> lock(sink_->mutex);
  return sink_->lines;
}

void DebugConsole::Update() {
  // F12 toggles the console, unless a text field is being typed into.
  if (Input::GetKeyDown(KeyCode::F12) && !UIInputModule::Instance().currentSelectedGameObject()) Toggle();
  if (Shown()) Refresh();
}

void DebugConsole::Refresh() {
  std::string shown;
  {
    std::lock_guard<std::mutex> lock(sink_->mutex);
    if (!sink_->dirty) return;
    sink_->dirty = false;
    const auto& lines = sink_->lines;
    const size_t keep = static_cast<size_t>(visibleLines > 0 ? visibleLines : 0);
    // With 200 lines and 22 visible this starts at 178; with 5 it starts at 0, avoiding an
    // unsigned wrap.
    for (size_t i = lines.size() > keep ? lines.size() - keep : 0; i < lines.size(); ++i) {
      if (!shown.empty()) shown += '\n';
      shown += lines[i];
    }
  }
  // Set after the lock is released: a message logged from here would enter the hook, which takes
  // the same non-recursive mutex.
  if (text) text->text(shown);
}

void DebugConsole::OnDestroy() {
  if (hook_ >= 0) Debug::RemoveHook(hook_);
  hook_ = -1;
}

}  // namespace zoble::maptool

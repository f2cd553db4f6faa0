#pragma once
// The headless test harness: an engine with a fixed frame time, a fake wall clock, a seeded random
// source, a private data folder and a record of every log message.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Templates.h"
#include "engine/Log.h"

namespace zoble::test {

/// Settings of a harness run.
struct HarnessOptions {
  int fps = 50;                 ///< target frame rate; every frame lasts 1 / fps seconds
  uint32_t seed = 1;            ///< seed of the global random source
  bool echoLog = false;         ///< copy log messages to stderr too
  /// The fake wall clock's start (UTC); default 2026-03-02 12:00:00 UTC, offset 0.
  std::chrono::system_clock::time_point clockStart =
      std::chrono::system_clock::time_point{std::chrono::seconds{1772452800}};
  int utcOffsetSeconds = 0;     ///< local zone offset of the fake clock
  std::string dataDir;          ///< persistent folder; empty makes a fresh temporary one (removed after)
  bool fixedStep = false;       ///< run as a replayed input script runs (the program's --input-script)
};

/// Boots an engine for one test and tears it down afterwards.
class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  /// The engine under test.
  engine::Engine& engine() { return *engine_; }
  /// Runs n frames.
  void Step(int n = 1) { engine_->StepFrames(n); }
  /// Steps until cond holds (tested before each frame) or maxFrames ran; true when it held.
  bool StepUntil(const std::function<bool()>& cond, int maxFrames) { return engine_->StepUntil(cond, maxFrames); }
  /// Current frame number (0 before the first frame).
  long frame() const { return engine_->time().frameCount; }
  /// The persistent folder of this run.
  const std::string& dataDir() const { return dataDir_; }

  /// Queues a pointer press (seen in the next frame), through the player's input path.
  void PointerDown(engine::Vector2 screen, int button = 0) { engine::Input::InjectPointerDown(screen, button); }
  /// Queues a pointer move.
  void PointerMove(engine::Vector2 screen) { engine::Input::InjectPointerMove(screen); }
  /// Queues a pointer release.
  void PointerUp(engine::Vector2 screen, int button = 0) { engine::Input::InjectPointerUp(screen, button); }
  /// Presses and releases at a screen point: the press in the next frame, the release in the one after.
  void Tap(engine::Vector2 screen);
  /// A finger down, then up one frame later, at a screen point.
  void TouchTap(engine::Vector2 screen, int fingerId = 0);
  /// Presses and releases a key over two frames.
  void PressKey(engine::KeyCode key);
  /// Builds a scene by name (additively); nullptr when no builder has the name.
  engine::Scene* LoadScene(const std::string& name) { return engine::SceneManager::LoadScene(name); }

  /// Every message logged since the harness started.
  const std::vector<engine::LogMessage>& logs() const { return *logs_; }
  /// Number of messages of a type.
  int CountLogs(engine::LogType type) const;
  /// Whether some message of the type contains the text.
  bool Logged(engine::LogType type, const std::string& text) const;
  /// Forgets the recorded messages.
  void ClearLogs() { logs_->clear(); }

 private:
  std::string dataDir_;
  bool ownDataDir_ = false;
  bool echoBefore_ = true;
  int hookId_ = 0;
  std::shared_ptr<std::vector<engine::LogMessage>> logs_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace zoble::test

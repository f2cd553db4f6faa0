#include "support/Harness.h"

#include <filesystem>
#include <system_error>

#include "engine/Time.h"

namespace zoble::test {

Harness::Harness(HarnessOptions options) : logs_(std::make_shared<std::vector<engine::LogMessage>>()) {
  if (options.dataDir.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zoble-test-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) {
      dataDir_ = made;
      ownDataDir_ = true;
    }
  } else {
    dataDir_ = options.dataDir;
  }
  echoBefore_ = engine::Debug::EchoToStderr();
  engine::Debug::EchoToStderr(options.echoLog);
  auto logs = logs_;
  hookId_ = engine::Debug::AddHook([logs](const engine::LogMessage& m) { logs->push_back(m); });
  engine::WallClock::Set(options.clockStart);
  engine::WallClock::SetUtcOffset(options.utcOffsetSeconds);
  engine::EngineOptions eo;
  eo.headless = true;
  eo.seed = options.seed;
  eo.targetFrameRate = options.fps;
  eo.dataDir = dataDir_;
  engine_ = std::make_unique<engine::Engine>(eo);
}

Harness::~Harness() {
  engine_.reset();
  engine::Debug::RemoveHook(hookId_);
  engine::Debug::EchoToStderr(echoBefore_);
  engine::WallClock::UseSystemClock();
  if (ownDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void Harness::Tap(engine::Vector2 screen) {
  PointerDown(screen);
  Step();
  PointerUp(screen);
  Step();
}

void Harness::TouchTap(engine::Vector2 screen, int fingerId) {
  engine::Input::InjectTouch(engine::TouchPhase::Began, screen, fingerId);
  Step();
  engine::Input::InjectTouch(engine::TouchPhase::Ended, screen, fingerId);
  Step();
}

void Harness::PressKey(engine::KeyCode key) {
  engine::Input::InjectKeyDown(key);
  Step();
  engine::Input::InjectKeyUp(key);
  Step();
}

int Harness::CountLogs(engine::LogType type) const {
  int n = 0;
  for (auto& m : *logs_)
    if (m.type == type) ++n;
  return n;
}

bool Harness::Logged(engine::LogType type, const std::string& text) const {
  for (auto& m : *logs_)
    if (m.type == type && m.message.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace zoble::test

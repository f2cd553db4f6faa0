#include "support/Harness.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/GlobalSetting.h"
#include "engine/Time.h"

namespace zoble::test {

namespace {

// The game's default server address is the local game server on this machine, which may well be running
// while the tests run. Tests must not talk to whatever listens there: every test run gets an address on a
// port of its own that nobody can listen on (bound, never listening, held for the life of the process), so
// each request is refused at once, as with no server at all. Tests that want a server start their own and
// point the game at it. Child processes the tests start inherit the address through ZOBLE_SERVER_URL.
const std::string& RefusingServerURL() {
  static const std::string url = [] {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      // No socket at all: port 1 (tcpmux) is next to never served, and needs root to be.
      if (fd >= 0) ::close(fd);
      return std::string("http://127.0.0.1:1/");
    }
    // fd stays open on purpose: the port is ours until the process ends.
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
  }();
  return url;
}

}  // namespace

Harness::Harness(HarnessOptions options) : logs_(std::make_shared<std::vector<engine::LogMessage>>()) {
  ::setenv("ZOBLE_SERVER_URL", RefusingServerURL().c_str(), 1);
  ZobleGameSettings::SetGameServerURL(RefusingServerURL());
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
  eo.fixedStep = options.fixedStep;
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

// From process start to the first frame of the lobby scene: the zoble program itself, headless and in
// a window (when a display is there), and the same boot inside one process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "content/ui/FirstScene.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/SceneControlManager.h"

extern char** environ;

namespace {

using namespace zoble;

// Frames the first scene needs until the lobby is the current scene (found once, in process).
int FramesToLobby() {
  static int frames = [] {
    engine::Debug::EchoToStderr(false);
    engine::EngineOptions o;
    o.headless = true;
    o.dataDir = std::filesystem::temp_directory_path() / "zoble-bench-boot";
    engine::Engine e(o);
    content::BootFirstScene();
    int n = 0;
    while (SceneControlManager::Instance()->CurrentSceneType != SceneType::Lobby && n < 500) {
      e.Step();
      ++n;
    }
    return n;
  }();
  return frames;
}

std::string ZobleProgram() {
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  return (self.parent_path().parent_path() / "zoble").string();
}

// Runs zoble until it has drawn the lobby's first frame and quits; returns the wall time in seconds.
double RunZoble(bool headless, int frames) {
  const std::string program = ZobleProgram();
  const std::string dataDir = (std::filesystem::temp_directory_path() / "zoble-bench-data").string();
  const std::string framesText = std::to_string(frames);
  std::vector<const char*> argv = {program.c_str()};
  if (headless) argv.push_back("--headless");
  for (const char* a : {"--frames", framesText.c_str(), "--data-dir", dataDir.c_str()}) argv.push_back(a);
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &quiet, nullptr, const_cast<char* const*>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? secs : -1;
}

void BM_ProcessStartToLobbyHeadless(benchmark::State& state) {
  const int frames = FramesToLobby();
  for (auto _ : state) {
    const double secs = RunZoble(true, frames);
    if (secs < 0) {
      state.SkipWithError("zoble did not run");
      return;
    }
    state.SetIterationTime(secs);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ProcessStartToLobbyHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProcessStartToLobbyWindowed(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const int frames = FramesToLobby();
  for (auto _ : state) {
    const double secs = RunZoble(false, frames);
    if (secs < 0) {
      state.SkipWithError("zoble could not open its window");
      return;
    }
    state.SetIterationTime(secs);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_ProcessStartToLobbyWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BootToLobbyInProcess(benchmark::State& state) {
  engine::Debug::EchoToStderr(false);
  for (auto _ : state) {
    engine::EngineOptions o;
    o.headless = true;
    o.dataDir = std::filesystem::temp_directory_path() / "zoble-bench-boot";
    engine::Engine e(o);
    content::BootFirstScene();
    while (SceneControlManager::Instance()->CurrentSceneType != SceneType::Lobby) e.Step();
    e.Step();  // the lobby's first frame drawn as current
  }
}
BENCHMARK(BM_BootToLobbyInProcess)->Unit(benchmark::kMillisecond);

}  // namespace

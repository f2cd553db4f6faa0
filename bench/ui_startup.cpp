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

// Starts zoble and measures the wall time until it has drawn the lobby's first frame: the program saves
// that frame as a PNG file, and the time runs from the spawn until the file appears (process exit, with
// its audio and window teardown, is not counted). Returns seconds, or -1 when it did not get there.
double RunZoble(bool headless, int frames) {
  const std::string program = ZobleProgram();
  const std::filesystem::path tmp = std::filesystem::temp_directory_path();
  const std::string dataDir = (tmp / ("zoble-bench-data-" + std::to_string(getpid()))).string();
  const std::string shot = (tmp / ("zoble-bench-lobby-" + std::to_string(getpid()) + ".png")).string();
  std::filesystem::remove(shot);
  const std::string framesText = std::to_string(frames);
  const std::string quitText = std::to_string(frames + 1);
  std::vector<const char*> argv = {program.c_str()};
  if (headless) argv.push_back("--headless");
  for (const char* a : {"--frames", quitText.c_str(), "--data-dir", dataDir.c_str(), "--screenshot", shot.c_str(),
                        "--at-frame", framesText.c_str()})
    argv.push_back(a);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &quiet, nullptr, const_cast<char* const*>(argv.data()), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return -1;
  double secs = -1;
  int status = 0;
  for (;;) {
    if (std::filesystem::exists(shot)) {
      secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      break;
    }
    if (waitpid(pid, &status, WNOHANG) == pid) break;  // ended without drawing the frame
    usleep(200);
  }
  waitpid(pid, &status, 0);
  std::filesystem::remove(shot);
  return secs;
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
    state.SkipWithError("skipped: no display (run under xvfb-run)");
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

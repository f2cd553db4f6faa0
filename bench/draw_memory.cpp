// Memory of drawing. The road of level 1 (scripts/shots/road.input) played headless by the zoble
// program, once drawing every frame with the software renderer (its screenshots ask for that) and
// once drawing nothing: the peak resident memory of each and what drawing adds (target: at most
// 30 MB). Then 10,000 distinct score pop-ups drawn in a row in a level, each with its own score on
// the panel (ten a frame): the process's peak memory stays under 80 MB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/ScoreEffect.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/SceneRenderer.h"
#include "Smoke.h"
#include "support/app/AppFixture.h"
#include "ui/ingame/CPanelGameUI.h"

extern char** environ;

using namespace zoble;
using namespace zoble::engine;

namespace {

std::filesystem::path BuildDir() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path(); }

// Runs zoble headless over the road; the child's peak resident memory in MB, or -1.
double RoadPeakMb(bool draw) {
  const std::string program = (BuildDir() / "zoble").string();
  const std::string script = std::string(ZOBLE_SOURCE_DIR) + "/scripts/shots/road.input";
  const std::filesystem::path tmp = std::filesystem::temp_directory_path() / ("zoble-bench-mem-" + std::to_string(getpid()));
  std::filesystem::remove_all(tmp);
  std::filesystem::create_directories(tmp);
  const std::string data = (tmp / "data").string(), shot = (tmp / "shot.png").string();
  std::vector<std::string> args = {program, "--headless", "--seed", "7", "--data-dir", data, "--input-script", script,
                                   "--frames", "1200"};
  // A screenshot at the last frame installs the drawing backend, which then draws every frame.
  if (draw) args.insert(args.end(), {"--screenshot", shot, "--at-frame", "1155"});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env = {"ZOBLE_NET=offline", "SDL_AUDIODRIVER=dummy"};
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  if (rc != 0) return -1;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  std::filesystem::remove_all(tmp);
  return static_cast<double>(use.ru_maxrss) / 1024.0;
}

void BM_RoadPeakMemoryHeadless(benchmark::State& state) {
  double drawn = 0, plain = 0;
  for (auto _ : state) {
    drawn = RoadPeakMb(true);
    plain = RoadPeakMb(false);
  }
  if (drawn < 0 || plain < 0) return state.SkipWithError("the zoble program did not play the road");
  state.counters["peak_mb_drawing"] = drawn;
  state.counters["peak_mb_not_drawing"] = plain;
  state.counters["added_by_drawing_mb"] = drawn - plain;
  if (drawn - plain > 30)
    state.SkipWithError(("drawing added " + std::to_string(drawn - plain) + " MB, more than 30 MB").c_str());
}
BENCHMARK(BM_RoadPeakMemoryHeadless)->Unit(benchmark::kMillisecond)->Iterations(1);

double PeakMb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

void BM_TenThousandScorePopups(benchmark::State& state) {
  Debug::EchoToStderr(false);
  apptest::AppRun app;
  if (!app.BootToLobby() || !app.StartCurrentLevel()) return state.SkipWithError("no level");
  auto r = std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(720, 1280));
  SceneRenderer* renderer = r.get();
  app.h().engine().SetRenderer(std::move(r));
  CPanelGameUI* panel = CPanelGameUI::Instance();
  int shown = 0;
  const int popups = bench::Sized(10000, 200);
  for (auto _ : state) {
    // Ten a frame, as a long cascade scores them, with the panel's score new in every frame.
    for (int i = 0; i < popups; ++i) {
      const int score = 1000 + 37 * i;
      ScoreEffect::SetScoreEffect(score, BoardManager::main->GetSlotPosition(i % 9, (i / 9) % 9), i % 6 + 1);
      ++shown;
      if (i % 10 != 9) continue;
      if (panel) panel->currentScore(score * 3);
      app.h().Step(1);
    }
  }
  state.counters["popups"] = shown;
  state.counters["peak_mb"] = PeakMb();
  state.counters["text_cache_mb"] = static_cast<double>(renderer->device().TextCacheBytes()) / (1 << 20);
  if (PeakMb() >= 80) state.SkipWithError("the process went past 80 MB");
}
BENCHMARK(BM_TenThousandScorePopups)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

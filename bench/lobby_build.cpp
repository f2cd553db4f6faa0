// Lobbies of 400 to 2,000,000 levels (20 to 100,000 rows): building one headless, and the frame cost while
// its list is flung up and down. The 10,000-level one (the most the option table may ask, 500 rows) is held
// to at most 30 ms to build and under 1 ms a frame (median) to scroll; the rows are built as they come
// into view, so the figures should not grow with the catalogue.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/lobby/LobbyScene.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Controls.h"
#include "engine/ui/UIPass.h"
#include "lobby/SceneLobby.h"
#include "ui/EngineGlue.h"

using namespace zoble;
using namespace zoble::engine;

namespace {

EngineOptions Headless() {
  EngineOptions o;
  o.headless = true;
  return o;
}

/// Builds the lobby scene and runs its show routine to the end.
SceneLobby* BuildLobby(Engine& e) {
  // The player data's start step reads the packaged tables, whose level count would replace the one asked.
  const int maxLevel = ServerDataTable::MAX_LEVEL;
  AddSceneNow("Lobby");
  auto* lobby = FindObjectOfType<SceneLobby>();
  e.StepFrames(1);
  ServerDataTable::MAX_LEVEL = maxLevel;
  lobby->StartCoroutine(lobby->OnSceneShow());
  e.StepFrames(2);
  return lobby;
}

// The player stands halfway down the catalogue, so the rows around the view lie far from both ends.
void BM_LobbyBuild(benchmark::State& state) {
  content::RegisterLobbyContent();
  const int levels = static_cast<int>(state.range(0));
  std::vector<double> builds;
  for (auto _ : state) {
    Engine e(Headless());
    ServerDataTable::MAX_LEVEL = levels;
    PlayerDataManager::Instance()->CurrentLevelNo = levels / 2;
    auto t0 = std::chrono::steady_clock::now();
    SceneLobby* lobby = BuildLobby(e);
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(lobby);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    builds.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    state.counters["rows_built"] = static_cast<double>(lobby->listObj.size());
  }
  // The median too: on a shared machine one descheduled build can double the mean.
  std::sort(builds.begin(), builds.end());
  if (!builds.empty()) state.counters["median_ms"] = builds[builds.size() / 2];
}
// 400 levels is the catalogue of a young game; 10,000 the most the option table may ask; 2,000,000
// (100,000 rows) is past that limit, set directly, to show the lobby's cost does not follow the catalogue.
BENCHMARK(BM_LobbyBuild)->Arg(400)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(2000000)
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LobbyScrollFrame(benchmark::State& state) {
  content::RegisterLobbyContent();
  Engine e(Headless());
  const int levels = static_cast<int>(state.range(0));
  ServerDataTable::MAX_LEVEL = levels;
  PlayerDataManager::Instance()->CurrentLevelNo = levels / 2;
  SceneLobby* lobby = BuildLobby(e);
  ScrollRect* scroll = lobby->LevelBallScrollRect;
  std::vector<double> frames;
  const long layoutsBefore = CanvasLayoutPasses();
  int i = 0;
  for (auto _ : state) {
    // Fling the list up and down so every frame moves the content and rows keep coming into view.
    scroll->velocity(Vector2(0, (i++ / 60) % 2 ? 2500.f : -2500.f));
    auto t0 = std::chrono::steady_clock::now();
    e.StepFrames(1);
    auto t1 = std::chrono::steady_clock::now();
    frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["max_ms"] = frames.back();
  }
  state.counters["rows_built"] = static_cast<double>(lobby->listObj.size());
  // Frames whose canvases were laid out again as a whole (rows coming into view).
  state.counters["tree_layouts"] = static_cast<double>(CanvasLayoutPasses() - layoutsBefore);
}
BENCHMARK(BM_LobbyScrollFrame)->Arg(400)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(2000000)->Iterations(600);

// The same fling with every frame drawn by the software renderer at 720 x 1280, as a window without a
// graphics card shows it: the rows that exist are the ones drawn.
void BM_LobbyScrollFrameDrawn(benchmark::State& state) {
  content::RegisterLobbyContent();
  Engine e(Headless());
  e.SetRenderer(std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(720, 1280)));
  const int levels = static_cast<int>(state.range(0));
  ServerDataTable::MAX_LEVEL = levels;
  PlayerDataManager::Instance()->CurrentLevelNo = levels / 2;
  SceneLobby* lobby = BuildLobby(e);
  ScrollRect* scroll = lobby->LevelBallScrollRect;
  std::vector<double> frames;
  int i = 0;
  for (auto _ : state) {
    scroll->velocity(Vector2(0, (i++ / 60) % 2 ? 2500.f : -2500.f));
    auto t0 = std::chrono::steady_clock::now();
    e.StepFrames(1);
    auto t1 = std::chrono::steady_clock::now();
    frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["max_ms"] = frames.back();
  }
}
BENCHMARK(BM_LobbyScrollFrameDrawn)->Arg(400)->Arg(10000)->Iterations(300);

}  // namespace

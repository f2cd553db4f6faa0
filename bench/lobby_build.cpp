// A 400-level lobby (20 rows) and a 10,000-level one (the most the lobby serves, 500 rows): building it
// headless, and the frame cost while its list scrolls. The larger one is held to at most 30 ms to build and
// under 1 ms a frame (median) to scroll.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "content/lobby/LobbyScene.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/ui/Controls.h"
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

void BM_LobbyBuild400(benchmark::State& state) {
  content::RegisterLobbyContent();
  for (auto _ : state) {
    Engine e(Headless());
    ServerDataTable::MAX_LEVEL = 400;
    PlayerDataManager::Instance()->CurrentLevelNo = 250;
    auto t0 = std::chrono::steady_clock::now();
    SceneLobby* lobby = BuildLobby(e);
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(lobby);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_LobbyBuild400)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LobbyScrollFrame(benchmark::State& state) {
  content::RegisterLobbyContent();
  Engine e(Headless());
  ServerDataTable::MAX_LEVEL = 400;
  PlayerDataManager::Instance()->CurrentLevelNo = 250;
  SceneLobby* lobby = BuildLobby(e);
  ScrollRect* scroll = lobby->LevelBallScrollRect;
  std::vector<double> frames;
  int i = 0;
  for (auto _ : state) {
    // Fling the list up and down so every frame moves the content.
    scroll->velocity(Vector2(0, (i++ / 60) % 2 ? 2500.f : -2500.f));
    auto t0 = std::chrono::steady_clock::now();
    e.StepFrames(1);
    auto t1 = std::chrono::steady_clock::now();
    frames.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["max_ms"] = frames.back();
  }
}
BENCHMARK(BM_LobbyScrollFrame)->Iterations(600);

void BM_LobbyBuild10000(benchmark::State& state) {
  content::RegisterLobbyContent();
  for (auto _ : state) {
    Engine e(Headless());
    ServerDataTable::MAX_LEVEL = ServerDataTable::MaxLevelLimit;
    PlayerDataManager::Instance()->CurrentLevelNo = 5000;
    auto t0 = std::chrono::steady_clock::now();
    SceneLobby* lobby = BuildLobby(e);
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(lobby);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
}
BENCHMARK(BM_LobbyBuild10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LobbyScrollFrame10000(benchmark::State& state) {
  content::RegisterLobbyContent();
  Engine e(Headless());
  ServerDataTable::MAX_LEVEL = ServerDataTable::MaxLevelLimit;
  PlayerDataManager::Instance()->CurrentLevelNo = 5000;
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
    state.counters["max_ms"] = frames.back();
  }
}
BENCHMARK(BM_LobbyScrollFrame10000)->Iterations(120);

}  // namespace

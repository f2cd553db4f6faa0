// Cold start of the data layer: decrypt and load the five packaged tables of the starter catalogue
// (version list, coin shop, options, levels, boards), build the catalogue's lookups and load the
// player data from a fresh store. Target: at most 20 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "data/LocalDataManager.h"
#include "data/Packets.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Engine.h"
#include "leveldata/MapData.h"

namespace {

// firstLaunch: an empty data folder (the store is created); otherwise the store of an earlier run.
void ColdStart(benchmark::State& state, bool firstLaunch) {
  // A folder of this process's own: other benchmark programs may run at the same time.
  const auto dir = std::filesystem::temp_directory_path() / ("zoble-bench-coldstart-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  int levels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (firstLaunch) std::filesystem::remove_all(dir);
    zoble::MapData::ReceiveServerGameData({});
    zoble::engine::EngineOptions o;
    o.dataDir = dir.string();
    auto engine = std::make_unique<zoble::engine::Engine>(o);
    state.ResumeTiming();

    auto versions = zoble::LocalDataManager::GetTableVersion();
    auto* player = zoble::PlayerDataManager::Instance();
    player->LoadPlayerData();  // the start step: player values, then every stored table
    benchmark::DoNotOptimize(versions);
    // Whatever the packaged catalogue holds: every level from 1 to its count, and none missing.
    levels = zoble::MapData::LevelCount();
    bool whole = levels > 0;
    for (int level = 1; whole && level <= levels; ++level) whole = zoble::MapData::HasServerMapData(level);
    if (!whole) {
      state.SkipWithError("the packaged level table did not load as a whole catalogue");
      break;  // the timer may not be touched after an error
    }

    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
  state.counters["levels"] = levels;
  std::filesystem::remove_all(dir);
}
void BM_DataLayerColdStart(benchmark::State& state) { ColdStart(state, false); }
void BM_DataLayerFirstLaunch(benchmark::State& state) { ColdStart(state, true); }
BENCHMARK(BM_DataLayerColdStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataLayerFirstLaunch)->Unit(benchmark::kMillisecond);

}  // namespace

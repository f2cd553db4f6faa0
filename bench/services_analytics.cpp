// Recording analytics events: a frame that records a thousand events (building each parameter
// table from the context and the player's state and appending it to the app-event file), without
// and with a collector set (then each event is also queued in the outbox file and posted in batches
// by the per-frame client). Target: at most 5 µs per event on average (the recording thread's CPU
// time); the frame that posts never waits for the collector.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "GameServer.h"
#include "engine/GameObject.h"
#include "net/NetworkManager.h"
#include "services/AnalyticsUploader.h"
#include "services/AppEventManager.h"
#include "services/FacebookManager.h"
#include "support/Harness.h"

namespace {

using zoble::AppEventManager;
using zoble::BoosterType;

void RecordThousand(benchmark::State& state, bool withCollector) {
  std::unique_ptr<zoble::tools::GameServer> server;
  if (withCollector) {
    zoble::tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    server = std::make_unique<zoble::tools::GameServer>(o);
    if (server->Start() < 0) return state.SkipWithError("server");
    zoble::AnalyticsUploader::SetCollectorURL(server->BaseUrl());
  }
  zoble::test::Harness h;
  zoble::NetworkManager::Instance();
  zoble::engine::GameObject::Create("FacebookManager")->AddComponent<zoble::FacebookManager>();
  h.Step(2);
  auto* ev = AppEventManager::Instance();
  auto& box = AppEventManager::m_TempBox;
  box.listUsedBoosterOrder = {BoosterType::Hammer, BoosterType::CandyPack};
  double worstFrameMs = 0, recordUs = 0;
  for (auto _ : state) {
    // The recording thread's own time: the machine may be busy with other work.
    timespec c0{}, c1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    for (int i = 0; i < 250; ++i) {
      ev->SendAppEventInGameItemUsed(5, 12, 3, BoosterType::Hammer, 25, 10, 7);
      ev->SendAppEventLevelClear(5, 3, 12000, 4);
      ev->SendAppEventCoinConsumed(10, 5, 100, 90, AppEventManager::CoinCategory::InGameItem, "Magic Hammer", 7);
      ev->SendAppEventShowIntetstitialAD(AppEventManager::AdAccessedBy::Game_Clear);
    }
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    recordUs += (c1.tv_sec - c0.tv_sec) * 1e6 + (c1.tv_nsec - c0.tv_nsec) / 1e3;
    ev->sent.clear();
    // The frame that follows starts the post (and finishes an earlier one): it must not wait.
    const auto t0 = std::chrono::steady_clock::now();
    h.Step(1);
    worstFrameMs = std::max(worstFrameMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["cpu_us_per_event"] = recordUs / (static_cast<double>(state.iterations()) * 1000);
  state.counters["worst_frame_ms"] = worstFrameMs;
  zoble::AnalyticsUploader::SetCollectorURL("");
}

void BM_RecordThousandEventsInAFrame(benchmark::State& state) { RecordThousand(state, false); }
void BM_RecordThousandEventsInAFrameWithCollector(benchmark::State& state) { RecordThousand(state, true); }

}  // namespace

BENCHMARK(BM_RecordThousandEventsInAFrame)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RecordThousandEventsInAFrameWithCollector)->Unit(benchmark::kMillisecond)->Iterations(20);

// A frame of the real screens drawn by the software renderer at 720 x 1280, as a machine without a
// graphics card draws it: the lobby, level 1 while a cascade runs, and the clear popup over a level.
// Each iteration is one whole frame of the game; the figures are the drawing step's own time (this
// thread's processor time, so the load of a shared machine does not count). Target: at most 4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/SceneRenderer.h"
#include "play/GameMain.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "data/GameEnums.h"

using namespace zoble;
using namespace zoble::engine;

namespace {

double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// The scene renderer with a stopwatch around each frame it draws.
class TimedRenderer final : public IRenderBackend {
 public:
  TimedRenderer() : inner_(RenderDevice::CreateHeadless(720, 1280)) {}
  void Render(Engine& e) override {
    const double t0 = ThreadMs();
    inner_.Render(e);
    if (timing) frames.push_back(ThreadMs() - t0);
  }
  SceneRenderer inner_;
  bool timing = false;
  std::vector<double> frames;
};

TimedRenderer* Install(apptest::AppRun& app) {
  auto r = std::make_unique<TimedRenderer>();
  TimedRenderer* t = r.get();
  app.h().engine().SetRenderer(std::move(r));
  return t;
}

void Report(benchmark::State& state, std::vector<double> frames) {
  if (frames.empty()) {
    state.SkipWithError("no frame was drawn");
    return;
  }
  std::sort(frames.begin(), frames.end());
  state.counters["draw_ms_mean"] = std::accumulate(frames.begin(), frames.end(), 0.0) / frames.size();
  state.counters["draw_ms_median"] = frames[frames.size() / 2];
  state.counters["draw_ms_p90"] = frames[frames.size() * 9 / 10];
  state.counters["frames"] = static_cast<double>(frames.size());
}

// One swap (the red at (4, 1) down) makes the three reds of the goal: the level is won at once.
const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};

void BM_DrawLobby(benchmark::State& state) {
  Debug::EchoToStderr(false);
  apptest::AppRun app;
  if (!app.BootToLobby()) return state.SkipWithError("no lobby");
  TimedRenderer* r = Install(app);
  app.h().Step(30);
  r->timing = true;
  for (auto _ : state) app.h().Step(1);
  Report(state, r->frames);
}
BENCHMARK(BM_DrawLobby)->Unit(benchmark::kMillisecond)->Iterations(300);

// Level 1 of the catalogue: moves are made between cascades, and only frames in which pieces clear or
// fall are counted.
void BM_DrawLevelCascade(benchmark::State& state) {
  Debug::EchoToStderr(false);
  apptest::AppRun app;
  if (!app.BootToLobby() || !app.StartCurrentLevel()) return state.SkipWithError("no level");
  TimedRenderer* r = Install(app);
  app.h().Step(10);
  for (auto _ : state) {
    GameMain* g = GameMain::main.get();
    if (!g) break;
    if (!(g->matching > 0 || g->gravity > 0)) {
      state.PauseTiming();
      r->timing = false;
      auto moves = g->FindMoves(false);
      if (moves.empty() || !g->isPlaying || g->MoveCount() <= 0) {
        state.ResumeTiming();
        break;
      }
      const auto& m = moves[moves.size() / 2];
      app.SwipeCell(m.fromX, m.fromY, m.toX > m.fromX ? Vector2{60, 0} : Vector2{0, 60});
      app.h().StepUntil([&] { return GameMain::main && (GameMain::main->matching > 0 || GameMain::main->gravity > 0); }, 60);
      state.ResumeTiming();
    }
    r->timing = true;
    app.h().Step(1);
  }
  Report(state, r->frames);
}
BENCHMARK(BM_DrawLevelCascade)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_DrawClearPopupOverLevel(benchmark::State& state) {
  Debug::EchoToStderr(false);
  apptest::AppRun app;
  if (!app.BootToLobby()) return state.SkipWithError("no lobby");
  apptest::AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
  app.h().Step(5);
  if (!app.StartCurrentLevel()) return state.SkipWithError("no level");
  app.SwipeCell(4, 1, {0, -60});
  if (!app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000))
    return state.SkipWithError("no clear popup");
  TimedRenderer* r = Install(app);
  app.h().Step(150);  // the score has counted up and the stars stand
  r->timing = true;
  for (auto _ : state) app.h().Step(1);
  Report(state, r->frames);
}
BENCHMARK(BM_DrawClearPopupOverLevel)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

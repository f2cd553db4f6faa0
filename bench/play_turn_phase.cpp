// The turn-end phase on a board full of obstacles that act every turn, and the autoplayed catalogue.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "board/Slot.h"
#include "data/ServerDataTable.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/board/BoardHarness.h"
#include "support/play/LevelRunner.h"

namespace {

using namespace zoble;

// This thread's processor time (the wall clock of a shared machine also counts waiting for one).
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

test::BoardSpec CrowdedBoard() {
    test::BoardSpec spec;
    spec.seed = 7;
    spec.rows = {
        "R:G R:G R:G R:G R:G R:G R:G R:G R:G",
        "R E:O6.0.0 R R R R R E:O6.0.0 R",
        "R R O4 R R R O4 R R",
        "R R R R O7 R R R R",
        "R O3.2 R R R R R O3.5 R",
        "R R R R O7 R R R R",
        "R R O4 R R R O4 R R",
        "R O9 R R R R R O9 R",
        "R R R R R R R R R",
    };
    return spec;
}

// One full turn-end phase after a move (crows, pastry bags, slime), with two filled jam bottles
// throwing in the match-end routine before it: the median cost of a frame of both, and the frames and
// simulated seconds of the phase and of the match-end routine apart.
void BM_TurnEndPhaseCrowdedBoard(benchmark::State& state) {
    std::vector<double> frameUs;
    double frames = 0, seconds = 0, matchEnd = 0, matchEndSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::BoardHarness h(CrowdedBoard());
        h.StepUntilIdle();
        GameMain& g = h.gm();
        Slot::isFirstJellyComplete = true;
        g.canMakeChocolateJail = true;
        for (int k = 0; k < 3; ++k) {
            g.EventCounter();
            h.Hit(1, 4);
            h.Hit(7, 4);
        }
        h.StepUntilIdle();
        state.ResumeTiming();
        double t0 = engine::Time::timeAsDouble();
        bool matchEndDone = false;
        engine::Coroutine c = g.StartCoroutine(engine::RoutineOf([&g, &matchEndDone]() -> engine::Routine {
            co_await g.DoMatchEndProcess();
            matchEndDone = true;
            co_await g.waitDynamicBoard(false, 0);
        }));
        int n = 0, matchEndFrames = -1;
        while (c.IsRunning() && n < 5000) {
            if (matchEndDone && matchEndFrames < 0) {
                matchEndFrames = n;
                matchEndSeconds += engine::Time::timeAsDouble() - t0;
                t0 = engine::Time::timeAsDouble();
                n = 0;
                matchEnd += matchEndFrames;
            }
            const auto f0 = std::chrono::steady_clock::now();
            h.Step(1);
            frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - f0).count());
            ++n;
        }
        frames += n;
        seconds += engine::Time::timeAsDouble() - t0;
    }
    std::sort(frameUs.begin(), frameUs.end());
    const double it = static_cast<double>(state.iterations());
    state.counters["frame_median_us"] = frameUs.empty() ? 0 : frameUs[frameUs.size() / 2];
    state.counters["phase_frames"] = frames / it;
    state.counters["phase_sim_seconds"] = seconds / it;
    state.counters["match_end_frames"] = matchEnd / it;
    state.counters["match_end_sim_seconds"] = matchEndSeconds / it;
}
BENCHMARK(BM_TurnEndPhaseCrowdedBoard)->Unit(benchmark::kMillisecond)->Iterations(5);

// Every level of the catalogue played once by the autoplayer (seed 1): simulated seconds per wall
// second, the slowest level's figure and the whole catalogue's.
void BM_AutoplayCatalogue(benchmark::State& state) {
    double slowest = 1e18, slowestCpu = 1e18, simulatedAll = 0, wallAll = 0, cpuAll = 0;
    int slowestLevel = 0, slowestCpuLevel = 0;
    for (auto _ : state) {
        for (int gid = 1;; ++gid) {
            test::HarnessOptions o;
            o.seed = 1;
            test::Harness h(o);
            MapData::ReceiveServerGameData({});
            if (!ServerDataTable::LoadGameLevelDataFromLocalFile() || !ServerDataTable::LoadGameMapDataFromLocalFile()) break;
            if (gid > MapData::LevelCount()) break;
            playtest::LevelRunner r(h);
            r.StartFromCatalogue(gid);
            playtest::AutoPlayer ap(r);
            const double t0 = engine::Time::timeAsDouble();
            const auto w0 = std::chrono::steady_clock::now();
            const double c0 = ThreadSeconds();
            ap.PlayLevel(60 * 60 * 50);
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
            const double cpu = ThreadSeconds() - c0;
            const double sim = engine::Time::timeAsDouble() - t0;
            simulatedAll += sim;
            wallAll += wall;
            cpuAll += cpu;
            if (cpu > 0 && sim / cpu < slowestCpu) {
                slowestCpu = sim / cpu;
                slowestCpuLevel = gid;
            }
            if (wall > 0 && sim / wall < slowest) {
                slowest = sim / wall;
                slowestLevel = gid;
            }
        }
    }
    state.counters["x_realtime_slowest_level"] = slowest;
    state.counters["slowest_level"] = slowestLevel;
    state.counters["x_realtime_catalogue"] = wallAll > 0 ? simulatedAll / wallAll : 0;
    state.counters["x_realtime_cpu_slowest_level"] = slowestCpu;
    state.counters["slowest_cpu_level"] = slowestCpuLevel;
    state.counters["x_realtime_cpu_catalogue"] = cpuAll > 0 ? simulatedAll / cpuAll : 0;
}
BENCHMARK(BM_AutoplayCatalogue)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

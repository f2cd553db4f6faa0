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
#include "Smoke.h"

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

// Every level of the catalogue played by the autoplayer (seed 1): simulated seconds per wall second and
// per processor second, the slowest level's figure and the whole catalogue's. Each level is played three
// times alike (same seed, same moves); the "first" figures take the first play, the "best of three"
// figures each level's fastest play, which leaves out a shared machine's bursts of other work (one
// level takes only a few hundredths of a second, so one burst can halve its figure).
struct LevelPlay {
    double sim = 0, wall = 0, cpu = 0;
};

LevelPlay PlayCatalogueLevel(int gid, bool* ok) {
    test::HarnessOptions o;
    o.seed = 1;
    test::Harness h(o);
    MapData::ReceiveServerGameData({});
    *ok = ServerDataTable::LoadGameLevelDataFromLocalFile() && ServerDataTable::LoadGameMapDataFromLocalFile() &&
          gid <= MapData::LevelCount();
    if (!*ok) return {};
    playtest::LevelRunner r(h);
    r.StartFromCatalogue(gid);
    playtest::AutoPlayer ap(r);
    const double t0 = engine::Time::timeAsDouble();
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = ThreadSeconds();
    ap.PlayLevel(60 * 60 * 50);
    LevelPlay p;
    p.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    p.cpu = ThreadSeconds() - c0;
    p.sim = engine::Time::timeAsDouble() - t0;
    return p;
}

void BM_AutoplayCatalogue(benchmark::State& state) {
    struct Figure {
        double slowest = 1e18, sim = 0, time = 0;
        int level = 0;
        void Add(int gid, double simulated, double seconds) {
            sim += simulated;
            time += seconds;
            if (seconds > 0 && simulated / seconds < slowest) {
                slowest = simulated / seconds;
                level = gid;
            }
        }
    };
    Figure wall, cpu, bestWall, bestCpu;
    for (auto _ : state) {
        // A smoke run plays the first few levels only.
        for (int gid = 1; gid <= bench::Sized(1 << 30, 3); ++gid) {
            bool ok = false;
            const LevelPlay first = PlayCatalogueLevel(gid, &ok);
            if (!ok) break;
            // The fastest of the three plays by each clock (the plays are alike, so are their lengths).
            LevelPlay byWall = first, byCpu = first;
            for (int k = 0; k < 2; ++k) {
                const LevelPlay again = PlayCatalogueLevel(gid, &ok);
                if (again.sim * byWall.wall > byWall.sim * again.wall) byWall = again;
                if (again.sim * byCpu.cpu > byCpu.sim * again.cpu) byCpu = again;
            }
            wall.Add(gid, first.sim, first.wall);
            cpu.Add(gid, first.sim, first.cpu);
            bestWall.Add(gid, byWall.sim, byWall.wall);
            bestCpu.Add(gid, byCpu.sim, byCpu.cpu);
        }
    }
    state.counters["x_realtime_slowest_level"] = wall.slowest;
    state.counters["slowest_level"] = wall.level;
    state.counters["x_realtime_catalogue"] = wall.time > 0 ? wall.sim / wall.time : 0;
    state.counters["x_realtime_cpu_slowest_level"] = cpu.slowest;
    state.counters["slowest_cpu_level"] = cpu.level;
    state.counters["x_realtime_cpu_catalogue"] = cpu.time > 0 ? cpu.sim / cpu.time : 0;
    state.counters["x_realtime_best3_slowest_level"] = bestWall.slowest;
    state.counters["best3_slowest_level"] = bestWall.level;
    state.counters["x_realtime_best3_cpu_slowest_level"] = bestCpu.slowest;
}
BENCHMARK(BM_AutoplayCatalogue)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

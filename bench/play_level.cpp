// A whole level played headless by the autoplayer, animations included, and the move search on the
// live board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/Time.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace {

using namespace zoble;

// This thread's processor time: on a shared machine the wall clock also counts time spent waiting
// for a processor, so both figures are reported.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

playtest::LevelPicture FullLevel() {
    playtest::LevelPicture p;
    p.rows = std::vector<std::string>(9, std::string(9, '.'));
    p.moves = 25;
    p.collect = "N1:400";  // out of reach: the level runs all 25 moves and the loss
    p.generators = true;
    return p;
}

// Simulated seconds per wall second over a 25-move level, and the median cost of a frame in which
// a cascade runs (pieces clearing or falling).
void BM_AutoplayLevel(benchmark::State& state) {
    double simulated = 0, wall = 0, cpu = 0;
    std::vector<double> cascadeFrames;
    int moves = 0;
    for (auto _ : state) {
        test::HarnessOptions o;
        o.seed = 7;
        test::Harness h(o);
        playtest::LevelRunner r(h);
        r.Start(FullLevel());
        playtest::AutoPlayer ap(r);
        const double t0 = engine::Time::timeAsDouble();
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = ThreadSeconds();
        // Step frame by frame so that every frame can be timed; the autoplayer asks for its moves
        // between frames.
        const long limit = h.frame() + 60000;
        while (h.frame() < limit && r.Result() == playtest::LevelResult::Playing) {
            GameMain& g = r.gm();
            const bool canMove = g.CanINextTurn() && g.CanIWait() && g.isPlaying && g.MoveCount() > 0;
            if (canMove && ap.PlayOneMove()) {
                ++moves;
                continue;
            }
            const bool cascade = g.matching > 0 || g.gravity > 0;
            const auto f0 = std::chrono::steady_clock::now();
            h.Step(1);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - f0).count();
            if (cascade) cascadeFrames.push_back(us);
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        cpu += ThreadSeconds() - c0;
        simulated += engine::Time::timeAsDouble() - t0;
    }
    std::sort(cascadeFrames.begin(), cascadeFrames.end());
    state.counters["x_realtime"] = wall > 0 ? simulated / wall : 0;
    state.counters["x_realtime_cpu"] = cpu > 0 ? simulated / cpu : 0;
    state.counters["cascade_frame_median_us"] = cascadeFrames.empty() ? 0 : cascadeFrames[cascadeFrames.size() / 2];
    state.counters["moves_per_level"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AutoplayLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The move search as the hints and reshuffles call it: a copy of the live 9 x 9 board, then the search.
void BM_FindMovesLiveBoard(benchmark::State& state) {
    test::Harness h;
    playtest::LevelRunner r(h);
    r.Start(FullLevel());
    r.WaitSettled();
    size_t n = 0;
    for (auto _ : state) {
        auto moves = r.gm().FindMoves(false);
        n = moves.size();
        benchmark::DoNotOptimize(moves.data());
    }
    state.counters["moves"] = static_cast<double>(n);
}
BENCHMARK(BM_FindMovesLiveBoard);

}  // namespace

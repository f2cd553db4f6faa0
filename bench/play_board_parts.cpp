// The rail step of the turn-end phase on a loop of 24 cells: the cost of its heaviest frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "board/Slot.h"
#include "engine/Routine.h"
#include "play/GameMain.h"
#include "support/board/BoardHarness.h"

namespace {

using namespace zoble;

// Nine rows of random pieces under generators; the border of the 7 x 7 square (1..7, 1..7) is one
// loop of 24 rail cells running clockwise, a chocolate jail riding on four of them.
test::BoardSpec RailBoard() {
    std::vector<std::vector<std::string>> g(9, std::vector<std::string>(9, "R"));
    for (int x = 0; x < 9; ++x) g[8][std::size_t(x)] = "R:G";
    std::vector<std::pair<int, int>> loop;
    for (int y = 1; y <= 7; ++y) loop.emplace_back(1, y);
    for (int x = 2; x <= 7; ++x) loop.emplace_back(x, 7);
    for (int y = 6; y >= 1; --y) loop.emplace_back(7, y);
    for (int x = 6; x >= 2; --x) loop.emplace_back(x, 1);
    for (std::size_t i = 0; i < loop.size(); ++i) {
        const auto [x, y] = loop[i];
        const auto [nx, ny] = loop[(i + 1) % loop.size()];
        std::string& cell = g[std::size_t(y)][std::size_t(x)];
        if (i % 6 == 3) cell += ":O1";
        cell += ":RAIL" + std::to_string(nx) + std::to_string(ny);
    }
    test::BoardSpec spec;
    spec.seed = 3;
    for (int y = 8; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 9; ++x) row += (x ? " " : "") + g[std::size_t(y)][std::size_t(x)];
        spec.rows.push_back(row);
    }
    return spec;
}

void BM_RailStepLoop24(benchmark::State& state) {
    double heaviest = 0, frames = 0;
    std::vector<double> all, heaviestPerStep;
    test::BoardHarness h(RailBoard());
    h.StepUntilIdle();
    Slot::isFirstJellyComplete = true;
    for (auto _ : state) {
        engine::Coroutine c = h.gm().StartCoroutine(h.gm().DoMoveRailBoard());
        int n = 0;
        double stepHeaviest = 0;
        while (c.IsRunning() && n < 2000) {
            const auto f0 = std::chrono::steady_clock::now();
            h.Step(1);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - f0).count();
            all.push_back(us);
            heaviest = std::max(heaviest, us);
            stepHeaviest = std::max(stepHeaviest, us);
            ++n;
        }
        heaviestPerStep.push_back(stepHeaviest);
        frames += n;
        state.PauseTiming();
        h.StepUntilIdle();
        state.ResumeTiming();
    }
    std::sort(all.begin(), all.end());
    std::sort(heaviestPerStep.begin(), heaviestPerStep.end());
    // The heaviest frame of a step, as the median over the steps (one-off stalls of a shared machine
    // aside), and the heaviest frame seen at all.
    state.counters["heaviest_frame_us"] = heaviestPerStep.empty() ? 0 : heaviestPerStep[heaviestPerStep.size() / 2];
    state.counters["heaviest_frame_max_us"] = heaviest;
    state.counters["frame_median_us"] = all.empty() ? 0 : all[all.size() / 2];
    state.counters["frame_p99_us"] = all.empty() ? 0 : all[all.size() * 99 / 100];
    state.counters["step_frames"] = frames / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RailStepLoop24)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// Boards that move on: the milk-road walk of one frame on a full 9 x 9 board, and the frames of one
// digging advance.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "engine/Routine.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace {

using namespace zoble;

std::string FullBoard(const std::string& cell) {
    std::string out;
    for (int i = 0; i < 81; ++i) out += (i ? "," : "") + cell;
    return out;
}

void StartLevel(playtest::LevelRunner& r, GoalTarget goal, const std::vector<std::string>& boards,
                const std::string& road, const std::string& mapMode) {
    PacketGameLevelData l;
    l.gid = 1;
    l.map_count = int(boards.size());
    l.game_mode = int(goal);
    l.move_count = 30;
    l.collect_data = "N1:500";
    l.map_mode = mapMode;
    l.star_point_1 = 1000;
    l.star_point_2 = 2000;
    l.star_point_3 = 3000;
    std::vector<PacketGameMapData> maps;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        PacketGameMapData m;
        m.gid = 1;
        m.mid = int(i) + 1;
        m.board_data = boards[i];
        m.road = road;
        maps.push_back(m);
    }
    MapData::ReceiveServerGameData({l});
    MapData::ReceiveServerMapData(maps);
    r.StartFromCatalogue(1);
}

// One frame's work of the milk road on a full board the milk has filled: the walk from the gate over
// all 81 cells (the last board has no exit, so it never stops early), the walk from cut-off cells and
// the fill pass.
void BM_MilkRoadWalkFullBoard(benchmark::State& state) {
    test::Harness h;
    playtest::LevelRunner r(h);
    StartLevel(r, GoalTarget::Tansymoor, {FullBoard("R")}, "40:-1-1", "");
    r.WaitSettled();
    r.StepUntil([&] {
        int filled = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = r.board().GetSlot(x, y); s && s->IsFilledSweet) ++filled;
        return filled == 81;
    }, 2000);
    GameMain& g = r.gm();
    for (auto _ : state) {
        g.isChecked.fill(false);
        bool connected = g.CheckTansymoor(4, 0) || g.RemainCheckTansymoor();
        bool done = g.CheckRemainSlotHaveToFillMilk();
        benchmark::DoNotOptimize(connected);
        benchmark::DoNotOptimize(done);
    }
}
BENCHMARK(BM_MilkRoadWalkFullBoard)->Unit(benchmark::kMicrosecond);

std::string DigArea() {
    std::string out;
    for (int i = 0; i < 81; ++i) out += (i ? "," : "") + std::string(i % 3 == 0 ? "O8.H2" : "R");
    return out;
}

std::string DigStart() {
    std::string out;
    for (int i = 0; i < 81; ++i) {
        const int y = i / 9;
        out += (i ? "," : "") + std::string(y <= 1 ? "O8.H1" : y == 8 ? "R:G" : "R");
    }
    return out;
}

// One digging advance of one line on a full board (81 cells moved or made, nine leaving, nine
// entering with obstacles and pieces): the frame time of the heaviest frame of the step, and the
// median frame. The benchmark's own time is the whole step.
void BM_DiggingAdvanceOneLine(benchmark::State& state) {
    std::vector<double> heaviest, median;
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<test::Harness>();
        auto r = std::make_unique<playtest::LevelRunner>(*h);
        StartLevel(*r, GoalTarget::Digging, {DigStart(), DigArea()}, "-1-1:-1-1", "Direction:1");
        r->WaitSettled();
        BoardManager& bm = r->board();
        GameMain& g = r->gm();
        g.CheckDiggingCondition();
        state.ResumeTiming();
        std::vector<double> frames;
        // The step starts inside a frame's routines: the start and the rest of that frame count as one.
        auto t0 = std::chrono::steady_clock::now();
        engine::GlobalScheduler::Start(engine::RoutineOf([&bm]() -> engine::Routine {
            co_await bm.ProcessDigBoard();
        }));
        h->Step();
        frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        while (bm.isProcessDigBoard && frames.size() < 500) {
            t0 = std::chrono::steady_clock::now();
            h->Step();
            frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        }
        state.PauseTiming();
        if (!frames.empty()) {
            heaviest.push_back(*std::max_element(frames.begin(), frames.end()));
            std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
            median.push_back(frames[frames.size() / 2]);
        }
        r.reset();
        h.reset();
        state.ResumeTiming();
    }
    std::sort(heaviest.begin(), heaviest.end());
    std::sort(median.begin(), median.end());
    if (!heaviest.empty()) state.counters["heaviest_frame_us"] = heaviest[heaviest.size() / 2];
    if (!median.empty()) state.counters["median_frame_us"] = median[median.size() / 2];
}
BENCHMARK(BM_DiggingAdvanceOneLine)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

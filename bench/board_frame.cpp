// One headless frame of a full 9 x 9 board while every column falls and refills.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "content/board/BoardContent.h"
#include "data/PacketGameMapData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"

using namespace zoble;
using namespace zoble::engine;

namespace {

struct Board {
    std::unique_ptr<Engine> engine;
    GameMain* gm = nullptr;
    BoardManager* board = nullptr;

    Board() {
        EngineOptions o;
        o.headless = true;
        o.targetFrameRate = 50;
        o.seed = 7;
        engine = std::make_unique<Engine>(o);
        content::RegisterBoardContent();
        for (const char* pool : {poolname::Blocks, poolname::GameEffect, poolname::GamePlaying})
            boardfx::CreatePool(pool);
        // Every cell holds a random piece; every top cell is a refill generator.
        std::string cells;
        for (int i = 0; i < 81; ++i) cells += (i ? "," : "") + std::string(i >= 72 ? "R:G" : "R");
        PacketGameMapData record;
        record.gid = record.mid = 1;
        record.board_data = cells;
        auto level = std::make_shared<MapData>();
        level->listBoardData.clear();
        level->listBoardData.push_back(std::make_shared<MapBoardData>(record));
        MapData::main = level;
        gm = GameObject::Create("GameMain")->AddComponent<GameMain>();
        board = GameObject::Create("BoardManager")->AddComponent<BoardManager>();
        board->StartBoard();
        engine->StepFrames(60);
    }
    ~Board() {
        board->RemoveBoard();
        engine.reset();
        MapData::main.reset();
    }

    // Takes every piece off at once (no crush, no effect) so every column falls and refills from its top.
    void EmptyAll() {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = board->GetSlot(x, y))
                    if (Chip* c = s->GetChip()) c->HideChip(false);
        engine->Step();
    }
    // Crushes the whole board: the pieces leave with their effects and score pop-ups, then fall in again.
    void ClearAll() {
        gm->EventCounter();
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) board->SlotCrush(x, y, false, ScoreType::Match3, true, 0, -1, Side::Null, false, -1);
        // The crushed pieces leave their cells 0.15 s later; the fall starts then.
        engine->StepFrames(9);
    }
};

void BM_BoardFrameFallingAndRefilling(benchmark::State& state) {
    Board b;
    b.EmptyAll();
    for (auto _ : state) {
        if (b.gm->gravity == 0) {
            state.PauseTiming();
            b.EmptyAll();
            state.ResumeTiming();
        }
        b.engine->Step();
    }
}
BENCHMARK(BM_BoardFrameFallingAndRefilling)->Unit(benchmark::kMicrosecond);

void BM_BoardFrameAfterFullBoardCrush(benchmark::State& state) {
    Board b;
    b.ClearAll();
    for (auto _ : state) {
        if (b.gm->gravity == 0) {
            state.PauseTiming();
            b.ClearAll();
            state.ResumeTiming();
        }
        b.engine->Step();
    }
}
BENCHMARK(BM_BoardFrameAfterFullBoardCrush)->Unit(benchmark::kMicrosecond);

}  // namespace

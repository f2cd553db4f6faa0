/*
 * Sets up a single board from a text picture, without lobby or level scene, and lets a test step
 * it and look into it. The constructor turns the spec into a map record, publishes it as
 * MapData::main, then creates the play and board objects and starts the board. The accessors go
 * through the global main pointers, so two harnesses alive at once would get in each other's way.
 * Frames are stepped through the inner Harness, whose engine has to outlive the board.
 */
#include "support/board/BoardHarness.h"

#include <sstream>

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "content/board/BoardContent.h"
#include "data/PacketGameMapData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/SceneRenderer.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#if __has_include("play/AnimationAssistant.h")
#include "play/AnimationAssistant.h"
// Set when the header exists; the constructor then adds the component to the play object.
#define ZOBLE_TEST_HAS_ANIMATION_ASSISTANT 1
#endif

namespace zoble::test {

using namespace zoble::engine;

// The first row becomes y = 8 and cells are stored at y * 9 + x, so its first token lands at index
// 72 and the ninth row starts at index 0. Tokens are separated by blanks. Missing rows or tokens
// stay "R", and anything past nine is ignored.
std::string BoardDataFromRows(const std::vector<std::string>& rows) {
    std::vector<std::string> cells(81, "R");
    const int n = int(rows.size());
    for (int r = 0; r < n && r < 9; ++r) {
        std::istringstream in(rows[std::size_t(r)]);
        std::string token;
        const int y = 8 - r;
        for (int x = 0; x < 9 && (in >> token); ++x) cells[std::size_t(y * 9 + x)] = token;
    }
    std::string out;
    for (int i = 0; i < 81; ++i) {
        if (i) out += ",";
        out += cells[std::size_t(i)];
    }
    return out;
}

// The order matters: the engine comes first because the objects below live in it, and the level
// data and pools are in place before StartBoard runs.
BoardHarness::BoardHarness(const BoardSpec& spec) : spec_(spec) {
    HarnessOptions o;
    o.seed = spec.seed;
    o.fps = spec.fps;
    harness_ = std::make_unique<Harness>(o);
    if (spec.drawSize > 0) {
        // A portrait frame of the game's canvas; one world unit per pixel at its full height.
        auto r = std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(spec.drawSize, spec.drawSize * 16 / 9));
        renderer_ = r.get();
        harness_->engine().SetRenderer(std::move(r));
        GameObject* cam = GameObject::Create("MainCamera");
        cam->tag("MainCamera");
        auto* c = cam->AddComponent<Camera>();
        // This is half the frame height: a drawSize of 720 gives a frame 1280 high and a size of
        // 640.
        c->orthographicSize(float(spec.drawSize) * 8.f / 9.f);
        c->backgroundColor(Color(0.36f, 0.24f, 0.55f, 1));
        cam->transform()->position({0, 0, -10});
    }
    content::RegisterBoardContent();
    for (const char* pool : {poolname::Blocks, poolname::GameEffect, poolname::GamePlaying}) boardfx::CreatePool(pool);

    PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    record.board_data = BoardDataFromRows(spec.rows);
    record.drop = spec.drop;
    record.drop_block_prob = spec.dropBlockProb;
    record.road = spec.road;
    level_ = std::make_shared<MapData>();
    level_->target = spec.goal;
    level_->moveCount = level_->orgMoveCount = spec.moves;
    level_->listBoardData.clear();
    // The list holds this one board, at index 0, which is the index Rebuild selects.
    level_->listBoardData.push_back(std::make_shared<MapBoardData>(record));
    MapData::main = level_;

    GameObject* play = GameObject::Create("GameMain");
    play->AddComponent<GameMain>();
#ifdef ZOBLE_TEST_HAS_ANIMATION_ASSISTANT
    play->AddComponent<AnimationAssistant>();
#endif
    GameObject* boardObject = GameObject::Create("BoardManager");
    boardObject->AddComponent<BoardManager>();
    board().StartBoard();
}

// The board is removed while the engine still runs, then both references to the level are dropped,
// and the engine goes last.
BoardHarness::~BoardHarness() {
    if (BoardManager::main) BoardManager::main->RemoveBoard();
    MapData::main.reset();
    level_.reset();
    harness_.reset();
}

BoardManager& BoardHarness::board() { return *BoardManager::main.get(); }
GameMain& BoardHarness::gm() { return *GameMain::main.get(); }
MapBoardData& BoardHarness::data() { return *board().boardData; }

void BoardHarness::Rebuild() {
    board().CurrentMapIndex = 0;
    board().CreateBoard();
}

bool BoardHarness::StepUntilIdle(int maxFrames) {
    // Idle: the quiet-board test of play, held for a few frames so a piece about to start moving shows.
    int quiet = 0;
    return harness_->StepUntil(
        [&] {
            GameMain& g = gm();
            // A busy frame sets the count back to 0. Four quiet tests in a row are needed, and
            // since the test comes before each frame, a board that is already still costs three
            // frames.
            quiet = g.CanIWait() && g.throwingCollectItemCount == 0 ? quiet + 1 : 0;
            return quiet > 3;
        },
        maxFrames);
}

// Returns the frames stepped until the routine ended, 0 if it was over at once. With maxFrames =
// 10, a routine ending in the tenth frame gives 10; one still running gives -1 and is not stopped.
int BoardHarness::RunToEnd(engine::Routine r, int maxFrames) {
    engine::Coroutine c = gm().StartCoroutine(std::move(r));
    for (int i = 0; i < maxFrames; ++i) {
        if (!c.IsRunning()) return i;
        Step();
    }
    return c.IsRunning() ? -1 : maxFrames;
}

Slot* BoardHarness::SlotAt(int x, int y) { return board().GetSlot(x, y); }

// A null result means either no slot at that place or a slot without a piece.
Chip* BoardHarness::ChipAt(int x, int y) {
    Slot* s = SlotAt(x, y);
    return s ? s->GetChip() : nullptr;
}

// Reads the board data's own chips grid, not the slot objects that ChipAt goes through, so a test
// can compare the two.
int BoardHarness::Grid(int x, int y) { return data().chips.Get(x, y, -1); }

bool BoardHarness::Hit(int x, int y, int fromCrushId, Side dir, bool radius) {
    return board().SlotCrush(x, y, radius, ScoreType::Match3, true, 0, fromCrushId, dir, true, -1);
}

// Places without a slot add nothing, because ChipAt returns null for them.
int BoardHarness::PieceCount() {
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) n += ChipAt(x, y) ? 1 : 0;
    return n;
}

// Needs a drawSize above 0 in the spec, otherwise no renderer exists. The step draws the current
// state first, and so also moves the board on by one frame.
bool BoardHarness::WritePng(const std::string& path) {
    if (!renderer_) return false;
    harness_->Step();
    return renderer_->SaveScreenshot(path);
}

}  // namespace zoble::test

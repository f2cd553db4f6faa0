/*
 * Plays the combinations of area and line bombs as timed waves of cell hits. StartMixEffect
 * launches a coroutine that waits for the holder cell, reads position and paint from it, shows the
 * effect and then crushes outward through the shared Crush helper. Each one ends with a separate
 * hit on the centre cell, which carries the score type of the combination, and then lets go of its
 * piece.
 */
#include "board/combination/LineAreaMixEffects.h"

#include <cstdlib>

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "leveldata/MapBoardData.h"
#include "engine/Time.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {

bool OnBoard(int x, int y) {
    BoardManager* bm = BoardManager::main;
    return bm && bm->boardData && x >= 0 && y >= 0 && x < bm->boardData->width && y < bm->boardData->height;
}

// One cell hit of these kinds.
bool Crush(const BombMixEffect& p, int x, int y, Side dir, bool jelly) {
    BoardManager* bm = BoardManager::main;
    // False means the cell is off the board. The line routines use this to decide whether a step
    // needs a pause.
    if (!bm || !OnBoard(x, y)) return false;
    bm->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, p.id, dir, jelly, p.subId);
    return true;
}

// Sent without colour, direction or paint, so it differs from the wave hits; its main content is
// the score type of the combination.
void FinalCentreCrush(int sx, int sy, ScoreType type) {
    if (BoardManager* bm = BoardManager::main) bm->SlotCrush(sx, sy, false, type, false, 0, -1, Side::Null, false, -1);
}

void ShowEffect(SpawnStringEffectType type, Vector3 at, float seconds) {
    if (GameObject* e = SpawnStringEffect::GetSpawnEffectObject(type)) {
        e->transform()->position(at);
        boardfx::Despawn(e, seconds);
    }
}

}  // namespace

// -- two area bombs --------------------------------------------------------------------------

void SimpleSimpleMixEffect::StartMixEffect() { StartCoroutine(MixEffect()); }

// Gives the direction a hit points away from the centre. Offset (2, 1) gives Right, (1, 1) gives
// Right or Top at random, and (0, 0) gives Null.
Side SimpleSimpleMixEffect::FindRollingDirection(int x, int y) {
    const Side h = x > 0 ? Side::Right : x < 0 ? Side::Left : Side::Null;
    const Side v = y > 0 ? Side::Top : y < 0 ? Side::Bottom : Side::Null;
    if (std::abs(x) == std::abs(y)) return Random::Range(0, 2) == 0 ? h : v;
    return std::abs(x) > std::abs(y) ? h : v;
}

Routine SimpleSimpleMixEffect::MixEffect() {
    // The wait has to come first, as the code below uses the holder cell directly.
    co_await WaitForHolder();
    Slot* cell = HolderSlot();
    transform()->position(cell->transform()->position());
    sx = cell->x;
    sy = cell->y;
    // Read before the first crush, so the whole blast uses the paint state the centre had at the
    // start.
    const bool jelly = cell->IsPaintedJelly;
    SetMatchingMark(true);
    if (GameMain::main) GameMain::main->EventCounter();
    ShowEffect(SpawnStringEffectType::BombBombMixCrush, transform()->position(), 1.2f);
    co_await WaitForSeconds(0.45f);
    PlayHost::Get().PlaySound("SimpleSimpleBombMix");
    // A 5 x 5 square around the centre, hit in one go without pauses. Cells beyond the edge are
    // dropped by Crush.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) Crush(*this, sx + dx, sy + dy, FindRollingDirection(dx, dy), jelly);
    co_await WaitForSeconds(1.f);
    SetMatchingMark(false);
    FinalCentreCrush(sx, sy, ScoreType::MixItem3x3to3x3);
    Release();
}

// -- area bomb with a line bomb --------------------------------------------------------------

void SimpleHBombMixEffect::StartMixEffect() { StartCoroutine(MixEffect()); }

Routine SimpleHBombMixEffect::MixEffect() {
    co_await WaitForHolder();
    Slot* cell = HolderSlot();
    transform()->position(cell->transform()->position());
    const int sx = cell->x, sy = cell->y;
    const bool jelly = cell->IsPaintedJelly;
    SetMatchingMark(true);
    if (GameMain::main) GameMain::main->EventCounter();
    if (id != -1) ShowEffect(SpawnStringEffectType::HBombBombMixCrush, transform()->position(), 1.6f);
    PlayHost::Get().PlaySound("HVBombSimpleBombMix");
    co_await WaitForSeconds(0.3f);
    const int width = BoardManager::main && BoardManager::main->boardData ? BoardManager::main->boardData->width : 9;
    // A band three rows high spreads left and right, one column per 0.05 s. Counting to the full
    // width reaches the far edge from any start: with sx = 0 and width 9, the last pass hits
    // column 8.
    for (int i = 0; i < width; ++i) {
        for (int y = sy - 1; y <= sy + 1; ++y) {
            // The centre is left for FinalCentreCrush. The cells above and below it are hit once,
            // as the rightward hits begin at i = 1.
            if (i == 0 && y == sy) continue;
            Crush(*this, sx - i, y, Side::Left, jelly);
            if (i > 0) Crush(*this, sx + i, y, Side::Right, jelly);
        }
        co_await WaitForSeconds(0.05f);
    }
    SetMatchingMark(false);
    FinalCentreCrush(sx, sy, ScoreType::MixItem4x1to3x3);
    Release();
}

void SimpleVBombMixEffect::StartMixEffect() { StartCoroutine(MixEffect()); }

Routine SimpleVBombMixEffect::MixEffect() {
    co_await WaitForHolder();
    Slot* cell = HolderSlot();
    transform()->position(cell->transform()->position());
    const int sx = cell->x, sy = cell->y;
    const bool jelly = cell->IsPaintedJelly;
    SetMatchingMark(true);
    if (GameMain::main) GameMain::main->EventCounter();
    if (id != -1) ShowEffect(SpawnStringEffectType::VBombBombMixCrush, transform()->position(), 1.6f);
    PlayHost::Get().PlaySound("HVBombSimpleBombMix");
    co_await WaitForSeconds(0.3f);
    const int height = BoardManager::main && BoardManager::main->boardData ? BoardManager::main->boardData->height : 9;
    // The same wave turned upright: a band three columns wide spreads up and down, and the row of
    // the centre is hit with direction Top.
    for (int i = 0; i < height; ++i) {
        for (int x = sx - 1; x <= sx + 1; ++x) {
            if (i == 0 && x == sx) continue;
            Crush(*this, x, sy + i, Side::Top, jelly);
            if (i > 0) Crush(*this, x, sy - i, Side::Bottom, jelly);
        }
        co_await WaitForSeconds(0.05f);
    }
    SetMatchingMark(false);
    FinalCentreCrush(sx, sy, ScoreType::MixItem4x1to3x3);
    Release();
}

// -- two line bombs --------------------------------------------------------------------------

void HVBombMixEffect::StartMixEffect() { StartCoroutine(MixEffect()); }

// Hits both sides at distances 1 to width - 1 and leaves the centre out. From cx = 4 on width 9,
// distances 1 to 4 take 0.04 s each, and 5 to 8 pass without a pause because both cells are off
// the board.
Routine HVBombMixEffect::RemoveHLine(int cx, int cy, bool jelly) {
    isCompleteHLine = false;
    const int width = BoardManager::main && BoardManager::main->boardData ? BoardManager::main->boardData->width : 9;
    for (int i = 1;; ++i) {
        if (i >= width) {
            isCompleteHLine = true;
            co_return;
        }
        const bool l = Crush(*this, cx - i, cy, Side::Left, jelly);
        const bool r = Crush(*this, cx + i, cy, Side::Right, jelly);
        if (l || r) co_await WaitForSeconds(0.04f);
    }
}

// Has its own completion flag because the two lines can need different times, depending on the
// board's shape and the start cell.
Routine HVBombMixEffect::RemoveVLine(int cx, int cy, bool jelly) {
    isCompleteVLine = false;
    const int height = BoardManager::main && BoardManager::main->boardData ? BoardManager::main->boardData->height : 9;
    for (int i = 1;; ++i) {
        if (i >= height) {
            isCompleteVLine = true;
            co_return;
        }
        const bool u = Crush(*this, cx, cy + i, Side::Top, jelly);
        const bool d = Crush(*this, cx, cy - i, Side::Bottom, jelly);
        if (u || d) co_await WaitForSeconds(0.04f);
    }
}

Routine HVBombMixEffect::MixEffect() {
    co_await WaitForHolder();
    Slot* cell = HolderSlot();
    transform()->position(cell->transform()->position());
    sx = cell->x;
    sy = cell->y;
    const bool jelly = cell->IsPaintedJelly;
    SetMatchingMark(true);
    if (GameMain::main) GameMain::main->EventCounter();
    if (id != -1) {
        // The candy variant has one effect per colour, counted from red by id, which is why a
        // piece without a colour is excluded above.
        const auto type = isCandyMix ? static_cast<SpawnStringEffectType>(
                                           static_cast<int>(SpawnStringEffectType::SmallCandyHVMixRemoveRed) + id)
                                     : SpawnStringEffectType::HVBombMixCrush;
        ShowEffect(type, transform()->position(), 1.5f);
    }
    PlayHost::Get().PlaySound("HVBombMix");
    Ref<Slot> centre(cell);
    // Holds the centre so that nothing drops into it while the lines run; ResumeGravity at the end
    // releases it.
    cell->PauseGravity(0);
    // A candy follow-up was linked to the slot without being seated in it, so it must not clear
    // the slot of the chip lying there.
    if (!isCandyMix) ParentRemove();
    co_await WaitForSeconds(0.15f);
    StartCoroutine(RemoveHLine(sx, sy, jelly));
    StartCoroutine(RemoveVLine(sx, sy, jelly));
    while (!(isCompleteHLine && isCompleteVLine)) co_await NextFrame{};
    co_await WaitForSeconds(0.12f);
    SetMatchingMark(false);
    // Comes only after both lines have reported completion, so the scoring hit on the centre
    // closes the combination.
    FinalCentreCrush(sx, sy, ScoreType::MixItem4x1to4x1);
    if (!isCandyMix) ParentRemove();
    destroingLock = false;
    if (centre) centre->ResumeGravity();
    boardfx::Despawn(gameObject());
}

}  // namespace zoble

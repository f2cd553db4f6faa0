/*
 * Bridges the play rules to shared game state: the current level record in `MapData::main`, the
 * board in `BoardManager::main`, and the pooled effect objects. The level and board calls check
 * that their singleton exists and otherwise return a neutral value or do nothing, so they may be
 * called with no level or board loaded. The animated helpers start coroutines and return before
 * the motion is over. Those coroutines hold the object through a `Ref` and test it again after
 * each wait, because it can disappear in between.
 */
#include "play/PlayBoardAccess.h"

#include <cmath>

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/OtherBlocks.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "leveldata/MapDataRecords.h"
#include "play/GameMain.h"
#if __has_include("play/AnimationController.h")
#include "play/AnimationController.h"
#endif
#include "play/PlayHost.h"

namespace zoble::playaccess {

using namespace zoble::engine;

namespace {
bool g_lobbyAfterFailed = false;
}

// With no current record these getters return 0, the Score target and zero star thresholds, which
// a caller cannot tell from a record holding the same values.
int LevelId() { return MapData::main ? MapData::main->gid : 0; }
int LevelMoves() { return MapData::main ? MapData::main->moveCount : 0; }
GoalTarget LevelTarget() { return MapData::main ? MapData::main->target : GoalTarget::Score; }
std::array<int, 3> LevelStars() { return MapData::main ? MapData::main->scorePoint : std::array<int, 3>{0, 0, 0}; }

// Keeps the record's order and does not merge duplicates, so two entries of one kind give two
// pairs. An entry is dropped when its token is empty, its count is below 1 or its kind maps to a
// negative value such as `Null` (-1).
std::vector<std::pair<int, int>> LevelCollectTargets() {
    std::vector<std::pair<int, int>> out;
    if (!MapData::main) return out;
    for (const MapDataCollectBlock& c : MapData::main->collectBlocks) {
        if (c.blockType.empty() || c.count < 1) continue;
        const int kind = static_cast<int>(c.GetCollectBlockType());
        if (kind < 0) continue;
        out.emplace_back(kind, c.count);
    }
    return out;
}

bool IsHardLevel() { return MapData::main && MapData::IsHardLevel(MapData::main->gid); }
std::shared_ptr<MapData> CurrentLevel() { return MapData::main; }

// Rewinds the record to its first board and line data, so one that was already played starts from
// the beginning. The record is shared, so other holders see the rewind too. Passing null leaves no
// level current.
void SetCurrentLevel(std::shared_ptr<MapData> record) {
    MapData::main = std::move(record);
    if (MapData::main) {
        MapData::main->currentBoardDataIndex = 0;
        MapData::main->currentLineDataIndex = 0;
    }
}

// The new record replaces the current one only after it was built, so a failed call leaves the
// previous level in place. Unlike `SetCurrentLevel`, it does not touch the board and line indices.
bool MakeLevelCurrent(int levelId) {
    auto m = MapData::Create(levelId);
    if (!m) return false;
    MapData::main = m;
    return true;
}

void AddChipTypeInRandomList() {
    if (BoardManager* bm = BoardManager::main; bm && bm->boardData) bm->boardData->AddChipTypeInRandomList();
}

void StartBoard() {
    if (BoardManager* bm = BoardManager::main) bm->StartBoard();
}

void RemoveBoard() {
    if (BoardManager* bm = BoardManager::main) bm->RemoveBoard();
}

bool HasSlotGroup() {
    BoardManager* bm = BoardManager::main;
    return bm && bm->slotGroup;
}

void DestroySlotGroup() {
    BoardManager* bm = BoardManager::main;
    if (bm && bm->slotGroup) engine::Destroy(bm->slotGroup.get());
}

void DespawnEffectsAndBlocks() {
    boardfx::DespawnAll(poolname::GameEffect);
    boardfx::DespawnAll(poolname::Blocks);
}

void StartBoardScaleIn(std::function<void()> done) {
    // The opening scale-in of the board: from 0.7 to its own scale in 0.8 s after 0.1 s.
    BoardManager* bm = BoardManager::main;
    // With nothing to animate, the callback runs at once, inside this call, so a sequence waiting
    // for it still goes on. Otherwise it runs later from the coroutine, and callers must cope with
    // both timings.
    if (!bm || !bm->slotGroup || !GameMain::main) {
        if (done) done();
        return;
    }
    Ref<GameObject> group = bm->slotGroup;
    // Read before the next line overwrites the scale; it is the value the animation eases to and
    // ends on.
    const Vector3 own = group->transform()->localScale();
    group->transform()->localScale(Vector3(0.7f, 0.7f, 1));
    GameMain::main->StartCoroutine(RoutineOf([group, own, done]() -> Routine {
        co_await WaitForSeconds(0.1f);
        for (float t = 0; t < 0.8f; t += Time::deltaTime()) {
            // A group destroyed during the animation ends the loop but not the routine, so `done`
            // is still called.
            if (!group) break;
            const float k = t / 0.8f;
            // Fast at first, then slowing: at t = 0.4, k is 0.5 and e is 0.75, so an own scale of
            // 1 gives 0.7 + 0.3 * 0.75 = 0.925.
            const float e = 1 - (1 - k) * (1 - k);  // out-quad
            group->transform()->localScale(Vector3(0.7f + (own.x - 0.7f) * e, 0.7f + (own.y - 0.7f) * e, own.z));
            co_await NextFrame{};
        }
        // The loop's last write comes from a t below 0.8, a little short of the full size, so the
        // exact scale is set here.
        if (group) group->transform()->localScale(own);
        if (done) done();
    }));
}

void RemoveTutorialOutline() {
    if (BoardManager* bm = BoardManager::main) bm->RemoveTutorialOutlineEffect();
}

void ArmMovingGroupsForTurn() {
    BoardManager* bm = BoardManager::main;
    if (!bm || !bm->boardData) return;
    for (auto& g : bm->boardData->listMovingSlot) g->TurnStartGamePlay();
    for (auto& g : bm->boardData->listRotationSlot) g->TurnStartGamePlay();
}

void GenerateJellyFirst() {
    if (BoardManager* bm = BoardManager::main) bm->GenerateJellyFirst();
}
bool IsFirstJellyComplete() { return Slot::isFirstJellyComplete; }
void SetFirstJellyComplete(bool v) { Slot::isFirstJellyComplete = v; }
void StartIdleAnimationQueue() {
#if __has_include("play/AnimationController.h")
    AnimationController::Instance().ProcessAnimation();
#endif
}

void DecreaseRescueFriendInBoard() {
    if (BoardManager* bm = BoardManager::main) --bm->remainRescueFriendInBoard;
}
int RescueFriendInBoard() {
    BoardManager* bm = BoardManager::main;
    return bm ? bm->remainRescueFriendInBoard : 0;
}
void ActiveNumberChocolate(int inOrder) {
    BoardManager* bm = BoardManager::main;
    if (!bm) return;
    // A snapshot: each block that turns takes itself out of the list.
    const auto blocks = bm->listNumberChocolate;
    // Entries that are null or of another block type fail the cast and are skipped.
    for (const auto& b : blocks)
        if (auto* block = dynamic_cast<NumberChocolateBlock*>(b.get())) block->ActiveNumberChocolate(inOrder);
}

GameObject* SpawnEffect(int effectType) {
    return SpawnStringEffect::GetSpawnEffectObject(static_cast<SpawnStringEffectType>(effectType));
}

// The position is the world origin; no camera is consulted.
GameObject* SpawnEffectAtCamera(int effectType) {
    GameObject* e = SpawnEffect(effectType);
    if (e) e->transform()->position(Vector3(0, 0, 0));
    return e;
}

void DespawnEffectAfter(GameObject* obj, float seconds) {
    if (obj) boardfx::Despawn(obj, seconds);
}

void SpawnFinale() {
    BoardManager* bm = BoardManager::main;
    GameObject* e = boardfx::MakeItem("Eff_Finale");
    if (!e) return;
    // Without a slot group the height is measured from 0; otherwise the effect sits four slot
    // steps below the group's position.
    const float y = bm && bm->slotGroup ? bm->slotGroup->transform()->position().y : 0;
    e->transform()->position(Vector3(0, y - 4 * BoardManager::slotoffset, 800));
    engine::Destroy(e, 2.2f);
}

void SpawnBoosterEffect(Vector3 at) {
    GameObject* e = boardfx::MakeItem("Eff_DB_booster");
    if (!e) return;
    e->transform()->position(at);
    engine::Destroy(e, 2.f);
}

// A null object reads as the zero vector, the same as an object really placed at the origin.
Vector3 GetPosition(GameObject* obj) { return obj ? obj->transform()->position() : Vector3{}; }
void SetPosition(GameObject* obj, Vector3 p) {
    if (obj) obj->transform()->position(p);
}
void SetLocalScale(GameObject* obj, Vector3 s) {
    if (obj) obj->transform()->localScale(s);
}

// Starts up to three independent coroutines on `GameMain` for the move, the scaling and the fade.
// Their delays all count from this call, not from one another, so changing one duration does not
// shift the others.
void ThrowTweens(GameObject* obj, Vector3 target, float f, float s, float l, float endScale, float startDelay) {
    if (!obj || !GameMain::main) return;
    Ref<GameObject> ref(obj);
    // A pooled object can be put away and spawned again while a coroutine waits. The `Ref` alone
    // could not tell the two uses apart, so each routine compares this number after waiting and
    // stops if it changed.
    const int gen = obj->spawnGeneration();
    boardfx::TintAllSprites(obj, Color::white());
    const Vector3 scale0 = obj->transform()->localScale();
    GameMain::main->StartCoroutine(RoutineOf([=]() -> Routine {
        if (s > 0) co_await WaitForSeconds(s);
        if (!ref || ref->spawnGeneration() != gen) co_return;
        boardfx::TweenMove(ref->transform(), target, f, "InOutCubic");
    }));
    // Half of `f` grows the item to 1.18 times its starting scale, the other half takes it to
    // `endScale`; with f = 0.6 each half lasts 0.3 s. This begins after `startDelay`, not `s`, so
    // it ends together with the move only when the two are equal.
    if (endScale > 0) {
        GameMain::main->StartCoroutine(RoutineOf([=]() -> Routine {
            if (startDelay > 0) co_await WaitForSeconds(startDelay);
            if (!ref || ref->spawnGeneration() != gen) co_return;
            boardfx::TweenScale(ref->transform(), scale0 * 1.18f, f / 2);
            co_await WaitForSeconds(f / 2);
            if (!ref || ref->spawnGeneration() != gen) co_return;
            boardfx::TweenScale(ref->transform(), Vector3(endScale, endScale, endScale), f / 2);
        }));
    }
    // The item fades out just before it reaches its goal icon; the landing step puts it away once the
    // fade is over.
    GameMain::main->StartCoroutine(RoutineOf([=]() -> Routine {
        // The move ends at s + f, and `l` is how long before that the fade starts. With f = 0.6, s
        // = 0.2 and l = 0.1 the fade starts at 0.7 and, lasting 0.1, ends at 0.8 with the landing.
        // A result of zero or less starts it without a wait.
        const float at = f + s - l;
        if (at > 0) co_await WaitForSeconds(at);
        if (!ref || ref->spawnGeneration() != gen) co_return;
        boardfx::FadeAllSprites(ref.get(), 0, kThrowFadeTime);
    }));
}

void ThrowAlongCurve(Component* owner, GameObject* obj, Vector3 target, float f) {
    if (!owner || !obj) return;
    Ref<GameObject> ref(obj);
    const Vector3 start = obj->transform()->position();
    // Bends the path away from the centre line: a start at (-100, 0) gets its control point at
    // (-250, 100), while x = 0 counts as the right side.
    const float side = start.x < 0 ? -1.f : 1.f;
    const Vector3 control(start.x + 150 * side, start.y + 100, 0);
    owner->StartCoroutine(RoutineOf([=]() -> Routine {
        // When `f` is zero or negative the body never runs, so the division by `f` below is not
        // reached and the object stays where it is.
        for (float t = 0; t < f; t += Time::deltaTime()) {
            if (!ref) co_return;
            const float u = std::clamp(t / f, 0.f, 1.f);
            // A quadratic Bezier curve. The three weights add up to 1; at u = 0.5 they are 0.25,
            // 0.5 and 0.25, so the path is pulled towards the control point without touching it.
            const Vector3 p = start * ((1 - u) * (1 - u)) + control * (2 * (1 - u) * u) + target * (u * u);
            ref->transform()->position(p);
            co_await NextFrame{};
        }
    }));
}

// `pool` serves only as a flag: null means the object is destroyed, anything else sends it back to
// its pool.
void RemoveThrowCollectItem(GameObject* obj, const char* pool) {
    if (!obj) return;
    if (!pool) {
        engine::Destroy(obj);
        return;
    }
    // The flight leaves the item scaled and faded to zero, so both are restored before the pool
    // can hand it out again.
    obj->transform()->localScale(Vector3(1, 1, 1));
    boardfx::TintAllSprites(obj, Color::white());
    boardfx::Despawn(obj);
}

void PlaySoundCappedAfter(Component* owner, float delay, const char* sfx) {
    if (!owner) return;
    // Copied because the coroutine reads the name after the delay, when the caller's character
    // buffer may be gone. `sfx` must not be null.
    std::string name = sfx;
    owner->StartCoroutine(RoutineOf([delay, name]() -> Routine {
        co_await WaitForSeconds(delay);
        PlayHost::Get().PlaySoundCapped(name);
    }));
}

void SetTargetFrameRate(int fps) { Application::targetFrameRate(fps); }
void SetLobbyAfterFailed(bool v) { g_lobbyAfterFailed = v; }

}  // namespace zoble::playaccess

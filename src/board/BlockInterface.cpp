/*
 * Gives the obstacles their life on a cell: `Initialize` turns the cell's gravity off,
 * `BlockCrush` takes a hit, and the final hit clears the level's block grid, gives the cell back
 * and destroys the object. `slot` must be set before `Initialize`, which reads it to reach the
 * cell. Kinds that take one hit per board event compare `GameMain`'s event count with the one they
 * remembered at birth or at their last accepted hit.
 */
#include "board/BlockInterface.h"

#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "play/GameMain.h"

namespace zoble {

using namespace zoble::engine;

namespace {
// Without a `GameMain` the count stays 0, so an obstacle born in that state refuses its hits.
int EventCount() {
    GameMain* gm = GameMain::main.get();
    return gm ? gm->eventCount : 0;
}
}  // namespace

// ---------------------------------------------------------------- base

void BlockInterface::Awake() {
    hasAnimator = boardfx::HasAnimator(gameObject());
    // One ready crush effect per obstacle of the first board, so later hits find one in the pool.
    BoardManager* board = BoardManager::main.get();
    if (!PrefabCrushPoolObject.empty() && board && board->CurrentMapIndex == 0) {
        if (GameObject* eff = boardfx::MakeItem(PrefabCrushPoolObject))
            boardfx::AddToPool(poolname::GamePlaying, PrefabCrushPoolObject, eff);
    }
}

// Pooled objects are reused, so the flag and the tint are reset here; a kind that tests
// `destroying` would otherwise ignore hits in its next life.
void BlockInterface::OnDespawned() {
    destroying = false;
    boardfx::TintOwnSprite(gameObject(), Color::white());
}

void BlockInterface::Crush() {
    destroying = true;
    Slot* s = slot.get();
    BoardManager* board = BoardManager::main.get();
    // Only the level grid is cleared here; the slot still points at the obstacle until
    // `ReleaseCell` or its equivalent runs.
    if (s && board && board->boardData) board->boardData->blocks.Set(s->x, s->y, IBlockType::None);
}

GameObject* BlockInterface::GetCrushPoolObject() {
    if (PrefabCrushPoolObject.empty()) return nullptr;
    return boardfx::Spawn(poolname::GamePlaying, PrefabCrushPoolObject);
}

void BlockInterface::DespawnCrushPoolObject(GameObject* despawnObj, float despawnTime) {
    if (!despawnObj || PrefabCrushPoolObject.empty()) return;
    boardfx::Despawn(despawnObj, despawnTime > 0 ? despawnTime : 0);
}

void BlockInterface::ReleaseCell() {
    if (Slot* s = slot.get()) {
        s->gravity = true;
        // The cell is emptied only while it still holds this obstacle, so a block that has since
        // taken its place is kept.
        if (s->GetBlock() == this) s->SetBlock(nullptr);
    }
    SlotGravity::Reshading();
}

// Born at event 7, an obstacle refuses hits of event 7, accepts the first of event 8 and refuses a
// second one of event 8.
bool EventBlock::AcceptHit() {
    const int now = EventCount();
    if (now == eventCountBorn) return false;
    eventCountBorn = now;
    return true;
}

void EventBlock::RememberBirth() { eventCountBorn = EventCount(); }

// ---------------------------------------------------------------- ChocolateJail

void ChocolateJail::Initialize() {
    Slot* s = slot.get();
    if (s) {
        // The gravity component is remembered because both the delayed removal and `OnDestroy`
        // switch it back on.
        gravityComponent = s->slotGravity;
        s->gravity = false;
        if (s->slotGravity) s->slotGravity->enabled(false);
    }
    aniType = IdleAnimationType::ChocolateJail;
    RememberBirth();
}

void ChocolateJail::BlockCrush(int, int) {
    if (eventCountBorn == EventCount() || destroying) return;
    destroying = true;
    eventCountBorn = EventCount();
    GameMain* gm = GameMain::main.get();
    if (gm) gm->PrevThrowCollectItem(int(CollectBlockType::ChocolateJail));
    boardfx::PlaySfxCapped(sfx::ChocolateJailRemove);
    boardfx::EnableAllSprites(gameObject(), false, false);
    if (GameObject* eff = GetCrushPoolObject()) {
        eff->transform()->position(transform()->position() + Vector3(0, 0, -1));
        DespawnCrushPoolObject(eff, 1.35f);
    }
    if (gm) gm->DecreaseCollect(int(CollectBlockType::ChocolateJail), false);
    StartCoroutine(DelayedRemoval());
}

// The sprites are already hidden, but the jail keeps holding its cell for half a second, so
// gravity and the block pointer change only after the wait. Gravity is restored before the shading
// is recomputed.
Routine ChocolateJail::DelayedRemoval() {
    co_await WaitForSeconds(0.5f);
    Crush();
    Slot* s = slot.get();
    if (s) {
        s->gravity = true;
        if (s->GetBlock() == this) s->SetBlock(nullptr);
    }
    if (Component* g = gravityComponent.get()) g->enabled(true);
    SlotGravity::Reshading();
    if (s) BoardHooks::CheckRescueGingerMan(s->x, s->y);
    Destroy(gameObject());
}

void ChocolateJail::OnDestroy() {
    // Covers a jail destroyed before its delayed removal has run, which would otherwise leave the
    // component disabled.
    if (Component* g = gravityComponent.get()) g->enabled(true);
}

// ---------------------------------------------------------------- Crunky

void Crunky::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
    RememberBirth();
}

void Crunky::BlockCrush(int, int) {
    if (!AcceptHit()) return;
    --level;
    boardfx::PlaySfxCapped(sfx::CrackerRemove);
    boardfx::SetTrigger(gameObject(), "SetLevelDown");
    // Fewer cracks per remaining hit point.
    boardfx::SetSprite(gameObject(), "board/crunky_" + std::to_string(level < 1 ? 1 : level));
    // The object lives on for a second after its last hit, so `destroying` keeps the collect count
    // and the removal from running twice.
    if (level <= 0 && !destroying) {
        destroying = true;
        if (GameMain* gm = GameMain::main.get()) gm->DecreaseCollect(int(CollectBlockType::Crunky), true);
        Crush();
        ReleaseCell();
        boardfx::EnableAllSprites(gameObject(), false, true);
        Destroy(gameObject(), 1.f);
    }
}

// ---------------------------------------------------------------- MilkCarton

void MilkCarton::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
}

// A hit on any carton raises the one shared milk height and fills that row. From height 2 with
// target 3, the hit fills row 3 and then removes all listed cartons and bells together.
void MilkCarton::BlockCrush(int, int) {
    if (destroying) return;
    GameMain* gm = GameMain::main.get();
    BoardManager* board = BoardManager::main.get();
    if (!gm || !board) return;
    ++gm->curOreoMilkHeight;
    board->GenerateMilkTileRow(gm->curOreoMilkHeight);
    if (gm->curOreoMilkHeight != gm->targetOreoMilkHeight) return;
    destroying = true;
    gm->canMakeOreoCracker = true;
    for (auto& bell : board->listCowBell)
        if (GameObject* b = bell.get()) Destroy(b);
    board->listCowBell.clear();
    // The loop walks a copy, since the member list is emptied before the cartons, possibly
    // including this one, are destroyed.
    auto cartons = board->listMilkCarton;
    board->listMilkCarton.clear();
    for (auto& c : cartons)
        if (auto* carton = dynamic_cast<MilkCarton*>(c.get())) carton->DestroyMilkCarton();
}

void MilkCarton::DestroyMilkCarton() {
    Crush();
    ReleaseCell();
    Destroy(gameObject());
}

// ---------------------------------------------------------------- SpriteDrink

void SpriteDrink::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
    RememberBirth();
}

void SpriteDrink::Initialize(int drinkId, int level) {
    Initialize();
    DrinkID = drinkId;
    Level = level + 1;
    // `level` is 0-based here while `Level` counts remaining hits: drink 2 with level 1 gives
    // `Level` 2 and type 51 + 6 + 1 = 58.
    blockType = IBlockType(51 + 3 * drinkId + level);
}

void SpriteDrink::Start() {
    BlockInterface::Start();
    if (Level >= 1 && Level <= 3) boardfx::SetSprite(gameObject(), levelSprites[Level - 1]);
}

void SpriteDrink::BlockCrush(int fromCrushId, int subId) {
    // The event is used up before the ids are compared, so a hit that matches neither id still
    // counts as this event's hit.
    if (!AcceptHit()) return;
    if (DrinkID == fromCrushId || DrinkID == subId) CrushSpriteDrink();
}

void SpriteDrink::CrushSpriteDrink() {
    if (destroying) return;
    --Level;
    if (Level > 0) {
        if (Level <= 3) boardfx::SetSprite(gameObject(), levelSprites[Level - 1]);
        // Keeps the type in step with the hits left: drink 2 falling from `Level` 3 to 2 becomes
        // 51 + 6 + 1 = 58.
        blockType = IBlockType(51 + 3 * DrinkID + (Level - 1));
        return;
    }
    if (GameMain* gm = GameMain::main.get()) gm->DecreaseCollect(int(CollectBlockType::CarbonatedDrink), true);
    Crush();
    ReleaseCell();
    Slot* s = slot.get();
    Destroy(gameObject());
    if (s) BoardHooks::CheckRescueGingerMan(s->x, s->y);
}

}  // namespace zoble

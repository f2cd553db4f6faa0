/*
 * Rolls the small and large candies across the board. A small candy reads its start cell, leaves
 * the slot and moves cell by cell, crushing as it goes, until its target, an uncrushable cell, a
 * pocket or another candy ends the roll. Kinds with a partner effect override RemoveEffect, so
 * their shared ending runs later, from AfterEffect. Meeting another candy hands over to the large
 * one, which crushes a 3 x 3 square, then rolls that square along. Both sizes raise GameMain's
 * rolling counter, hold slot gravity and play a loop, and give these back when the roll ends.
 */
#include "board/combination/CandyMixEffects.h"

#include <algorithm>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/ChipKinds.h"
#include "board/OtherBlocks.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "board/combination/LineAreaMixEffects.h"
#include "board/combination/RainbowMixEffects.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {

constexpr int kMaxWidth = 9;  // a roll aims this many cells away, clamped to the board

// Without a board or its data the size falls back to 9, so the target arithmetic still has a
// number to clamp against.
int BoardWidth() {
    BoardManager* bm = BoardManager::main;
    return bm && bm->boardData ? bm->boardData->width : 9;
}
int BoardHeight() {
    BoardManager* bm = BoardManager::main;
    return bm && bm->boardData ? bm->boardData->height : 9;
}
// Null stands for a cell off the board, and the loops below use that as their edge test instead of
// checking coordinates themselves.
Slot* At(int x, int y) {
    BoardManager* bm = BoardManager::main;
    if (!bm || x < 0 || y < 0 || x >= BoardWidth() || y >= BoardHeight()) return nullptr;
    return bm->GetSlot(x, y);
}
Vector3 CellPosition(int x, int y) {
    BoardManager* bm = BoardManager::main;
    return bm ? bm->GetSlotPosition(x, y) : Vector3{};
}
// The y axis grows toward Top. A side that is not one of the four straight ones gives (0, 0),
// which would never advance a roll, so callers test Straight as well.
void Dir(Side side, int& dx, int& dy) {
    dx = side == Side::Right ? 1 : side == Side::Left ? -1 : 0;
    dy = side == Side::Top ? 1 : side == Side::Bottom ? -1 : 0;
}
bool Straight(Side s) { return s == Side::Top || s == Side::Bottom || s == Side::Right || s == Side::Left; }
// The rolling art faces Top at 0 degrees, and positive angles turn it counterclockwise, so Right
// is -90.
float TurnOf(Side s) {
    switch (s) {
        case Side::Bottom: return 180.f;
        case Side::Right: return -90.f;
        case Side::Left: return 90.f;
        default: return 0.f;
    }
}
/// The side from which a cell is refilled.
Side RefillSide(const Slot* s) {
    // Pieces come in from the side opposite to their drop: a cell dropping Right is refilled from
    // the Left. The default covers the ordinary downward drop, refilled from Top.
    switch (s->dropDirection) {
        case DropDirection::Right: return Side::Left;
        case DropDirection::Left: return Side::Right;
        case DropDirection::Up: return Side::Bottom;
        default: return Side::Top;
    }
}
// Relies on the six colour variants of an effect standing in a row in the enum, starting with red:
// colour 2 picks red + 2. A piece without a colour (id -1) gets null, and callers then skip the
// effect.
GameObject* ColourEffect(SpawnStringEffectType red, int colour) {
    if (colour < 0 || colour > 5) return nullptr;
    return SpawnStringEffect::GetSpawnEffectObject(static_cast<SpawnStringEffectType>(static_cast<int>(red) + colour));
}
// Keeps the list free of duplicates, so the loop that releases the holds resumes a slot once even
// if it was crossed or crushed repeatedly.
void Remember(std::vector<Ref<Slot>>& list, Slot* s) {
    for (auto& r : list)
        if (r.get() == s) return;
    list.emplace_back(s);
}
void ShakeCamera(float duration, float strength) {
    if (Camera* cam = Camera::main()) DOShakePosition(cam->transform(), duration, strength, 10, 90, false, true);
}
bool JellyGoal() { return BoardManager::main && BoardManager::main->Target() == GoalTarget::Jelly; }

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Small candy

void SmallCandyMixEffect::InstallHooks() {
    BoardHooks::smallCandyRolling = [](GameObject* mix, Slot* slot, Side side) {
        auto* candy = mix ? mix->GetComponent<SmallCandyMixEffect>() : nullptr;
        if (!candy) {
            if (mix) boardfx::Despawn(mix);
            return;
        }
        // Rolling takes its start cell from the slot that holds the candy, so a candy not yet
        // seated in this slot has to be put there first.
        if (slot && (!candy->parentSlot || candy->parentSlot.get() != slot->slotForChip)) slot->SetChip(candy);
        candy->Rolling(side);
    };
}

// Objects come back from a pool with their old field values. A finished_ flag left at true would
// make BaseEndRolling return at once, leaving gravity held and the object on the board.
void SmallCandyMixEffect::OnSpawned() {
    BombMixEffect::OnSpawned();
    isAfterEffect = false;
    IsPaintedJelly = false;
    finished_ = false;
    lastPositionSlot.reset();
    listTrampledSlotGravity.clear();
    objMixAddEffect.reset();
    objRollingCandy.reset();
    startSlot.reset();
    rollingSound = 0;
}

void SmallCandyMixEffect::OnDespawned() {
    BombMixEffect::OnDespawned();
    // Covers a candy that is despawned in the middle of a roll. After a normal end the handle is
    // already 0 and nothing is stopped twice.
    if (rollingSound) PlayHost::Get().StopLoop(rollingSound);
    rollingSound = 0;
}

void SmallCandyMixEffect::CreateMix(Side side) {
    MakeEffect();
    StartCoroutine(WaitCreateMix(MakeWait(), side));
}

// Drops are locked while the make effect plays: 0.5 s for the line bomb kind, 1 s for the area
// bomb kind. With a wait of 0 the lock is set and cleared without a pause in between, and the roll
// starts directly.
Routine SmallCandyMixEffect::WaitCreateMix(float wait, Side side) {
    if (GameMain::main) GameMain::main->isLockDrop = true;
    if (wait > 0) co_await WaitForSeconds(wait);
    if (GameMain::main) GameMain::main->isLockDrop = false;
    Rolling(side);
}

// A lasting hold goes into the list because BaseEndRolling has to release it. The timed hold of
// 0.2 s runs out by itself and is not remembered.
void SmallCandyMixEffect::Trample(Slot* s, bool forever) {
    if (!s) return;
    if (forever) {
        s->PauseGravity(0);
        Remember(listTrampledSlotGravity, s);
    } else {
        s->PauseGravity(slotDropLockTime);
    }
}

// The current IsPaintedJelly goes along with the hit, so once the candy has crossed a painted
// cell, its later crushes carry the paint too.
void SmallCandyMixEffect::CrushCell(Slot* s) {
    if (BoardManager* bm = BoardManager::main)
        bm->SlotCrush(s->x, s->y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, Side::Null, IsPaintedJelly, -1);
}

void SmallCandyMixEffect::Rolling(Side side) {
    Slot* cell = HolderSlot();
    if (cell) {
        // The cell and its coordinates are saved now because ParentRemove below cuts the link to
        // the slot, and RollingProcess starts from these values.
        startSlot = cell;
        startSlotX = cell->x;
        startSlotY = cell->y;
        Trample(cell, side == Side::Top);
        IsPaintedJelly = cell->IsPaintedJelly;
    }
    // The candy leaves its cell first so the crush of the start cell cannot hit the candy itself.
    ParentRemove();
    // A start cell with a block on it is left alone; otherwise the cell the candy has just left is
    // crushed like the ones it will enter.
    if (cell && !cell->GetBlock()) CrushCell(cell);
    if (GameObject* roll = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandyRolling)) {
        roll->transform()->position(transform()->position());
        objRollingCandy = roll;
    }
    // Has to follow the creation of objRollingCandy, since the overrides hang their add-on effect
    // on that object and return early without it.
    AfterRollingObjectCreate();
    PlayHost::Get().PlaySoundCapped("CandyBombStart");
    rollingSound = PlayHost::Get().PlayLoop("CandyBombRollingLoop");
    // Balanced by one decrement where the roll ends: at a corner hit, in a pocket, at the last
    // cell, or in ChangeLargeCandy when the candy is merged.
    if (GameMain::main) ++GameMain::main->rolling;
    StartCoroutine(RollingProcess(side));
}

Routine SmallCandyMixEffect::RollingProcess(Side side) {
    // The generation identifies this use of the pooled object. It is compared after the wait in
    // each step, and a different value means the object now serves another piece, which this
    // routine must not touch.
    const int gen = spawnGeneration();
    int x = startSlotX, y = startSlotY;
    int tx = x, ty = y;
    // The target is the edge cell, at most kMaxWidth away. From y = 3 on a board 9 high, Top gives
    // min(8, 12) = 8, so five steps, and Bottom gives max(0, -6) = 0, so three.
    switch (side) {
        case Side::Top: ty = std::min(BoardHeight() - 1, y + kMaxWidth); break;
        case Side::Bottom: ty = std::max(0, y - kMaxWidth); break;
        case Side::Right: tx = std::min(BoardWidth() - 1, x + kMaxWidth); break;
        case Side::Left: tx = std::max(0, x - kMaxWidth); break;
        default: break;
    }
    if (objRollingCandy) objRollingCandy->transform()->localEulerAngles(Vector3(0, 0, TurnOf(side)));
    if (!Straight(side)) {
        // A hit from a corner gives no straight way to go: the candy stops where it is, cleanly.
        if (GameMain::main) {
            --GameMain::main->rolling;
            GameMain::main->EventCounter();
        }
        lastPositionSlot = startSlot;
        // The base versions are called directly, so a kind with a follow-up does not set it off
        // when the candy has not rolled.
        BaseRemoveEffect();
        BaseEndRolling();
        co_return;
    }
    int dx = 0, dy = 0;
    Dir(side, dx, dy);
    Slot* last = startSlot.get();
    while (x != tx || y != ty) {
        const int nx = x + dx, ny = y + dy;
        Slot* s = At(nx, ny);
        // Tested before the move, so the candy stops in front of a cell that cannot be crushed and
        // does not enter it.
        if (!s || !s->canBeCrush) break;
        Chip* other = s->GetChip();
        // Two candies merge only if no block covers the one ahead. A covered candy is treated as
        // an ordinary cell and gets crushed in the normal step.
        if (other && other != this && other->chipType == ChipType::CandyChip && !s->GetBlock()) {
            static_cast<CandyChip*>(other)->CrushCandyChip();
            Slot* prev = At(x, y);
            startSlot = prev;
            // The large candy is made in prev, the cell the small one stands in, and s is passed
            // as the cell of the candy it met. The rolling counter stays raised until that routine
            // runs, so the board does not count as settled in between.
            StartCoroutine(ChangeLargeCandy(side, prev, s));
            ShakeCamera(0.2f, 3.f);
            co_return;
        }
        // A pocket swallows the candy: the roll ends in that cell without crushing it. The cell is
        // stored as the last position first, because a follow-up started by RemoveEffect is placed
        // there.
        if (auto* pocket = dynamic_cast<Pocket*>(s->GetBlock())) {
            pocket->GoalIn(side);
            lastPositionSlot = s;
            if (GameMain::main) {
                --GameMain::main->rolling;
                GameMain::main->EventCounter();
            }
            RemoveEffect();
            EndRolling();
            co_return;
        }
        if (objRollingCandy)
            boardfx::TweenMove(objRollingCandy->transform(), s->transform()->position() + Vector3(0, 0, -1), RollingMoveDelay);
        // The wait equals the length of the move tween, so the crush lands when the candy visibly
        // reaches the cell.
        co_await WaitForSeconds(RollingMoveDelay);
        if (spawnGeneration() != gen) co_return;
        s = At(nx, ny);
        if (!s) break;
        // Paint is picked up before the crush, so a painted cell already counts for its own hit.
        if (s->IsPaintedJelly) IsPaintedJelly = true;
        CrushCell(s);
        // Rolling Top through cells that drop downward goes against their refill, so those cells
        // stay held until BaseEndRolling and nothing falls into the path. In other directions the
        // cell is freed after 0.2 s.
        Trample(s, side == RefillSide(s));
        last = s;
        x = nx;
        y = ny;
    }
    lastPositionSlot = last ? last : startSlot.get();
    if (GameMain::main) {
        --GameMain::main->rolling;
        GameMain::main->EventCounter();
    }
    PlayHost::Get().PlaySoundCapped("CandyBombRemove");
    // Both calls are virtual. The plain candy finishes here, while a follow-up kind starts
    // AfterEffect and has an empty EndRolling, so its holds last until the follow-up is done.
    RemoveEffect();
    EndRolling();
}

void SmallCandyMixEffect::RemoveEffect() { BaseRemoveEffect(); }
void SmallCandyMixEffect::EndRolling() { BaseEndRolling(); }

// May be called again without harm, because both references are reset once their objects have been
// despawned.
void SmallCandyMixEffect::BaseRemoveEffect() {
    if (objRollingCandy) {
        if (GameObject* fx = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::CandyCrush)) {
            fx->transform()->position(objRollingCandy->transform()->position());
            boardfx::Despawn(fx, 0.6f);
        }
        boardfx::Despawn(objRollingCandy.get());
    }
    objRollingCandy.reset();
    if (objMixAddEffect) boardfx::Despawn(objMixAddEffect.get());
    objMixAddEffect.reset();
}

// The finished_ flag lets this run once per spawn. The object is despawned last, after its gravity
// holds and its sound loop have been given back.
void SmallCandyMixEffect::BaseEndRolling() {
    if (finished_) return;
    finished_ = true;
    for (auto& s : listTrampledSlotGravity)
        if (s) s->ResumeGravity();
    listTrampledSlotGravity.clear();
    if (rollingSound) PlayHost::Get().StopLoop(rollingSound);
    rollingSound = 0;
    SlotGravity::Reshading();
    boardfx::Despawn(gameObject());
}

Routine SmallCandyMixEffect::ChangeLargeCandy(Side side, Ref<Slot> toSlot, Ref<Slot> fromSlot) {
    co_await NextFrame{};
    lastPositionSlot = toSlot;
    if (GameMain::main) {
        --GameMain::main->rolling;
        GameMain::main->EventCounter();
    }
    // Where the large candy is made must not hold the small one's cells.
    Ref<Slot> to = toSlot, from = fromSlot;
    // In a follow-up kind this also sets off the partner's effect at toSlot, in addition to the
    // large candy made below.
    RemoveEffect();
    EndRolling();
    if (!to) co_return;
    GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::LargeCandyMixEffect);
    auto* large = obj ? obj->GetComponent<LargeCandyMixEffect>() : nullptr;
    if (!large) {
        if (obj) boardfx::Despawn(obj);
        co_return;
    }
    // A bring-down piece, or a chip held inside a block, must survive the large candy using its
    // slot. It is remembered here and seated again after the large candy has left.
    Chip* keep = nullptr;
    if (Chip* c = to->GetChip()) {
        const bool holds = to->GetBlock() && MapData::IsBlockTypeIncludingChip(to->GetBlock()->blockType);
        if (c->chipType == ChipType::BringDown || holds) keep = c;
    }
    large->id = id;
    // The large candy sits in the slot only for a moment: its Rolling reads the start cell from
    // there and then removes itself, which frees the slot for the kept chip.
    to->SetChip(large);
    large->transform()->localPosition(Vector3::zero());
    large->Rolling(side, to.get(), from.get());
    if (keep && !keep->destroing) {
        to->SetChip(keep);
        keep->transform()->localPosition(Vector3::zero());
    }
}

// ---------------------------------------------------------------------------------------------------------
// Follow-up kinds

void SmallCandyAfterMixEffect::OnSpawned() {
    // The base version clears isAfterEffect, so the flag has to be set after it.
    SmallCandyMixEffect::OnSpawned();
    isAfterEffect = true;
}

// The follow-up takes several frames, so the ending moves into a coroutine, and AfterEffect itself
// calls BaseEndRolling at its end.
void SmallCandyAfterMixEffect::RemoveEffect() { StartCoroutine(AfterEffect()); }

Routine SmallCandyAfterMixEffect::AfterEffect() {
    BaseRemoveEffect();
    const Vector3 at = transform()->position();
    GameObject* obj = GetAfterChipEffect();
    Chip* c = obj ? obj->GetComponent<Chip>() : nullptr;
    Slot* cell = lastPositionSlot.get();
    if (!c || !cell) {
        // Nothing follows: the roll still ends and frees its cells.
        if (obj) boardfx::Despawn(obj);
        isAfterEffect = false;
        BaseEndRolling();
        co_return;
    }
    // Set before the follow-up starts, because the double line bomb reads it to choose its effect
    // and to skip removing itself from the slot.
    c->isCandyMix = true;
    // Only the piece's own link to the slot is set. SetChip is not called, so the chip lying in
    // the cell is not replaced.
    c->parentSlot = cell->slotForChip;
    c->transform()->position(cell->transform()->position() + Vector3(0, 0, -1));
    // The rainbow is waited for until its lock falls, the double line bomb is started and runs on
    // alone, and another piece is destroyed and waited for up to 5 s. The generation checks end a
    // wait when the pooled piece has been reused.
    if (auto* rainbow = dynamic_cast<RainbowChipMixEffect*>(c)) {
        rainbow->StartMixEffect();
        const Ref<RainbowChipMixEffect> r(rainbow);
        const int g = rainbow->spawnGeneration();
        while (r && r->spawnGeneration() == g && r->destroingLock) co_await NextFrame{};
    } else if (auto* hv = dynamic_cast<HVBombMixEffect*>(c)) {
        hv->StartMixEffect();
    } else {
        const Ref<Chip> piece(c);
        const int g = c->spawnGeneration();
        c->DestroyChip(-1, Side::Null, false);
        for (float t = 0; t < 5.f && piece && piece->spawnGeneration() == g && piece->gameObject()->activeSelf();
             t += Time::deltaTime())
            co_await NextFrame{};
    }
    (void)at;
    isAfterEffect = false;
    BaseEndRolling();
}

void SmallCandyHVBombMixEffect::MakeEffect() {
    if (GameObject* fx = ColourEffect(SpawnStringEffectType::SmallCandyHVMixMakeRed, id)) {
        fx->transform()->position(transform()->position() + Vector3(0, 0, -1));
        // Half a second is also this kind's MakeWait, so the effect goes away as the roll begins.
        boardfx::Despawn(fx, 0.5f);
    }
}

void SmallCandyHVBombMixEffect::AfterRollingObjectCreate() {
    if (!objRollingCandy) return;
    if (GameObject* add = ColourEffect(SpawnStringEffectType::SmallCandyHVMixLineRed, id)) {
        add->transform()->SetParent(objRollingCandy->transform(), false);
        add->transform()->localPosition(Vector3(0, 0, -2));
        // Stored so that BaseRemoveEffect despawns the add-on together with the rolling object it
        // hangs on.
        objMixAddEffect = add;
    }
}

GameObject* SmallCandyHVBombMixEffect::GetAfterChipEffect() {
    GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::CandyAfterMixEffectHVBomb);
    // The follow-up takes over the candy's colour, which its crushes pass on and its coloured
    // effect is chosen by.
    if (Chip* c = obj ? obj->GetComponent<Chip>() : nullptr) c->id = id;
    return obj;
}

void SmallCandySimpleBombMixEffect::MakeEffect() {
    if (GameObject* fx = ColourEffect(SpawnStringEffectType::SmallCandyBombMixMakeRed, id)) {
        fx->transform()->position(transform()->position() + Vector3(0, 0, -1));
        // One second, matching this kind's MakeWait.
        boardfx::Despawn(fx, 1.f);
    }
}

void SmallCandySimpleBombMixEffect::AfterRollingObjectCreate() {
    if (!objRollingCandy) return;
    if (GameObject* add = ColourEffect(SpawnStringEffectType::SmallCandyBombMixLineRed, id)) {
        add->transform()->SetParent(objRollingCandy->transform(), false);
        add->transform()->localPosition(Vector3(0, 0, -2));
        objMixAddEffect = add;
    }
}

GameObject* SmallCandySimpleBombMixEffect::GetAfterChipEffect() {
    GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::CandyAfterMixEffectBomb);
    if (Chip* c = obj ? obj->GetComponent<Chip>() : nullptr) c->id = id;
    return obj;
}

void SmallCandyRainbowBombMixEffect::AfterRollingObjectCreate() {
    // An empty template name means the rolling candy carries no add-on.
    if (!objRollingCandy || PrefabRollingEffect.empty()) return;
    if (GameObject* add = boardfx::Spawn(poolname::GameEffect, PrefabRollingEffect)) {
        add->transform()->SetParent(objRollingCandy->transform(), false);
        add->transform()->localPosition(Vector3::zero());
        objRollingEffect = add;
        objMixAddEffect = add;
    }
}

GameObject* SmallCandyRainbowBombMixEffect::GetAfterChipEffect() {
    GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowChipMixEffect);
    if (auto* r = obj ? obj->GetComponent<RainbowChipMixEffect>() : nullptr) {
        // The colour of this combination, never one a pooled rainbow kept from an earlier use.
        r->targetId = targetId;
        r->id = targetId;
    }
    return obj;
}

void SmallCandyRainbowBombMixEffect::OnDespawned() {
    SmallCandyMixEffect::OnDespawned();
    if (objRollingEffect) boardfx::Despawn(objRollingEffect.get());
    objRollingEffect.reset();
}

// ---------------------------------------------------------------------------------------------------------
// Large candy

void LargeCandyMixEffect::OnDespawned() {
    BombMixEffect::OnDespawned();
    if (rollingSound) PlayHost::Get().StopLoop(rollingSound);
    rollingSound = 0;
}

// Per-use state is reset here, since this class has no OnSpawned of its own. The start cell has to
// be read before ParentRemove cuts the link to the slot.
void LargeCandyMixEffect::Rolling(Side side, Slot* a, Slot* b) {
    finished_ = false;
    listTrampledSlotGravity.clear();
    objRollingCandy.reset();
    if (Slot* cell = HolderSlot()) {
        startSlotX = cell->x;
        startSlotY = cell->y;
        IsPaintedJelly = cell->IsPaintedJelly;
    }
    holdingSlotA = a;
    holdingSlotB = b;
    if (GameMain::main) ++GameMain::main->rolling;
    ParentRemove();
    StartCoroutine(preRollingProcess(side));
    PlayHost::Get().PlaySoundCapped("CandyBombStart");
    rollingSound = PlayHost::Get().PlayLoop("CandyBombCandyBombMixRollingLoop");
}

bool LargeCandyMixEffect::AnyPaintedAround(int cx, int cy) const {
    for (int x = cx - 1; x <= cx + 1; ++x)
        for (int y = cy - 1; y <= cy + 1; ++y)
            if (Slot* s = At(x, y); s && s->IsPaintedJelly) return true;
    return false;
}

// Does no bounds check; the callers look the cell up with At first and skip the ones off the
// board.
void LargeCandyMixEffect::CrushCell(int x, int y) {
    if (BoardManager* bm = BoardManager::main)
        bm->SlotCrush(x, y, false, ScoreType::Match3, true, 0, id, Side::Null, IsPaintedJelly, -1);
}

// Runs the make phase: 0.3 s for the effect, the crush of the starting square, 0.2 s more, then
// the roll. The rolling object appears only after the second wait.
Routine LargeCandyMixEffect::preRollingProcess(Side side) {
    const int gen = spawnGeneration();
    if (GameObject* make = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::LargeCandyMake)) {
        make->transform()->position(transform()->position() + Vector3(0, 0, -1));
        boardfx::Despawn(make, 0.5f);
    }
    co_await WaitForSeconds(0.3f);
    if (spawnGeneration() != gen) co_return;
    if (holdingSlotA) holdingSlotA->ResumeGravity();
    if (holdingSlotB) holdingSlotB->ResumeGravity();
    // With a jelly goal, one painted cell in the square is enough to paint the whole of it. This
    // is read before the crush so that all nine hits carry the paint.
    if (JellyGoal() && AnyPaintedAround(startSlotX, startSlotY)) IsPaintedJelly = true;
    co_await NextFrame{};
    for (int x = startSlotX - 1; x <= startSlotX + 1; ++x)
        for (int y = startSlotY + 1; y >= startSlotY - 1; --y) {
            Slot* s = At(x, y);
            if (!s) continue;
            CrushCell(x, y);
            Remember(listTrampledSlotGravity, s);
            // The square is held open-ended so that nothing drops in under the body.
            // RollingProcess releases these cells as the body leaves them or when it stops.
            s->PauseGravity(0);
        }
    co_await WaitForSeconds(0.2f);
    if (spawnGeneration() != gen) co_return;
    if (GameObject* roll = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::LargeCandyRolling)) {
        roll->transform()->position(transform()->position());
        roll->transform()->localScale(Vector3(1, 1, 1));
        objRollingCandy = roll;
    }
    StartCoroutine(RollingProcess(side));
}

Routine LargeCandyMixEffect::RollingProcess(Side side) {
    const int gen = spawnGeneration();
    int x = startSlotX, y = startSlotY;
    int tx = x, ty = y;
    const int w = BoardWidth(), h = BoardHeight();
    // The target is for the centre, one cell short of the edge, as the body reaches one further.
    // From y = 3 on a board 9 high, Top gives min(7, 12) = 7, and the body ends on rows 6 to 8.
    switch (side) {
        case Side::Top: ty = std::min(h - 2, y + kMaxWidth); break;
        case Side::Bottom: ty = std::max(1, y - kMaxWidth); break;
        case Side::Right: tx = std::min(w - 2, x + kMaxWidth); break;
        case Side::Left: tx = std::max(1, x - kMaxWidth); break;
        default: break;
    }
    if (objRollingCandy) objRollingCandy->transform()->localEulerAngles(Vector3(0, 0, TurnOf(side)));
    int dx = 0, dy = 0;
    Dir(side, dx, dy);
    // The tables hold offsets from the centre. Front is applied to the new centre and back to the
    // old one: rolling Right from (3, 4) to (4, 4) crushes column 5 and releases column 2, rows 3
    // to 5 in both.
    const int(*front)[2] = side == Side::Top      ? rollingMoveBlockOrderSideTop
                           : side == Side::Bottom ? rollingMoveBlockOrderSideBottom
                           : side == Side::Right  ? rollingMoveBlockOrderSideRight
                                                  : rollingMoveBlockOrderSideLeft;
    const int(*back)[2] = side == Side::Top      ? rollingMoveBlockOrderSideBottom
                          : side == Side::Bottom ? rollingMoveBlockOrderSideTop
                          : side == Side::Right  ? rollingMoveBlockOrderSideLeft
                                                 : rollingMoveBlockOrderSideRight;
    // The body already crosses the edge on that side: it does not roll.
    const bool stopRolling = !Straight(side) || (tx - x) * dx + (ty - y) * dy < 0;
    // With the centre at y = 8 on a board 9 high, Top gives a target of 7 and a product of -1.
    // Stepping would lead away from the target and the loop would not meet it, so it is skipped.
    while (!stopRolling && (x != tx || y != ty)) {
        const int ox = x, oy = y;
        x += dx;
        y += dy;
        if (objRollingCandy)
            boardfx::TweenMove(objRollingCandy->transform(), CellPosition(x, y) + Vector3(0, 0, -1), RollingMoveDelay);
        ShakeCamera(RollingMoveDelay, 0.1f);
        co_await WaitForSeconds(RollingMoveDelay);
        if (spawnGeneration() != gen) co_return;
        // The front cells are checked for paint in a pass of their own, so one painted cell marks
        // all three hits of this step.
        if (JellyGoal())
            for (int i = 0; i < 3; ++i)
                if (Slot* s = At(x + front[i][0], y + front[i][1]); s && s->IsPaintedJelly) IsPaintedJelly = true;
        for (int i = 0; i < 3; ++i) {
            const int fx = x + front[i][0], fy = y + front[i][1];
            if (Slot* s = At(fx, fy)) {
                CrushCell(fx, fy);
                Remember(listTrampledSlotGravity, s);
                s->PauseGravity(0);
            }
            if (Slot* b = At(ox + back[i][0], oy + back[i][1])) {
                b->ResumeGravity();
                // Taken off the list as well, so the release at the end does not resume the same
                // cell a second time.
                std::erase_if(listTrampledSlotGravity, [b](const Ref<Slot>& r) { return r.get() == b; });
            }
        }
    }
    if (JellyGoal() && AnyPaintedAround(x, y)) IsPaintedJelly = true;
    co_await NextFrame{};
    if (spawnGeneration() != gen) co_return;
    for (int cx = x - 1; cx <= x + 1; ++cx)
        for (int cy = y + 1; cy >= y - 1; --cy) {
            Slot* s = At(cx, cy);
            if (!s) continue;
            // A body that could not roll has already crushed this square in preRollingProcess. One
            // that merely had no distance to cover still crushes it again.
            if (!stopRolling) CrushCell(cx, cy);
        }
    // Every cell the body held is free again, whether or not it lay in the last square.
    for (auto& s : listTrampledSlotGravity)
        if (s) s->ResumeGravity();
    listTrampledSlotGravity.clear();
    // The closing effect belongs where the rolling object stopped; the piece's own position serves
    // only when there was no such object.
    Vector3 at = transform()->position();
    if (objRollingCandy) {
        at = objRollingCandy->transform()->position();
        boardfx::Despawn(objRollingCandy.get());
    }
    objRollingCandy.reset();
    SlotGravity::Reshading();
    if (GameObject* fx = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::LargeCandyCrush)) {
        fx->transform()->position(at);
        boardfx::Despawn(fx, 0.6f);
    }
    // The counter goes down after the cells are free and Reshading has run, so EventCounter is
    // called on a released board.
    if (GameMain::main) {
        --GameMain::main->rolling;
        GameMain::main->EventCounter();
    }
    if (rollingSound) PlayHost::Get().StopLoop(rollingSound);
    rollingSound = 0;
    PlayHost::Get().PlaySoundCapped("CandyBombCandyBombMixRollingEnd");
    finished_ = true;
    boardfx::Despawn(gameObject());
}

}  // namespace zoble

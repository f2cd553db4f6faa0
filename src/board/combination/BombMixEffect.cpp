#include "board/combination/BombMixEffect.h"

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "board/combination/CandyMixEffects.h"
#include "board/combination/LineAreaMixEffects.h"
#include "engine/GameObject.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

void BombMixEffect::Mix(ChipType pa, ChipType pb, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                        Side swapDirection) {
    Mix(BombPair(static_cast<int>(pa), static_cast<int>(pb)), slot, slotFrom, targetId, subId, swapDirection);
}

void BombMixEffect::Mix(const BombPair& pair, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                        Side swapDirection) {
    if (!ContainsPair(pair)) return;
    Slot* cell = slot ? slot->slot : nullptr;
    Slot* cellFrom = slotFrom ? slotFrom->slot : nullptr;
    if (MapData::main && MapData::main->target == GoalTarget::Jelly && cell && cellFrom &&
        (cell->IsPaintedJelly || cellFrom->IsPaintedJelly)) {
        cell->PaintJelly(true);
        cellFrom->PaintJelly(true);
    }
    lockGravitySlot = cell;
    lockGravitySlotFrom = cellFrom;
    if (cell) cell->PauseGravity(0);
    if (cellFrom) cellFrom->PauseGravity(0);
    const int value = BombPairTable::Value(pair.a, pair.b);
    GameObject* obj = SpawnStringBlock::GetSpawnBlockObject(static_cast<SpawnStringBlockType>(value));
    BombMixEffect* piece = obj ? obj->GetComponent<BombMixEffect>() : nullptr;
    if (!piece || !slot) {
        // No template for this pair: nothing is set off, and the two cells must not stay paused.
        if (obj) boardfx::Despawn(obj);
        if (cell) cell->ResumeGravity();
        if (cellFrom) cellFrom->ResumeGravity();
        return;
    }
    slot->SetChip(piece);
    piece->transform()->localPosition(Vector3::zero());
    piece->id = targetId;
    piece->targetId = targetId;
    piece->subId = subId;
    // A combination never falls and is never part of a match while it runs.
    piece->canMove = false;
    // The candy kinds roll from the swap's cell and hold their own cells.
    if (auto* small = dynamic_cast<SmallCandyMixEffect*>(piece)) {
        if (cell) cell->ResumeGravity();
        if (cellFrom) cellFrom->ResumeGravity();
        PlayHost::Get().PlaySoundCapped("Fusion");
        small->CreateMix(swapDirection);
        return;
    }
    if (auto* large = dynamic_cast<LargeCandyMixEffect*>(piece)) {
        if (cell) large->transform()->position(cell->transform()->position());
        PlayHost::Get().PlaySoundCapped("Fusion");
        large->Rolling(swapDirection, cell, cellFrom);
        return;
    }
    piece->StartMixEffect();
    const bool candyBomb = (pair.a == static_cast<int>(ChipType::SimpleBomb) && pair.b == static_cast<int>(ChipType::CandyChip)) ||
                           (pair.b == static_cast<int>(ChipType::SimpleBomb) && pair.a == static_cast<int>(ChipType::CandyChip));
    if (candyBomb) PlayHost::Get().PlaySound("Fusion", 0.2f);
    else PlayHost::Get().PlaySoundCapped("Fusion");
    // The candy kinds (built with the candy combinations) handle their own cells; every other kind lets
    // the partner cell refill after a short pause while the target cell waits for the release.
    if (lockGravitySlotFrom) lockGravitySlotFrom->PauseGravity(0.24f);
}

void BombMixEffect::OnSpawned() {
    Chip::OnSpawned();
    destroingLock = true;
}

Routine BombMixEffect::WaitForHolder() {
    while (!parentSlot) co_await NextFrame{};
}

Slot* BombMixEffect::HolderSlot() const { return parentSlot ? parentSlot->slot : nullptr; }

void BombMixEffect::Release() {
    destroingLock = false;
    StartCoroutine(DestroyChipFunction());
}

Routine BombMixEffect::DestroyChipFunction() {
    const int gen = spawnGeneration();
    while (destroingLock) co_await NextFrame{};
    if (spawnGeneration() != gen || !gameObject()->activeSelf()) co_return;
    if (lockGravitySlot) lockGravitySlot->ResumeGravity();
    if (lockGravitySlotFrom) lockGravitySlotFrom->ResumeGravity();
    if (!isCandyMix) ParentRemove();
    boardfx::Despawn(gameObject());
}

}  // namespace zoble

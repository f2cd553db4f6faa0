#include "board/SlotGravity.h"

#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "play/GameMain.h"

namespace zoble {

using namespace zoble::engine;

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
    slotForChip = GetComponent<SlotForChip>();
}

void SlotGravity::Start() { Shading(); }

void SlotGravity::Update() { GravityReaction(); }

bool SlotGravity::GravityReaction() {
    bool moved = false;
    for (;;) {
        GameMain* gm = GameMain::main.get();
        if (!gm || !gm->CanIGravity()) return moved;
        if (!slotForChip || !slot) return moved;
        Chip* c = slotForChip->GetChip();
        if (!c) return moved;
        if (chip.get() != c) chip = c;
        if (!c->canMove) return moved;
        if ((c->transform()->position() - slot->Position()).sqrMagnitude() >= 1e-10f) return moved;
        Slot* d = slot->GetNearSlotDropDown();
        if (d && d->gravity && !d->GetChip() && !d->isPausingGravity) {
            d->SetChip(c);
            moved = true;
            continue;
        }
        if (slot->DropLock()) return moved;
        // Which side is tried first is drawn only when a slide can happen at all: a settled board asks
        // this of every cell each frame.
        if (!CanSlideTo(slot->GetNearSlotDropDownRight()) && !CanSlideTo(slot->GetNearSlotDropDownLeft()))
            return moved;
        if (Random::value() <= 0.5f) {
            SlideRight();
            SlideLeft();
        } else {
            SlideLeft();
            SlideRight();
        }
        return moved;
    }
}

bool SlotGravity::CanSlideTo(const Slot* t) {
    return t && t->gravity && !t->isPausingGravity && !t->GetChip() && t->GetShadow() && !t->GetChipShadow();
}

bool SlotGravity::Slide(Slot* t, Chip* c) {
    if (!c || !CanSlideTo(t)) return false;
    t->SetChip(c);
    return true;
}

bool SlotGravity::SlideLeft() { return slot && Slide(slot->GetNearSlotDropDownLeft(), chip.get()); }
bool SlotGravity::SlideRight() { return slot && Slide(slot->GetNearSlotDropDownRight(), chip.get()); }

bool SlotGravity::ComputeShading() {
    BoardManager* board = BoardManager::main.get();
    if (!board) return true;
    for (int x = 0; x < BoardManager::width(); ++x) {
        for (int y = 0; y < BoardManager::height(); ++y) {
            Slot* s = board->slots[std::size_t(y + 9 * x)].get();
            if (!s) return true;
            if (!s->GetBlock() && s->teleportTarget) break;
            if (!s->gravity || !s->GetNearSlotDropUp() || s->isPausingGravity) return true;
        }
    }
    return false;
}

void SlotGravity::Shading() { shadow = ComputeShading(); }

void SlotGravity::Reshading() {
    BoardManager* board = BoardManager::main.get();
    if (!board || !board->slotGroup) return;
    // Every cell computes the same board-wide value; compute it once and hand it to all.
    const bool value = ComputeShading();
    for (auto& ref : board->slots)
        if (Slot* s = ref.get(); s && s->slotGravity) s->slotGravity->shadow = value;
}

}  // namespace zoble

#include "board/SlotGravity.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "play/GameMain.h"

namespace zoble {

using namespace zoble::engine;

namespace {
// Set by hand (ZOBLE_GRAVITY_CHECK=1) to check every skip of a whole run: a miss ends the run at once.
const bool checkedByHand = std::getenv("ZOBLE_GRAVITY_CHECK") != nullptr;
}  // namespace

bool SlotGravity::checkIdle = checkedByHand;

namespace {
// Every cell put to sleep, for the changes that wake them all (entries of cells woken since are
// skipped by their ticket).
std::vector<HeldPiece::Sleeper>& AllSleepers() {
    static std::vector<HeldPiece::Sleeper> all;
    return all;
}
}  // namespace

void GravityInputs::Changed() {
    ++version_;
    ++pieces_;
    SlotGravity::WakeAll();
}

void SlotGravity::WakeAll() {
    std::vector<HeldPiece::Sleeper>& all = AllSleepers();
    if (all.empty()) return;
    std::vector<HeldPiece::Sleeper> wake;
    wake.swap(all);
    for (const HeldPiece::Sleeper& s : wake)
        if (SlotGravity* g = s.cell.get()) g->Wake(s.ticket);
}

void SlotGravity::Wake(unsigned ticket) {
    if (!Asleep(ticket)) return;
    asleep_ = false;
    // (A cell woken while its engine is being taken down stays off.)
    if (!enabled() && !gameObject()->IsDestroying() && Engine::CurrentOrNull()) enabled(true);
}

void SlotGravity::Sleep() {
    if (!slotForChip || (idleChip_ && !idleCanMove_)) return;
    asleep_ = true;
    ++sleepTicket_;
    std::vector<HeldPiece::Sleeper>& all = AllSleepers();
    if (all.size() >= 4096)
        std::erase_if(all, [](const HeldPiece::Sleeper& s) {
            const SlotGravity* g = s.cell.get();
            return !g || !g->Asleep(s.ticket);
        });
    all.push_back({this, sleepTicket_});
    slotForChip->chip.Watch(this, sleepTicket_);
    for (int i = 0; i < idleLooked_; ++i)
        if (SlotForChip* held = idleCells_[i]->slotForChip) held->chip.Watch(this, sleepTicket_);
    // While steps are checked the cell stays on, to check each frame that it has nothing to do.
    if (!checkIdle) enabled(false);
}

void SlotGravity::Awake() {
    slot = GetComponent<Slot>();
    slotForChip = GetComponent<SlotForChip>();
}

void SlotGravity::Start() { Shading(); }

// The cell outlives its gravity when a board is taken down in two steps (its gravity first, the cells
// after a pan): it must not keep reading a component that is gone.
void SlotGravity::OnDestroy() {
    if (slot && slot->slotGravity == this) slot->slotGravity = nullptr;
    GravityInputs::Changed();
}

void SlotGravity::Update() {
    if (asleep_) {
        if (checkIdle) {
            CheckIdle();
            return;
        }
        Wake(sleepTicket_);  // switched on by something else: take the step
    }
    if (skipIdle && Idle()) {
        if (checkIdle) CheckIdle();
        if (++idleFrames_ >= kFramesBeforeSleep) Sleep();
        return;
    }
    GravityReaction();
}

SlotGravity::Step SlotGravity::Next(Chip*& c, Slot*& below, Looked& looked) const {
    c = nullptr;
    below = nullptr;
    GameMain* gm = GameMain::main.get();
    if (!gm || !gm->CanIGravity()) return Step::Off;
    if (!slotForChip || !slot) return Step::Off;
    c = slotForChip->GetChip();
    if (!c || !c->canMove) return Step::Nothing;
    if ((c->transform()->position() - slot->Position()).sqrMagnitude() >= 1e-10f) {
        looked.away = true;
        return Step::Nothing;
    }
    Slot* d = slot->GetNearSlotDropDown();
    if (d && d->gravity) {
        const bool held = d->GetChip();
        if (!held && !d->isPausingGravity) {
            below = d;
            return Step::Fall;
        }
        looked.cells[looked.count] = d;
        looked.held[looked.count++] = held;
    }
    if (slot->DropLock()) return Step::Nothing;
    if (!CanSlideTo(slot->GetNearSlotDropDownRight(), looked) && !CanSlideTo(slot->GetNearSlotDropDownLeft(), looked))
        return Step::Nothing;
    return Step::Slide;
}

bool SlotGravity::GravityReaction() {
    bool moved = false;
    for (;;) {
        Chip* c = nullptr;
        Slot* below = nullptr;
        Looked looked;
        const Step step = Next(c, below, looked);
        if (c && chip.get() != c) chip = c;
        switch (step) {
            case Step::Off: return moved;
            case Step::Nothing: NoteIdle(c, looked); return moved;
            case Step::Fall:
                Wake(sleepTicket_);
                below->SetChip(c);
                moved = true;
                continue;
            case Step::Slide:
                idle_ = false;
                Wake(sleepTicket_);
                // Which side is tried first is drawn only when a slide can happen at all: a settled board
                // asks this of every cell each frame.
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
}

void SlotGravity::NoteIdle(const Chip* c, const Looked& looked) {
    // A chain of feeding cells changes with any piece along it, and a piece on its way to the cell
    // moves each frame: such a cell is asked again each frame.
    idle_ = !looked.chain && !looked.away;
    idleFrames_ = 0;
    if (!idle_) return;
    idleInputs_ = GravityInputs::Version();
    idlePieces_ = GravityInputs::Pieces();
    idleChip_ = c;
    idleCanMove_ = c && c->canMove;
    idleLooked_ = looked.count;
    for (int i = 0; i < looked.count; ++i) {
        idleCells_[i] = looked.cells[i];
        idleHeld_[i] = looked.held[i];
    }
}

bool SlotGravity::Idle() {
    // A destroyed cell or piece counts in the version, so the cells noted are still there.
    if (!idle_ || idleInputs_ != GravityInputs::Version()) return false;
    const Chip* c = slotForChip->GetChip();
    if (c != idleChip_) return false;
    if (c && c->canMove != idleCanMove_) return false;
    if (idlePieces_ == GravityInputs::Pieces()) return true;
    for (int i = 0; i < idleLooked_; ++i)
        if ((idleCells_[i]->GetChip() != nullptr) != idleHeld_[i]) return false;
    // The neighbours hold what they held: good until the next piece moves.
    idlePieces_ = GravityInputs::Pieces();
    return true;
}

void SlotGravity::CheckIdle() {
    Chip* c = nullptr;
    Slot* below = nullptr;
    Looked looked;
    const Step step = Next(c, below, looked);
    if (step != Step::Fall && step != Step::Slide && (!c || chip.get() == c)) return;
    ++idleMisses;
    Debug::LogError("gravity: cell " + std::to_string(slot ? slot->x : -1) + "," + std::to_string(slot ? slot->y : -1) +
                    " was skipped as idle but would " + (step == Step::Fall ? "fall" : step == Step::Slide ? "slide" : "take a new piece"));
    if (checkedByHand) std::abort();
}

bool SlotGravity::CanSlideTo(const Slot* t) {
    return t && t->gravity && !t->isPausingGravity && !t->GetChip() && t->GetShadow() && !t->GetChipShadow();
}

bool SlotGravity::CanSlideTo(const Slot* t, Looked& looked) {
    if (!t || !t->gravity || t->isPausingGravity) return false;
    const bool held = t->GetChip();
    looked.cells[looked.count] = t;
    looked.held[looked.count++] = held;
    if (held || !t->GetShadow()) return false;
    looked.chain = true;
    return !t->GetChipShadow();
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

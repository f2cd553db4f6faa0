/*
 * Animates what happens to pieces: swaps, teleports and the shake. SwapTwoItem starts a routine
 * that checks the refusals, slides the pieces, then either sets off a bomb mix or exchanges the
 * cells, sliding back when nothing matches. swaping_ admits one swap at a time and the animate
 * count is raised for its length, so each exit after that point must undo both while GameMain
 * still exists. Routines span frames, so pieces are held by Ref and tested again after a wait.
 * Teleports share teleports_, where the newest pass for a piece owns its size.
 */
#include "play/AnimationAssistant.h"

#include <algorithm>
#include <cmath>

#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/combination/BombMixEffect.h"
#include "board/combination/CombinationTemplates.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/Lightning.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

void AnimationAssistant::Awake() { main = this; }

void AnimationAssistant::Start() {
    BombMixEffect::Initialize();
    RegisterCombinationTemplates();
}

void AnimationAssistant::OnDestroy() {
    if (main.get() == this) main.reset();
}

void AnimationAssistant::SwapTwoItem(Chip* a, Chip* b, Side side) {
    if (!GameMain::main || !GameMain::main->isPlaying) return;
    StartCoroutine(SwapTwoItemRoutine(a, b, side));
}

Routine AnimationAssistant::SwapTwoItemRoutine(Chip* a, Chip* b, Side side) {
    GameMain* gm = GameMain::main;
    BoardManager* bm = BoardManager::main;
    // Refusals: the routine ends without any effect.
    if (swaping_) co_return;
    if (!a || !b || !a->parentSlot || !b->parentSlot || !a->parentSlot->slot || !b->parentSlot->slot) co_return;
    Slot* sa = a->parentSlot->slot;
    Slot* sb = b->parentSlot->slot;
    if (sa->GetBlock() || sb->GetBlock()) co_return;
    if (a->chipType == ChipType::MouseChip || b->chipType == ChipType::MouseChip) co_return;
    if (sa->IsControlLock || sb->IsControlLock) co_return;
    if (!bm || !bm->boardData || !gm || !MapData::main) co_return;
    if (!gm->CanIAnimate()) co_return;
    if (gm->MoveCount() < 1) co_return;
    auto& host = PlayHost::Get();
    if (host.IsOpenPopupNow()) co_return;

    auto& box = AppEventTempBox::m_TempBox();
    // While the move count is still at the map's starting value, the swap is compared with the
    // tutorial: 1 for the marked pair in either order, -1 for another pair, 0 when a coordinate is
    // -1.
    if (gm->MoveCount() == MapData::main->moveCount) {
        box.didAreaTutorialPlay = 0;
        const MapBoardData& bd = *bm->boardData;
        if (bd.tutorial1X != -1 && bd.tutorial1Y != -1 && bd.tutorial2X != -1 && bd.tutorial2Y != -1) {
            const bool on = (sa->x == bd.tutorial1X && sa->y == bd.tutorial1Y && sb->x == bd.tutorial2X &&
                             sb->y == bd.tutorial2Y) ||
                            (sb->x == bd.tutorial1X && sb->y == bd.tutorial1Y && sa->x == bd.tutorial2X &&
                             sa->y == bd.tutorial2Y);
            box.didAreaTutorialPlay = on ? 1 : -1;
        }
    }
    gm->EventCounter();
    gm->TurnStart();
    const bool mix = BombMixEffect::ContainsPair(a->chipType, b->chipType);
    ++gm->animate;
    swaping_ = true;
    const Vector3 posA = sa->transform()->position();
    const Vector3 posB = sb->transform()->position();
    const bool sameColumn = sa->x == sb->x;
    // The arc is at right angles to the slide: sideways for pieces in one column, upwards
    // otherwise.
    const Vector3 bulgeDir = sameColumn ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    Ref<Chip> ra(a), rb(b);
    host.PlaySound("BlockSwap");
    const float d = swapDuration;
    float p = 0;
    while (p < d) {
        if (!ra || !rb) break;
        const float t = p / d;
        // About zero at both ends and 0.2 halfway, where the sine's argument is 1.57.
        const float bulge = std::sin(p * 3.14f / d) * 0.2f;
        ra->transform()->position(Vector3::LerpUnclamped(posA, posB, t) + bulgeDir * bulge);
        // In a mix the second piece stays put and the first slides onto it.
        if (!mix) rb->transform()->position(Vector3::LerpUnclamped(posB, posA, t) - bulgeDir * bulge);
        p += Time::deltaTime();
        co_await NextFrame{};
    }
    gm = GameMain::main;
    if (!ra || !rb || !gm) {
        if (gm) --gm->animate;
        swaping_ = false;
        co_return;
    }
    ra->transform()->position(posB);
    if (!mix) rb->transform()->position(posA);
    const int id = gm->GetMovementID();
    ra->movementID = id;
    rb->movementID = id;

    if (mix) {
        const ChipType ta = ra->chipType, tb = rb->chipType;
        int target, second;
        // The partner of a RainbowBomb supplies the target: with the bomb as a and an id of 3 on
        // b, target is 3. With a CandyChip the larger id goes first, so ids 2 and 4 give 4 and 2
        // in either order. Other pairs, two RainbowBombs included, keep a before b.
        if (ta == ChipType::RainbowBomb && tb != ChipType::RainbowBomb) {
            target = rb->id;
            second = ra->id;
        } else if (tb == ChipType::RainbowBomb && ta != ChipType::RainbowBomb) {
            target = ra->id;
            second = rb->id;
        } else if (ta == ChipType::CandyChip || tb == ChipType::CandyChip) {
            target = std::max(ra->id, rb->id);
            second = std::min(ra->id, rb->id);
        } else {
            target = ra->id;
            second = rb->id;
        }
        // Read before HideChip, so Mix has both cells whatever hiding does to the pieces. holderB
        // goes first below: it is the cell the first piece has slid onto.
        SlotForChip* holderA = ra->parentSlot;
        SlotForChip* holderB = rb->parentSlot;
        swaping_ = false;
        ra->HideChip(true);
        rb->HideChip(true);
        --gm->animate;
        BombMixEffect::Mix(ta, tb, holderB, holderA, target, second, side);
        gm->TurnEnd(false);
        co_return;
    }

    // Plain exchange.
    if (!ra->parentSlot || !rb->parentSlot || !ra->parentSlot->slot || !rb->parentSlot->slot) {
        --gm->animate;
        swaping_ = false;
        co_return;
    }
    ra->swapDirection = SwapDiagonalType::None;
    rb->swapDirection = SwapDiagonalType::None;
    SlotForChip* ha = sa->slotForChip;
    SlotForChip* hb = sb->slotForChip;
    hb->SetChip(ra.get());
    ha->SetChip(rb.get());
    int move = 1;
    // Checked after the exchange, because the match test must see the pieces in their new cells.
    const bool kept = gm->MatchesEither(ha, hb) || forceSwap;
    if (kept) {
        ++gm->swapEvent;
    } else {
        host.PlaySound("BlockMismatch");
        ++box.GameUnMatchedMoveBlockCount;
        // p runs back from d to 0 along the same line, with the arc on the other side.
        p = d;
        while (p > 0) {
            if (!ra || !rb) break;
            const float t = p / d;
            const float bulge = std::sin(p * 3.14f / d) * 0.2f;
            ra->transform()->position(Vector3::LerpUnclamped(posA, posB, t) - bulgeDir * bulge);
            rb->transform()->position(Vector3::LerpUnclamped(posB, posA, t) + bulgeDir * bulge);
            p -= Time::deltaTime();
            co_await NextFrame{};
        }
        gm = GameMain::main;
        if (ra && rb && gm) {
            ra->transform()->position(posA);
            rb->transform()->position(posB);
            const int back = gm->GetMovementID();
            ra->movementID = back;
            rb->movementID = back;
            hb->SetChip(rb.get());
            ha->SetChip(ra.get());
        }
        // Keeps TurnEnd from running for a swap that was taken back.
        move = 0;
    }
    // Only the slide back can leave gm null here, as it waits for frames; the kept path has not
    // waited since gm was last tested.
    if (!gm) {
        swaping_ = false;
        co_return;
    }
    gm->firstChipGeneration = false;
    if (move == 1) gm->TurnEnd(false);
    --gm->animate;
    swaping_ = false;
}

// Exchanges the cells at once, with no slide, match test or turn. A piece paired with itself is
// refused, as are cells with a block.
void AnimationAssistant::SwapTwoItemNow(Chip* a, Chip* b) {
    if (!a || !b || a == b || !a->parentSlot || !b->parentSlot) return;
    Slot* sa = a->parentSlot->slot;
    Slot* sb = b->parentSlot->slot;
    if (!sa || !sb || sa->GetBlock() || sb->GetBlock()) return;
    if (GameMain::main) {
        const int id = GameMain::main->GetMovementID();
        a->movementID = id;
        b->movementID = id;
    }
    SlotForChip* ha = a->parentSlot;
    SlotForChip* hb = b->parentSlot;
    hb->SetChip(a);
    ha->SetChip(b);
}

// To -10 degrees in 0.05 s, back and forth to +10 in 0.06 s seven times, then back to 0 in 0.05 s.
Routine AnimationAssistant::ShakeRoutine(Chip* chip) {
    Ref<Chip> ref(chip);
    // Capturing ref by reference holds because each call is awaited while this routine's frame,
    // which owns it, lives on.
    auto rotateTo = [&](float from, float to, float time) -> Routine {
        for (float t = 0; t < time; t += Time::deltaTime()) {
            if (!ref) co_return;
            ref->transform()->localEulerAngles(Vector3(0, 0, from + (to - from) * (t / time)));
            co_await NextFrame{};
        }
        if (ref) ref->transform()->localEulerAngles(Vector3(0, 0, to));
    };
    co_await rotateTo(0, -10, 0.05f);
    float at = -10;
    // Seven swings starting from -10 end at +10, so the last turn runs from +10 to 0.
    for (int i = 0; i < 7; ++i) {
        const float to = at < 0 ? 10.f : -10.f;
        co_await rotateTo(at, to, 0.06f);
        at = to;
    }
    co_await rotateTo(at, 0, 0.05f);
}

void AnimationAssistant::TeleportChip(Chip* chip, Slot* target) {
    if (!chip || !chip->parentSlot) return;
    StartCoroutine(TeleportRoutine(chip, target));
}

// Shrinks the piece, moves it into the target cell (unless that cell got a piece meanwhile) under a
// lightning between the two cells, and grows it back. The piece's trail is held off meanwhile, so it
// draws no streak across the board.
// The size it grows back to is its size at rest: a piece taken in the frame it reaches the source cell
// has not landed yet (its landing would set that size), and a piece sent on by a second teleport while
// it grows back keeps the size the first pass took; the newer pass then sizes the piece alone.
Routine AnimationAssistant::TeleportRoutine(Chip* chip, Slot* target) {
    Ref<Chip> ref(chip);
    Ref<Slot> to(target);
    // Only a lookup key, never dereferenced, so it may outlive the piece.
    const Chip* key = chip;
    // Tells a piece handed out again from the one sent off, which the Ref alone would not show.
    const int generation = chip->spawnGeneration();
    Ref<TrailRenderer> trail(chip->GetComponentInChildren<TrailRenderer>());
    const float trailTime = trail ? trail->time : 0;
    if (trail) trail->time = 0;
    float normal = chip->move ? Chip::baseScale.x : chip->transform()->localScale().x;
    // Say a first pass noted 1 and has grown the piece back to 0.4: this pass takes 1, not 0.4.
    if (auto it = teleports_.find(key); it != teleports_.end()) normal = it->second.normal;
    const int pass = ++teleportPasses_;
    teleports_[key] = {pass, normal};
    // This pass still sizes the piece: the piece is alive, not handed out again, and not sent on since.
    auto sizing = [this, ref, key, pass, generation] {
        auto it = teleports_.find(key);
        return ref && ref->spawnGeneration() == generation && it != teleports_.end() && it->second.pass == pass;
    };
    auto finish = [this, key, pass] {
        // Leaves the entry alone when a newer pass has replaced it.
        if (auto it = teleports_.find(key); it != teleports_.end() && it->second.pass == pass) teleports_.erase(it);
    };
    float scale = ref->transform()->localScale().x;
    while (scale > 0) {
        // At 10 units a second a piece of size 1 is gone in 0.1 s. The last step can go below 0,
        // and the max below keeps that from mirroring the piece.
        scale -= 10 * Time::deltaTime();
        if (!sizing()) {
            finish();
            co_return;
        }
        const float s = std::max(scale, 0.f);
        ref->transform()->localScale(Vector3(s, s, s));
        co_await NextFrame{};
    }
    // If the target is gone or filled, or the piece has left its cell, the piece still grows back,
    // without moving.
    if (ref && to && ref->parentSlot && !to->GetChip()) {
        const int id = ref->id;
        const Color colour = id >= 0 && id <= 5 ? Chip::colors[id] : Color::white();
        // Made before SetChip, while parentSlot is still the source cell.
        Ref<Lightning> bolt(Lightning::CreateLightning(5, ref->parentSlot->transform(), to->transform(), colour));
        to->SetChip(ref.get());
        // The jump is unseen because the piece has size 0 at this moment.
        ref->transform()->position(to->transform()->position());
        co_await NextFrame{};
        // Without its end the lightning fades away.
        if (bolt) bolt->end = nullptr;
    }
    if (trail) trail->time = trailTime;
    scale = 0.2f;
    while (scale < normal) {
        if (!sizing()) {
            finish();
            co_return;
        }
        ref->transform()->localScale(Vector3(scale, scale, scale));
        co_await NextFrame{};
        scale += 10 * Time::deltaTime();
    }
    // The loop sets only sizes below normal, so the resting size is set here.
    if (sizing()) ref->transform()->localScale(Vector3(normal, normal, normal));
    finish();
}

void AnimationAssistant::ShakeChip(Chip* chip) {
    if (!chip) return;
    // Runs on the piece's own component, unlike swaps and teleports, which run on this one.
    chip->StartCoroutine(ShakeRoutine(chip));
}

}  // namespace zoble

/*
 * Plays the rainbow combinations as coroutines, with waits between the hits so that they show one
 * after another. A routine locks the drops through GameMain, picks its cells, sets them off singly
 * or ring by ring, then unlocks the drops and calls Release. Candidates and Targets choose the
 * pieces for the colour-based mixes, while the double rainbow walks the cells themselves. The
 * level or the board can go away during a wait, so their main pointers are read and tested again
 * afterwards.
 */
#include "board/combination/RainbowMixEffects.h"

#include <algorithm>
#include <cmath>

#include "board/BoardEngine.h"
#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// Pieces under the board's cell group that are not being destroyed, have a holder, and whose cell
// (when there is one) can be crushed.
std::vector<Chip*> Candidates(bool plainOnly) {
    std::vector<Chip*> out;
    BoardManager* bm = BoardManager::main;
    if (!bm || !bm->slotGroup) return out;
    for (Chip* c : bm->slotGroup->GetComponentsInChildren<Chip>()) {
        if (c->destroing || !c->parentSlot) continue;
        if (c->parentSlot->slot && !c->parentSlot->slot->canBeCrush) continue;
        if (plainOnly && c->chipType != ChipType::SimpleChip) continue;
        out.push_back(c);
    }
    return out;
}

// Picks the holders whose piece has the wanted colour, in random order. For a targetId of -1 the
// most frequent colour is taken, and the strict comparison lets the lowest id win: with 4 of
// colour 0 and 7 each of colours 1 and 3 it is 1. Holders are returned rather than pieces because
// the callers wait between targets and look up the piece when its turn comes.
std::vector<Ref<SlotForChip>> Targets(int targetId, bool plainOnly) {
    auto cands = Candidates(plainOnly);
    int colour = targetId;
    if (colour == -1) {
        int counts[6] = {};
        for (Chip* c : cands)
            if (c->id >= 0 && c->id < 6) ++counts[c->id];
        int best = 0;
        for (int i = 0; i < 6; ++i)
            if (counts[i] > best) {
                best = counts[i];
                colour = i;
            }
    }
    std::vector<Ref<SlotForChip>> out;
    if (colour < 0) return out;
    for (Chip* c : cands)
        if (c->id == colour) out.emplace_back(c->parentSlot);
    // Shuffles from the back, swapping place i - 1 with a random one from 0 to i - 1.
    // Random::Range has to leave out its upper bound here, as index i would lie past the end on
    // the first pass.
    for (size_t i = out.size(); i > 1; --i) std::swap(out[i - 1], out[static_cast<size_t>(Random::Range(0, static_cast<int>(i)))]);
    return out;
}

GameObject* SpawnUseObject(const Chip& at) {
    GameObject* use = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowBombUse);
    if (use) {
        use->transform()->position(at.transform()->position());
        use->transform()->localScale(Chip::baseScale);
    }
    return use;
}

}  // namespace

int ChooseRainbowColour(bool plainOnly) {
    int counts[6] = {};
    for (Chip* c : Candidates(plainOnly))
        if (c->id >= 0 && c->id < 6) ++counts[c->id];
    int best = 0, colour = -1;
    for (int i = 0; i < 6; ++i)
        if (counts[i] > best) {
            best = counts[i];
            colour = i;
        }
    return colour;
}

// Shrinks a throw effect to 0.6 after its first half.
Routine RainbowChipMixEffect::ScaleLater(GameObject* e, float delay, float duration) {
    Ref<GameObject> ref(e);
    // The effect is pooled, so after the delay the same object may already serve another throw.
    // The generation taken before the wait tells the two apart; without it the old routine could
    // shrink the new throw.
    const int gen = e->spawnGeneration();
    co_await WaitForSeconds(delay);
    if (ref && ref->spawnGeneration() == gen) boardfx::TweenScale(ref->transform(), Vector3(0.6f, 0.6f, 0.6f), duration);
}

// -- rainbow with a plain piece --------------------------------------------------------------

void RainbowChipMixEffect::StartMixEffect() { StartCoroutine(MixEffect(true)); }
void RainbowChipMixEffect::StartMixEffectWithoutRainbowEffect() { StartCoroutine(MixEffect(false)); }

// Stops the loop when the piece goes back before MixEffect has reached its end. Both places set
// loopSound to 0 after stopping, so the same loop is not stopped twice.
void RainbowChipMixEffect::OnDespawned() {
    BombMixEffect::OnDespawned();
    if (loopSound) {
        PlayHost::Get().StopLoop(loopSound);
        loopSound = 0;
    }
}

// Sends one throw per target, 0.1 s apart, and books each crush for the moment its throw arrives,
// so the loop goes on without waiting for the hits. With useObject false no rainbow picture is
// spawned; the rest is the same.
Routine RainbowChipMixEffect::MixEffect(bool useObject) {
    if (!parentSlot || !parentSlot->slot) co_return;
    Slot* cell = parentSlot->slot;
    const int sx = cell->x, sy = cell->y;
    const bool jelly = cell->IsPaintedJelly;
    transform()->position(cell->transform()->position());
    GameObject* use = useObject ? SpawnUseObject(*this) : nullptr;
    GameMain* gm = GameMain::main;
    if (!gm) co_return;
    gm->EventCounter();
    // The drop lock alone holds the board: the throws' hits run on the board, and the last of them may
    // land after the lock is gone, while the cleared cells fill again.
    gm->isLockDrop = true;
    co_await WaitForSeconds(0.1f);
    auto targets = Targets(targetId, false);
    if (GameMain::main) GameMain::main->EventCounter();
    loopSound = PlayHost::Get().PlayLoop("RainbowBombLoop");
    PlayHost::Get().PlaySound("RainbowBombStart");
    for (auto& t : targets) {
        if (t && t->chip) {
            Chip* c = t->chip;
            Slot* ts = t->slot;
            const int tx = ts ? ts->x : sx, ty = ts ? ts->y : sy;
            const float d = std::sqrt(static_cast<float>((tx - sx) * (tx - sx) + (ty - sy) * (ty - sy)));
            // Maps distance to flight time and size. From (0, 0) to (3, 4) d is 5 and f about
            // 0.45, giving roughly 0.92 s and a zoom of 1.15. From corner to corner d is 11.3, so
            // the clamp holds the time at 1.3 s.
            const float f = std::clamp(d / 11.f, 0.f, 1.f);
            const float time = 0.6f + (1.3f - 0.6f) * f;
            const float zoom = 0.6f + (1.8f - 0.6f) * f;
            if (GameObject* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::RainbowThrow)) {
                e->transform()->position(transform()->position());
                e->transform()->localScale(Chip::baseScale);
                boardfx::TweenMove(e->transform(), c->transform()->position(), time, "InOutCubic");
                boardfx::TweenScale(e->transform(), Vector3(zoom, zoom, zoom), time / 2, "InCubic");
                StartCoroutine(ScaleLater(e, time / 2, time / 2));
                boardfx::Despawn(e, time);
            }
            PlayHost::Get().PlaySoundCapped("RainbowBombThrowEffect");
            if (BoardManager* bm = BoardManager::main)
                bm->DelaySlotCrush(time, tx, ty, true, ScoreType::ChipCrushByItemBlock, true, 0, targetId, Side::Null,
                                   jelly, -1);
            PlayHost::Get().PlaySound("RainbowBombDamagedBlock", time);
        }
        co_await WaitForSeconds(0.1f);
    }
    co_await WaitForSeconds(1.f);
    if (loopSound) {
        PlayHost::Get().StopLoop(loopSound);
        loopSound = 0;
    }
    PlayHost::Get().PlaySound("RainbowBombEnd");
    if (GameMain::main) GameMain::main->isLockDrop = false;
    if (!isCandyMix) ParentRemove();
    if (BoardManager* bm = BoardManager::main) bm->SlotCrush(sx, sy, false, ScoreType::Match3, false, 0, -1, Side::Null, false, -1);
    if (use) boardfx::Despawn(use);
    Release();
}

// -- rainbow with a bomb ---------------------------------------------------------------------

void RainbowBombMixEffect::StartMixEffect() { StartCoroutine(MixEffect()); }

Routine RainbowBombMixEffect::MixEffect() {
    co_await WaitForHolder();
    Slot* cell = HolderSlot();
    transform()->position(cell->transform()->position());
    GameObject* use = SpawnUseObject(*this);
    GameMain* gm = GameMain::main;
    if (!gm) co_return;
    gm->isLockDrop = true;
    SetMatchingMark(true);
    gm->EventCounter();
    const int loop = PlayHost::Get().PlayLoop("RainbowBombLoop");
    PlayHost::Get().PlaySound("RainbowBombStart");
    const int sx = cell->x, sy = cell->y;
    const bool jelly = cell->IsPaintedJelly;
    auto targets = Targets(targetId, true);
    std::vector<Ref<SlotForChip>> setOff;
    if (BoardManager* bm = BoardManager::main) {
        // Bombs of the target kind already on the board are collected before any piece is changed,
        // so none is listed twice and they go off ahead of the new ones. For a line bomb either
        // direction counts.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                Slot* s = bm->GetSlot(x, y);
                if (!s || !s->GetChip() || !s->canBeCrush) continue;
                const ChipType t = s->GetChip()->chipType;
                const bool fits = ((targetBomb == Powerup::ColorHBomb || targetBomb == Powerup::ColorVBomb) &&
                                   (t == ChipType::HBomb || t == ChipType::VBomb)) ||
                                  (targetBomb == Powerup::SimpleBomb && t == ChipType::SimpleBomb) ||
                                  (targetBomb == Powerup::CandyChip && t == ChipType::CandyChip);
                if (fits) setOff.emplace_back(s->slotForChip);
            }
    }
    for (auto& t : targets) {
        if (!t || !t->slot) continue;
        Powerup kind = targetBomb;
        if (kind == Powerup::ColorHBomb || kind == Powerup::ColorVBomb)
            kind = Random::Range(0, 2) == 0 ? Powerup::ColorHBomb : Powerup::ColorVBomb;
        if (BoardManager* bm = BoardManager::main) bm->AddPowerup(t->slot->x, t->slot->y, kind, -1);
        setOff.push_back(t);
        PlayHost::Get().PlaySoundCapped("Fusion");
        co_await WaitForSeconds(0.1f);
    }
    co_await WaitForSeconds(0.3f);
    if (GameMain::main) GameMain::main->EventCounter();
    for (auto& h : setOff) {
        // An earlier bomb may have taken this one with it; such an entry is skipped without its
        // 0.1 s wait. With 10 new bombs, 2 old ones and no losses, the mix spends 1.0 s
        // converting, 0.3 s pausing and 1.2 s setting off.
        if (!h || !h->chip || h->chip->destroing) continue;
        Slot* s = h->slot;
        if (s && jelly) s->PaintJelly(true);
        if (s && s->GetBlock()) s->GetBlock()->BlockCrush(-1, -1);
        h->chip->DestroyChip(-1, Side::Null, false);
        co_await WaitForSeconds(0.1f);
    }
    co_await WaitForSeconds(0.1f);
    SetMatchingMark(false);
    if (GameMain::main) GameMain::main->isLockDrop = false;
    if (BoardManager* bm = BoardManager::main) bm->SlotCrush(sx, sy, false, ScoreType::Match3, false, 0, -1, Side::Null, false, -1);
    if (use) boardfx::Despawn(use);
    PlayHost::Get().StopLoop(loop);
    PlayHost::Get().PlaySound("RainbowBombEnd");
    Release();
}

// -- two rainbows ----------------------------------------------------------------------------

void RainbowRainbowMixEffect::StartMixEffect() { StartCoroutine(MixEffect()); }
void RainbowRainbowMixEffect::StartMixEffectRoundCrush() { StartCoroutine(RoundCrushMixEffect()); }

void RainbowRainbowMixEffect::ProcessWorkingBlock(Slot* targetSlot) {
    if (!targetSlot || !targetSlot->GetBlock()) return;
    const int t = static_cast<int>(targetSlot->GetBlock()->blockType);
    // Candy factories spew for the candy-pack booster; they answer through this hook once built.
    if (t >= 3 && t <= 8 && spewCandyByBooster) spewCandyByBooster(targetSlot->GetBlock());
}

// mode 0: drink rule, 1: booster (working blocks), 2: no extra step.
Routine RainbowRainbowMixEffect::Rings(bool jelly, int mode) {
    // Goes over growing discs around (sx, sy) with one flag per cell at x * 9 + y, so cell (2, 5)
    // uses index 23. The flags leave only the new rim of each disc: away from the edges that is 5
    // cells for r = 1, centre included, and 8 more for r = 2.
    std::vector<bool> crushed(81, false);
    for (int r = 1; r <= 17; ++r) {
        bool any = false;
        for (int x = sx - r; x <= sx + r; ++x)
            for (int y = sy - r; y <= sy + r; ++y) {
                if ((x - sx) * (x - sx) + (y - sy) * (y - sy) > r * r) continue;
                BoardManager* bm = BoardManager::main;
                if (!bm) co_return;
                Slot* s = bm->GetSlot(x, y);
                // The null test must come first: the square around the centre reaches past the
                // board, and only coordinates that GetSlot answers may index the 81 flags.
                if (!s || crushed[x * 9 + y]) continue;
                crushed[x * 9 + y] = true;
                any = true;
                bm->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, Side::Null, jelly, -1);
                if (mode == 0) {
                    if (auto* drink = dynamic_cast<SpriteDrink*>(s->GetBlock())) drink->CrushByForce();
                } else if (mode == 1) {
                    ProcessWorkingBlock(s);
                }
            }
        // A ring without a new cell costs no time. From one corner the opposite one lies at a
        // squared distance of 128, which r = 12 reaches (144) and r = 11 does not (121), so the
        // later passes run through at once and the waits add up to 1.2 s at most.
        if (any) co_await WaitForSeconds(0.1f);
    }
}

// Stands on the holder's cell, marks the board busy, counts the event and locks drops. False when no
// level is playing; the mark is already set then, and the caller's routine simply ends.
bool RainbowRainbowMixEffect::OccupyHolderCell(bool& jelly) {
    // Callers must have awaited WaitForHolder, since the holder's cell is used directly. sx and sy
    // are members because Rings and the closing crush of RoundCrushMixEffect take their centre
    // from them.
    Slot* cell = HolderSlot();
    transform()->position(cell->transform()->position());
    jelly = cell->IsPaintedJelly;
    SetMatchingMark(true);
    GameMain* gm = GameMain::main;
    if (!gm) return false;
    gm->EventCounter();
    gm->isLockDrop = true;
    sx = cell->x;
    sy = cell->y;
    return true;
}

Routine RainbowRainbowMixEffect::MixEffect() {
    if (GameObject* make = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowRainbowMixMake)) {
        make->transform()->position(transform()->position() + Vector3(-1, 21, 0));
        make->transform()->localScale(Chip::baseScale);
        boardfx::Despawn(make, 3.45f);
    }
    co_await WaitForHolder();
    bool jelly = false;
    if (!OccupyHolderCell(jelly)) co_return;
    PlayHost::Get().PlaySound("RainbowRainbowBombMix");
    co_await WaitForSeconds(2.5f);
    if (GameObject* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::RainbowRainbowMixRemove)) {
        e->transform()->position(transform()->position());
        e->transform()->localScale(Chip::baseScale);
        boardfx::Despawn(e, 1.9f);
    }
    co_await WaitForSeconds(0.12f);
    co_await Rings(jelly, 0);
    SetMatchingMark(false);
    if (GameMain::main) GameMain::main->isLockDrop = false;
    Release();
}

// Runs the rings without sound, effect or the 2.5 s pause, and in mode 1 offers the blocks to the
// candy hook. No Start method here leads to it, so the caller has to start the routine itself.
Routine RainbowRainbowMixEffect::BoosterKingCandyEffect() {
    co_await WaitForHolder();
    bool jelly = false;
    if (!OccupyHolderCell(jelly)) co_return;
    co_await WaitForSeconds(0.12f);
    co_await Rings(jelly, 1);
    SetMatchingMark(false);
    if (GameMain::main) GameMain::main->isLockDrop = false;
    Release();
}

Routine RainbowRainbowMixEffect::RoundCrushMixEffect() {
    co_await WaitForHolder();
    bool jelly = false;
    if (!OccupyHolderCell(jelly)) co_return;
    PlayHost::Get().PlaySound("RainbowRainbowBombMix");
    if (GameObject* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::RainbowRainbowMixRemove)) {
        e->transform()->position(transform()->position());
        boardfx::Despawn(e, 1.9f);
    }
    co_await WaitForSeconds(0.12f);
    co_await Rings(jelly, 2);
    if (BoardManager* bm = BoardManager::main)
        bm->SlotCrush(sx, sy, false, ScoreType::ChipCrushByItemBlock, false, 0, -1, Side::Null, false, -1);
    SetMatchingMark(false);
    if (GameMain::main) GameMain::main->isLockDrop = false;
    Release();
}

}  // namespace zoble

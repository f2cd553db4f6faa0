/*
 * Gives the kinds of piece their creation effects, idle animations and ways of leaving the board,
 * on top of Chip. For bombs and candies, ShowCreateEffect hides the piece, hangs an effect on it
 * and starts a routine that lets it move and shows it again. Chip::DestroyChip starts
 * DestroyChipFunction, which takes a share of the matching counter, empties the cell and, for
 * bombs, spreads the hit. Goal pieces refuse hits and are collected when their Update finds them
 * in an end cell. Whatever a routine needs from the cell must be read before ParentRemove.
 */
#include "board/ChipKinds.h"

#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "play/GameMain.h"
#if __has_include("play/AnimationAssistant.h")
#include "play/AnimationAssistant.h"
#define ZOBLE_HAS_ANIMATION_ASSISTANT 1
#endif
#if __has_include("play/AnimationController.h")
#include "play/AnimationController.h"
#endif

namespace zoble {

using namespace zoble::engine;

namespace {

GameMain* GM() { return GameMain::main.get(); }

// A creation effect: placed on the piece, child of it at scale 1. A line bomb's beam lies across the
// board along the piece's line (`across`: 1 along its row, 2 along its column).
GameObject* AttachCreateEffect(Chip* piece, SpawnStringBlockType type, int across = 0) {
    GameObject* eff = SpawnStringBlock::GetSpawnBlockObject(type);
    if (!eff) return nullptr;
    const Vector3 at = piece->transform()->position();
    eff->transform()->position(across ? boardfx::OnBoardMiddle(at, across == 2) : at);
    // The world position is kept while the effect becomes a child, so it starts in place and then
    // travels with a falling piece.
    eff->transform()->SetParent(piece->transform(), true);
    Vector3 scale{1, 1, 1};
    // A beam keeps the board's length on the grown piece.
    if (across) {
        // On a piece scaled 1.1 the beam gets 1 / 1.1, about 0.91, along its line, and the two
        // multiply back to 1. The k > 0 test avoids dividing by a zero scale.
        const Vector3 ps = piece->transform()->lossyScale();
        const float k = across == 2 ? ps.y : ps.x;
        if (k > 0) (across == 2 ? scale.y : scale.x) = 1 / k;
    }
    eff->transform()->localScale(scale);
    return eff;
}

// The creation effect goes back to its pool from under the pool's own object.
void ReturnCreateEffect(GameObject* eff) {
    if (!eff) return;
    // Taken off the piece first; left as its child, the pooled effect would share whatever happens
    // to that piece next.
    if (Transform* root = boardfx::PoolRoot(poolname::Blocks)) eff->transform()->SetParent(root, true);
    boardfx::Despawn(eff);
}

bool IsSwaping() {
#ifdef ZOBLE_HAS_ANIMATION_ASSISTANT
    AnimationAssistant* aa = AnimationAssistant::main.get();
    return aa && aa->Swaping();
#else
    return false;
#endif
}

bool IsLoopKind(IdleAnimationType type) {
#if __has_include("play/AnimationController.h")
    return AnimationController::Instance().IsRegistedLoopAnimation(type);
#else
    return type == IdleAnimationType::ColorHVBomb || type == IdleAnimationType::SimpleBomb ||
           type == IdleAnimationType::SmallCandy || type == IdleAnimationType::Rainbow ||
           type == IdleAnimationType::Chameleon || type == IdleAnimationType::BoardLine;
#endif
}

}  // namespace

// ---------------------------------------------------------------- SimpleChip

void SimpleChip::Awake() {
    Chip::Awake();
    chipType = ChipType::SimpleChip;
}

void SimpleChip::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    // A plain piece has no creation effect to show it again (the plus-five-moves piece is made
    // through here): it shows itself at once rather than staying invisible.
    boardfx::EnableAllSprites(gameObject(), true, true);
}

void SimpleChip::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) {
    if (ObjChameleonIdle) boardfx::PlayParticles(ObjChameleonIdle.get());
}

void SimpleChip::SetPowerupChameleon() {
    subType = SimpleChipSubType::Chameleon;
    aniType = IdleAnimationType::Chameleon;
    GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ChameleonChipIdle);
    ObjChameleonIdle = eff;
    if (!eff) return;
    eff->transform()->SetParent(transform(), false);
    eff->transform()->localPosition({0, 0, 0});
    eff->transform()->eulerAngles({-20, 0, 0});
    eff->transform()->localScale({35, 35, 35});
    // An idle that does not loop stays stopped until PlayIdleAnimation plays it.
    if (!IsLoopKind(IdleAnimationType::Chameleon)) boardfx::StopParticles(eff, false);
}

// Clears the chameleon state so that the next spawn starts plain. The idle effect belongs to a
// different pool, so it is moved off the piece and returned there, unless it has already gone
// back.
void SimpleChip::OnDespawned() {
    Chip::OnDespawned();
    subType = SimpleChipSubType::None;
    if (GameObject* eff = ObjChameleonIdle.get()) {
        if (Transform* root = boardfx::PoolRoot(poolname::GameEffect)) eff->transform()->SetParent(root, true);
        if (boardfx::IsSpawned(poolname::GameEffect, eff)) boardfx::Despawn(eff);
    }
    ObjChameleonIdle = nullptr;
}

// The sprites vanish at once, but the cell keeps the piece until BlockDropDelayTime has passed, so
// it does not count as empty before then. The matching share is released before the piece returns
// to the pool.
Routine SimpleChip::DestroyChipFunction() {
    canMove = false;
    IsMatching(true);
    if (increaseMoveCount)
        if (GameMain* gm = GM()) gm->IncreaseMoveCount(5);
    StopBounceEffect();
    boardfx::EnableAllSprites(gameObject(), false, true);
    if (GameObject* eff = SpawnStringEffect::GetSpawnEffectObjectSimpleChipCrush(id)) {
        eff->transform()->position(transform()->position());
        boardfx::Despawn(eff, 1.f);
    }
    co_await WaitForSeconds(GameMain::BlockDropDelayTime);
    canMove = false;
    ParentRemove();
    IsMatching(false);
    ReturnToPool();
}

// ---------------------------------------------------------------- SimpleBomb

void SimpleBomb::Awake() {
    Chip::Awake();
    chipType = ChipType::SimpleBomb;
    aniType = IdleAnimationType::SimpleBomb;
}

void SimpleBomb::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) { boardfx::PlayParticles(gameObject()); }

void SimpleBomb::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    // The colour selects the effect by its distance from the red entry, so id must be a colour
    // index here; -1 would select the entry before red.
    GameObject* eff = AttachCreateEffect(this, SpawnStringBlockType::BombMakeRed + id);
    canMove = false;
    StartCoroutine(CreateEffectRoutine(eff, eff ? eff->spawnGeneration() : 0));
}

Routine SimpleBomb::CreateEffectRoutine(Ref<GameObject> effect, int generation) {
    // Movement returns before the first wait, so the bomb can fall while its effect is still
    // playing. The generation check leaves the effect alone if it was recycled for another use
    // within that half second.
    canMove = true;
    co_await WaitForSeconds(0.5f);
    if (effect && effect->spawnGeneration() == generation) ReturnCreateEffect(effect.get());
    boardfx::EnableAllSprites(gameObject(), true, true);
}

// The larger offset decides: (2, 0) gives Right and (0, -2) gives Bottom. A diagonal such as (1,
// -1) is a tie and picks Right or Bottom at random, while (0, 0) gives Null either way.
Side SimpleBomb::FindRollingDirection(int offsetX, int offsetY) {
    Side h = offsetX > 0 ? Side::Right : (offsetX < 0 ? Side::Left : Side::Null);
    Side v = offsetY > 0 ? Side::Top : (offsetY < 0 ? Side::Bottom : Side::Null);
    int ax = offsetX < 0 ? -offsetX : offsetX;
    int ay = offsetY < 0 ? -offsetY : offsetY;
    if (ax == ay) return Random::Range(0, 2) == 0 ? h : v;
    return ax > ay ? h : v;
}

Routine SimpleBomb::DestroyChipFunction() {
    canMove = false;
    IsMatching(true);
    // Coordinates and jelly state are read now, because ParentRemove drops the link and the blast
    // needs them a frame later.
    Slot* slot = GetSlot();
    const int sx = slot ? slot->x : 0;
    const int sy = slot ? slot->y : 0;
    isPaintJelly = isPaintJellyRoot = slot && slot->IsPaintedJelly;
    if (!isCandyMix) ParentRemove();
    co_await NextFrame{};

    boardfx::PlaySfxCapped(sfx::SimpleBombRemove);
    boardfx::EnableAllSprites(gameObject(), false, true);
    if (id != -1) {
        if (GameObject* eff = SpawnStringEffect::GetSpawnEffectObjectSimpleBombCrush(id)) {
            eff->transform()->position(transform()->position());
            boardfx::Despawn(eff, 1.f);
        }
        if (isCandyMix)
            if (GameObject* eff = SpawnStringEffect::GetSpawnEffectObjectSmallCandyBombMixRemove(id)) {
                eff->transform()->position(transform()->position());
                boardfx::Despawn(eff, 1.f);
            }
    }
    if (!isCandyMix) ParentRemove();
    IsMatching(false);

    // The explosion goes on after the bomb is back in its pool: it runs on the board, with what it
    // needs copied here, so recycling the bomb cannot cut it off.
    const int colour = id;
    if (boardfx::IsSpawned(poolname::Blocks, gameObject())) boardfx::Despawn(gameObject());
    const bool rootJelly = isPaintJellyRoot;
    if (BoardManager* board = BoardManager::main.get()) {
        Ref<BoardManager> ref = board;
        board->StartCoroutine(RoutineOf([ref, sx, sy, colour, rootJelly]() -> Routine {
            bool paint = rootJelly;
            // Hits one cell at an offset from the bomb. The paint flag turns on at a painted cell
            // and stays on for the cells hit after it, until the caller resets it. The board is
            // looked up again for each hit, and cells beyond its edges are skipped.
            auto hit = [&](int ox, int oy) {
                BoardManager* b = ref.get();
                if (!b || !b->boardData) return;
                const int x = sx + ox, y = sy + oy;
                if (Slot* s = b->GetSlot(x, y); s && s->IsPaintedJelly) paint = true;
                if (x >= 0 && x < b->boardData->width && y >= 0 && y < b->boardData->height)
                    b->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, colour,
                                 FindRollingDirection(ox, oy), paint, -1);
            };
            hit(0, 0);
            const int arms[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            // With the centre and the diagonals this makes 13 cells in a diamond. From (4, 4) the
            // right arm hits (5, 4) and then (6, 4); if (5, 4) is painted, (6, 4) is crushed with
            // the flag set too. The next arm starts again from the bomb's own jelly state.
            for (auto& a : arms) {
                paint = rootJelly;
                hit(a[0], a[1]);
                hit(a[0] * 2, a[1] * 2);
            }
            const int diagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            for (auto& d : diagonals) {
                paint = rootJelly;
                hit(d[0], d[1]);
            }
            if (BoardManager* b = ref.get())
                b->SlotCrush(sx, sy, false, ScoreType::CrushItem5x1, false, 0, -1, Side::Null, false, -1);
            co_await WaitForSeconds(0.8f);
        }));
    }
}

// ---------------------------------------------------------------- line bombs

void ColorLineBomb::Awake() {
    Chip::Awake();
    chipType = vertical ? ChipType::VBomb : ChipType::HBomb;
    aniType = IdleAnimationType::ColorHVBomb;
}

void ColorLineBomb::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) { boardfx::PlayParticles(gameObject()); }

void ColorLineBomb::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    GameObject* eff =
        AttachCreateEffect(this, (vertical ? SpawnStringBlockType::VBombMakeRed : SpawnStringBlockType::HBombMakeRed) + id,
                           vertical ? 2 : 1);
    if (eff) boardfx::EnableAllSprites(eff, true, true);
    canMove = false;
    StartCoroutine(CreateEffectRoutine(eff, eff ? eff->spawnGeneration() : 0));
}

Routine ColorLineBomb::CreateEffectRoutine(Ref<GameObject> effect, int generation) {
    co_await WaitForSeconds(GameMain::BlockDropDelayTime);
    canMove = true;
    co_await WaitForSeconds(0.3f);
    if (effect && effect->spawnGeneration() == generation) ReturnCreateEffect(effect.get());
    // A bomb hit during its creation effect has already hidden itself for its beam, so its sprites
    // must not come back.
    if (!destroing) boardfx::EnableAllSprites(gameObject(), true, true);
}

// The sweep runs on the bomb's own routine, so the bomb stays spawned, hidden and out of its cell,
// until the last step; going back to the pool earlier could cut the sweep short. The matching
// share is held until both sides are done.
Routine ColorLineBomb::DestroyChipFunction() {
    canMove = false;
    IsMatching(true);
    Slot* slot = GetSlot();
    const int sx = slot ? slot->x : 0;
    const int sy = slot ? slot->y : 0;
    const bool rootJelly = slot && slot->IsPaintedJelly;
    boardfx::PlaySfxCapped(sfx::BoosterRocket);
    boardfx::EnableAllSprites(gameObject(), false, true);
    if (id != -1) {
        GameObject* eff = vertical ? SpawnStringEffect::GetSpawnEffectObjectVBombCrush(id)
                                   : SpawnStringEffect::GetSpawnEffectObjectHBombCrush(id);
        if (eff) {
            // The beam lies across the whole board along the bomb's line.
            eff->transform()->position(boardfx::OnBoardMiddle(transform()->position(), vertical));
            boardfx::Despawn(eff, 1.2f);
        }
        co_await WaitForSeconds(0.2f);
    }
    ParentRemove();
    bool jellyA = rootJelly, jellyB = rootJelly;
    BoardManager* board = BoardManager::main.get();
    const int length = board && board->boardData ? (vertical ? board->boardData->height : board->boardData->width) : 0;
    // Distances up to length - 1 reach the far edge from any cell: in a row of 9, a bomb at x = 0
    // needs i = 8 to hit x = 8. Both sides advance together, one cell every 0.04 seconds, so that
    // row takes 8 x 0.04 = 0.32 seconds.
    for (int i = 1; i < length; ++i) {
        // The board can change or go away during each wait, so the pointer and the size are taken
        // afresh at every step.
        board = BoardManager::main.get();
        if (!board || !board->boardData) break;
        const int w = board->boardData->width, h = board->boardData->height;
        // Side A: left (horizontal) or up (vertical); side B: right or down.
        const int ax = vertical ? sx : sx - i, ay = vertical ? sy + i : sy;
        const int bx = vertical ? sx : sx + i, by = vertical ? sy - i : sy;
        // Each side keeps its own flag. Once a painted cell is met the flag stays on, so paint
        // spreads outward from there and does not jump to the opposite side.
        if (Slot* s = board->GetSlot(ax, ay); s && s->IsPaintedJelly) jellyA = true;
        if (Slot* s = board->GetSlot(bx, by); s && s->IsPaintedJelly) jellyB = true;
        if (ax >= 0 && ax < w && ay >= 0 && ay < h)
            board->SlotCrush(ax, ay, false, ScoreType::ChipCrushByItemBlock, true, 0, id,
                             vertical ? Side::Top : Side::Left, jellyA, -1);
        if (bx >= 0 && bx < w && by >= 0 && by < h)
            board->SlotCrush(bx, by, false, ScoreType::ChipCrushByItemBlock, true, 0, id,
                             vertical ? Side::Bottom : Side::Right, jellyB, -1);
        co_await WaitForSeconds(0.04f);
    }
    IsMatching(false);
    if (BoardManager* b = BoardManager::main.get())
        b->SlotCrush(sx, sy, false, ScoreType::CrushItem4x1, false, 0, -1, Side::Null, false, -1);
    if (boardfx::IsSpawned(poolname::Blocks, gameObject())) boardfx::Despawn(gameObject());
}

// ---------------------------------------------------------------- rainbow and candy

void RainbowBomb::Awake() {
    Chip::Awake();
    chipType = ChipType::RainbowBomb;
    aniType = IdleAnimationType::Rainbow;
}

void RainbowBomb::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    GameObject* eff = AttachCreateEffect(this, SpawnStringBlockType::RainbowBombMake);
    canMove = false;
    StartCoroutine(CreateEffectRoutine(eff, eff ? eff->spawnGeneration() : 0));
}

Routine RainbowBomb::CreateEffectRoutine(Ref<GameObject> effect, int generation) {
    // The piece may fall after BlockDropDelayTime but stays hidden for another 0.55 seconds, until
    // its effect has been returned.
    co_await WaitForSeconds(GameMain::BlockDropDelayTime);
    canMove = true;
    co_await WaitForSeconds(0.7f - 0.15f);
    if (effect && effect->spawnGeneration() == generation) ReturnCreateEffect(effect.get());
    boardfx::EnableAllSprites(gameObject(), true, true);
}

Routine RainbowBomb::StopIdleLater(float time) {
    co_await WaitForSeconds(time);
    boardfx::SetTrigger(gameObject(), "StopIdle");
}

// A looping idle is started and left running, while one that does not loop gets its StopIdle
// trigger after prop->time seconds. Without a property the animation starts with no stop timed and
// no particles.
void RainbowBomb::PlayIdleAnimation(IdleAnimationType, AnimationProperty* prop) {
    if (hasAnimator) {
        boardfx::SetTrigger(gameObject(), "SetIdle");
        if (prop && !prop->isLoop) StartCoroutine(StopIdleLater(prop->time));
    }
    if (prop && !prop->isLoop) boardfx::PlayParticles(gameObject());
}

void CandyChip::Awake() {
    Chip::Awake();
    chipType = ChipType::CandyChip;
    aniType = IdleAnimationType::SmallCandy;
}

void CandyChip::ShowCreateEffect() {
    Chip::ShowCreateEffect();
    GameObject* eff = AttachCreateEffect(this, SpawnStringBlockType::SmallCandyMake);
    canMove = false;
    StartCoroutine(CreateEffectRoutine(eff, eff ? eff->spawnGeneration() : 0));
}

Routine CandyChip::CreateEffectRoutine(Ref<GameObject> effect, int generation) {
    co_await WaitForSeconds(GameMain::BlockDropDelayTime);
    canMove = true;
    co_await WaitForSeconds(0.58f - 0.15f);
    if (effect && effect->spawnGeneration() == generation) ReturnCreateEffect(effect.get());
    boardfx::EnableAllSprites(gameObject(), true, true);
}

Routine CandyChip::StopIdleLater(float time) {
    co_await WaitForSeconds(time);
    boardfx::SetTrigger(gameObject(), "StopIdle");
}

void CandyChip::PlayIdleAnimation(IdleAnimationType, AnimationProperty* prop) {
    if (!hasAnimator) return;
    boardfx::SetTrigger(gameObject(), "SetIdle");
    if (prop && !prop->isLoop) StartCoroutine(StopIdleLater(prop->time));
}

// Called from Chip::DestroyChip, which saves the position first and then puts the rolling effect
// there. Unlinking comes before the despawn so that the cell does not go on naming a pooled piece.
void CandyChip::CrushCandyChip() {
    ParentRemove();
    boardfx::Despawn(gameObject());
}

// ---------------------------------------------------------------- goal pieces

void BringDownChip::Awake() {
    Chip::Awake();
    chipType = ChipType::BringDown;
    // Makes Chip::DestroyChip return at once, so hits do not clear the piece; it leaves through an
    // end cell, which Update looks for.
    destroyable = false;
}

void BringDownChip::Update() {
    // Runs first so that a landing in this frame has already cleared move. Raising destroing
    // before the routine starts keeps later frames from collecting the piece again, and also halts
    // the drop step.
    Chip::Update();
    GameMain* gm = GM();
    Slot* slot = GetSlot();
    if (destroing || move || !slot || !gm || !gm->isPlaying || IsSwaping() || !slot->bringDownEndSlot) return;
    destroing = true;
    StartCoroutine(CollectChip());
}

// Hides the piece and lets a separate swallow object act for it: half a second at the cell, then a
// flight to the goal display. The cell is freed before the flight, so it need not wait for the
// object to arrive.
Routine BringDownChip::CollectChip() {
    GameMain* gm = GM();
    if (gm) {
        --gm->targetBringDownRemainCount;
        gm->PrevThrowCollectItem(int(CollectBlockType::BringDown));
    }
    canMove = false;
    // This routine does not release the share itself. Chip::OnDespawned gives it back, so the
    // board counts as matching until the delayed despawn at the end of the flight.
    IsMatching(true);
    boardfx::EnableAllSprites(gameObject(), false, true);
    Slot* slot = GetSlot();
    const Vector3 at = slot ? slot->Position() : transform()->position();
    Ref<GameObject> light = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownEffectLight);
    if (light) light->transform()->position(at);
    Ref<GameObject> swallow = SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(int(spriteType));
    if (swallow) {
        swallow->transform()->position(at);
        swallow->transform()->localScale(baseScale);
        boardfx::SetSortingLayer(swallow.get(), boardfx::GetSortingLayer(gameObject()));
        boardfx::TintOwnSprite(swallow.get(), Color::white());
    }
    co_await WaitForSeconds(0.5f);
    canMove = true;
    if (light) boardfx::Despawn(light.get());
    ParentRemove();
    co_await NextFrame{};
    float flight = 0;
    if (swallow) {
        GameObject* trail = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownEffectTrail);
        if (trail) {
            trail->transform()->SetParent(swallow->transform(), false);
            trail->transform()->localPosition({0, 0, 0});
        }
        Vector3 from = trail ? trail->transform()->position() : swallow->transform()->position();
        if (GameMain* g = GM())
            flight = g->CalculateThrowingTime(
                from, BoardHooks::CollectObjectGameCameraPosition(int(CollectBlockType::BringDown)));
        if (trail) {
            boardfx::Despawn(trail, flight);
            boardfx::SetSortingLayer(swallow.get(), boardfx::GetSortingLayer(trail));
        }
        if (GameMain* g = GM()) g->ThrowCollectItem(swallow.get(), int(CollectBlockType::BringDown), 0, poolname::GameEffect);
    } else if (GameMain* g = GM()) {
        // Without a flying object the goal item lands at once, so the goal can still be met.
        g->DecreaseCollect(int(CollectBlockType::BringDown), false);
    }
    // With no swallow object flight is still 0, so the piece is not held back for a flight that
    // does not happen.
    boardfx::Despawn(gameObject(), flight);
}

void OreoCracker::Awake() {
    Chip::Awake();
    chipType = ChipType::OreoCracker;
    destroyable = false;
}

void OreoCracker::Update() {
    Chip::Update();
    GameMain* gm = GM();
    Slot* slot = GetSlot();
    // move is not tested here, unlike in BringDownChip, so the piece is collected as soon as it
    // belongs to an end cell, even while still falling toward it.
    if (destroing || !slot || !gm || !gm->isPlaying || IsSwaping() || !slot->bringDownEndSlot) return;
    destroing = true;
    StartCoroutine(CollectChip());
}

Routine OreoCracker::CollectChip() {
    if (GameMain* gm = GM()) --gm->targetBringDownRemainCount;
    // The cell is emptied one frame before the goal is reported and the piece despawned.
    ParentRemove();
    co_await NextFrame{};
    if (GameMain* gm = GM()) gm->DecreaseCollect(int(CollectBlockType::OreoCracker), true);
    boardfx::Despawn(gameObject());
}

// ---------------------------------------------------------------- numbered chocolate

void NumberChocolateChip::Awake() {
    Chip::Awake();
    chipType = ChipType::NumberChocolate;
}

void NumberChocolateChip::Initialize(int colourId, int order) {
    id = colourId;
    colorID = colourId;
    inOrder = order;
    // Each colour has nine sprites in a row: colour 2 with order 5 gives 2 x 9 + 5 - 1 = 22, and
    // six colours fill 0 to 53. Values out of range leave the current sprite in place, though id
    // and inOrder are already set.
    const int index = colourId * 9 + order - 1;
    // The number and colour come from level text: only a sprite that exists is shown.
    if (colourId >= 0 && colourId < 6 && order >= 1 && order <= 9 && index < int(activeBlockSprites.size()))
        boardfx::SetSprite(gameObject(), activeBlockSprites[std::size_t(index)]);
}

Routine NumberChocolateChip::DestroyChipFunction() {
    canMove = false;
    IsMatching(true);
    co_await WaitForSeconds(0.1f);
    if (GameMain* gm = GM()) {
        // Passes on the number that follows: clearing 3 calls this with 4. It happens while the
        // piece still holds its cell and its matching share.
        gm->ActiveNumberChocolate(inOrder + 1);
        gm->DecreaseCollect(int(CollectBlockType::NumberChocolate), true);
    }
    IsMatching(false);
    ParentRemove();
    canMove = true;
    ReturnToPool();
}

}  // namespace zoble

/*
 * Moves a piece into its cell, takes hits for it and returns it to the pool. Update runs the drop
 * step until the piece has landed, and arriving at a cell calls that cell's SlotGravity, which may
 * hand over a new cell and keep the fall going. Two board-wide counters in GameMain link the
 * pieces: gravity counts those falling, matching those being cleared, so a share taken here must
 * be given back by landing, finishing or despawning. Delayed work checks the spawn generation,
 * because a pooled object may already be a different piece when the delay ends.
 */
#include "board/Chip.h"

#include <algorithm>
#include <cmath>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/ChipKinds.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "play/GameMain.h"
#if __has_include("board/combination/BombMixEffect.h")
#include "board/combination/BombMixEffect.h"
#define ZOBLE_HAS_BOMB_MIX 1
#endif
#if __has_include("play/AnimationAssistant.h")
#include "play/AnimationAssistant.h"
#define ZOBLE_HAS_ANIMATION_ASSISTANT 1
#endif

namespace zoble {

using namespace zoble::engine;

namespace {
bool SamePosition(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-10f; }
}  // namespace

void Chip::Awake() {
    velocity = 1;
    move = true;
    hasAnimator = boardfx::HasAnimator(gameObject());
}

void Chip::OnSpawned() {
    // A piece handed out again belongs to no cell yet: a link kept from its last use (a board
    // removed and rebuilt in one frame leaves its cells alive until the frame ends) would make the
    // new link clear that old cell and its entry of the piece grid.
    parentSlot = nullptr;
    atRest_ = false;
    movementID = 0;
    isMatching_ = false;
    velocity = 1;
    // A fresh piece counts as falling from the start. The raise of gravity below pairs with move =
    // true: RunDrop lowers it when it clears move, and OnDespawned does so if the piece leaves
    // before landing.
    move = true;
    if (GameMain* gm = GameMain::main.get()) ++gm->gravity;
    canMove = true;
    transform()->localScale({1, 1, 1});
    destroing = isBouncePlaying = isCandyMix = isCombineBomb = isPlayingClickAnimation = isLockOnCrowMove = false;
    targetAttakMagicCrow = nullptr;
    if (baseBlockAnimatedObject) baseBlockAnimatedObject->localPosition({0, 0, 0});
    boardfx::EnableAllSprites(gameObject(), true, true);
}

// A destroyed piece leaves its cell without a word: its cell's reference turns none.
void Chip::OnDestroy() { GravityInputs::Changed(); }

void Chip::OnDespawned() {
    StopBounceEffect();
    if (isMatching_) IsMatching(false);
    if (move) {
        if (GameMain* gm = GameMain::main.get()) --gm->gravity;
        move = false;
    }
    transform()->localScale(baseScale);
    boardfx::TintOwnSprite(gameObject(), Color::white());
    if (baseBlockAnimatedObject) baseBlockAnimatedObject->localPosition({0, 0, 0});
}

// Changes the board-wide count and remembers the state, so that OnDespawned can release a share
// still held. Each call with true adds one even if the piece already holds a share, so calls must
// be paired; lowering stops at 0.
void Chip::IsMatching(bool value) {
    if (GameMain* gm = GameMain::main.get()) {
        if (value)
            ++gm->matching;
        else
            gm->matching = std::max(0, gm->matching - 1);
    }
    isMatching_ = value;
}

Slot* Chip::GetSlot() const {
    SlotForChip* h = parentSlot.get();
    return h ? h->slot : nullptr;
}

// Asked of every piece each frame: inline in Update.
[[gnu::always_inline]] inline bool Chip::AtRest() const {
    if (!atRest_ || move) return false;
    SlotForChip* holder = parentSlot.get();
    // A new cell is ruled out here and a new transform below before versions count, since equal
    // version numbers on two different transforms would prove nothing.
    if (!holder || holder != restHolder_.get()) return false;
    const Transform* self = transform();
    const Transform* place = holder->transform();
    return self == restSelf_ && place == restHolderPlace_ && self->worldVersion() == restSelfVersion_ &&
           place->worldVersion() == restHolderVersion_;
}

void Chip::Update() {
    if (!AtRest()) RunDrop();
    // Time counts only on frames where the board cannot match. The immunity ends when its time is
    // used up or matching becomes possible, whichever comes first.
    if (isMuteki) {
        GameMain* gm = GameMain::main.get();
        if (mutekiDurationTime < mutekiSetTime && gm && !gm->CanIMatch())
            mutekiDurationTime += Time::deltaTime();
        else
            isMuteki = false;
    }
}

void Chip::NoteRest(SlotForChip* holder) {
    atRest_ = holder != nullptr;
    if (!atRest_) return;
    restHolder_ = holder;
    restSelf_ = transform();
    restHolderPlace_ = holder->transform();
    restSelfVersion_ = restSelf_->worldVersion();
    restHolderVersion_ = restHolderPlace_->worldVersion();
}

// One drop step: speed up, snap, move. Arriving and stopping are separate steps. The frame that
// reaches the cell places the piece and triggers gravity; a later step that finds it there clears
// move, restores the scale and lowers the counter. The early returns leave atRest_ false, so the
// step is tried again next frame.
void Chip::RunDrop() {
    atRest_ = false;
    if (destroing || isCombineBomb) return;
    GameMain* gm = GameMain::main.get();
    if (!gm || !(gm->isPlaying || gm->isGameResult) || gm->doingStartCameraTween) return;
    if (!gm->CanIGravity() || !canMove) return;
    moveVector = Vector3::zero();
    SlotForChip* holder = parentSlot.get();
    Transform* t = transform();
    Vector3 pos = t->position();
    if (holder) {
        Vector3 P = holder->transform()->position();
        if (!SamePosition(pos, P)) {
            const float dt = Time::deltaTime();
            // Starts a new counted fall when the cell is more than 0.1 away. Testing move keeps
            // later frames of the same fall from raising the counter again.
            if (!move && Vector3::Distance(pos, P) > 0.1f) {
                move = true;
                velocity = 2;
                t->localScale(dropScale);
                ++gm->gravity;
            }
            velocity = std::min(velocity + acceleration * dt, velocityLimit);
            lastPosition = pos;
            const float step = velocity * dt;
            // Each axis snaps on its own. With speed 42 and a frame of 0.02 seconds the step is
            // 0.84, so a piece 0.5 off in x and 30 off in y lines up in x and goes on straight
            // down. Without the snap it would overshoot the cell and swing around it.
            if (std::fabs(pos.x - P.x) < step) pos.x = P.x;
            if (std::fabs(pos.y - P.y) < step) pos.y = P.y;
            if (SamePosition(pos, P)) {
                pos = P;
                t->position(pos);
                // The reaction may give the piece another cell, so parentSlot is read again
                // afterwards. If the target has changed, the piece resumes from its position
                // before the snap and heads for the new cell in this same frame, keeping its speed
                // instead of stopping on the way.
                if (holder->slot && holder->slot->slotGravity) holder->slot->slotGravity->GravityReaction();
                SlotForChip* now = parentSlot.get();
                if (now) {
                    Vector3 P2 = now->transform()->position();
                    if (!SamePosition(P2, P)) {
                        pos = lastPosition;
                        P = P2;
                    }
                }
            }
            Vector3 dir{pos.x < P.x ? 10.f : (pos.x > P.x ? -10.f : 0.f),
                        pos.y < P.y ? 10.f : (pos.y > P.y ? -10.f : 0.f), 0};
            moveVector = dir.normalized() * velocity;
            pos += moveVector * dt;
            t->position(pos);
            return;
        }
    }
    // A moving piece without a cell also ends here and stops where it is. NoteRest then gets null,
    // so the drop step keeps running and notices a cell given later.
    if (move) {
        move = false;
        t->localScale(baseScale);
        velocity = 0;
        --gm->gravity;
        SetBoundEffect();
    }
    // Reached with a cell only when the piece stands on it.
    NoteRest(holder);
}

// The flag blocks a second bounce until BounceTweenTime has passed. The timer runs outside the
// piece, so without the generation check it could clear the flag of a later spawn's bounce. The
// sound plays even when there is no animator.
void Chip::SetBoundEffect() {
    if (hasAnimator && !isBouncePlaying && gameObject()->activeInHierarchy()) {
        if (!IsBombMixEffect()) boardfx::SetTrigger(gameObject(), "setBounce");
        Ref<Chip> self = this;
        int gen = spawnGeneration();
        GlobalScheduler::Start(RoutineOf([self, gen]() -> Routine {
            co_await WaitForSeconds(GameMain::BounceTweenTime);
            if (Chip* c = self.get(); c && c->spawnGeneration() == gen) c->isBouncePlaying = false;
        }));
        isBouncePlaying = true;
    }
    if (GameMain* gm = GameMain::main.get()) gm->PlaySoundBlockDrop();
}

bool Chip::StopBounceEffect() {
    if (isBouncePlaying && hasAnimator) {
        Ref<Chip> self = this;
        int gen = spawnGeneration();
        GlobalScheduler::Start(RoutineOf([self, gen]() -> Routine {
            co_await WaitForSeconds(GameMain::BounceTweenTime);
            if (Chip* c = self.get(); c && c->spawnGeneration() == gen) c->isBouncePlaying = false;
        }));
        isBouncePlaying = false;
        return true;
    }
    return false;
}

void Chip::ShowCreateEffect() {
    transform()->localScale(baseScale);
    boardfx::EnableAllSprites(gameObject(), false, true);
}

// With nothing falling, the flags decide alone. Otherwise the piece must also lie on its cell, and
// no straight neighbour may be an open gap: a cell with gravity, no shadow and no piece.
bool Chip::IsMatchable() const {
    GameMain* gm = GameMain::main.get();
    if (!gm || !FlagsAllowMatch(gm->gravity != 0)) return false;
    if (gm->gravity == 0) return true;
    SlotForChip* holder = parentSlot.get();
    if (!holder) return false;
    if (!SamePosition(transform()->position(), holder->transform()->position())) return false;
    for (Side s : Utils::straightSides) {
        Slot* n = holder->Near(s);
        if (n && n->gravity && !n->GetShadow() && !n->GetChip()) return false;
    }
    return true;
}

// The values do not rise steadily with power: 2 gives 12 but 3 gives 5.
int Chip::GetPotential(int power) {
    switch (power) {
        case 0: return 1;
        case 1: return 7;
        case 2: return 12;
        case 3: return 5;
        default: return 0;
    }
}

void Chip::Swap(Side side) {
    SlotForChip* holder = parentSlot.get();
    GameMain* gm = GameMain::main.get();
    if (!holder || !gm || !gm->isPlaying) return;
    Slot* n = holder->Near(side);
    if (!n) return;
#ifdef ZOBLE_HAS_ANIMATION_ASSISTANT
    if (AnimationAssistant* aa = AnimationAssistant::main.get()) aa->SwapTwoItem(this, n->GetChip(), side);
#endif
}

void Chip::OnClick() {
    if (!hasAnimator || isPlayingClickAnimation) return;
    if (BoardHooks::IsPopupOpen()) return;
    boardfx::SetTrigger(gameObject(), "setClick");
    isPlayingClickAnimation = true;
    if (GameMain* gm = GameMain::main.get()) {
        gm->EventCounter();
        ++gm->shuffleOrder;
    }
    Ref<Chip> self = this;
    int gen = spawnGeneration();
    Invoke(
        [self, gen] {
            if (Chip* c = self.get(); c && c->spawnGeneration() == gen) c->EndOfClickAnimation();
        },
        0.5f);
    boardfx::PlaySfx(sfx::ClickBlock);
}

// Breaks the link from both sides. The cell is emptied only if it still names this piece, as it
// may already hold another. A repeated call finds no cell and does nothing, as when CombineBomb
// unlinks and then calls HideChip.
void Chip::ParentRemove() {
    SlotForChip* holder = parentSlot.get();
    if (!holder) return;
    if (holder->chip.get() == this) {
        if (holder->slot)
            holder->slot->SetChip(nullptr);
        else
            holder->chip = nullptr;
    }
    parentSlot = nullptr;
}

void Chip::CommonCrush(bool enableCollect) {
    if (enableCollect && id >= 0)
        if (GameMain* gm = GameMain::main.get()) gm->DecreaseCollectCandy(transform()->position(), id);
}

void Chip::ReturnToPool() {
    ParentRemove();
    if (boardfx::IsSpawned(poolname::Blocks, gameObject())) boardfx::Despawn(gameObject());
}

void Chip::HideChip(bool enableCollect) {
    if (destroing) return;
    // Raised before anything else so that a second call cannot count the piece twice.
    destroing = true;
    CommonCrush(enableCollect);
    ParentRemove();
    boardfx::Despawn(gameObject());
}

// Slides the piece to the given cell and removes it there. isCombineBomb makes RunDrop return
// early, so the drop does not pull against the tween. The goal is counted now, hence
// HideChip(false) at the end.
void Chip::CombineBomb(int toX, int toY) {
    isCombineBomb = true;
    CommonCrush(true);
    if (BoardManager* b = BoardManager::main.get())
        boardfx::TweenMove(transform(), b->GetSlotPosition(toX, toY), GameMain::BlockDropDelayTime);
    Ref<Chip> self = this;
    int gen = spawnGeneration();
    GlobalScheduler::Start(RoutineOf([self, gen]() -> Routine {
        co_await WaitForSeconds(GameMain::BlockDropDelayTime);
        Chip* c = self.get();
        if (!c || c->spawnGeneration() != gen) co_return;
        c->ParentRemove();
        c->HideChip(false);
    }));
}

void Chip::DestroyChip(float delayTime, bool showScoreEffect) {
    Ref<Chip> self = this;
    int gen = spawnGeneration();
    GlobalScheduler::Start(RoutineOf([self, gen, delayTime, showScoreEffect]() -> Routine {
        co_await WaitForSeconds(delayTime);
        Chip* c = self.get();
        if (!c || c->spawnGeneration() != gen) co_return;
        // Scored before the hit, because the hit may unlink the piece and its cell supplies the
        // coordinates.
        if (showScoreEffect && c->parentSlot) {
            if (Slot* s = c->GetSlot())
                if (BoardManager* b = BoardManager::main.get())
                    b->SetScore(s->x, s->y, ScoreType::ChipCrushByItemBlock, c->id, 0);
        }
        c->DestroyChip(-1, Side::Null, false);
    }));
}

// A piece without a cell ignores the hit. A block on the cell takes it instead, unless
// ignoreBlockCrush is set or the block is already being destroyed. After that the kind decides: a
// rainbow piece gives way to a mix effect, a small candy to a rolling one, and the rest run their
// DestroyChipFunction.
void Chip::DestroyChip(int fromCrushId, Side crushDir, bool ignoreBlockCrush) {
    if (!destroyable || destroing) return;
    Slot* slot = GetSlot();
    if (!slot) return;
    StopBounceEffect();
    if (!ignoreBlockCrush) {
        if (BlockInterface* block = slot->GetBlock(); block && !block->destroying) {
            block->BlockCrush(fromCrushId, -1);
            return;
        }
    }
    if (chipType == ChipType::BringDown) return;
    BoardManager* board = BoardManager::main.get();
    if (chipType == ChipType::RainbowBomb) {
        // HideChip unlinks and despawns the piece, so its position and cell are read beforehand.
        // The effect is itself a Chip and takes over the freed cell; canMove = false keeps the
        // drop step from moving it.
        Vector3 pos = transform()->position();
        HideChip(true);
        if (!board) return;
        GameObject* go = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowChipMixEffect);
        if (!go) return;
        Chip* mix = go->GetComponent<Chip>();
        if (!mix) return;
        slot->SetChip(mix);
        mix->canMove = false;
        go->transform()->position(pos);
#ifdef ZOBLE_HAS_BOMB_MIX
        if (auto* effect = dynamic_cast<BombMixEffect*>(mix)) {
            effect->targetId = fromCrushId;
            effect->StartMixEffect();
        }
#endif
        return;
    }
    if (chipType != ChipType::CandyChip) {
        destroing = true;
        CommonCrush(true);
        swapDirection = SwapDiagonalType::None;
        if (gameObject()->activeInHierarchy()) StartCoroutine(DestroyChipFunction());
        if (GameMain* gm = GameMain::main.get()) gm->PlaySoundBlockRemove();
        return;
    }
    // The small candy rolls away across the hit.
    SlotForChip* holder = parentSlot.get();
    auto* candy = holder ? dynamic_cast<CandyChip*>(holder->GetChip()) : nullptr;
    if (!candy) return;
    Vector3 pos = transform()->position();
    candy->CrushCandyChip();
    GameObject* go = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandyMixEffect);
    if (!go) return;
    go->transform()->position(pos + Vector3(0, 0, -1));
    Side roll = Side::Null;
    auto pick = [](Side a, Side b) { return Random::Range(0, 2) == 0 ? a : b; };
    // The candy rolls across the hit: Top or Bottom gives Right or Left at random, and a sideways
    // hit gives Top or Bottom. Null picks among the four straight sides.
    switch (crushDir) {
        case Side::Top:
        case Side::Bottom: roll = pick(Side::Right, Side::Left); break;
        case Side::Right:
        case Side::Left: roll = pick(Side::Top, Side::Bottom); break;
        case Side::Null: roll = Utils::straightSides[std::size_t(Random::Range(0, 4))]; break;
        default: roll = crushDir; break;
    }
    if (BoardHooks::smallCandyRolling) BoardHooks::smallCandyRolling(go, slot, roll);
}

Routine Chip::DestroyChipFunction() { co_return; }

void Chip::SetMutekiTime(float sec) {
    mutekiDurationTime = 0;
    isMuteki = true;
    mutekiSetTime = sec;
}

// Plays the hint once, then waits until eventCount differs from startEventCount before it puts
// back the saved scale and rotation. A recycled piece is left alone, since pooling resets its
// scale.
void Chip::LookAtMe(int startEventCount) {
    Ref<Chip> self = this;
    int gen = spawnGeneration();
    Vector3 scale = transform()->localScale();
    Vector3 rot = transform()->localEulerAngles();
    GlobalScheduler::Start(RoutineOf([self, gen, scale, rot, startEventCount]() -> Routine {
        // Grow, wobble 8 times, settle, shrink back: 0.3 + 0.1 + 8 x 0.2 + 0.1 + 0.3 seconds.
        const float total = 0.3f + 0.1f + 1.6f + 0.1f + 0.3f;
        float t = 0;
        while (true) {
            Chip* c = self.get();
            GameMain* gm = GameMain::main.get();
            if (!c || c->spawnGeneration() != gen) co_return;
            if (!gm || gm->eventCount != startEventCount) {
                c->transform()->localScale(scale);
                c->transform()->localEulerAngles(rot);
                co_return;
            }
            if (t < total) {
                float s = 1.3f, z = 0;
                if (t < 0.3f) {
                    s = Mathf::Lerp(scale.x, 1.3f, t / 0.3f);
                } else if (t < 0.4f) {
                    z = -15 * (t - 0.3f) / 0.1f;
                } else if (t < 2.0f) {
                    // Each swing lasts 0.2 seconds and starts where the last one ended. At t =
                    // 0.65, k is 1.25, so i = 1 and f = 0.25, and going from 15 toward -15 gives
                    // 7.5. The eighth swing, i = 7, ends at -15, where the next phase begins.
                    float k = (t - 0.4f) / 0.2f;
                    int i = int(k);
                    float f = k - float(i);
                    float from = (i % 2 == 0) ? -15.f : 15.f;
                    z = Mathf::Lerp(from, -from, f);
                } else if (t < 2.1f) {
                    z = Mathf::Lerp(-15, 0, (t - 2.0f) / 0.1f);
                } else {
                    s = Mathf::Lerp(1.3f, scale.x, (t - 2.1f) / 0.3f);
                }
                c->transform()->localScale({s, s * scale.y / std::max(scale.x, 1e-6f), s});
                c->transform()->localEulerAngles({rot.x, rot.y, z});
                t += Time::deltaTime();
            }
            co_await NextFrame{};
        }
    }));
}

}  // namespace zoble

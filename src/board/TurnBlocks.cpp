/*
 * Runs the obstacles that act on the board by themselves: birds that change places with a
 * neighbouring piece, a bag that shuts a piece in chocolate, a slime that spreads over pieces, and
 * a bottle that recolours them. Hits and boosters come in through short methods that test and set
 * flags and then start a coroutine for the timed part. Objects can go away or be reused during a
 * wait, so the coroutines keep references, often with a spawn generation, and look again
 * afterwards. The bag and the slime also hold the game's drop lock while they act, and refresh the
 * gravity shading once the board has changed.
 */
#include "board/TurnBlocks.h"

#include <algorithm>
#include <string>

#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "leveldata/MapBoardData.h"
#include "play/Booster.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {
// May be null, as may BM below. Coroutines fetch it again after a wait instead of keeping the
// pointer.
GameMain* GM() { return GameMain::main.get(); }
BoardManager* BM() { return BoardManager::main.get(); }
int EventNow() {
    GameMain* g = GM();
    return g ? g->eventCount : 0;
}

// With a life above 0 the effect is handed back to its pool after that many seconds. With 0 it
// stays until the caller despawns it, which is how the looping effects are made.
GameObject* Effect(SpawnStringEffectType t, Vector3 at, float life) {
    GameObject* go = SpawnStringEffect::GetSpawnEffectObject(t);
    if (!go) return nullptr;
    go->transform()->position(at);
    if (life > 0) boardfx::Despawn(go, life);
    return go;
}

// Works like Effect but takes its objects from the play pool. The pool matters later: whoever
// returns or passes on the object has to name the right one.
GameObject* Playing(SpawnStringGamePlayingType t, Vector3 at, float life) {
    GameObject* go = SpawnStringGamePlaying::GetSpawnObject(t);
    if (!go) return nullptr;
    go->transform()->position(at);
    if (life > 0) boardfx::Despawn(go, life);
    return go;
}

// An effect kept as a child of an obstacle (its stun or death loop).
GameObject* ChildEffect(SpawnStringEffectType t, Transform* parent, Vector3 at, float life) {
    GameObject* go = Effect(t, at, life);
    if (go && parent) {
        // A pooled object may keep the scale and rotation of its last use, so both are reset
        // relative to the new parent.
        go->transform()->SetParent(parent, true);
        go->transform()->localScale({1, 1, 1});
        go->transform()->localEulerAngles({0, 0, 0});
    }
    return go;
}

void Sfx(int index) { boardfx::PlaySfx(index); }

// Cell (3, 4) with prefix "ChocolateJail_" gives "ChocolateJail_3x4".
std::string CellName(const char* prefix, int x, int y) {
    return std::string(prefix) + std::to_string(x) + "x" + std::to_string(y);
}

// Places a pooled object along a quadratic curve for one second, then returns it half a second later.
Routine Arc(Ref<GameObject> obj, int gen, Vector3 start, Vector3 target) {
    // The control point lies midway in x and 300 above the higher end. From (0, 0) to (200, 100)
    // it is (100, 400), so the path always rises before it falls.
    const Vector3 control((start.x + target.x) / 2, std::max(start.y, target.y) + 300, 0);
    float t = 0;
    while (t < 1) {
        GameObject* o = obj.get();
        // A changed generation means the object went back to the pool and was handed out again. It
        // then belongs to someone else and must not be moved.
        if (!o || o->spawnGeneration() != gen) co_return;
        o->transform()->position(Utils::Bezier(t, start, control, target));
        co_await NextFrame{};
        t += Time::deltaTime();
    }
    if (GameObject* o = obj.get(); o && o->spawnGeneration() == gen) {
        // The loop leaves as soon as t reaches 1, so the last position it set falls short of the
        // end. This puts the object exactly on the target.
        o->transform()->position(target);
        boardfx::Despawn(o, 0.5f);
    }
}
}  // namespace

// ================================================================ Crow

void Crow::Initialize() {
    // The crow's cell stops taking part in gravity. MoveTo carries this setting along to each new
    // cell.
    if (Slot* s = slot.get()) s->gravity = false;
    aniType = IdleAnimationType::Crow;
    RememberBirth();
}

void MagicalCrow::Initialize() {
    // The base call has to come first: it sets the plain crow's animation type, which the next
    // line replaces.
    Crow::Initialize();
    aniType = IdleAnimationType::MagicalCrow;
}

int Crow::CollectKind() const { return int(CollectBlockType::Crow); }
int MagicalCrow::CollectKind() const { return int(CollectBlockType::MagicalCrow); }

void Crow::PlayIdleAnimation(IdleAnimationType, AnimationProperty* prop) { PlayStaggeredIdle(prop); }

void MagicalCrow::PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) {
    // A request meant for plain crows is ignored, so the two kinds can be set going separately.
    if (type == IdleAnimationType::Crow) return;
    PlayStaggeredIdle(prop);
}

// A crow takes one hit only, and none in the event it was born in. The flag is set before the
// coroutine starts, so several hits in one event still start a single removal.
void Crow::BlockCrush(int, int) {
    if (destroying || eventCountBorn == EventNow()) return;
    destroying = true;
    eventCountBorn = EventNow();
    StartCoroutine(RemoveCrow());
}

void Crow::MoveCrow() { StartCoroutine(DoMoveCrow()); }

// The body is drawn facing left, and a negative x scale mirrors it for the right. Without a known
// direction the scale stays as it is.
void Crow::Face() {
    GameObject* body = ObjHide.get();
    if (!body || dir == Side::Null) return;
    const float s = BodyScale();
    body->transform()->localScale(dir == Side::Right ? Vector3(-s, s, s) : Vector3(s, s, s));
}

void Crow::ShowBody(bool on) {
    if (GameObject* body = ObjHide.get()) body->SetActive(on);
}

// Collects the straight neighbours that hold no block and whose piece passes the test, each with
// the side it lies on. The test is a plain function pointer, so a lambda passed here cannot
// capture anything. Without a cell or board the list is empty.
std::vector<std::pair<Side, Slot*>> Crow::Candidates(bool (*accept)(const Chip*)) const {
    std::vector<std::pair<Side, Slot*>> out;
    Slot* s = slot.get();
    BoardManager* b = BM();
    if (!s || !b) return out;
    for (Side side : Utils::straightSides) {
        Slot* n = b->GetNearSlot(s->x, s->y, side);
        if (!n || n->GetBlock()) continue;
        Chip* c = n->GetChip();
        if (c && accept(c)) out.emplace_back(side, n);
    }
    return out;
}

Routine Crow::DoMoveCrow() {
    auto c = Candidates([](const Chip* p) { return !p->isLockOnCrowMove; });
    // The empty list has to be ruled out first, since the random pick below indexes into it.
    if (c.empty()) co_return;
    const auto pick = c[std::size_t(Random::Range(0, int(c.size())))];
    co_await MoveTo(pick.first, pick.second, false);
}

// Makes the crow and a neighbouring piece change places. The body is hidden while an effect flies
// to the target and the piece slides the other way. The cells' contents are exchanged only after
// the flight, from what the cells hold at that moment.
Routine Crow::MoveTo(Side side, Slot* targetSlot, bool magical) {
    Ref<Slot> target = targetSlot;
    Chip* p = targetSlot->GetChip();
    Ref<Chip> piece = p;
    const int gen = p ? p->spawnGeneration() : 0;
    // A move up or down keeps the direction the crow faced before.
    if (side == Side::Right || side == Side::Left) dir = side;
    Face();
    // Locks the piece for the length of the flight, so no other crow picks it as its partner.
    if (p) p->isLockOnCrowMove = true;
    ShowBody(false);
    Sfx(sfx::CrowMove);
    const float T = GameMain::CrowMovingTime;
    const Vector3 from = transform()->position(), to = targetSlot->Position();
    if (GameObject* eff = Playing(magical ? SpawnStringGamePlayingType::MagicalCrowMove
                                          : SpawnStringGamePlayingType::CrowMove,
                                  from, T)) {
        eff->transform()->localScale(dir == Side::Right ? Vector3(-1, 1, 1) : Vector3(1, 1, 1));
        Ref<GameObject> e = eff;
        const int egen = eff->spawnGeneration();
        // The flight starts 0.0833 seconds late and is shorter by the same amount, so it still
        // arrives at T, together with the piece. The generation test covers an effect returned to
        // the pool in between.
        Invoke(
            [e, egen, to, T] {
                GameObject* o = e.get();
                if (o && o->spawnGeneration() == egen) boardfx::TweenMove(o->transform(), to, T - 0.0833f);
            },
            0.0833f);
    }
    if (p) boardfx::TweenMove(p->transform(), from, T);
    co_await WaitForSeconds(T);

    Chip* held = piece.get();
    // If the piece was returned and spawned again during the wait, it is a different piece now and
    // its lock is not ours to clear.
    if (held && held->spawnGeneration() != gen) held = nullptr;
    Slot* old = slot.get();
    Slot* t = target.get();
    // A hit while moving does not stop the move: the exchange is made, and the removal (which ends
    // later) clears the cell the crow moved into.
    if (!old || !t) {
        // The board went away: the piece goes back.
        if (held && t) boardfx::TweenMove(held->transform(), t->Position(), 0.1f);
        // The lock has to be cleared on this way out too, or crows would pass the piece over from
        // then on.
        if (held) held->isLockOnCrowMove = false;
        co_return;
    }
    BlockInterface* tb = t->GetBlock();
    // Read before the target's setting is overwritten below, then given to the cell the crow
    // leaves. That cell so behaves as the target did before the exchange.
    const bool tg = t->gravity;
    Chip* moved = t->GetChip();
    // When the target holds no block this passes null, which takes the crow out of its old cell.
    old->SetBlock(tb);
    if (tb) {
        tb->slot = old;
        tb->transform()->position(old->Position());
    }
    if (moved) {
        // The slide may still be running. Left alive, it would go on moving the piece after it is
        // placed here.
        boardfx::KillTweens(moved->transform());
        old->SetChip(moved);
        moved->transform()->position(old->Position());
    }
    old->gravity = tg;
    t->SetBlock(this);
    slot = t;
    t->gravity = false;
    transform()->position(t->Position());
    ShowBody(true);
    // Unlocks the piece that was locked at the start, which need not be the one now standing in
    // the old cell.
    if (held) held->isLockOnCrowMove = false;
}

// Attacks if it can and moves otherwise. Targets for an attack are neighbouring pieces that are
// neither simple nor bring-down pieces and that no magical crow has marked yet.
Routine MagicalCrow::DoMoveCrow() {
    auto attack = Candidates([](const Chip* p) {
        return !p->targetAttakMagicCrow && p->chipType != ChipType::SimpleChip && p->chipType != ChipType::BringDown;
    });
    if (!attack.empty()) {
        if (GameMain* gm = GM()) ++gm->magicalCrowHitCount;
        const auto pick = attack[std::size_t(Random::Range(0, int(attack.size())))];
        Ref<Slot> target = pick.second;
        if (pick.first == Side::Right || pick.first == Side::Left) dir = pick.first;
        // The mark names this crow as the attacker and keeps other magical crows from choosing the
        // same piece.
        if (Chip* victim = pick.second->GetChip()) victim->targetAttakMagicCrow = this;
        Face();
        ShowBody(false);
        if (GameObject* eff = Playing(SpawnStringGamePlayingType::MagicalCrowAttack, transform()->position(), 1.117f))
            eff->transform()->localScale(dir == Side::Right ? Vector3(-0.8f, 0.8f, 0.8f) : Vector3(0.8f, 0.8f, 0.8f));
        // The waits follow the 1.117 second attack effect: sound at 0.26, hit effect at 0.60,
        // piece hidden at 0.70, and the body back at 1.10, just before the effect ends.
        co_await WaitForSeconds(0.26f);
        Sfx(sfx::CrowBoomBlock);
        co_await WaitForSeconds(0.34f);
        if (Slot* t = target.get())
            Playing(SpawnStringGamePlayingType::MagicalCrowAttackedBlock, t->Position(), 0.667f);
        co_await WaitForSeconds(0.1f);
        // The cell is asked again, so what gets hidden is the piece standing there now, even if it
        // is not the one that was marked.
        if (Slot* t = target.get())
            if (Chip* now = t->GetChip()) now->HideChip(true);
        co_await WaitForSeconds(0.4f);
        ShowBody(true);
        co_return;
    }
    co_await NextFrame{};
    // Gathered only after the frame has passed, so marks and locks set by other crows in the
    // meantime are taken into account.
    auto move = Candidates([](const Chip* p) { return !p->isLockOnCrowMove && !p->targetAttakMagicCrow; });
    if (move.empty()) co_return;
    const auto pick = move[std::size_t(Random::Range(0, int(move.size())))];
    co_await MoveTo(pick.first, pick.second, true);
}

// Removes a crow in two stages: a hit effect of 0.583 seconds, then a bird that flies off or to
// the goal. The cell stays occupied until the end.
Routine Crow::RemoveCrow() {
    const int kind = CollectKind();
    const bool magical = kind == int(CollectBlockType::MagicalCrow);
    if (BoardManager* b = BM()) {
        auto& l = b->listCrowBlock;
        // Done before any wait, so whoever goes through the list no longer meets a crow that is on
        // its way out.
        l.erase(std::remove_if(l.begin(), l.end(), [this](const Ref<BlockInterface>& r) { return r.get() == this; }),
                l.end());
    }
    if (!magical) Sfx(sfx::CrowHit);
    if (GameMain* gm = GM()) gm->PrevThrowCollectItem(kind);
    ShowBody(false);
    // Read once before the wait. A crow hit in mid-move still changes cells later, but both
    // effects appear where it was hit.
    const Vector3 at = transform()->position();
    Playing(magical ? SpawnStringGamePlayingType::MagicalCrowBeAttacked : SpawnStringGamePlayingType::CrowBeAttacked,
            at, 0.583f);
    co_await WaitForSeconds(0.583f);
    // Spawned with life 0, because the effect is handed to ThrowCollectItem below instead of being
    // returned by a timer here.
    GameObject* eff = Playing(magical ? SpawnStringGamePlayingType::MagicalCrowRemove
                                      : SpawnStringGamePlayingType::CrowRemove,
                              at, 0);
    if (eff) {
        // A pooled removal effect may come back turned and faded from an earlier flight.
        eff->transform()->localEulerAngles({0, 0, 0});
        // Full opacity at once, undoing the fade to 0 that the branch for unwanted birds leaves on
        // a pooled effect.
        boardfx::FadeAllSprites(eff, 1, 0);
        eff->transform()->localScale({1, 1, 1});
        boardfx::SetSortingLayer(eff, "GameEffect");
    }
    GameMain* gm = GM();
    if (gm && gm->countOfEachTargetCount[std::size_t(kind)] == 0) {
        // Not wanted by a goal: the bird fades as it flies off to the upper left, facing its flight.
        if (eff) {
            boardfx::FadeAllSprites(eff, 0, 0.583f);
            boardfx::TweenMove(eff->transform(), at + Vector3(-68, 68, 0), 0.583f);
            // The play controller outlives this crow, which is destroyed below.
            gm->StartCoroutine(Utils::LookAtTarget(eff, 0.583f));
        }
        Sfx(sfx::CrowFlyShort);
    } else {
        Sfx(sfx::CrowFly);
    }
    // Called in both cases, wanted or not, and the effect may be null if the pool gave none. The
    // play pool is named because the effect came from there.
    if (gm) gm->ThrowCollectItem(eff, kind, 0.1f, poolname::GamePlaying);
    Crush();
    // The cell is given back while the crow still knows it. Destroying the object comes last.
    ReleaseCell();
    Destroy(gameObject());
}

// ================================================================ PastryBag

void PastryBag::Initialize() {
    // Adds the offset to the current position, so a second call would shift the bag again.
    transform()->position(transform()->position() + PosOffset);
    if (Slot* s = slot.get()) s->gravity = false;
    aniType = IdleAnimationType::PastryBag;
}

void PastryBag::PlayIdleAnimation(IdleAnimationType, AnimationProperty*) {
    if (hasAnimator) boardfx::SetTrigger(gameObject(), "SetIdle");
}

void PastryBag::BlockCrush(int, int) {
    // Hits that arrive while the hammer is in use are ignored here. The hammer has its own way in
    // through CrushByBooster.
    if (BoosterMagicHammer::isMagicHammerUsing || isStunned || isCrushed) return;
    StartCoroutine(StunnedByCrush());
}

void PastryBag::CrushByBooster(int boosterType) {
    if (boosterType == boostertype::Hammer) StartCoroutine(CrushByMagicHammer());
}

// isStunned costs the bag its next shot, while stunShown_ only says that the stun effect is on
// screen. During a shot the first is set and the second is not, so the shot finishes undisturbed
// and the next turn is still lost.
Routine PastryBag::StunnedByCrush() {
    isStunned = true;
    if (shooting_ || stunShown_) co_return;
    stunShown_ = true;
    const Vector3 at = transform()->position() + effectPosOffset;
    boardfx::EnableAllSprites(gameObject(), false);
    Effect(SpawnStringEffectType::PastryBagStunStart, at, 0.583f);
    Sfx(sfx::PastryBagStun);
    co_await WaitForSeconds(0.583f);
    // Life 0 keeps the loop running until EndStun returns it to the pool.
    mObjCrushedEffect = Effect(SpawnStringEffectType::PastryBagStunLoop, at, 0);
}

Routine PastryBag::EndStun() {
    if (GameObject* e = mObjCrushedEffect.get()) boardfx::Despawn(e);
    mObjCrushedEffect = nullptr;
    stunShown_ = false;
    Effect(SpawnStringEffectType::PastryBagStunEnd, transform()->position() + effectPosOffset, 0.15f);
    co_await WaitForSeconds(0.15f);
    Utils::EnableAllSpriteRenderer(gameObject());
}

Routine PastryBag::ShotChocolate() {
    if (isCrushed) co_return;
    // The stunned turn is used up here, but the effect stays visible. It is ended on the following
    // call, when the bag wakes up.
    if (isStunned) {
        isStunned = false;
        co_return;
    }
    if (stunShown_) co_await EndStun();
    // The count before this turn is compared. From 0 with makeTurnCount 2, the calls see 0, 1 and
    // 2, so the third one shoots and the count starts over.
    const int before = currentTurnCount++;
    if (makeTurnCount <= before) {
        currentTurnCount = 0;
        shooting_ = true;
        shotCoroutine = StartCoroutine(DoShotChocolate());
        // Waiting for the shot lets a caller that awaits this method continue only when the jail
        // is in place.
        co_await shotCoroutine;
        shotCoroutine = {};
        shooting_ = false;
    }
}

// Picks a random simple piece, shuts it in a jail and plays the throw. The jail is put on the
// board at the start but hidden, and its sprites appear when the animation has reached it.
Routine PastryBag::DoShotChocolate() {
    BoardManager* b = BM();
    GameMain* gm = GM();
    if (!b || !gm || !b->boardData) co_return;
    MapBoardData& d = *b->boardData;
    std::vector<Slot*> targets;
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            Slot* s = b->GetSlot(x, y);
            // Cells that already hold a block are skipped, which also rules out one just taken by
            // another bag's hidden jail.
            if (!s || s->GetBlock()) continue;
            Chip* c = s->GetChip();
            if (!c || c->chipType != ChipType::SimpleChip || !c->gameObject()->activeInHierarchy()) continue;
            // The map data is asked as well as the cell. A cell the map lists as jail or slime
            // stays excluded even when no block stands on it now.
            const IBlockType k = d.blocks.Get(x, y, IBlockType::None);
            if (k == IBlockType::ChocolateJail || k == IBlockType::GreenSlime || k == IBlockType::GreenSlimeChild) continue;
            // Cells on a rail, in a tunnel or with a generator cannot be jailed.
            if (d.rail.Get(x, y, false) || d.tunnel.Get(x, y, 0) > 0 || s->generator) continue;
            if (b->dicGeneratorSpecialDrop.count({x, y})) continue;
            targets.push_back(s);
        }
    if (targets.empty()) co_return;
    // Shuffling the list and taking its first entry makes the pick random.
    Utils::Shuffle(&targets);
    Ref<Slot> target = targets[0];
    Ref<ChocolateJail> jail;
    if (GameObject* go = boardfx::MakeItem("ChocolateJail")) {
        Slot* t = targets[0];
        go->transform()->position(t->Position());
        go->name(CellName("ChocolateJail_", t->x, t->y));
        if (auto* j = go->GetComponent<ChocolateJail>()) {
            // Taking the cell now, before the animation, reserves it for this shot.
            t->SetBlock(j);
            j->slot = t;
            j->Initialize();
            boardfx::EnableAllSprites(go, false);
            jail = j;
        } else {
            // An item without the jail component is of no use and is destroyed. The throw still
            // plays, but no jail appears.
            Destroy(go);
        }
    }
    gm->HoldDropLock();
    // Remembers that the drop lock is ours, so OnDestroy can release it if the bag goes away in
    // mid-shot.
    holdsDrop_ = true;
    const Vector3 at = transform()->position() + effectPosOffset;
    boardfx::EnableAllSprites(gameObject(), false);
    Effect(SpawnStringEffectType::PastryBagAction, at, 1.667f);
    Invoke([] { Sfx(sfx::PastryBagAction); }, 0.416f);
    // The drop leaves at 0.567 and flies for one second, landing at 1.567. The bag is visible
    // again at 1.647, the jail effect starts at 1.667, and the jail itself shows at 2.75.
    co_await WaitForSeconds(0.567f);
    if (Slot* t = target.get()) {
        if (GameObject* drop = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ThrowingChocolateDrop))
            StartCoroutine(Arc(drop, drop->spawnGeneration(), transform()->position() + Vector3(0, 30, -1), t->Position()));
    }
    co_await WaitForSeconds(1.08f);
    Utils::EnableAllSpriteRenderer(gameObject());
    co_await WaitForSeconds(0.02f);
    if (Slot* t = target.get()) Effect(SpawnStringEffectType::ChocolateJailMake, t->Position() + Vector3(0, -34, -1), 1.083f);
    Invoke([] { Sfx(sfx::PastryBagChocolateJailCreate); }, 0.333f);
    co_await WaitForSeconds(1.083f);
    if (ChocolateJail* j = jail.get()) Utils::EnableAllSpriteRenderer(j->gameObject());
    // Cleared before the lock is ended, so that OnDestroy cannot release it a second time.
    holdsDrop_ = false;
    if (GameMain* g = GM()) g->EndDropLock();
    SlotGravity::Reshading();
    if (isCrushed) {
        // Killed by the hammer while shooting: the jail landed first, now the bag dies.
        shooting_ = false;
        // The shooting flag has to be cleared first: CrushByMagicHammer returns early while it is
        // set.
        StartCoroutine(CrushByMagicHammer());
    }
}

// Marks the bag as crushed at once, which stops further hits and shots. During a shot that is all
// it does, and DoShotChocolate starts it again at its end.
Routine PastryBag::CrushByMagicHammer() {
    isCrushed = true;
    if (shooting_) co_return;
    if (stunShown_) co_await EndStun();
    const Vector3 at = transform()->position() + effectPosOffset;
    boardfx::EnableAllSprites(gameObject(), false);
    ChildEffect(SpawnStringEffectType::PastryBagDamaged, transform(), at, 0.833f);
    co_await WaitForSeconds(0.833f);
    objCrushedEffect = ChildEffect(SpawnStringEffectType::PastryBagCrushed, transform(), at, 0);
}

void PastryBag::OnDestroy() {
    // Covers a bag destroyed during a shot, whose coroutine will not reach the line that ends the
    // lock.
    if (holdsDrop_)
        if (GameMain* g = GM()) g->ReleaseDropLock();
    holdsDrop_ = false;
}

// ================================================================ GreenSlimeParent

void GreenSlimeParent::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
}

void GreenSlimeParent::Breeding() { StartCoroutine(DoBreeding()); }

void GreenSlimeParent::BlockCrush(int, int) {
    // While the stun start is playing, or once the slime is crushed, hits have no effect.
    if (BoosterMagicHammer::isMagicHammerUsing || isCrushed || isEffecting) return;
    StartCoroutine(StunnedByCrush());
}

void GreenSlimeParent::CrushByBooster(int boosterType) {
    if (boosterType == boostertype::Hammer) StartCoroutine(CrushByMagicHammer());
}

// Walks from the parent through all slime children joined by straight sides and notes the pieces
// next to them. searchedSlot keeps it from visiting a child twice and running in circles. A free
// piece is noted once for each slime cell it touches, so one touching two is twice as likely to be
// picked.
void GreenSlimeParent::Search(Slot* from) {
    BoardManager* b = BM();
    if (!b || !from) return;
    for (Side side : Utils::straightSides) {
        Slot* n = b->GetNearSlot(from->x, from->y, side);
        if (!n) continue;
        BlockInterface* blk = n->GetBlock();
        if (!blk) {
            if (n->GetChip()) availableSlot.push_back(n);
        } else if (dynamic_cast<GreenSlimeChild*>(blk) &&
                   std::find(searchedSlot.begin(), searchedSlot.end(), n) == searchedSlot.end()) {
            searchedSlot.push_back(n);
            Search(n);
        }
    }
}

void GreenSlimeParent::SearchCandidates() {
    // Both lists have to start empty. Leftover visited cells would cut the walk short, and old
    // candidates might no longer hold a piece.
    availableSlot.clear();
    searchedSlot.clear();
    Search(slot.get());
}

Routine GreenSlimeParent::EndStun() {
    if (GameObject* e = objCrushedEffect.get()) boardfx::Despawn(e);
    objCrushedEffect = nullptr;
    Effect(SpawnStringEffectType::GreenSlimeParentStunEnd, transform()->position(), 0.333f);
    co_await WaitForSeconds(0.333f);
    stunShown_ = false;
    Utils::EnableAllSpriteRenderer(gameObject());
}

Routine GreenSlimeParent::StunnedByCrush() {
    // A hit while the stun is already shown changes nothing.
    if (stunShown_) co_return;
    // Makes the next DoBreeding skip its turn. That call sets the flag again, so a stun costs one
    // turn.
    CanBreeding = false;
    isEffecting = true;
    stunShown_ = true;
    boardfx::EnableAllSprites(gameObject(), false);
    Sfx(sfx::GreenSlimeParentHit);
    Effect(SpawnStringEffectType::GreenSlimeParentStunStart, transform()->position(), 0.167f);
    co_await WaitForSeconds(0.167f);
    Sfx(sfx::GreenSlimeParentStun);
    objCrushedEffect = ChildEffect(SpawnStringEffectType::GreenSlimeParentStunLoop, transform(), transform()->position(), 0);
    isEffecting = false;
}

// Ends a visible stun first, so its loop does not go on under the death effect. The death loop
// then stays as a child of the slime.
Routine GreenSlimeParent::CrushByMagicHammer() {
    isCrushed = true;
    if (stunShown_) co_await EndStun();
    boardfx::EnableAllSprites(gameObject(), false);
    Sfx(sfx::GreenSlimeParentHit);
    ChildEffect(SpawnStringEffectType::GreenSlimeParentDeathStart, transform(), transform()->position(), 0.417f);
    co_await WaitForSeconds(0.417f);
    objDeathLoopEffect =
        ChildEffect(SpawnStringEffectType::GreenSlimeParentDeathLoop, transform(), transform()->position(), 0);
}

// One turn of the slime: it skips the turn after a hit, or else grows a child over a random
// neighbouring piece. The drop lock is held from the search until the child is placed, so the
// board does not refill under it.
Routine GreenSlimeParent::DoBreeding() {
    if (isCrushed) co_return;
    if (!CanBreeding) {
        CanBreeding = true;
        co_return;
    }
    if (stunShown_) co_await EndStun();
    GameMain* gm = GM();
    BoardManager* b = BM();
    if (!gm || !b) co_return;
    gm->HoldDropLock();
    holdsDrop_ = true;
    SearchCandidates();
    Utils::Shuffle(&availableSlot);
    if (availableSlot.empty()) {
        // With nothing to grow over, the lock still has to be given back before leaving.
        holdsDrop_ = false;
        gm->EndDropLock();
        SlotGravity::Reshading();
        co_return;
    }
    boardfx::EnableAllSprites(gameObject(), false);
    Sfx(sfx::GreenSlimeParentBreed);
    Effect(SpawnStringEffectType::GreenSlimeParentBreed, transform()->position(), 1.217f);
    Invoke(
        [this] {
            // A stun or the hammer may have hidden the body meanwhile. Showing it again then would
            // put it on top of that effect.
            if (stunShown_ || isCrushed) return;
            Utils::EnableAllSpriteRenderer(gameObject());
            boardfx::PlayState(gameObject(), IdleAnimationName);
        },
        1.217f);
    co_await WaitForSeconds(0.5f);
    Ref<Slot> target = availableSlot[0];
    Invoke([] { Sfx(sfx::GreenSlimeMake); }, 0.3f);
    Ref<Slot> start;
    int index = -1;
    if (Slot* t = target.get()) {
        // Tries random sides of the target until one holds slime, and that cell becomes the
        // source. The limit ends the search if the source is gone by now. With a single slime
        // neighbour the chance of missing it 150 times is 0.75 to the power of 150, practically
        // none.
        for (int i = 0; i < 150; ++i) {
            const int k = Random::Range(0, 4);
            // The source is looked for on the mirrored side, so k names the direction from the
            // source to the target, which is the one the effects need.
            Slot* n = b->GetNearSlot(t->x, t->y, Utils::MirrorSide(Utils::straightSides[std::size_t(k)]));
            BlockInterface* blk = n ? n->GetBlock() : nullptr;
            if (dynamic_cast<GreenSlimeParent*>(blk) || dynamic_cast<GreenSlimeChild*>(blk)) {
                start = n;
                index = k;
                break;
            }
        }
    }
    if (Slot* s = start.get()) {
        // Null when the source is the parent itself, whose body is already hidden. Only the end
        // effect is played then.
        Ref<BlockInterface> startChild = dynamic_cast<GreenSlimeChild*>(s->GetBlock());
        if (BlockInterface* c = startChild.get()) {
            boardfx::EnableAllSprites(c->gameObject(), false);
            Effect(SpawnStringEffectType::GreenSlimeBreedingStartT + index, s->Position(), 0.667f);
        }
        // The index from 0 to 3 selects the effect for the side, counting on from the first one of
        // the run.
        Effect(SpawnStringEffectType::GreenSlimeBreedingEndT + index, s->Position(), 0.833f);
        co_await WaitForSeconds(0.667f);
        if (BlockInterface* c = startChild.get()) Utils::EnableAllSpriteRenderer(c->gameObject());
    }
    // A child covers a piece: a cell emptied meanwhile (or taken by another obstacle) gets none.
    Slot* t = target.get();
    if (t && !t->GetBlock() && t->GetChip()) {
        if (GameObject* go = boardfx::MakeItem("Obstacle_Slime_idle")) {
            go->transform()->position(t->Position());
            go->name(CellName("GreenSlimeChild_", t->x, t->y));
            if (auto* child = go->GetComponent<GreenSlimeChild>()) {
                t->SetBlock(child);
                // The slot has to be set before Initialize, which does nothing for a child without
                // a cell.
                child->slot = t;
                child->Initialize(this);
            } else {
                Destroy(go);
            }
        }
    }
    holdsDrop_ = false;
    if (GameMain* g = GM()) g->EndDropLock();
    SlotGravity::Reshading();
}

void GreenSlimeParent::OnDestroy() {
    // A slime destroyed while breeding gives its lock back here.
    if (holdsDrop_)
        if (GameMain* g = GM()) g->ReleaseDropLock();
    holdsDrop_ = false;
}

// ================================================================ GreenSlimeChild

void GreenSlimeChild::Initialize(GreenSlimeParent* parent) {
    Slot* s = slot.get();
    if (!s) return;
    parentSlime = parent;
    s->gravity = false;
    // The cell's gravity component is remembered here as well as switched off, so it can be
    // switched on again without going through the cell.
    gravity = s->slotGravity;
    if (s->slotGravity) s->slotGravity->enabled(false);
    RememberBirth();
}

void GreenSlimeChild::BlockCrush(int, int) {
    // As with the crow, the child takes one hit only and none in the event it was born in.
    if (eventCountBorn == EventNow() || destroying) return;
    destroying = true;
    eventCountBorn = EventNow();
    StartCoroutine(Removal());
    // Losing a child makes the parent miss its next breeding turn, just as a direct hit does.
    if (GreenSlimeParent* p = parentSlime.get()) p->CanBreeding = false;
}

// Shows the pop, then frees the cell after 0.333 seconds. Gravity and the block are restored
// before the shading is recomputed, as that reads the board as it stands.
Routine GreenSlimeChild::Removal() {
    Sfx(sfx::GreenSlimeRemove);
    Effect(SpawnStringEffectType::GreenSlimePop, transform()->position(), 1.f);
    co_await WaitForSeconds(0.333f);
    Crush();
    Slot* s = slot.get();
    if (s) {
        s->gravity = true;
        // Only clears the block if it is still this child, so another block that took the cell is
        // left alone.
        if (s->GetBlock() == this) s->SetBlock(nullptr);
    }
    if (Component* g = gravity.get()) g->enabled(true);
    SlotGravity::Reshading();
    Destroy(gameObject());
    if (s) BoardHooks::CheckRescueGingerMan(s->x, s->y);
}

void GreenSlimeChild::OnDestroy() {
    // Also covers a child destroyed without Removal. Otherwise the cell would stay without
    // gravity. Switching it on twice does no harm.
    if (Component* g = gravity.get()) g->enabled(true);
}

// ================================================================ CandyFactory

void CandyFactory::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
    needCreateCandyCount = CreateCount;
    RememberBirth();
}

void CandyFactory::BlockCrush(int, int) {
    if (!AcceptHit()) return;
    CrushedByNearSlot();
}

void CandyFactory::ShowFill() {
    // With CreateCount 3 and one hit still needed, this is 3 - 1 = 2 and the sprite name ends in
    // 2. The clamp keeps the suffix between 0 and 3 even when extra hits take the count below
    // zero.
    const int filled = std::clamp(CreateCount - needCreateCandyCount, 0, 3);
    const int colour = std::clamp(SpewCandyID, 0, 5);
    boardfx::SetSprite(gameObject(), std::string("board/jam_") + BoardManager::chipTypesSimple[colour] +
                                         std::to_string(filled));
}

void CandyFactory::CrushedByNearSlot() {
    GameMain* gm = GM();
    if (gm && gm->isGameResult) return;
    --needCreateCandyCount;
    // Hits on a full bottle take the count below zero and are dropped here. Only the hit that
    // reaches exactly 0 starts a throw, so filling it starts one throw, not several.
    if (needCreateCandyCount < 0) return;
    boardfx::SetTrigger(gameObject(), "InputJam");
    Sfx(sfx::JamFilling);
    ShowFill();
    if (needCreateCandyCount == 0) spread_ = StartCoroutine(SpreadJam(false, false));
}

void CandyFactory::SpewCandyByBooster(int boosterType) {
    if (boosterType != boostertype::Hammer && boosterType != boostertype::CandyPack) return;
    // One throw at a time: a booster's throw replaces a filled bottle's throw still waiting (the
    // booster's own hit may just have filled it), and waits for one already flying.
    if (spread_.IsRunning() && !spewing_) StopCoroutine(spread_);
    if (spewing_) return;
    // Only the hammer spaces the drops 0.1 seconds apart. The candy pack throws them all at once.
    spread_ = StartCoroutine(SpreadJam(true, boosterType == boostertype::Hammer));
}

// Throws jam on random pieces of other colours and then refills the bottle. A booster's throw
// (isExplode) empties the needed count and doubles the number of drops. completeBombCandyFactory
// is false while this runs and tells others when it is done.
Routine CandyFactory::SpreadJam(bool isExplode, bool beInterval) {
    int multiplier = 1;
    if (isExplode) {
        needCreateCandyCount = 0;
        multiplier = 2;
    }
    completeBombCandyFactory = false;
    boardfx::SetTrigger(gameObject(), "ExplodeJam");
    ShowFill();
    if (!GM() || !BM() || !BM()->slotGroup) {
        completeBombCandyFactory = true;
        co_return;
    }
    // The throw may have to wait here for a while before the game lets it start. Until spewing_ is
    // set below, a booster can still stop and replace it.
    co_await WaitUntil([] { return GameMain::main && GameMain::main->canBombCandyFactory; });
    co_await WaitHeld([] { return GameMain::main && GameMain::main->CanIWait(); }, 0.1f);
    co_await WaitHeld([] { return GameMain::main && GameMain::main->CanISpewCandyFactory(); }, 0.1f);
    GameMain* gm = GM();
    BoardManager* b = BM();
    if (!gm || !b || !b->boardData) co_return;
    boardfx::SetTrigger(gameObject(), "EndWating");
    // Counted together with spewing_: if the bottle is destroyed in mid-throw, OnDestroy uses that
    // flag to take the count back.
    ++gm->SpewingCandyFactoryCount;
    spewing_ = true;
    // Each piece is kept with its generation, because it may be crushed and reused before its drop
    // is thrown.
    std::vector<std::pair<Ref<Chip>, int>> candidates;
    MapBoardData& d = *b->boardData;
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            Slot* s = b->GetSlot(x, y);
            if (!s || s->GetBlock() || s->isSafeObs) continue;
            Chip* c = s->GetChip();
            if (!c || c->chipType != ChipType::SimpleChip || c->id == SpewCandyID ||
                !c->gameObject()->activeInHierarchy())
                continue;
            candidates.emplace_back(c, c->spawnGeneration());
        }
    co_await WaitForSeconds(Random::Range(0.01f, 0.1f));
    Utils::Shuffle(&candidates);
    Coroutine last;
    // With SpewCandyCount 3 a filled bottle throws 3 drops and a booster 6, or fewer when the
    // board has fewer fitting pieces.
    const int wanted = multiplier * SpewCandyCount;
    for (int i = 0; i < wanted && i < int(candidates.size()); ++i) {
        Chip* c = candidates[std::size_t(i)].first.get();
        if (c && c->spawnGeneration() == candidates[std::size_t(i)].second)
            if (Slot* s = c->GetSlot()) last = StartCoroutine(ThrowJamDrop(s));
        if (beInterval) co_await WaitForSeconds(0.1f);
    }
    // The drops take the same time to fly, so the one started last is the last to land.
    if (last) co_await last;
    spewing_ = false;
    if (GameMain* g = GM()) --g->SpewingCandyFactoryCount;
    // From here on hits count towards the next filling.
    needCreateCandyCount = CreateCount;
    ShowFill();
    co_await WaitHeld([] { return GameMain::main && GameMain::main->CanIWait(); }, 0.1f);
    // If hits filled the bottle again during the wait, a new throw is already under way, and it
    // will set the flag when it is done.
    if (needCreateCandyCount != 0) completeBombCandyFactory = true;
    if (GameMain* g = GM()) g->SetBestMovesNull();
}

// Sends one drop to a cell and swaps the piece there for one in the bottle's colour. The wait of
// one second matches the flight time of Arc.
Routine CandyFactory::ThrowJamDrop(Slot* targetSlot) {
    Ref<Slot> target = targetSlot;
    if (!targetSlot->GetChip()) co_return;
    const Vector3 start = transform()->position() + Vector3(0, 30, -1), end = targetSlot->Position();
    if (GameObject* drop = SpawnStringEffect::GetSpawnEffectObjectJamShoot(SpewCandyID)) {
        drop->transform()->position(start);
        // Remembered so that OnDestroy can return drops still in flight.
        listObjDropEffect.emplace_back(drop);
        StartCoroutine(Arc(drop, drop->spawnGeneration(), start, end));
    }
    Sfx(sfx::JamThrowing);
    co_await WaitForSeconds(1.f);
    Slot* t = target.get();
    BoardManager* b = BM();
    if (!t || !b) co_return;
    if (GameObject* spread = SpawnStringEffect::GetSpawnEffectObjectJamSpread(SpewCandyID)) {
        spread->transform()->position(t->Position());
        boardfx::Despawn(spread, 1.9f);
    }
    Sfx(sfx::JamDrop);
    // Read before the new piece is made, as the cell may hold the new one afterwards.
    Chip* old = t->GetChip();
    Chip* made = b->GetNewSimpleChip(t->x, t->y, transform()->position(), SpewCandyID);
    if (made) made->transform()->position(t->Position());
    // The replaced piece leaves quietly: no score, no goal.
    if (old && old != made && old->gameObject()->activeInHierarchy()) {
        // The old piece lets go of the cell first, since the cell now belongs to its replacement.
        old->parentSlot = nullptr;
        boardfx::Despawn(old->gameObject());
    }
}

void CandyFactory::OnDestroy() {
    // Drops that have already landed were returned by Arc, so only those still spawned are
    // returned here.
    for (auto& d : listObjDropEffect)
        if (GameObject* o = d.get(); o && boardfx::IsSpawned(poolname::GameEffect, o)) boardfx::Despawn(o);
    listObjDropEffect.clear();
    if (spewing_)
        if (GameMain* g = GM()) --g->SpewingCandyFactoryCount;
    spewing_ = false;
}

}  // namespace zoble

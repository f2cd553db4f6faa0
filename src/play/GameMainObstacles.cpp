// The obstacle steps of the turn-end phase: crows, pastry bags, slime, and the match-end routine with
// the candy-factory explosion.

#include <vector>

#include "board/BoardManager.h"
#include "board/SlotGravity.h"
#include "board/TurnBlocks.h"
#include "engine/GameObject.h"
#include "play/GameMain.h"

namespace zoble {

using namespace zoble::engine;

namespace {
// Snapshot of a board list: the obstacles' own steps may take themselves out of it while we walk.
template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<Ref<BlockInterface>>& list) {
    // List order is kept, and entries that are not a T drop out. Callers still test get() for null
    // when an entry's turn comes, as an earlier step may have ended that block.
    std::vector<Ref<T>> out;
    out.reserve(list.size());
    for (const auto& b : list)
        if (auto* t = dynamic_cast<T*>(b.get())) out.emplace_back(t);
    return out;
}
}  // namespace

// The early exit on a decided game comes before animate and the drop lock are raised, so it leaves
// neither behind. Past that point both must be given back, or the rest of the turn stays held.
Routine GameMain::DoMoveCrow() {
    // Reset before the crows start, because the count read after their flight must hold this
    // turn's strikes only.
    magicalCrowHitCount = 0;
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    if (isGameResult) co_return;
    ++animate;
    HoldDropLock();
    if (BoardManager* bm = BoardManager::main.get())
        for (auto& crow : Snapshot<Crow>(bm->listCrowBlock))
            if (Crow* c = crow.get()) c->MoveCrow();
    // MoveCrow is started and not awaited, so this fixed time stands in for the flight of all
    // crows together.
    co_await WaitForSeconds(CrowMovingTime + 0.1f);
    // However many magical crows attacked, their strikes overlap: one extra wait covers them all.
    if (magicalCrowHitCount > 0) co_await WaitForSeconds(0.4f);
    SlotGravity::Reshading();
    --animate;
    ReleaseDropLock();
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
}

// Shots start one frame apart and overlap: with three bags they begin in three successive frames,
// and only the shot started last is awaited.
Routine GameMain::DoShotPastryBag() {
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    co_await WaitHeld([this] { return CanIGravity(); }, 0.1f);
    Coroutine last;
    if (BoardManager* bm = BoardManager::main.get()) {
        for (auto& bag : Snapshot<PastryBag>(bm->listPastryBag)) {
            // Read again for each bag, so clearing the flag between two frames also stops the bags
            // still to come.
            if (canMakeChocolateJail)
                if (PastryBag* b = bag.get()) last = b->StartCoroutine(b->ShotChocolate());
            co_await NextFrame{};
        }
    }
    if (last) co_await last;
    // Set again at the end, so a suppressed shot costs the bags one turn and not the rest of the
    // level.
    canMakeChocolateJail = true;
}

Routine GameMain::DoBreedingSlime() {
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    BoardManager* bm = BoardManager::main.get();
    if (!bm) co_return;
    for (auto& body : Snapshot<GreenSlimeParent>(bm->listSlime)) {
        if (GreenSlimeParent* b = body.get()) b->Breeding();
        co_await NextFrame{};
    }
}

bool GameMain::NeedsMatchEndProcess() const {
    BoardManager* bm = BoardManager::main.get();
    return bm && (!bm->listCandyFactory.empty() || bm->Target() == GoalTarget::Digging);
}

// The factories go before the digging step, so lines move only after the explosions have settled.
// The board is fetched again after the waits because it may have changed while the routine was
// suspended.
Routine GameMain::DoMatchEndProcess() {
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    BoardManager* bm = BoardManager::main.get();
    if (bm && !bm->listCandyFactory.empty()) co_await DoBombCandyFactory();
    co_await WaitHeld([this] { return CanISpewCandyFactory(); }, 0.2f);
    bm = BoardManager::main.get();
    if (bm && bm->Target() == GoalTarget::Digging && CheckDiggingCondition()) co_await bm->ProcessDigMoveNextLine();
}

// Also picks the easing for the coming move, even when the answer is no. A height of 1 gives a
// linear move at 0.3 of the normal time, 2 gives the full bounce, and 3 gives false.
bool GameMain::CheckDiggingCondition() {
    BoardManager* bm = BoardManager::main.get();
    if (!bm) return false;
    const int h = bm->SearchHighestDigBlock();
    if (h < 2) {
        movingSlotEase = "Linear";
        movingSlotTime = BoardManager::MOVING_SLOT_TIME * 0.3f;
    } else {
        movingSlotEase = "OutBounce";
        movingSlotTime = BoardManager::MOVING_SLOT_TIME;
        if (h > 2) return false;
    }
    return !bm->DigCheckLineDataIndexEnd();
}

Routine GameMain::DoBombCandyFactory() {
    canBombCandyFactory = true;
    completeBombCandyFactory = false;
    BoardManager* bm = BoardManager::main.get();
    std::vector<Ref<CandyFactory>> factories;
    if (bm) factories = Snapshot<CandyFactory>(bm->listCandyFactory);
    std::size_t i = 0;
    while (i < factories.size()) {
        CandyFactory* f = factories[i].get();
        if (f && !f->completeBombCandyFactory) {
            // One factory still throwing: look again from the first next frame.
            co_await NextFrame{};
            // Starting over rechecks the factories already passed; an entry that has become null
            // counts as finished.
            i = 0;
            continue;
        }
        co_await WaitUntil([this] {
            return animate == 0 && matching == 0 && gravity == 0 && rolling == 0 && fillingMilkEffectCount == 0 &&
                   throwingMoveEffectCount == 0;
        });
        ++i;
    }
    completeBombCandyFactory = true;
    canBombCandyFactory = false;
}

}  // namespace zoble

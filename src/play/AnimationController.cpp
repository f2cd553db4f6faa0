/*
 * Plays the idle animations of goal obstacles in turn while the board is quiet. Registering turns
 * a kind into a queue entry that holds its length, its repeat count and how many objects take
 * part. The goal queue is then walked endlessly by one coroutine, which hands an entry to
 * PlayAnimation and sleeps for its length before the next. PlayAnimation finds the objects of a
 * kind through the static table of tests that Awake fills, so a kind without a test plays nothing.
 * Loop kinds are only recorded here, for animated objects to ask about; the coroutine does not
 * read their queue.
 */
#include "play/AnimationController.h"

#include <algorithm>

#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Decorations.h"
#include "board/OtherBlocks.h"
#include "board/TurnBlocks.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "play/GameMain.h"

namespace zoble {

using namespace zoble::engine;

// The value is for one playing, and RegistAnimation multiplies it by the repeat count. Pause gives
// 0 because its length comes from the caller instead.
float AnimationController::AnimationTimeOfType(IdleAnimationType type) {
    switch (type) {
        case IdleAnimationType::Pause: return 0;
        case IdleAnimationType::Crow: return 10.767f;
        case IdleAnimationType::MagicalCrow: return 11.15f;
        case IdleAnimationType::ChocolateJail: return 1.5f;
        case IdleAnimationType::PastryBag: return 1;
        case IdleAnimationType::RescueFriend: return 2;
        case IdleAnimationType::Chameleon: return 1;
        case IdleAnimationType::ColorHVBomb: return 1.5f;
        case IdleAnimationType::SimpleBomb: return 1;
        case IdleAnimationType::Rainbow: return 3;
        case IdleAnimationType::SmallCandy: return 5;
        case IdleAnimationType::GingermanUnderTile: return 2;
        case IdleAnimationType::MIlk: return 2;
        case IdleAnimationType::TansymoorExit: return 2.483f;
        case IdleAnimationType::BringdownEntryExit: return 1;
        case IdleAnimationType::RailPortal: return 1;
        case IdleAnimationType::BoardLine: return 2;
        default: return 0;
    }
}

// The table is static and outlives this object, so a kind is filled in only when it has no test
// yet. A test registered earlier by another class is kept.
void AnimationController::Awake() {
    MonoSingleton<AnimationController>::Awake();
    if (!kindMembers.count(IdleAnimationType::ChocolateJail))
        kindMembers[IdleAnimationType::ChocolateJail] = [](AnimationObject* o) {
            return dynamic_cast<ChocolateJail*>(o) != nullptr;
        };
    // A crow goal plays every crow; the magical crow, a crow too, answers only its own kind.
    if (!kindMembers.count(IdleAnimationType::Crow))
        kindMembers[IdleAnimationType::Crow] = [](AnimationObject* o) { return dynamic_cast<Crow*>(o) != nullptr; };
    if (!kindMembers.count(IdleAnimationType::MagicalCrow))
        kindMembers[IdleAnimationType::MagicalCrow] = [](AnimationObject* o) {
            return dynamic_cast<MagicalCrow*>(o) != nullptr;
        };
    if (!kindMembers.count(IdleAnimationType::RescueFriend))
        kindMembers[IdleAnimationType::RescueFriend] = [](AnimationObject* o) {
            return dynamic_cast<RescueFriend*>(o) != nullptr;
        };
    if (!kindMembers.count(IdleAnimationType::GingermanUnderTile))
        kindMembers[IdleAnimationType::GingermanUnderTile] = [](AnimationObject* o) {
            return dynamic_cast<AnimationGingermanUnderTile*>(o) != nullptr;
        };
}

// The flag keeps a second call from queueing the loop kinds twice. The -1 stands for no limit on
// the number of objects.
void AnimationController::Start() {
    if (loopsRegistered_) return;
    loopsRegistered_ = true;
    for (IdleAnimationType t : {IdleAnimationType::ColorHVBomb, IdleAnimationType::SimpleBomb,
                                IdleAnimationType::SmallCandy, IdleAnimationType::Rainbow,
                                IdleAnimationType::Chameleon, IdleAnimationType::BoardLine})
        RegistAnimation(t, QueueType::Loop, 1, 0, -1);
}

void AnimationController::RegistAnimation(IdleAnimationType aniType, QueueType queuetype, int count, float pauseTime,
                                          int numOfAniObj) {
    // The property is shared, so the copy of an entry that QueueRoutine takes still points at the
    // same counters as the entry in the queue.
    auto prop = std::make_shared<AnimationProperty>();
    if (queuetype == QueueType::Loop) {
        prop->isLoop = true;
        // The list holds a kind once however often it is registered, while the queue gets a new
        // entry on every call.
        if (!IsRegistedLoopAnimation(aniType)) listLoopAnimation.push_back(aniType);
    }
    // A pause lasts exactly pauseTime and ignores the count. Other kinds scale with it:
    // GingermanUnderTile registered with count 2 occupies the queue for 2 * 2 = 4 seconds.
    prop->time = aniType == IdleAnimationType::Pause ? pauseTime : AnimationTimeOfType(aniType) * float(count);
    prop->numOfAniObj = numOfAniObj;
    prop->numOfAni = count;
    GetQueueByOrder(queuetype).emplace_back(aniType, prop);
}

// Entries are appended and the queue is not cleared first, so a second call adds to what is
// already there.
void AnimationController::RegistGoalAnimation(const std::vector<int>& goalKinds) {
    for (int kind : goalKinds) {
        switch (CollectBlockType(kind)) {
            case CollectBlockType::RescueGingerMan:
                RegistAnimation(IdleAnimationType::GingermanUnderTile, QueueType::Goal, 2, 0, 5);
                break;
            case CollectBlockType::Crow: RegistAnimation(IdleAnimationType::Crow, QueueType::Goal, 1, 0, 5); break;
            case CollectBlockType::RescueFriend:
                RegistAnimation(IdleAnimationType::RescueFriend, QueueType::Goal, 2, 0, 5);
                break;
            case CollectBlockType::ChocolateJail:
                RegistAnimation(IdleAnimationType::ChocolateJail, QueueType::Goal, 2, 0, 5);
                break;
            case CollectBlockType::MagicalCrow:
                RegistAnimation(IdleAnimationType::MagicalCrow, QueueType::Goal, 1, 0, 5);
                break;
            default: break;
        }
        // Two pauses of 3 seconds follow every goal, even one without an animation. A crow goal
        // therefore fills 10.767 + 6 = 16.767 seconds of a round.
        RegistAnimation(IdleAnimationType::Pause, QueueType::Goal, 1, waitingNextAnimationTime, -1);
        RegistAnimation(IdleAnimationType::Pause, QueueType::Goal, 1, waitingNextAnimationTime, -1);
    }
}

bool AnimationController::IsRegistedLoopAnimation(IdleAnimationType type) const {
    return std::find(listLoopAnimation.begin(), listLoopAnimation.end(), type) != listLoopAnimation.end();
}

// Stopping the earlier coroutine first keeps a single walker on the queue. A restart also begins
// again with the quiet wait and the first entry.
void AnimationController::ProcessAnimation() {
    if (queue_) StopCoroutine(queue_);
    queue_ = StartCoroutine(QueueRoutine());
}

Routine AnimationController::QueueRoutine() {
    // Counts how long the board has been quiet without a break. Unscaled time is used so that a
    // changed time scale does not stretch the wait, and one busy frame sets the count back to
    // zero.
    float held = 0;
    while (true) {
        GameMain* gm = GameMain::main.get();
        if (gm && gm->CanIWait())
            held += Time::unscaledDeltaTime();
        else
            held = 0;
        if (held > 1.f) break;
        co_await NextFrame{};
    }
    while (true) {
        // The size is read again at each step because entries may be added while the coroutine
        // sleeps.
        for (std::size_t i = 0; i < animationQueueGoal.size(); ++i) {
            // A copy keeps the property alive across the wait below, even if the queue is changed
            // meanwhile.
            Entry entry = animationQueueGoal[i];
            if (!entry.second) continue;
            if (entry.first != IdleAnimationType::Pause) PlayAnimation(entry);
            // The full time is waited even when PlayAnimation found nothing to play, so the rhythm
            // of the round does not depend on what is left on the board.
            co_await WaitForSeconds(entry.second->time);
            entry.second->aniCount = 0;
        }
        // This wait also lets the frame go on when the goal queue is empty. Without it the outer
        // loop would spin forever and never yield.
        co_await WaitForSeconds(0.1f);
    }
}

void AnimationController::PlayAnimation(const Entry& entry) {
    GameMain* gm = GameMain::main.get();
    BoardManager* board = BoardManager::main.get();
    if ((gm && gm->isGameResult) || !board || !board->slotGroup || !entry.second) return;
    if (entry.first == IdleAnimationType::Hint) return;
    auto it = kindMembers.find(entry.first);
    if (it == kindMembers.end()) return;
    std::vector<AnimationObject*> members;
    // Members are collected anew on every call, so obstacles that have left the board since the
    // last round drop out.
    for (AnimationObject* o : board->slotGroup->GetComponentsInChildren<AnimationObject>())
        if (it->second(o)) members.push_back(o);
    if (members.empty()) return;
    AnimationProperty* prop = entry.second.get();
    if (prop->numOfAniObj == -1) {
        for (AnimationObject* o : members) o->PlayIdleAnimation(entry.first, prop);
        return;
    }
    std::vector<AnimationObject*> chosen;
    // Draws at random and rejects repeats. The second condition ends the loop when there are fewer
    // members than asked for: with a limit of 5 and 3 members, all 3 play. Without it the loop
    // would search forever for a fourth.
    while (int(chosen.size()) < prop->numOfAniObj && chosen.size() < members.size()) {
        AnimationObject* pick = members[std::size_t(Random::Range(0, int(members.size())))];
        if (std::find(chosen.begin(), chosen.end(), pick) != chosen.end()) continue;
        chosen.push_back(pick);
        pick->PlayIdleAnimation(entry.first, prop);
    }
}

}  // namespace zoble

#pragma once
// The play controller of the current level: its state (moves, score, goal counters, busy counters
// and flags) and the routines that carry a level from its start through every turn to its result.

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace zoble {

/// Number of `CollectBlockType` kinds.
constexpr int kCollectKinds = 31;

class GameMain : public engine::Component {
public:
    /// The play controller of the level scene.
    static inline engine::Ref<GameMain> main;

    // -- statics --
    static constexpr float BounceTweenTime = 0.3f;
    static constexpr float BlockDropDelayTime = 0.15f;
    static constexpr float throwFlyingTime = 0.5f;

    // -- state (defaults as when the object is created) --
    bool doingStartCameraTween = false;
    int animate = 0, matching = 0, rolling = 0, gravity = 0;  ///< busy counters
    int lastMovementId = 0;
    int eventCount = 0;
    bool isPlaying = false, isBonusTime = false, isGameResult = false, isLockDrop = false, isTurnResultEnd = true,
         isJustGenerateChip = false;
    int fillingMilkEffectCount = 0, throwingMoveEffectCount = 0;
    int targetBringDownCount = 0, createdBringDownCount = 0, targetBringDownRemainCount = 0;
    bool isCollectMode = false, waitContinue = false;
    std::array<int, kCollectKinds> countOfEachTargetCount{};
    std::array<int, kCollectKinds> countOfEachTargetCountPreValue{};
    int targetOreoMilkHeight = 0, curOreoMilkHeight = -1;
    bool canMakeOreoCracker = false, IsGettingItem = false;
    int score = 0;
    bool PauseControl = false;
    int moveCount = 0;
    bool soundBlockCrushCap = false, soundBlockDropCap = false;
    int throwingCollectItemCount = 0, throwingIntervalCount = 0;
    int shuffleOrder = 0;
    int SpewingCandyFactoryCount = 0;

    // -- busy tests --
    bool CanIAnimate() const { return gravity == 0 && matching == 0 && rolling == 0; }
    bool CanIMatch() const { return animate == 0 && gravity == 0 && rolling == 0; }
    bool CanIGravity() const { return (animate == 0 || gravity >= 1) && !isLockDrop; }
    bool CanIWait() const {
        return animate == 0 && matching == 0 && gravity == 0 && rolling == 0 && fillingMilkEffectCount == 0 &&
               throwingMoveEffectCount == 0;
    }
    bool CanINextTurn() const { return isTurnResultEnd && animate == 0 && matching == 0 && gravity == 0 && rolling == 0; }
    bool CanIShuffle() const {
        return animate == 0 && matching == 0 && gravity == 0 && rolling == 0 && fillingMilkEffectCount == 0 &&
               isTurnResultEnd && !isLockDrop && !isJustGenerateChip;
    }
    bool IsCompletedThrowCollectItem() const { return throwingCollectItemCount == 0; }
    void EventCounter() { ++eventCount; }
    int GetMovementID() { return ++lastMovementId; }

    // -- properties --
    int Score() const { return score; }
    void Score(int v);
    int MoveCount() const { return moveCount; }
    void MoveCount(int v);
    void IncreaseMoveCount(int count) { MoveCount(moveCount + count); }
    int ComboCount() const { return comboCount_; }
    void ComboCount(int v) { comboCount_ = v; }
    void StartCombo() { comboCount_ = 0; }

    static void Reset();
    static void ResetBoard();
    void PlaySoundBlockRemove();
    void PlaySoundBlockDrop();

    // -- goals --
    void PrevThrowCollectItem(int collectBlockType);
    void DecreaseCollect(int collectBlockType, bool countPrevValue);
    void DecreaseCollectCandy(engine::Vector3 startPos, int id);
    void ThrowCollectItem(engine::GameObject* objThrowItem, int collectBlockType, float startDelay, const char* pool);
    float CalculateThrowingTime(engine::Vector3 startPos, engine::Vector3 targetPos) const;
    void ActiveNumberChocolate(int inOrder);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    int comboCount_ = 0;
};

}  // namespace zoble

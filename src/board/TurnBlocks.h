#pragma once
// The obstacles that take a turn of their own after every move (crows, magical crows, pastry bags,
// slime) and the candy factory, which throws jam once the turn's candy-factory explosion lets it.
// Their per-turn steps are started by the play controller's turn-end phase.

#include <vector>

#include "board/BlockInterface.h"
#include "engine/Routine.h"

namespace zoble {

class Chip;

/// A bird on one cell that swaps places with a neighbouring piece once per turn; one hit removes it.
class Crow : public EventBlock {
public:
    /// The last horizontal direction moved or attacked in (decides the facing); Null until then.
    Side dir = Side::Null;
    /// The visible body, hidden while a move, an attack or the removal plays.
    engine::Ref<engine::GameObject> ObjHide;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return false; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;

    /// Starts this turn's move (the magical crow's own when it is one).
    void MoveCrow();
    virtual engine::Routine DoMoveCrow();
    virtual engine::Routine RemoveCrow();

    /// Collect kind counted when it is removed.
    virtual int CollectKind() const;
    /// Uniform body scale; mirrored in x when it faces right.
    virtual float BodyScale() const { return 0.9f; }

protected:
    /// Steps of a move once the target is chosen: the body turns, the piece and the bird trade cells.
    engine::Routine MoveTo(Side side, Slot* target, bool magical);
    /// Neighbours that hold a piece and no obstacle, in straight-side order, filtered by `accept`.
    std::vector<std::pair<Side, Slot*>> Candidates(bool (*accept)(const Chip*)) const;
    void Face();
    void ShowBody(bool on);
};

/// A crow that first destroys a neighbouring special piece, when there is one, instead of moving.
class MagicalCrow : public Crow {
public:
    void Initialize() override;
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;
    engine::Routine DoMoveCrow() override;
    int CollectKind() const override;
    float BodyScale() const override { return 0.8f; }
};

/// A bag that shoots a chocolate jail over a random plain piece every few turns.
class PastryBag : public BlockInterface {
public:
    int currentTurnCount = 0;
    engine::Vector3 effectPosOffset{0, 0, -1};
    bool isCrushed = false;
    bool isStunned = false;
    int makeChocolateCount = 0;
    int makeTurnCount = 0;
    engine::Ref<engine::GameObject> mObjCrushedEffect;
    engine::Ref<engine::GameObject> objCrushedEffect;
    engine::Vector3 PosOffset{1.7f, 10, 0};
    engine::Coroutine shotCoroutine;

    bool EnableBoosterHammer() const override { return !isCrushed; }
    bool EnableBoosterCandyPack() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return false; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;

    /// This turn's step: wakes from a stun, counts the turn and shoots when due.
    engine::Routine ShotChocolate();
    /// The magic hammer's strike (other booster types do nothing).
    void CrushByBooster(int boosterType);

private:
    engine::Routine DoShotChocolate();
    engine::Routine ThrowChocolateDrop(engine::Vector3 targetPos);
    engine::Routine StunnedByCrush();
    engine::Routine CrushByMagicHammer();
    engine::Routine EndStun();
    bool shooting_ = false;
    bool stunShown_ = false;  // the stun look is on (sprites hidden) until the waking step
    bool holdsDrop_ = false;

protected:
    void OnDestroy() override;
};

class GreenSlimeChild;

/// A slime body: grows one child into its connected area once per turn; hits stun it, only the hammer kills it.
class GreenSlimeParent : public BlockInterface {
public:
    bool CanBreeding = true;
    bool isCrushed = false;
    bool isEffecting = false;
    engine::Ref<engine::GameObject> objCrushedEffect;
    engine::Ref<engine::GameObject> objDeathLoopEffect;
    const char* IdleAnimationName = "Obstacle_Slime_body_idle";
    std::vector<Slot*> availableSlot, searchedSlot;

    bool EnableBoosterHammer() const override { return !isCrushed; }
    bool EnableBoosterCandyPack() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return false; }

    /// Starts this turn's growth.
    void Breeding();
    void CrushByBooster(int boosterType);
    /// The growth candidates around the body's connected area (a cell once per slime cell it touches).
    void SearchCandidates();

private:
    engine::Routine DoBreeding();
    engine::Routine StunnedByCrush();
    engine::Routine CrushByMagicHammer();
    engine::Routine EndStun();
    void Search(Slot* from);
    bool stunShown_ = false;
    bool holdsDrop_ = false;

protected:
    void OnDestroy() override;
};

/// A slime cell over a piece, removed by one hit on it or next to it.
class GreenSlimeChild : public EventBlock {
public:
    engine::Ref<engine::Component> gravity;
    engine::Ref<GreenSlimeParent> parentSlime;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override {}
    void Initialize(GreenSlimeParent* parent);
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return true; }

protected:
    void OnDestroy() override;

private:
    engine::Routine Removal();
};

/// A jam bottle: three fillings, then it throws jam that turns pieces of other colours into its own.
class CandyFactory : public EventBlock {
public:
    bool completeBombCandyFactory = true;
    int CreateCount = 3;
    std::vector<engine::Ref<engine::GameObject>> listObjDropEffect;
    int needCreateCandyCount = 3;
    int SpewCandyCount = 3;
    int SpewCandyID = 5;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return true; }

    void CrushedByNearSlot();
    /// Hammer: six drops 0.1 s apart; candy pack: six at once; other types nothing.
    void SpewCandyByBooster(int boosterType);
    engine::Routine SpreadJam(bool isExplode, bool beInterval);
    engine::Routine ThrowJamDrop(Slot* targetSlot);

protected:
    void OnDestroy() override;

private:
    /// Shows the bottle filled as far as its fillings go.
    void ShowFill();
    bool spewing_ = false;
    engine::Coroutine spread_;
};

}  // namespace zoble

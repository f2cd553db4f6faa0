#pragma once
// The candy combinations. A candy piece swapped with a bomb, a line bomb or a rainbow piece (or dragged
// where it combines with nothing) becomes a small rolling candy: it rolls from its cell toward the
// board's edge, crushing every cell it enters, and where it stops it sets off a follow-up of its
// partner's kind. Two candies together, or a rolling candy meeting another candy, make the large
// candy: a 3 x 3 body that crushes its square, rolls crushing the three cells at its front, and
// crushes its square once more where it stops.

#include <functional>
#include <vector>

#include "board/combination/BombMixEffect.h"
#include "engine/GameObject.h"

namespace zoble {

class Slot;

class SmallCandyMixEffect : public BombMixEffect {
public:
    /// The short gravity pause of a crossed cell.
    static constexpr float slotDropLockTime = 0.2f;

    bool isAfterEffect = false;
    bool IsPaintedJelly = false;
    engine::Ref<Slot> lastPositionSlot;
    std::vector<engine::Ref<Slot>> listTrampledSlotGravity;
    engine::Ref<engine::GameObject> objMixAddEffect, objRollingCandy;
    float RollingMoveDelay = 0.2f;
    int rollingSound = 0;
    engine::Ref<Slot> startSlot;
    int startSlotX = 0, startSlotY = 0;

    /// The kind's make effect, then the roll toward `sideDirection`.
    virtual void CreateMix(Side sideDirection);
    virtual void AfterRollingObjectCreate() {}
    virtual void RemoveEffect();
    virtual void EndRolling();
    void Rolling(Side sideDirection);

    /// Installs the hook that starts a rolling candy (the input's roll and a hit candy).
    static void InstallHooks();

protected:
    void OnSpawned() override;
    void OnDespawned() override;
    /// Seconds the kind's make effect holds the board before rolling.
    virtual float MakeWait() const { return 0; }
    virtual void MakeEffect() {}
    void BaseRemoveEffect();
    void BaseEndRolling();
    engine::Routine WaitCreateMix(float wait, Side side);
    engine::Routine RollingProcess(Side side);
    engine::Routine ChangeLargeCandy(Side side, engine::Ref<Slot> toSlot, engine::Ref<Slot> fromSlot);
    /// Holds a crossed cell: without end (and remembered) when the roll goes against its refill,
    /// briefly otherwise.
    void Trample(Slot* s, bool forever);
    void CrushCell(Slot* s);
    bool finished_ = false;
};

/// The kinds with a follow-up where the roll stops.
class SmallCandyAfterMixEffect : public SmallCandyMixEffect {
public:
    void RemoveEffect() override;
    void EndRolling() override {}
    /// The follow-up piece, placed where the roll stopped; none for no follow-up.
    virtual engine::GameObject* GetAfterChipEffect() { return nullptr; }

protected:
    void OnSpawned() override;
    engine::Routine AfterEffect();
};

class SmallCandyHVBombMixEffect : public SmallCandyAfterMixEffect {
public:
    void AfterRollingObjectCreate() override;
    engine::GameObject* GetAfterChipEffect() override;

protected:
    float MakeWait() const override { return 0.5f; }
    void MakeEffect() override;
};

class SmallCandySimpleBombMixEffect : public SmallCandyAfterMixEffect {
public:
    void AfterRollingObjectCreate() override;
    engine::GameObject* GetAfterChipEffect() override;

protected:
    float MakeWait() const override { return 1.f; }
    void MakeEffect() override;
};

class SmallCandyRainbowBombMixEffect : public SmallCandyAfterMixEffect {
public:
    /// Template of the add-on the rolling candy carries.
    std::string PrefabRollingEffect = "Eff_Rainbow_idle";
    engine::Ref<engine::GameObject> objRollingEffect;
    void AfterRollingObjectCreate() override;
    engine::GameObject* GetAfterChipEffect() override;

protected:
    void OnDespawned() override;
};

class LargeCandyMixEffect : public BombMixEffect {
public:
    static inline const int rollingMoveBlockOrderSideTop[3][2] = {{-1, 1}, {0, 1}, {1, 1}};
    static inline const int rollingMoveBlockOrderSideBottom[3][2] = {{-1, -1}, {0, -1}, {1, -1}};
    static inline const int rollingMoveBlockOrderSideRight[3][2] = {{1, 1}, {1, 0}, {1, -1}};
    static inline const int rollingMoveBlockOrderSideLeft[3][2] = {{-1, 1}, {-1, 0}, {-1, -1}};

    engine::Ref<Slot> holdingSlotA, holdingSlotB;
    bool IsPaintedJelly = false;
    std::vector<engine::Ref<Slot>> listTrampledSlotGravity;
    engine::Ref<engine::GameObject> objRollingCandy;
    float RollingMoveDelay = 0.2f;
    int rollingSound = 0;
    int startSlotX = 0, startSlotY = 0;

    void Rolling(Side sideDirection, Slot* holdingSlotA, Slot* holdingSlotB);

protected:
    void OnDespawned() override;
    engine::Routine preRollingProcess(Side side);
    engine::Routine RollingProcess(Side side);
    void CrushCell(int x, int y);
    bool AnyPaintedAround(int cx, int cy) const;
    bool finished_ = false;
};

}  // namespace zoble

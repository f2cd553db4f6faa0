#pragma once
// Base of the obstacle kinds: an object on one cell that takes hits through `BlockCrush`.

#include <string>

#include "board/AnimationObject.h"
#include "board/BoardEnums.h"

namespace zoble {

class Slot;

class BlockInterface : public AnimationObject {
public:
    IBlockType blockType = IBlockType::None;
    bool destroying = false;
    /// Template name of the obstacle's crush effect ("GamePlaying" pool), or empty.
    std::string PrefabCrushPoolObject;
    engine::Ref<Slot> slot;

    virtual bool EnableBoosterHammer() const = 0;
    virtual bool EnableBoosterCandyCrane() const { return false; }
    virtual bool EnableBoosterCandyPack() const = 0;
    virtual void Initialize() = 0;
    virtual void BlockCrush(int fromCrushId, int subId) = 0;
    virtual bool CanBeCrushedByNearSlot() const = 0;

    /// Marks the obstacle as going away and clears its cell in the level's block grid.
    void Crush();
    engine::GameObject* GetCrushPoolObject();
    void DespawnCrushPoolObject(engine::GameObject* despawnObj, float despawnTime);

    /// The shared removal: gravity back on, the cell cleared, the shading recomputed.
    void ReleaseCell();

protected:
    void Awake() override;
    void OnDespawned() override;
};

/// An obstacle that takes at most one hit per board event.
class EventBlock : public BlockInterface {
public:
    int eventCountBorn = 0;

protected:
    /// False while the current board event is the one of the last accepted hit (or of its birth).
    bool AcceptHit();
    void RememberBirth();
};

class ChocolateJail : public EventBlock {
public:
    engine::Ref<engine::Component> gravityComponent;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return false; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override { PlayStaggeredIdle(prop); }

protected:
    void OnDestroy() override;

private:
    engine::Routine DelayedRemoval();
};

class Crunky : public EventBlock {
public:
    int level = 1;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return true; }
};

class MilkCarton : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return false; }
    void DestroyMilkCarton();
};

class SpriteDrink : public EventBlock {
public:
    int DrinkID = 1;
    int Level = 3;
    /// Sprite names by remaining hit points (index Level - 1).
    std::string levelSprites[3];

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override;
    void Initialize(int drinkId, int level);
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return true; }
    void CrushSpriteDrink();
    void CrushByForce() { CrushSpriteDrink(); }

protected:
    void Start() override;
};

}  // namespace zoble

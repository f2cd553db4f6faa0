#pragma once
// Obstacles that only react to hits or to a rule of their own: number chocolate blocks, pockets,
// rescue friends, yarn with its cloth buttons, and the dig blocks of digging levels.

#include <map>
#include <string>
#include <vector>

#include "board/BlockInterface.h"
#include "engine/Routine.h"

namespace zoble {

/// A chocolate square with a number: it turns into a number chocolate piece when its number comes.
class NumberChocolateBlock : public BlockInterface {
public:
    int colorID = 4;
    int inOrder = 1;
    /// Sprite names by number (index inOrder - 1).
    std::vector<std::string> deactiveBlockSprites;

    bool EnableBoosterHammer() const override { return false; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override;
    void Initialize(int id, int order);
    void BlockCrush(int, int) override {}
    bool CanBeCrushedByNearSlot() const override { return true; }
    /// Becomes its piece when `n` is its number (once: a block already turned does nothing).
    void ActiveNumberChocolate(int n);

protected:
    void Start() override;
    void OnDestroy() override;
};

/// A hole that swallows rolling candies and sends each to the goal panel; it stays for the board.
class Pocket : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return true; }
    void Initialize() override;
    void BlockCrush(int, int) override {}
    bool CanBeCrushedByNearSlot() const override { return true; }
    /// A rolling candy entered moving toward `direction`.
    void GoalIn(Side direction);

private:
    engine::Routine GoalInRoutine(Side direction);
};

/// A gingerman under the board, freed when the milk road reaches its cell.
class RescueFriend : public BlockInterface {
public:
    bool EnableBoosterHammer() const override { return false; }
    bool EnableBoosterCandyPack() const override { return false; }
    void Initialize() override;
    void BlockCrush(int, int) override {}
    bool CanBeCrushedByNearSlot() const override { return false; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override { PlayStaggeredIdle(prop); }
    /// The milk road filled the friend's cell (a second call while it goes is ignored).
    void Rescue();

private:
    engine::Routine RescueRoutine();
};

/// A cell of a yarn thread; a cloth button when `clothButtonLevel` is above 0.
class Yarn : public BlockInterface {
public:
    int clothButtonLevel = 0;
    std::map<int, engine::Ref<engine::GameObject>> dicClothButton;
    std::map<Side, engine::Ref<Yarn>> dicYarn;
    std::map<Side, engine::Ref<engine::GameObject>> dicYarnImg;

    bool EnableBoosterHammer() const override { return clothButtonLevel > 0; }
    bool EnableBoosterCandyPack() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return clothButtonLevel > 0; }

    /// Draws the thread from this cell toward a side (once per side).
    void CreateYarn(Side side);
    /// Links the yarn on a side (once per side).
    void SetSideYarn(Side side, Yarn* yarn);
    /// Makes this cell a button of `level` 1 to 3 and shows its picture.
    void CreateClothButton(int level);
    /// Takes the yarn off the board.
    void DestroyBlock();

private:
    void ShowButtonImage(int level);
    void RemoveImage(Side side);
    engine::Routine Crack(int level);
    engine::Routine Unravel(Side side);
    engine::Routine ProcessCrushClothButtonAllLevel();
};

/// An earth block of a digging level: worn one point per board event, something left behind by some kinds.
class Dig : public EventBlock {
public:
    int level = 1;

    bool EnableBoosterHammer() const override { return true; }
    bool EnableBoosterCandyPack() const override { return false; }
    void Initialize() override;
    void BlockCrush(int fromCrushId, int subId) override;
    bool CanBeCrushedByNearSlot() const override { return true; }

    /// One cell of the block's explosion, hit in the direction from the block to it.
    void SlotClushDig(int x, int y, int id, bool isPaintJelly);
    /// The direction of an offset: the longer axis, a random one of the two when both are as long.
    static Side FindRollingDirection(int x, int y);

    /// What the block leaves when it goes: 0 plain, 1 candy, 2-4 question boxes 1-3, 5-7 treasures G1-G3.
    int Variant() const;

private:
    engine::Routine Destruction();
    void Removal();
    void ShowLevel();
};

/// A blank cell of the dig area: a wall that ignores every hit.
class DigBlank : public EventBlock {
public:
    bool EnableBoosterHammer() const override { return false; }
    bool EnableBoosterCandyPack() const override { return false; }
    void Initialize() override;
    void BlockCrush(int, int) override {}
    bool CanBeCrushedByNearSlot() const override { return true; }
};

}  // namespace zoble

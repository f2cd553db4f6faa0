/*
 * Declares the concrete pieces a cell can hold, each a Chip that differs from the others by the
 * virtual hooks it overrides. Creation effects, idle animations and destruction are overrides, so
 * the board can drive a piece through a Chip pointer. Kinds without a DestroyChipFunction here
 * keep the one they inherit. Long effects run as coroutines, and several of them take the effect
 * together with its generation number.
 */
#pragma once
// The piece kinds: plain piece (also chameleon and plus-five-moves), area bomb, line bombs,
// rainbow piece, small candy, bring-down object, cracker and numbered chocolate.

#include <string>
#include <vector>

#include "board/Chip.h"

namespace zoble {

enum class SimpleChipSubType : int { None = 0, Chameleon = 1 };

class SimpleChip : public Chip {
public:
    static inline const engine::Vector3 CrushEffectOffsetPosition{0, -32.5f, 0};
    bool haveOCCToken = false;
    bool increaseMoveCount = false;
    engine::Ref<engine::GameObject> ObjChameleonIdle;
    SimpleChipSubType subType = SimpleChipSubType::None;

    void SetPowerupChameleon();
    void AttachOCCToken() {}
    void ShowCreateEffect() override;
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;

protected:
    void Awake() override;
    void OnDespawned() override;
    engine::Routine DestroyChipFunction() override;
};

class SimpleBomb : public Chip {
public:
    bool isBiggerBomb = true;
    bool isPaintJelly = false;
    bool isPaintJellyRoot = false;

    void ShowCreateEffect() override;
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;
    static Side FindRollingDirection(int offsetX, int offsetY);

protected:
    void Awake() override;
    engine::Routine DestroyChipFunction() override;

private:
    // The effect travels with the generation it had when spawned, because a reference alone cannot
    // tell a pooled object that was handed out again from the one this routine was started for.
    engine::Routine CreateEffectRoutine(engine::Ref<engine::GameObject> effect, int generation);
};

/// The horizontal line bomb (`vertical` false) and the vertical one.
class ColorLineBomb : public Chip {
public:
    // The direction is const and set at construction, so a bomb cannot change from horizontal to
    // vertical; turning one into the other takes a new piece.
    explicit ColorLineBomb(bool isVertical) : vertical(isVertical) {}
    const bool vertical;

    void ShowCreateEffect() override;
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;

protected:
    void Awake() override;
    engine::Routine DestroyChipFunction() override;

private:
    engine::Routine CreateEffectRoutine(engine::Ref<engine::GameObject> effect, int generation);
};

// Supplies the argument-free constructor that ColorLineBomb lacks, so this kind can be created
// without naming a direction.
class ColorHBomb : public ColorLineBomb {
public:
    ColorHBomb() : ColorLineBomb(false) {}
};

class ColorVBomb : public ColorLineBomb {
public:
    ColorVBomb() : ColorLineBomb(true) {}
};

class RainbowBomb : public Chip {
public:
    void ShowCreateEffect() override;
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;

protected:
    void Awake() override;

private:
    engine::Routine CreateEffectRoutine(engine::Ref<engine::GameObject> effect, int generation);
    engine::Routine StopIdleLater(float time);
};

class CandyChip : public Chip {
public:
    void ShowCreateEffect() override;
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;
    /// Unlinks the candy from its holder and returns it to the "Blocks" pool.
    void CrushCandyChip();

protected:
    void Awake() override;

private:
    engine::Routine CreateEffectRoutine(engine::Ref<engine::GameObject> effect, int generation);
    engine::Routine StopIdleLater(float time);
};

// CollectChip is private, so collection can start only from within the class; outside code has no
// call for it.
class BringDownChip : public Chip {
public:
    enum class BringDownSpriteType : int { Hat = 0, Bag = 1, Shoes = 2 };
    BringDownSpriteType spriteType = BringDownSpriteType::Hat;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine CollectChip();
};

class OreoCracker : public Chip {
protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine CollectChip();
};

// The piece a NumberChocolateBlock puts in its cell when its number comes up, with colour and
// number copied from the block.
class NumberChocolateChip : public Chip {
public:
    // With the defaults, colour 4 and number 1, the sprite index is 4 x 9 + 1 - 1 = 36, so the
    // list needs at least 37 names.
    int colorID = 4;
    int inOrder = 1;
    /// Sprite names by colour and number: index colour x 9 + number - 1.
    std::vector<std::string> activeBlockSprites;

    // NumberChocolateBlock::ActiveNumberChocolate calls this before it hands the piece to the
    // cell, so the piece has its colour and number by the time the cell holds it.
    void Initialize(int colourId, int order);

protected:
    void Awake() override;
    engine::Routine DestroyChipFunction() override;
};

}  // namespace zoble

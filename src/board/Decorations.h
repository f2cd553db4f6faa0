#pragma once
// Animated board decorations woken by the idle-animation queue, and two small helpers of piece and
// effect templates.

#include <string>

#include "board/AnimationObject.h"

namespace zoble {

/// Board lines: play their particles.
class AnimationBoardLine : public AnimationObject {
public:
    AnimationBoardLine() { aniType = IdleAnimationType::BoardLine; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;
};

/// Bring-down entry and exit marks: restart their tween components.
class AnimationBringdownEntry : public AnimationObject {
public:
    AnimationBringdownEntry() { aniType = IdleAnimationType::BringdownEntryExit; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;
};

class AnimationBringdownExit : public AnimationBringdownEntry {};

/// The gingerman tile: a staggered idle trigger, skipped while the tile is turning.
class AnimationGingermanUnderTile : public AnimationObject {
public:
    AnimationGingermanUnderTile() { aniType = IdleAnimationType::GingermanUnderTile; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;
    void SetTriggerIdleAnimation();

private:
    engine::Routine ProcessIdleAnimation(AnimationProperty* prop);
};

/// The milk gate: its `milk` child's particles start silent whatever the base decided.
class AnimationMilk : public AnimationObject {
public:
    AnimationMilk() { aniType = IdleAnimationType::MIlk; }
    engine::Ref<engine::GameObject> milk;
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;

protected:
    void Start() override;
};

class AnimationRailPortal : public AnimationObject {
public:
    AnimationRailPortal() { aniType = IdleAnimationType::RailPortal; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;
};

class AnimationTansymoorExit : public AnimationObject {
public:
    AnimationTansymoorExit() { aniType = IdleAnimationType::TansymoorExit; }
    void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) override;
};

/// Plays a named animation of a piece template (called by the template's animation events).
class ChipAnimationEvent : public engine::Component {
public:
    void PlayAnimation(const std::string& clipName);
};

/// Puts every particle system of an effect on one sorting layer and order when it starts.
class ParticleEffectIncChildren : public engine::Component {
public:
    std::string sortingLayer = "GameEffect";
    int sortingOrder = 0;

protected:
    void Start() override;
};

}  // namespace zoble

#pragma once
// Base of every animated thing on the board (pieces, obstacles, decorations): whether the object
// keeps its own idle loop or stays silent until the idle-animation queue wakes it.

#include "engine/Component.h"

namespace zoble {

/// The parameter record an idle-animation queue entry shares with every object it animates.
struct AnimationProperty {
    int aniCount = 0;
    bool isLoop = false;
    int numOfAni = 1;
    int numOfAniObj = -1;
    float time = 0;
};

/// Idle-animation kinds (`AnimationController::IdleAnimationType`).
enum class IdleAnimationType : int {
    None = 0,
    Pause = 1,
    Crow = 2,
    MagicalCrow = 3,
    ChocolateJail = 4,
    PastryBag = 5,
    RescueFriend = 6,
    Chameleon = 7,
    ColorHVBomb = 8,
    SimpleBomb = 9,
    Rainbow = 10,
    SmallCandy = 11,
    GingermanUnderTile = 12,
    MIlk = 13,
    TansymoorExit = 14,
    BringdownEntryExit = 15,
    RailPortal = 16,
    BoardLine = 17,
    Hint = 18,
};

class AnimationObject : public engine::Component {
public:
    IdleAnimationType aniType = IdleAnimationType::None;
    /// Whether the object has an animator (looked up when it starts).
    bool hasAnimator = false;

    virtual void PlayIdleAnimation(IdleAnimationType type, AnimationProperty* prop) {}

protected:
    void Start() override;
    /// The shared staggered trigger of obstacles and tiles: see `PlayIdleAnimation` of the kinds.
    void PlayStaggeredIdle(AnimationProperty* prop);

private:
    engine::Routine StaggeredIdle(AnimationProperty* prop);
};

}  // namespace zoble

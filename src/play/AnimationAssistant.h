#pragma once
// The level scene's animation assistant: the player's swap (checks, turn, slide, then a combination,
// a kept exchange or a slide back), the instant exchange of the reshuffle, the shake of a refused
// press, and the teleport of a piece.

#include <unordered_map>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "foundation/Side.h"

namespace zoble {

class Chip;
class Slot;

class AnimationAssistant : public engine::Component {
public:
    /// The level scene's instance.
    static inline engine::Ref<AnimationAssistant> main;

    float swapDuration = 0.2f;  ///< time of one slide, seconds
    bool forceSwap = false;     ///< keep every allowed swap even without a match

    /// A swap routine is running.
    bool Swaping() const { return swaping_; }

    /// Starts the swap routine (while the level is played); `b` may be missing.
    void SwapTwoItem(Chip* a, Chip* b, Side side);
    /// The swap routine itself.
    engine::Routine SwapTwoItemRoutine(Chip* a, Chip* b, Side side);
    /// Exchanges two pieces at once: both get one new movement id; no animation, turn or match test.
    void SwapTwoItemNow(Chip* a, Chip* b);
    /// A short rotation shake of a piece.
    void ShakeChip(Chip* chip);
    /// Moves a piece through a teleport into its target cell.
    void TeleportChip(Chip* chip, Slot* target);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine ShakeRoutine(Chip* chip);
    engine::Routine TeleportRoutine(Chip* chip, Slot* target);
    bool swaping_ = false;
    /// The pieces being teleported: the latest pass of each (it alone sizes the piece) and the size the
    /// piece comes back to.
    struct TeleportPass {
        int pass = 0;
        float normal = 1;
    };
    std::unordered_map<const Chip*, TeleportPass> teleports_;
    int teleportPasses_ = 0;
};

}  // namespace zoble

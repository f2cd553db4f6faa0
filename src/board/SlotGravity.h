#pragma once
// Per-cell gravity: hands the resting piece on straight down its drop direction or, when the
// board-wide shading flag allows, diagonally into a cell that no falling piece can reach.

#include "engine/Component.h"

namespace zoble {

class Chip;
class Slot;
class SlotForChip;

class SlotGravity : public engine::Component {
public:
    engine::Ref<Chip> chip;
    bool shadow = false;
    Slot* slot = nullptr;
    SlotForChip* slotForChip = nullptr;

    /// One step; true when the piece moved straight on.
    bool GravityReaction();
    bool SlideLeft();
    bool SlideRight();
    /// Computes the board-wide shading flag into this component.
    void Shading();
    /// Recomputes the flag of every cell of the board.
    static void Reshading();
    /// The flag as `Shading` computes it for the current board.
    static bool ComputeShading();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool Slide(Slot* target, Chip* c);
    // Whether a piece could slide into the cell now (the tests of Slide without the move).
    static bool CanSlideTo(const Slot* target);
};

}  // namespace zoble

#pragma once
// Per-cell gravity: hands the resting piece on straight down its drop direction or, when the
// board-wide shading flag allows, diagonally into a cell that no falling piece can reach.

#include "board/Slot.h"
#include "engine/Component.h"

namespace zoble {

class Chip;
class SlotForChip;

class SlotGravity : public engine::Component {
public:
    engine::Ref<Chip> chip;
    GravityInput<bool> shadow{false};
    Slot* slot = nullptr;
    SlotForChip* slotForChip = nullptr;

    /// When set, every step skipped as idle is checked against the full step; a skip the full step
    /// would not have made is counted in idleMisses and logged. ZOBLE_GRAVITY_CHECK=1 sets it for a
    /// whole run and makes a miss end the run.
    static bool checkIdle;
    static inline long idleMisses = 0;
    /// Clearing it makes every cell take the full step each frame (a comparison run uses it).
    static inline bool skipIdle = true;

    /// Whether the cell sleeps with this ticket (a cell that found nothing to do twice sleeps,
    /// switched off, until a piece it looked at or its own changes, or any other gravity input does).
    bool Asleep(unsigned ticket) const { return asleep_ && ticket == sleepTicket_; }
    /// Ends the sleep of that ticket.
    void Wake(unsigned ticket);
    /// Ends every sleep (a gravity input other than a piece changed).
    static void WakeAll();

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
    void OnDestroy() override;

private:
    // What one step finds to do on the current board.
    enum class Step { Off, Nothing, Fall, Slide };
    // The neighbours a step asked whether they hold a piece, and whether it followed a chain of
    // feeding cells (too long to note).
    struct Looked {
        const Slot* cells[3];
        bool held[3];
        int count = 0;
        bool chain = false;
        bool away = false;  // the piece is not on the cell
    };
    // Reads the board only: `c` is the cell's piece and `below` the cell it falls into.
    Step Next(Chip*& c, Slot*& below, Looked& looked) const;
    bool Slide(Slot* target, Chip* c);
    // Whether a piece could slide into the cell now (the tests of Slide without the move).
    static bool CanSlideTo(const Slot* target);
    static bool CanSlideTo(const Slot* target, Looked& looked);

    // The last step found nothing to do for a piece standing on the cell (or for no piece, or one
    // that cannot move). It finds the same while the gravity inputs' version, the cell's piece, the
    // piece's canMove and whether the neighbours it looked at hold a piece stay the same: the step is
    // then not taken. Placements need no watching: a piece moved off its cell has nothing to do
    // either, and one back on it finds what it found before.
    bool idle_ = false;
    bool idleCanMove_ = false;
    int idleLooked_ = 0;
    const Chip* idleChip_ = nullptr;
    unsigned long long idleInputs_ = 0;
    unsigned long long idlePieces_ = 0;  // no piece moved since the neighbours were last seen
    const Slot* idleCells_[3] = {};
    bool idleHeld_[3] = {};
    void NoteIdle(const Chip* c, const Looked& looked);
    bool Idle();
    void CheckIdle();

    // Asleep: switched off, or (while steps are checked) left on to check each frame that it has
    // nothing to do. Only a cell idle with a piece that can move, or with none, sleeps: a change of
    // canMove wakes nobody.
    bool asleep_ = false;
    unsigned sleepTicket_ = 0;
    // Frames the cell was found idle without a step; going to sleep and waking cost more than a few
    // frames of checking, so only a cell idle for a while sleeps.
    int idleFrames_ = 0;
    static constexpr int kFramesBeforeSleep = 8;
    void Sleep();
};

}  // namespace zoble

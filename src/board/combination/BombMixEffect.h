#pragma once
// Combinations: two swapped special pieces (or a rainbow piece and a plain piece) set off one effect.
// A combination is itself a piece taken from the "Blocks" pool, placed in the cell where the swap
// ended, running one effect routine and then releasing itself.

#include "board/Chip.h"
#include "board/combination/BombPair.h"
#include "engine/Routine.h"
#include "foundation/Side.h"

namespace zoble {

class Slot;
class SlotForChip;

class BombMixEffect : public Chip {
public:
    /// Fills the pair table once.
    static void Initialize() { BombPairTable::Initialize(); }
    static bool isInit() { return BombPairTable::IsInit(); }
    static bool ContainsPair(ChipType pa, ChipType pb) {
        return BombPairTable::Contains(static_cast<int>(pa), static_cast<int>(pb));
    }
    static bool ContainsPair(const BombPair& pair) { return BombPairTable::Contains(pair.a, pair.b); }
    /// Sets off the combination of the two kinds in `slot` (the cell the moved piece was swapped into).
    static void Mix(ChipType pa, ChipType pb, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                    Side swapDirection);
    static void Mix(const BombPair& pair, SlotForChip* slot, SlotForChip* slotFrom, int targetId, int subId,
                    Side swapDirection);

    /// Target and partner cell of the most recent `Mix`.
    static inline engine::Ref<Slot> lockGravitySlot;
    static inline engine::Ref<Slot> lockGravitySlotFrom;

    bool destroingLock = true;
    int targetId = -1;
    int subId = -1;

    /// Starts the kind's effect routine.
    virtual void StartMixEffect() {}
    bool IsBombMixEffect() const override { return true; }

protected:
    void OnSpawned() override;
    engine::Routine DestroyChipFunction() override;

    // Shared steps of the effect routines.
    /// Waits while the piece has no holder.
    engine::Routine WaitForHolder();
    /// The cell of the piece (or none).
    Slot* HolderSlot() const;
    /// Raises or lowers the matching mark (and so the play controller's busy count).
    void SetMatchingMark(bool on) { IsMatching(on); }
    /// Clears the lock and starts the release routine.
    void Release();
};

}  // namespace zoble

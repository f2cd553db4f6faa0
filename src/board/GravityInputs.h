#pragma once
// What cell gravity reads, counted: a cell whose gravity step found nothing to do sleeps until one of
// these changes.

#include "board/WatchedField.h"

namespace zoble {

/// Counts the changes of what cell gravity reads: a cell's gravity, pause, drop direction, drop
/// lock or links, the shading flag, a piece or cell destroyed (Version), and pieces entering or
/// leaving cells (Pieces). A cell whose gravity step found nothing to do takes no step again while
/// the version, its own piece and whether the cells it looked at hold a piece stay the same; while
/// Pieces stays the same, the last is known without looking.
class GravityInputs {
public:
    static unsigned long long Version() { return version_; }
    /// Counts a change and wakes every cell asleep on the inputs (SlotGravity).
    static void Changed();
    static unsigned long long Pieces() { return pieces_; }
    static void PieceMoved() { ++pieces_; }

private:
    static inline unsigned long long version_ = 0;
    static inline unsigned long long pieces_ = 0;
};

/// A cell field that gravity reads: writing another value counts as a change of the gravity inputs.
template <class T>
using GravityInput = WatchedField<T, &GravityInputs::Changed>;

}  // namespace zoble

#pragma once
// A count of the board changes that can let a match appear, so that the match resolver can leave
// alone the frames in which none happened.
//
// A match needs pieces in cells, each allowed by its own flags to take part. Changes that can only
// take pieces out of a match (a piece leaving its cell, starting to fall, starting to be destroyed)
// are not counted: a board without a match stays without one through them. What is counted: a piece
// arriving in a cell, a cell joining the board, a piece changing colour, and a flag of a piece turning
// the way that lets it take part.

#include <cstdint>

#include "board/WatchedField.h"

namespace zoble {

struct MatchInputs {
    /// Grows with every counted change; only its equality with an earlier reading means anything.
    static inline uint64_t changes = 0;
    static void Note() { ++changes; }
};

/// A field of a piece that the match test reads; an assignment that turns it the counted way notes a
/// change.
template <class T, FieldTurn Turn>
using MatchInput = WatchedField<T, &MatchInputs::Note, Turn>;

}  // namespace zoble

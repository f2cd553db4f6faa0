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

namespace zoble {

struct MatchInputs {
    /// Grows with every counted change; only its equality with an earlier reading means anything.
    static inline uint64_t changes = 0;
    static void Note() { ++changes; }
};

/// Which assignments of a watched field count as a change.
enum class MatchInputTurn {
    Any,       ///< any new value (a colour)
    ToTrue,    ///< false to true
    ToFalse,   ///< true to false
    ToZero,    ///< a value other than zero to zero
};

/// A field of a piece that the match test reads: it reads and is assigned like a plain `T`, and an
/// assignment that turns it the counted way notes a change.
template <class T, MatchInputTurn Turn>
class MatchInput {
public:
    constexpr explicit MatchInput(T v = T{}) : v_(v) {}
    MatchInput(const MatchInput&) = default;
    MatchInput& operator=(const MatchInput& o) { return *this = o.v_; }
    MatchInput& operator=(T v) {
        bool counts;
        if constexpr (Turn == MatchInputTurn::Any) counts = v != v_;
        else if constexpr (Turn == MatchInputTurn::ToTrue) counts = v && !v_;
        else if constexpr (Turn == MatchInputTurn::ToFalse) counts = !v && v_;
        else counts = v == T{} && v_ != T{};
        v_ = v;
        if (counts) MatchInputs::Note();
        return *this;
    }
    constexpr operator T() const { return v_; }  // NOLINT: reads as the plain value

private:
    T v_;
};

}  // namespace zoble

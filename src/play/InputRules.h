#pragma once
// What a press that moved means: a drag (at least 30 screen pixels) towards every straight side
// whose direction lies within 45 degrees of the move, tried Top, Bottom, Right, Left.

#include <cmath>
#include <vector>

#include "foundation/Side.h"

namespace zoble::inputrules {

constexpr float kDragPixels = 30.f;
constexpr Side kStraightSides[4] = {Side::Top, Side::Bottom, Side::Right, Side::Left};

inline bool IsDrag(float dx, float dy) { return std::sqrt(dx * dx + dy * dy) >= kDragPixels; }

/// Whether the move (dx, dy) lies within 45 degrees of the side's direction (45 included).
inline bool IsWithinSide(float dx, float dy, Side side) {
    float sx = 0, sy = 0;
    switch (side) {
        case Side::Top: sy = 1; break;
        case Side::Bottom: sy = -1; break;
        case Side::Right: sx = 1; break;
        case Side::Left: sx = -1; break;
        default: return false;
    }
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0) return false;
    // cos(angle) >= cos(45 degrees); the tolerance keeps an exact diagonal inside both sides.
    return (dx * sx + dy * sy) / len >= 0.70710678f - 1e-5f;
}

/// The sides a drag acts on, in the order they are tried.
inline std::vector<Side> SidesOfMove(float dx, float dy) {
    std::vector<Side> out;
    for (Side s : kStraightSides)
        if (IsWithinSide(dx, dy, s)) out.push_back(s);
    return out;
}

}  // namespace zoble::inputrules

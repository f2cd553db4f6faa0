/*
 * Checks, with plain pixel offsets and no board, when a pointer movement counts as a drag and
 * which swap sides it yields.
 */
#include <gtest/gtest.h>

#include "play/InputRules.h"

namespace zoble {
namespace {

using inputrules::IsDrag;
using inputrules::SidesOfMove;

TEST(InputRules, ThirtyPixelsIsADragTwentyNineATap) {
    EXPECT_FALSE(IsDrag(29, 0));
    EXPECT_TRUE(IsDrag(30, 0));
    // Adding the offsets would give 40 and wrongly pass the threshold of 30; the straight-line
    // length stays below it.
    EXPECT_FALSE(IsDrag(20, 20));  // 28.3 pixels
    EXPECT_TRUE(IsDrag(0, -30));
}

TEST(InputRules, SidesWithinFortyFiveDegreesInTriedOrder) {
    struct Case {
        float dx, dy;
        std::vector<Side> sides;
    } cases[] = {
        {0, 40, {Side::Top}},
        {0, -40, {Side::Bottom}},
        {40, 0, {Side::Right}},
        {-40, 0, {Side::Left}},
        {30, 30, {Side::Top, Side::Right}},     // the tie: Top first
        {-30, -30, {Side::Bottom, Side::Left}},
        {30, -30, {Side::Bottom, Side::Right}},
        {31, 30, {Side::Right}},                // just off the diagonal
        {30, 31, {Side::Top}},
    };
    // Vector equality compares order too, so the right sides listed in the wrong order fail.
    for (const Case& c : cases) EXPECT_EQ(SidesOfMove(c.dx, c.dy), c.sides) << c.dx << "," << c.dy;
}

}  // namespace
}  // namespace zoble

// Moving one cell with everything on it: what the cell table and the level grids say at once, and
// how long the slide of its object takes.

#include <gtest/gtest.h>

#include <cmath>

#include "BoardTestUtil.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using boardtest::Put;
using boardtest::Rows;
using test::BoardHarness;
using test::BoardSpec;

// A board whose right three columns have no cells, so cells can move into them.
BoardSpec OpenRight() {
    BoardSpec spec;
    spec.rows = Rows("N1");
    for (int y = 0; y < 9; ++y)
        for (int x = 6; x < 9; ++x) Put(spec.rows, x, y, "0");
    return spec;
}

// Frames until the object stands on `to` (within a hundredth of a unit), or -1.
int FramesToArrive(BoardHarness& h, engine::Transform* t, engine::Vector3 to, int maxFrames = 200) {
    for (int i = 0; i <= maxFrames; ++i) {
        if ((t->position() - to).magnitude() < 0.01f) return i;
        h.Step();
    }
    return -1;
}

TEST(MoveSlot, SlideTimeGrowsWithTheCubeRootOfTheDistance) {
    struct Case {
        int fx, fy, tx, ty;
        float expected;
    };
    // 50 frames a second: one frame is 0.02 s.
    const Case cases[] = {
        {5, 4, 6, 4, 0.4f},                            // one cell: the given time
        {5, 4, 7, 4, 0.4f * std::cbrt(2.f)},           // two cells: 1.26 times
        {5, 4, 8, 4, 0.57690f},                        // three cells: about 0.577 s
        {5, 4, 6, 3, 0.4f * std::cbrt(std::sqrt(2.f))},  // one column and one row: 1.12 times
    };
    for (const Case& c : cases) {
        BoardHarness h(OpenRight());
        Slot* s = h.SlotAt(c.fx, c.fy);
        ASSERT_NE(s, nullptr);
        const float t = h.board().MoveSlot(c.fx, c.fy, c.tx, c.ty, 0.4f, "Linear");
        EXPECT_NEAR(t, c.expected, 1e-4f) << c.tx << "," << c.ty;
        const int frames = FramesToArrive(h, s->transform(), h.board().GetSlotPosition(c.tx, c.ty));
        EXPECT_NEAR(frames * 0.02f, c.expected, 0.021f) << c.tx << "," << c.ty;
    }
}

TEST(MoveSlot, ASecondMoveMidSlideMeasuresFromWhereTheObjectIs) {
    BoardHarness h(OpenRight());
    Slot* s = h.SlotAt(5, 4);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(h.board().MoveSlot(5, 4, 6, 4, 0.4f, "Linear"), 0.4f, 1e-5f);
    h.Step(10);  // half way: 0.2 s of a linear 0.4 s slide
    const float x = s->transform()->position().x;
    EXPECT_NEAR(x, h.board().GetSlotPosition(5, 4).x + 34.f, 0.5f);
    // On to the next cell: one and a half cells from where the object is, less than two full cells.
    const float t = h.board().MoveSlot(6, 4, 7, 4, 0.4f, "Linear");
    EXPECT_NEAR(t, 0.4f * std::cbrt(1.5f), 0.005f);
    EXPECT_LT(t, 0.4f * std::cbrt(2.f));
    const int frames = FramesToArrive(h, s->transform(), h.board().GetSlotPosition(7, 4));
    EXPECT_NEAR(frames * 0.02f, t, 0.021f);
    // The first slide does not pull it back afterwards.
    h.Step(20);
    EXPECT_NEAR(s->transform()->position().x, h.board().GetSlotPosition(7, 4).x, 0.01f);
    EXPECT_EQ(h.board().GetSlot(7, 4), s);
    EXPECT_EQ(s->x, 7);
}

TEST(MoveSlot, TheTableAndGridsFollowAndTheFromPlaceIsLeftEmpty) {
    BoardSpec spec = OpenRight();
    Put(spec.rows, 5, 2, "N3:SAFE");
    BoardHarness h(spec);
    MapBoardData& d = h.data();
    Slot* s = h.SlotAt(5, 2);
    ASSERT_NE(s, nullptr);
    Chip* chip = s->GetChip();
    ASSERT_NE(chip, nullptr);
    d.tunnel.Set(5, 2, 3);
    d.blocks.Set(5, 2, IBlockType::ChocolateJail);
    const int code = d.chips.Get(5, 2, -9);
    const bool safe = d.safeObsSlot.Get(5, 2, false);

    h.board().MoveSlot(5, 2, 7, 1, 0.4f, "OutQuad");
    EXPECT_EQ(h.board().GetSlot(7, 1), s);
    EXPECT_EQ(h.board().GetSlot(5, 2), nullptr);
    EXPECT_EQ(h.board().slots[std::size_t(2 + 9 * 5)].get(), nullptr);
    EXPECT_EQ(s->x, 7);
    EXPECT_EQ(s->y, 1);
    EXPECT_TRUE(d.slots.Get(7, 1, false));
    EXPECT_FALSE(d.slots.Get(5, 2, true));
    EXPECT_EQ(d.chips.Get(7, 1, -9), code);
    EXPECT_EQ(d.blocks.Get(7, 1, IBlockType::None), IBlockType::ChocolateJail);
    EXPECT_EQ(d.tunnel.Get(7, 1, 0), 3);
    EXPECT_EQ(d.safeObsSlot.Get(7, 1, !safe), safe);
    EXPECT_EQ(d.chips.Get(5, 2, -9), 0);
    EXPECT_EQ(d.blocks.Get(5, 2, IBlockType::Crow), IBlockType::None);
    EXPECT_EQ(d.tunnel.Get(5, 2, -9), 0);
    EXPECT_EQ(d.safeObsSlot.Get(5, 2, !safe), safe);  // the from place keeps its safe mark
    // The piece rides on the cell.
    h.Step(40);
    EXPECT_EQ(s->GetChip(), chip);
    EXPECT_LT((chip->transform()->position() - h.board().GetSlotPosition(7, 1)).magnitude(), 0.01f);
}

TEST(MoveSlot, NoCellAtTheFromPlaceChangesNothing) {
    BoardHarness h(OpenRight());
    MapBoardData& d = h.data();
    Slot* before = h.SlotAt(5, 5);
    EXPECT_FLOAT_EQ(h.board().MoveSlot(7, 5, 5, 5, 0.4f, "OutQuad"), 0.4f);
    EXPECT_EQ(h.board().GetSlot(5, 5), before);
    EXPECT_FALSE(d.slots.Get(7, 5, true));
    EXPECT_TRUE(d.slots.Get(5, 5, false));
}

}  // namespace
}  // namespace zoble

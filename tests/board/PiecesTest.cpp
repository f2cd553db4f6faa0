/*
 * Checks how pieces leave the board: which cells a bomb clears and when, where its beam lies, and
 * that pieces reused from a pool are not hit by actions begun in their earlier life. Pattern tests
 * settle a board, lock falling so the holes stay open, hit one cell, step a set number of frames
 * and compare the holes with an expected set. Many then unlock, settle again and require the
 * activity counters in GameMain to be back at zero. Frame counts stand for time at 0.02 s each, so
 * they must be long enough for the delay they cover.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "BoardTestUtil.h"
#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Pool.h"
#include "board/SpawnString.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "play/GameMain.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using boardtest::Put;
using boardtest::Rows;
using test::BoardHarness;
using test::BoardSpec;
using Cells = std::set<std::pair<int, int>>;

// The empty cells of a board whose pieces cannot fall (so a crush pattern stays visible).
Cells Empty(BoardHarness& h) {
    // A place without a slot is left out, so a hole in the board's shape is not mistaken for a
    // crushed cell. A slot that holds a block but no piece does count as empty.
    Cells out;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (h.SlotAt(x, y) && !h.ChipAt(x, y)) out.insert({x, y});
    return out;
}

// Meant for a settled board, since running actions hold these counters up: matching, for one, is 1
// from a piece's hit until it has left. A value that stays above zero shows an action that never
// ended its count. The text names the case in the failure message.
void ExpectAllCountersZero(BoardHarness& h, const std::string& what) {
    GameMain& g = h.gm();
    EXPECT_EQ(g.animate, 0) << what;
    EXPECT_EQ(g.matching, 0) << what;
    EXPECT_EQ(g.gravity, 0) << what;
    EXPECT_EQ(g.rolling, 0) << what;
    EXPECT_EQ(g.fillingMilkEffectCount, 0) << what;
    EXPECT_EQ(g.throwingMoveEffectCount, 0) << what;
    EXPECT_EQ(g.throwingCollectItemCount, 0) << what;
    EXPECT_TRUE(g.CanIWait()) << what;
}

// Board of plain pieces with one special cell; falling locked so the pattern stays.
BoardHarness* Frozen(BoardSpec& spec, int x, int y, const std::string& cell) {
    // Replaces whatever rows the spec had. The harness is created with new and belongs to the
    // caller, which is why the tests put it straight into a unique_ptr.
    spec.rows = Rows("N1");
    Put(spec.rows, x, y, cell);
    auto* h = new BoardHarness(spec);
    h->StepUntilIdle();
    // Locked only after settling, so the opening board is complete. A test that wants the holes
    // filled again has to clear this flag before it waits for idle.
    h->gm().isLockDrop = true;
    return h;
}

TEST(PieceCrush, AreaBombHitsItsDiamond) {
    struct Case {
        int x, y;
        std::size_t cells;
    };
    // The same bomb in the open, in a corner and at an edge. The corner keeps only offsets that
    // are not negative, which leaves 6 of the 13; at x = 8 the four offsets to the right fall off,
    // which leaves 9.
    for (Case c : {Case{4, 4, 13}, Case{0, 0, 6}, Case{8, 4, 9}}) {
        BoardSpec spec;
        std::unique_ptr<BoardHarness> h(Frozen(spec, c.x, c.y, "N2B"));
        ASSERT_EQ(h->ChipAt(c.x, c.y)->chipType, ChipType::SimpleBomb);
        h->Hit(c.x, c.y);
        h->Step(20);
        Cells expect;
        // The offsets whose column and row distances add up to at most 2: the centre, 4 at
        // distance one and 8 at distance two.
        const int d[13][2] = {{0, 0}, {1, 0}, {2, 0}, {-1, 0}, {-2, 0}, {0, 1}, {0, 2},
                              {0, -1}, {0, -2}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (auto& o : d) {
            const int x = c.x + o[0], y = c.y + o[1];
            if (x >= 0 && x < 9 && y >= 0 && y < 9) expect.insert({x, y});
        }
        // Checks the expected set itself, so a slip in the offsets cannot pass unnoticed along
        // with a matching board.
        EXPECT_EQ(expect.size(), c.cells);
        EXPECT_EQ(Empty(*h), expect) << c.x << "," << c.y;
        h->gm().isLockDrop = false;
        ASSERT_TRUE(h->StepUntilIdle());
        ExpectAllCountersZero(*h, "area bomb");
    }
}

TEST(PieceCrush, LineBombsSweepOutwardInTime) {
    for (bool vertical : {false, true}) {
        BoardSpec spec;
        std::unique_ptr<BoardHarness> h(Frozen(spec, 0, 0, vertical ? "N3V" : "N3H"));
        h->Hit(0, 0);
        // 0.2 s before the sweep starts, then one cell further every 0.04 s.
        h->Step(10);
        Cells early = Empty(*h);
        // From (0, 0) the far cell is 8 steps away: 0.2 + 8 * 0.04 = 0.52 s. A plain piece then
        // needs up to 0.2 s to leave, 0.72 s in all, and the 40 frames stepped so far make 0.8 s.
        h->Step(30);
        Cells all = Empty(*h);
        Cells line;
        for (int i = 0; i < 9; ++i) line.insert(vertical ? std::make_pair(0, i) : std::make_pair(i, 0));
        EXPECT_EQ(all, line) << vertical;
        // Fails if the whole line is cleared at once instead of cell by cell.
        EXPECT_LT(early.size(), line.size()) << vertical;
        h->gm().isLockDrop = false;
        ASSERT_TRUE(h->StepUntilIdle());
        ExpectAllCountersZero(*h, "line bomb");
    }
}

// A line bomb's beam lies across the whole board along the bomb's line, wherever on it the bomb was: it
// neither hangs out past the board's edge on one side nor leaves the other side bare.
TEST(PieceCrush, ALineBombsBeamLiesAcrossTheWholeBoard) {
    struct Case {
        int x, y;
        bool vertical;
    };
    // Each bomb sits away from the middle of its own line. In the middle, a beam centred on the
    // bomb and one centred on the board would look the same.
    for (const Case c : {Case{7, 4, false}, Case{0, 2, false}, Case{1, 6, true}, Case{4, 8, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.vertical ? " vertical" : " horizontal"));
        BoardSpec spec;
        std::unique_ptr<BoardHarness> h(Frozen(spec, c.x, c.y, c.vertical ? "N3V" : "N3H"));
        const engine::Vector3 bomb = h->SlotAt(c.x, c.y)->Position();
        const engine::Vector3 centre = h->board().GetSlotPosition(4, 4);
        h->Hit(c.x, c.y);
        h->Step(3);
        int beams = 0;
        for (engine::Transform* t : engine::PoolManager::Get(poolname::GameEffect)->group()->GetComponentsInChildren<engine::Transform>()) {
            // rfind with position 0 tests for a prefix, so an object whose name carries a suffix
            // still matches.
            if (t->name().rfind(c.vertical ? "EffVBombRemove" : "EffHBombRemove", 0) != 0) continue;
            ++beams;
            const engine::Vector3 p = t->position();
            EXPECT_NEAR(p.x, c.vertical ? bomb.x : centre.x, 0.01f);
            EXPECT_NEAR(p.y, c.vertical ? centre.y : bomb.y, 0.01f);
        }
        // Without the count, the test would pass when no beam was found and the position checks
        // never ran.
        EXPECT_EQ(beams, 1);
    }
}

// So does the beam of a line bomb being made, which rides on the new piece (grown to its resting size):
// it keeps the board's length.
TEST(PieceCrush, ANewLineBombsBeamLiesAcrossTheWholeBoard) {
    struct Case {
        int x, y;
        bool vertical;
    };
    for (const Case c : {Case{7, 4, false}, Case{1, 6, true}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.vertical ? " vertical" : " horizontal"));
        BoardSpec spec;
        std::unique_ptr<BoardHarness> h(Frozen(spec, c.x, c.y, c.vertical ? "N3V" : "N3H"));
        Chip* bomb = h->ChipAt(c.x, c.y);
        ASSERT_NE(bomb, nullptr);
        const engine::Vector3 at = h->SlotAt(c.x, c.y)->Position();
        const engine::Vector3 centre = h->board().GetSlotPosition(4, 4);
        // Called on a bomb that is already in place, so the effect is tested without a match
        // having to make the piece.
        bomb->ShowCreateEffect();
        h->Step(3);
        int beams = 0;
        // The effect is a child of the piece, so the search starts at the bomb and not at the
        // effect pool.
        for (engine::Transform* t : bomb->GetComponentsInChildren<engine::Transform>()) {
            if (t->name().rfind(c.vertical ? "EffVBombMake" : "EffHBombMake", 0) != 0) continue;
            ++beams;
            EXPECT_NEAR(t->position().x, c.vertical ? at.x : centre.x, 0.01f);
            EXPECT_NEAR(t->position().y, c.vertical ? centre.y : at.y, 0.01f);
            // lossyScale includes the scale of the parents. It must come out as 1 along the line,
            // so the beam has to make up for the size of the piece it rides on.
            EXPECT_NEAR(c.vertical ? t->lossyScale().y : t->lossyScale().x, 1.f, 0.01f) << "the board's length";
        }
        EXPECT_GE(beams, 1);
    }
}

TEST(PieceCrush, LineBombHitAlongItsOwnLineFiresAcross) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 0, 4, "N2H");
    Put(spec.rows, 4, 4, "N3H");
    BoardHarness h(spec);
    h.StepUntilIdle();
    h.gm().isLockDrop = true;
    h.Hit(0, 4);
    h.Step(60);
    Cells expect;
    // The first bomb clears row 4 and reaches the second, which also lies along that row. Firing
    // along it again would add nothing, so it clears column 4 instead: 9 + 9 - 1 = 17 cells.
    for (int i = 0; i < 9; ++i) expect.insert({i, 4}), expect.insert({4, i});
    EXPECT_EQ(Empty(h), expect);
    h.gm().isLockDrop = false;
    ASSERT_TRUE(h.StepUntilIdle());
    ExpectAllCountersZero(h, "crossed line bombs");
}

TEST(PieceCrush, PlainPieceLeavesAfterItsDelayAndCounts) {
    BoardSpec spec;
    std::unique_ptr<BoardHarness> h(Frozen(spec, 2, 2, "N4"));
    Chip* c = h->ChipAt(2, 2);
    const int gen = c->spawnGeneration();
    h->Hit(2, 2);
    EXPECT_TRUE(c->destroing);
    EXPECT_EQ(h->gm().matching, 1);
    // After 5 frames (0.1 s) the piece still holds its cell, and after 10 (0.2 s) it has left, so
    // its delay lies between the two.
    h->Step(5);
    EXPECT_EQ(h->ChipAt(2, 2), c);
    h->Step(5);
    EXPECT_EQ(h->ChipAt(2, 2), nullptr);
    EXPECT_EQ(h->gm().matching, 0);
    EXPECT_FALSE(c->gameObject()->activeSelf());  // back in its pool
    // Going back to the pool does not change the generation by itself.
    EXPECT_EQ(c->spawnGeneration(), gen);
}

TEST(PieceCrush, PlusFiveMovesPieceGivesMoves) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    h.StepUntilIdle();
    // The last argument is the colour id, counted from 0, so 2 gives the yellow piece.
    Chip* c = h.board().AddPowerup(3, 3, Powerup::Plus5Move, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->name(), "PMChip_Yellow");
    const int before = h.gm().MoveCount();
    h.Hit(3, 3);
    // The moves are added by the hit itself; no frame is stepped before this check.
    EXPECT_EQ(h.gm().MoveCount(), before + 5);
    ASSERT_TRUE(h.StepUntilIdle());
    ExpectAllCountersZero(h, "plus five");
}

TEST(PieceCrush, DelayedDestroyLeavesARecycledPieceAlone) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    h.StepUntilIdle();
    Chip* c = h.ChipAt(5, 5);
    c->DestroyChip(0.3f, true);
    // The piece is recycled before the delay is over: the new use must not be crushed.
    Chip* replaced = h.board().AddPowerup(5, 5, Powerup::ColorHBomb, -1);
    ASSERT_NE(replaced, nullptr);
    // 30 frames are 0.6 s, twice the 0.3 s delay, so the old destroy request has come due by the
    // time the cell is checked.
    h.Step(30);
    EXPECT_EQ(h.ChipAt(5, 5), replaced);
    EXPECT_FALSE(replaced->destroing);
    EXPECT_EQ(h.gm().score, 0);
}

TEST(PieceCrush, AddPowerupKeepsTheColourAndCountsNothing) {
    BoardSpec spec;
    spec.rows = Rows("N5");
    BoardHarness h(spec);
    h.StepUntilIdle();
    h.gm().countOfEachTargetCount[4] = h.gm().countOfEachTargetCountPreValue[4] = 10;
    // Colour -1 keeps the colour of the piece being replaced: N5 has id 4, hence the blue bomb.
    // The old piece goes without being collected, so the target stays at 10.
    Chip* c = h.board().AddPowerup(1, 1, Powerup::ColorHBomb, -1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->gameObject()->name(), "ColorHBombBlue");
    EXPECT_EQ(c->id, 4);
    EXPECT_FALSE(c->IsMuteki());
    EXPECT_EQ(h.gm().countOfEachTargetCount[4], 10);
    EXPECT_EQ(h.board().AddPowerup(1, 1, Powerup::CrossBomb, -1), nullptr);
    EXPECT_EQ(h.ChipAt(1, 1), c);  // a kind without a factory leaves the cell as it is
    // Colour ids run from 0 to 5, so 7 yields no bomb.
    EXPECT_EQ(h.board().GetNewBomb(0, 0, {}, 7, false), nullptr);
    Chip* made = h.board().GetNewColorVBomb(2, 2, h.SlotAt(2, 2)->Position(), 1, true);
    ASSERT_NE(made, nullptr);
    // The last argument asked for immunity, which bombs from AddPowerup lack, as checked above.
    EXPECT_TRUE(made->IsMuteki());
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_FALSE(made->IsMuteki());  // immunity ends once matching is allowed again
}

TEST(PieceCrush, BringDownObjectNeverBreaksAndLeavesAtItsExit) {
    BoardSpec spec;
    spec.goal = GoalTarget::BringDown;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 0, "N1:BDE");
    Put(spec.rows, 4, 5, "N0D");
    BoardHarness h(spec);
    // Locked before any frame is stepped, so the object is still at (4, 5) when it is hit.
    h.gm().isLockDrop = true;
    Chip* bd = h.ChipAt(4, 5);
    ASSERT_NE(bd, nullptr);
    ASSERT_EQ(bd->chipType, ChipType::BringDown);
    EXPECT_EQ(h.Grid(4, 5), 2);
    h.Hit(4, 5);
    h.Step(20);
    EXPECT_EQ(h.ChipAt(4, 5), bd);
    EXPECT_FALSE(bd->destroing);
    // Clear the column below; it falls to the exit and is collected there.
    h.gm().isLockDrop = false;
    for (int y = 0; y < 5; ++y) h.Hit(4, y, -1, Side::Null, false);
    ASSERT_TRUE(h.StepUntilIdle(1500));
    bool found = false;
    // Looks for the same object in the whole grid, since a piece that missed its exit could have
    // ended up in another cell.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) found = found || h.ChipAt(x, y) == bd;
    EXPECT_FALSE(found);
    ExpectAllCountersZero(h, "bring-down");
}

TEST(PieceCrush, EveryKindSettlesWithAllCountersAtZero) {
    const char* cells[] = {"N1", "N2B", "N3H", "N4V", "N0W", "N0L", "N0R", "N5:B2", "O1", "O2.3", "O11.1.H2"};
    for (const char* cell : cells) {
        BoardSpec spec;
        spec.rows = Rows("N6");
        Put(spec.rows, 4, 4, cell);
        BoardHarness h(spec);
        ASSERT_TRUE(h.StepUntilIdle()) << cell;
        // Three rounds, because O2.3 loses one point per event and needs all of them to break.
        // Kinds that go sooner have their refilled cell hit in the later rounds.
        for (int k = 0; k < 3; ++k) {
            h.gm().EventCounter();
            h.Hit(4, 4, 0);
            ASSERT_TRUE(h.StepUntilIdle(1500)) << cell;
        }
        ExpectAllCountersZero(h, cell);
    }
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

TEST(PieceMerge, CombineBombLeavesARecycledPieceAlone) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Chip* merging = h.ChipAt(3, 3);
    merging->CombineBomb(4, 3);
    EXPECT_TRUE(merging->isCombineBomb);
    // 0.2 s, just past the 0.15 s the merge takes.
    h.Step(10);
    EXPECT_NE(h.ChipAt(3, 3), merging);  // merged away after 0.15 s
    EXPECT_FALSE(merging->gameObject()->activeSelf());

    Chip* other = h.ChipAt(6, 6);
    other->CombineBomb(6, 5);
    // Recycled before its merge ends: the new use keeps its cell.
    Chip* replaced = h.board().AddPowerup(6, 6, Powerup::SimpleBomb, -1);
    h.Step(10);
    // The merge begun on the old piece has run out by now. It must not clear the cell, whose piece
    // is in a new use.
    EXPECT_EQ(h.ChipAt(6, 6), replaced);
    EXPECT_FALSE(replaced->destroing);
}

TEST(PieceHint, LookAtMeEndsWhenTheBoardChanges) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Chip* c = h.ChipAt(2, 2);
    const engine::Vector3 scale = c->transform()->localScale();
    // The hint is tied to the event number passed in, so raising the count below is enough to end
    // it.
    c->LookAtMe(h.gm().eventCount);
    h.Step(10);
    EXPECT_NE(c->transform()->localScale(), scale);
    h.gm().EventCounter();
    h.Step(2);
    // Compared exactly: the hint has to restore the resting scale and a tilt of 0, or small errors
    // would build up over repeated hints.
    EXPECT_EQ(c->transform()->localScale(), scale);
    EXPECT_EQ(c->transform()->localEulerAngles().z, 0.f);
}

}  // namespace
}  // namespace zoble

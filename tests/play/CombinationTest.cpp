// Each combination's pattern on a full board without refill, and the busy counters after it.
#include <gtest/gtest.h>

#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/combination/BombPair.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble {
namespace {

using playtest::LevelPicture;
using playtest::LevelRunner;

// Colour pairs by column (x mod 3), alternating up each column: no line of three stands, and no
// falling after one contiguous gap per column can make one, so no cascade follows a combination.
LevelPicture PatternBoard(std::vector<std::pair<std::pair<int, int>, char>> specials) {
    static const char pairs[3][2] = {{'R', 'G'}, {'B', 'Y'}, {'O', 'P'}};
    LevelPicture p;
    p.generators = false;
    p.moves = 10;
    for (int r = 0; r < 9; ++r) {
        const int y = 8 - r;
        std::string row;
        for (int x = 0; x < 9; ++x) {
            char c = pairs[x % 3][y % 2];
            for (auto& [at, k] : specials)
                if (at.first == x && at.second == y) c = k;
            row += c;
        }
        p.rows.push_back(row);
    }
    return p;
}

int Pieces(LevelRunner& r) {
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (r.KindAt(x, y) != 0) ++n;
    return n;
}

int PiecesOfColour(LevelRunner& r, int colour) {
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (r.KindAt(x, y) != 0 && r.ColorAt(x, y) == colour) ++n;
    return n;
}

class Combination : public ::testing::Test {
protected:
    test::Harness h;
};

TEST_F(Combination, TwoLineBombsClearTheWholeRowAndColumn) {
    LevelRunner r(h);
    r.Start(PatternBoard({{{4, 3}, 'H'}, {{5, 3}, 'V'}}));
    ASSERT_TRUE(r.WaitSettled());
    ASSERT_EQ(Pieces(r), 81);
    r.Swipe(4, 3, Side::Right);
    ASSERT_TRUE(r.WaitSettled());
    // Both bombs, the other 7 cells of row 3 and the other 8 of column 5.
    EXPECT_EQ(Pieces(r), 81 - 17);
    EXPECT_EQ(r.Moves(), 9);
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(Combination, TwoAreaBombsAtACornerReachOnlyTheCellsOnTheBoard) {
    LevelRunner r(h);
    r.Start(PatternBoard({{{0, 0}, 'A'}, {{1, 0}, 'A'}}));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(1, 0, Side::Left);
    ASSERT_TRUE(r.WaitSettled());
    // The 3 x 3 corner of the 5 x 5 blast: both bombs, and 8 pieces standing in those cells then
    // (column 1 has moved down one into the moved bomb's cell).
    EXPECT_EQ(Pieces(r), 81 - 10);
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(Combination, AreaAndLineBombSweepThreeLinesWide) {
    LevelRunner r(h);
    r.Start(PatternBoard({{{4, 4}, 'A'}, {{4, 5}, 'H'}}));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(4, 5, Side::Bottom);
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_LE(Pieces(r), 81 - 2 - 26);
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(Combination, RainbowWithAPlainPieceClearsThatColour) {
    LevelRunner r(h);
    r.Start(PatternBoard({{{4, 4}, 'W'}}));
    ASSERT_TRUE(r.WaitSettled());
    const int target = r.ColorAt(4, 5);
    ASSERT_GT(PiecesOfColour(r, target), 5);
    r.Swipe(4, 4, Side::Top);
    ASSERT_TRUE(r.StepUntil([&] { return !r.gm().isTurnResultEnd; }, 30));
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().isTurnResultEnd; }, 2000));
    EXPECT_EQ(PiecesOfColour(r, target), 0);
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_TRUE(r.CountersZero());
}

// The drop lock alone holds the board, with no busy mark of its own: a throw to a far corner (up to
// 1.3 s) lands after the combination has let go of the board, on whatever the cell holds by then, and
// the board still settles cleanly.
TEST_F(Combination, RainbowWithAPlainPieceLetsGoOfTheBoardBeforeItsLastThrowsLand) {
    LevelRunner r(h);
    r.Start(PatternBoard({{{0, 0}, 'W'}}));
    ASSERT_TRUE(r.WaitSettled());
    const int target = r.ColorAt(1, 0);
    r.Swipe(0, 0, Side::Right);
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().isLockDrop; }, 60));
    ASSERT_TRUE(r.StepUntil([&] { return !r.gm().isLockDrop; }, 600));
    const int standing = PiecesOfColour(r, target);
    EXPECT_GT(standing, 0) << "throws still in the air when the lock goes";
    EXPECT_EQ(r.gm().matching, 0) << "nothing but the lock held the board";
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(Combination, RainbowWithALineBombSetsOffBombsOfTheColour) {
    LevelRunner r(h);
    r.Start(PatternBoard({{{4, 4}, 'W'}, {{4, 5}, 'H'}}));  // the line bomb is red
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(4, 4, Side::Top);
    ASSERT_TRUE(r.WaitSettled(4000));
    EXPECT_EQ(PiecesOfColour(r, 0), 0);
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(Combination, TwoRainbowsClearTheBoardInRings) {
    LevelRunner r(h);
    r.Start(PatternBoard({{{4, 4}, 'W'}, {{4, 5}, 'W'}}));
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(4, 4, Side::Top);
    ASSERT_TRUE(r.WaitSettled(4000));
    EXPECT_EQ(Pieces(r), 0);
    EXPECT_TRUE(r.CountersZero());
}

}  // namespace
}  // namespace zoble

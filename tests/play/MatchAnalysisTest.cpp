/*
 * Checks how a board of pieces is analysed for matches, using small boards drawn as text, and how
 * pairs of bombs are looked up. A drawn board becomes a MatchGrid, Analyze looks at the lines
 * through one cell, and its result feeds both the special piece rule and GatherMatch, which lists
 * the matched cells and marks the birth cell. Later tests change pieces by hand, calling Finish
 * before analysing again, and let FindBestSolution choose among several matches. The pair table is
 * static state shared by the process, so its test resets it before filling it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "board/BoardEnums.h"
#include "board/combination/BombPair.h"
#include "leveldata/LevelTypes.h"
#include "support/play/GridText.h"
#include "play/MatchGrid.h"

namespace zoble {
namespace {

// What a match shape earns, all three parts at once: the special piece, the score type it is scored
// by (so the points of making it) and the goal kind it counts for.
struct Earns {
    Powerup powerup;
    ScoreType score;
    CollectBlockType goal;
};
constexpr Earns kPlain{Powerup::None, ScoreType::Match3, CollectBlockType::Null};
constexpr Earns kArea{Powerup::SimpleBomb, ScoreType::MakeItem3x3, CollectBlockType::MakeSimpleBomb};
constexpr Earns kRainbow{Powerup::RainbowBomb, ScoreType::MakeItem5x1, CollectBlockType::MakeRainbowChip};
// The line bomb lies across the run that makes it: four in a column earn the horizontal bomb, four
// in a row the vertical one.
constexpr Earns kHLine{Powerup::ColorHBomb, ScoreType::MakeItem4x1, CollectBlockType::MakeHBomb};
constexpr Earns kVLine{Powerup::ColorVBomb, ScoreType::MakeItem4x1, CollectBlockType::MakeVBomb};

// One row of the table below. When match is false the test stops after checking that there is no
// result, so the fields after match are not read.
struct ShapeCase {
    const char* name;
    std::vector<std::string> rows;
    int cx, cy;          // analysed cell
    bool match;          // a result is expected
    // Cells in the whole match, the crossing cell counted once: an L with two arms of three has 3
    // + 3 - 1 = 5.
    int count;
    // Directions in which the analysed cell itself lies in a run. The end of an L's arm reports
    // only its own line, so it counts 3 and earns nothing special.
    bool h, v;
    Earns earns;
    // With equal ids the first cell visited wins. The expected cells show the right neighbour
    // coming before the left one and before the column, and the analysed cell not coming first:
    // from x = 3 in a run of seven the birth cell is x = 4.
    int birthX, birthY;  // birth cell with every movement id 0
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShapeCase; failures then print the name instead of raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class MatchShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MatchShapes, KindAndBirthCell) {
    const ShapeCase& c = GetParam();
    MatchGrid g = testgrid::Make(c.rows);
    auto s = g.Analyze(c.cx, c.cy);
    // Fatal on purpose: the lines below dereference the result, which must not happen when it is
    // empty.
    ASSERT_EQ(s.has_value(), c.match) << c.name;
    if (!c.match) return;
    EXPECT_EQ(s->count, c.count) << c.name;
    EXPECT_EQ(s->h, c.h) << c.name;
    EXPECT_EQ(s->v, c.v) << c.name;
    const SpecialPieceRule rule = GetSpecialPieceRule(*s);
    EXPECT_EQ(rule.powerup, static_cast<int>(c.earns.powerup)) << c.name;
    EXPECT_EQ(rule.scoreType, static_cast<int>(c.earns.score)) << c.name;
    EXPECT_EQ(rule.collectType, static_cast<int>(c.earns.goal)) << c.name;
    MatchCells mc = g.GatherMatch(*s);
    // Also fatal, since birthIndex is used as an index into cells further down.
    ASSERT_GE(mc.birthIndex, 0);
    EXPECT_EQ(static_cast<int>(mc.cells.size()), c.count) << c.name;
    EXPECT_EQ(mc.cells[mc.birthIndex].x, c.birthX) << c.name;
    EXPECT_EQ(mc.cells[mc.birthIndex].y, c.birthY) << c.name;
}

// Rows are drawn top first; y counts from the bottom row.
INSTANTIATE_TEST_SUITE_P(
    Table, MatchShapes,
    ::testing::Values(
        ShapeCase{"three in a row, left end", {"RRRG"}, 0, 0, true, 3, true, false, kPlain, 1, 0},
        ShapeCase{"three in a row, middle", {"RRRG"}, 1, 0, true, 3, true, false, kPlain, 2, 0},
        ShapeCase{"horizontal four", {"RRRRG"}, 0, 0, true, 4, true, false, kVLine, 1, 0},
        ShapeCase{"vertical four", {"B", "B", "B", "B"}, 0, 0, true, 4, false, true, kHLine, 0, 1},
        ShapeCase{"five in a row", {"GGGGG"}, 0, 0, true, 5, true, false, kRainbow, 1, 0},
        ShapeCase{"seven in a row", {"GGGGGGG"}, 3, 0, true, 7, true, false, kRainbow, 4, 0},
        ShapeCase{"L corner", {"R..", "R..", "RRR"}, 0, 0, true, 5, true, true, kArea, 1, 0},
        ShapeCase{"L arm cell", {"R..", "R..", "RRR"}, 2, 0, true, 3, true, false, kPlain, 1, 0},
        ShapeCase{"T of four and three", {"RRRR", ".R..", ".R.."}, 1, 2, true, 6, true, true, kArea, 2, 2},
        ShapeCase{"L with a line of five", {"R....", "R....", "RRRRR"}, 0, 0, true, 7, true, true, kRainbow, 1, 0},
        ShapeCase{"cross of five and three", {"..R..", "RRRRR", "..R.."}, 2, 1, true, 7, true, true, kRainbow, 3, 1},
        ShapeCase{"square is no match", {"RR", "RR"}, 0, 0, false, 0, false, false, kPlain, 0, 0},
        ShapeCase{"gap breaks the run", {"RR.RR"}, 0, 0, false, 0, false, false, kPlain, 0, 0},
        ShapeCase{"other colour breaks the run", {"RRGRR"}, 1, 0, false, 0, false, false, kPlain, 0, 0},
        ShapeCase{"missing cell breaks the run", {"RR#R"}, 0, 0, false, 0, false, false, kPlain, 0, 0},
        ShapeCase{"uncrushable cell breaks the run", {"RRKR"}, 0, 0, false, 0, false, false, kPlain, 0, 0},
        ShapeCase{"protected centre gives nothing", {"RrR"}, 1, 0, false, 0, false, false, kPlain, 0, 0},
        ShapeCase{"protected piece still counts in a run", {"RrR"}, 0, 0, true, 3, true, false, kPlain, 1, 0},
        ShapeCase{"colourless piece never matches", {"XXX"}, 0, 0, false, 0, false, false, kPlain, 0, 0}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) {
        std::string n;
        // GoogleTest accepts only letters, digits and underscores in parameter names, and they
        // must be unique, so two names differing only in punctuation would clash. The cast is
        // needed because isalnum is undefined for negative char values.
        for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

TEST(MatchAnalysis, BirthCellFollowsHighestMovementId) {
    MatchGrid g = testgrid::Make({"RRRR"});
    g.SetPiece(3, 0, int(ChipType::SimpleChip), 0, true, false, 0, 7);  // the swapped piece
    g.Finish();
    auto s = g.Analyze(0, 0);
    ASSERT_TRUE(s);
    MatchCells mc = g.GatherMatch(*s);
    // The analysis started at x = 0, yet the birth cell is x = 3: the id 7 outranks the zeros of
    // the other three.
    EXPECT_EQ(mc.cells[mc.birthIndex].x, 3);
    // Equal ids: the first in visiting order keeps it.
    g.SetPiece(1, 0, int(ChipType::SimpleChip), 0, true, false, 0, 7);
    g.Finish();
    mc = g.GatherMatch(*g.Analyze(0, 0));
    // Cells 1 and 3 now both carry 7; going right from x = 0, cell 1 is reached first and a later
    // equal id does not replace it.
    EXPECT_EQ(mc.cells[mc.birthIndex].x, 1);
}

TEST(MatchAnalysis, RunsAndPotentials) {
    // Area bomb (power 3, potential 5) in the run; plain pieces potential 1.
    MatchGrid g = testgrid::Make({"RRA"});
    auto s = g.Analyze(0, 0);
    ASSERT_TRUE(s);
    // posH and negH count matching neighbours on each side without the analysed cell, so the run
    // length is 1 + 2 + 0 = 3.
    EXPECT_EQ(s->posH, 2);
    EXPECT_EQ(s->negH, 0);
    EXPECT_EQ(s->potential, 1 + 1 + 5);
    EXPECT_EQ(s->itemBlock41Count, 0);
    auto four = testgrid::Make({"RRRR"}).Analyze(0, 0);
    EXPECT_EQ(four->itemBlock41Count, 1);
    auto five = testgrid::Make({"RRRRR"}).Analyze(0, 0);
    EXPECT_EQ(five->itemBlock51Count, 1);
    auto l = testgrid::Make({"R..", "R..", "RRR"}).Analyze(0, 0);
    EXPECT_EQ(l->itemBlock33Count, 1);
    EXPECT_EQ(l->posH, 2);
    EXPECT_EQ(l->posV, 2);
}

// Potential is summed over the matched pieces, so with plain pieces worth 1 each the four scores 4
// against 3, although the three is in a lower column.
TEST(MatchAnalysis, ResolverPicksHighestPotentialThenFirstFound) {
    // A three (left, column 0) and a four (right): the four wins on potential.
    MatchGrid g = testgrid::Make({"R.GGGG", "R.....", "R....."});
    Solution best;
    ASSERT_TRUE(g.FindBestSolution(best));
    EXPECT_EQ(best.color, 3);
    EXPECT_EQ(best.count, 4);
    // Two equal threes: the lower column wins, found at its bottom end.
    MatchGrid g2 = testgrid::Make({"..G", "R.G", "R.G", "R.."});
    // best still holds the four from the first board, so this also shows that a new search
    // replaces an earlier, higher result.
    ASSERT_TRUE(g2.FindBestSolution(best));
    EXPECT_EQ(best.x, 0);
    EXPECT_EQ(best.y, 0);
    // One solution per matching cell rather than per line: two lines of three give six.
    EXPECT_EQ(g2.FindSolutions().size(), 6u);
}

TEST(BombPairTableTest, RowsAndOrderFreeLookup) {
    BombPairTable::ResetForTest();
    // The same pair is found with value 34 once the table is filled, so a miss here shows that the
    // reset emptied it.
    EXPECT_FALSE(BombPairTable::Contains(int(ChipType::RainbowBomb), int(ChipType::SimpleChip)));
    BombPairTable::Initialize();
    // A repeated call must leave the table as it was, with the row count still 16.
    BombPairTable::Initialize();
    EXPECT_EQ(BombPairTable::RowCount(), 16);
    EXPECT_EQ(BombPairTable::Value(int(ChipType::VBomb), int(ChipType::HBomb)), 31);
    EXPECT_EQ(BombPairTable::Value(int(ChipType::HBomb), int(ChipType::VBomb)), 31);
    EXPECT_EQ(BombPairTable::Value(int(ChipType::SimpleChip), int(ChipType::RainbowBomb)), 34);
    EXPECT_EQ(BombPairTable::Value(int(ChipType::SimpleBomb), int(ChipType::HBomb)), 32);
    EXPECT_EQ(BombPairTable::Value(int(ChipType::VBomb), int(ChipType::SimpleBomb)), 33);
    EXPECT_FALSE(BombPairTable::Contains(int(ChipType::SimpleChip), int(ChipType::SimpleChip)));
    EXPECT_FALSE(BombPairTable::Contains(int(ChipType::CandyChip), int(ChipType::SimpleChip)));
    EXPECT_FALSE(BombPairTable::Contains(-1, 99));
    BombPair p(6, 7), q(7, 6);
    EXPECT_TRUE(p.Equals(q));
    // Equal pairs need equal hashes, otherwise a hashed lookup with the two ids swapped could miss
    // its row.
    EXPECT_EQ(p.GetHashCode(), q.GetHashCode());
}

}  // namespace
}  // namespace zoble

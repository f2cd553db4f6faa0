#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>

#include "board/combination/BombPair.h"
#include "support/play/GridText.h"
#include "play/MatchGrid.h"

namespace zoble {
namespace {

class MoveSearch : public ::testing::Test {
protected:
    void SetUp() override { BombPairTable::Initialize(); }
};

TEST_F(MoveSearch, FindsTheSwapThatCompletesALine) {
    MatchGrid g = testgrid::Make({"RGRR", "GBGB"});
    auto moves = g.FindMoves();
    // Swapping (0,1)-(1,1) gives RRGR? no; (1,1)-(1,0): G<->B no; the move is (1,1)<->(0,1)? R G -> G R: "GRRR" makes three.
    bool found = false;
    for (auto& m : moves)
        if (m.fromX == 0 && m.fromY == 1 && m.toX == 1 && m.toY == 1) {
            found = true;
            ASSERT_TRUE(m.solution);
            EXPECT_EQ(m.solution->count, 3);
            EXPECT_GT(m.potencial, 0);
        }
    EXPECT_TRUE(found);
}

TEST_F(MoveSearch, SameColourSwapIsNeverAMove) {
    MatchGrid g = testgrid::Make({"RRGR", "RBOY"});
    const auto moves = g.FindMoves();
    ASSERT_FALSE(moves.empty());  // (2,1)<->(3,1) makes the top row's three reds
    for (auto& m : moves) EXPECT_NE(g.Color(m.fromX, m.fromY), g.Color(m.toX, m.toY));
}

TEST_F(MoveSearch, CombinationPairsAreMovesWithoutSolution) {
    MatchGrid g = testgrid::Make({"WGB", "OYP"});
    auto moves = g.FindMoves();
    int combos = 0;
    for (auto& m : moves)
        if (!m.solution) {
            ++combos;
            EXPECT_EQ(m.potencial, 0);
        }
    EXPECT_EQ(combos, 2);  // rainbow with its right and its lower neighbour
    EXPECT_TRUE(g.IsCanMixMoves());
}

TEST_F(MoveSearch, ObstaclesWallsAndTunnelsBlockPairs) {
    // "RGRR": only (0,0)<->(1,0) makes a line; a wall between them, a tunnel or an obstacle on the left
    // cell leaves no move at all.
    MatchGrid g = testgrid::Make({"RGRR"});
    const auto open = g.FindMoves();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_TRUE(open[0].fromX == 0 && open[0].fromY == 0 && open[0].toX == 1 && open[0].toY == 0);
    g.SetWallV(0, 0, true);
    g.Finish();
    EXPECT_TRUE(g.FindMoves().empty()) << "a wall";
    MatchGrid t = testgrid::Make({"RGRR"});
    t.SetCell(0, 0, true, false, 1);  // a tunnel cell
    t.Finish();
    EXPECT_TRUE(t.FindMoves().empty()) << "a tunnel";
    MatchGrid j = testgrid::Make({"JGRR"});
    EXPECT_TRUE(j.FindMoves().empty()) << "an obstacle";
}

TEST_F(MoveSearch, OrderIsHorizontalPairsThenVertical) {
    MatchGrid g = testgrid::Make({"GRGG", "RGRR", "GRGG"});
    auto moves = g.FindMoves();
    ASSERT_GE(moves.size(), 2u);
    bool seenVertical = false;
    for (auto& m : moves) {
        const bool vertical = m.fromX == m.toX;
        if (vertical) seenVertical = true;
        else EXPECT_FALSE(seenVertical);
    }
    // Both kinds are there: the middle row's red swapped up or down, and pairs along the rows.
    EXPECT_TRUE(seenVertical);
    EXPECT_NE(moves.front().fromX, moves.front().toX);
}

TEST_F(MoveSearch, CandyRollCountsAsMixMove) {
    EXPECT_TRUE(testgrid::Make({"CR"}).IsCanMixMoves());
    EXPECT_TRUE(testgrid::Make({"RC"}).IsCanMixMoves());
    EXPECT_FALSE(testgrid::Make({"RG"}).IsCanMixMoves());
    EXPECT_FALSE(testgrid::Make({"JW"}).IsCanMixMoves());  // an obstacle keeps the rainbow from its partner
}

TEST_F(MoveSearch, AnalizSwapTwiceRestores) {
    MatchGrid g = testgrid::Make({"RGRR"});
    g.AnalizSwap(0, 0, 1, 0);
    EXPECT_EQ(g.Color(0, 0), 3);
    g.AnalizSwap(0, 0, 1, 0);
    EXPECT_EQ(g.Color(0, 0), 0);
}

// Reshuffle passes until a move exists and no match is ready; only plain pieces move.
TEST_F(MoveSearch, ShufflePassesKeepSpecialsAndEndWithAMove) {
    MatchGrid g = testgrid::Make({"RGBRGB", "GBRGBR", "BRABRG", "RGBRJB", "GBRGBR", "BRGBRG"});
    std::mt19937 rng(7);
    auto rand = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int lastId = 0, passes = 0;
    std::vector<Move> moves;
    do {
        g.ShufflePass(rand, lastId);
        ++passes;
        moves.clear();
        g.FindMoves(moves);
    } while ((moves.empty() || !g.FindSolutions().empty()) && passes < 1001);
    EXPECT_LT(passes, 1001);
    EXPECT_FALSE(moves.empty());
    EXPECT_TRUE(g.FindSolutions().empty());
    EXPECT_EQ(g.Kind(2, 3), int(ChipType::SimpleBomb));  // the area bomb kept its cell
    EXPECT_EQ(g.Origin(4, 2), MatchGrid::Index(4, 2));  // so did the piece under the obstacle
    // The colours are a permutation of the starting ones.
    int count[6] = {};
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y)
            if (g.Kind(x, y) == int(ChipType::SimpleChip) && g.Color(x, y) >= 0) ++count[g.Color(x, y)];
    EXPECT_EQ(count[0], 13);  // eleven R and the red piece under the obstacle
    EXPECT_GT(lastId, 0);
}

// Four colours on a full board: the rearrangement passes seldom hit an arrangement with a move and no
// ready match, and sometimes miss for all their 1001 tries. The search that follows finds one from the
// same pieces, leaving the special pieces and the pieces under obstacles in their cells.
TEST_F(MoveSearch, TheArrangementSearchFindsAMoveWhereThePassesMissed) {
    const std::vector<std::string> rows = {"RGBYRGBYR", "GBYRGBYRG", "BYRGAYRGB", "YRGBYRGBY", "RGBYRGBYR",
                                           "GBYRJBYRG", "BYRGBYRGB", "YRGBYRGBY", "RGBYRGBYR"};
    int missed = 0;
    for (unsigned seed = 1; seed <= 60 && missed < 3; ++seed) {
        SCOPED_TRACE(seed);
        MatchGrid g = testgrid::Make(rows);
        std::mt19937 rng(seed);
        auto rand = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        int lastId = 0;
        bool found = false;
        for (int pass = 0; pass < 1001 && !found; ++pass) {
            g.ShufflePass(rand, lastId);
            found = g.HasAnyMove() && g.FindSolutions().empty();
        }
        if (found) continue;
        ++missed;
        int before[6] = {};
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (g.Color(x, y) >= 0) ++before[g.Color(x, y)];
        const int idBefore = lastId;
        ASSERT_TRUE(g.ArrangeWithMove(rand, lastId));
        EXPECT_TRUE(g.HasAnyMove());
        EXPECT_TRUE(g.FindSolutions().empty());
        int after[6] = {};
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (g.Color(x, y) >= 0) ++after[g.Color(x, y)];
        for (int c = 0; c < 6; ++c) EXPECT_EQ(after[c], before[c]) << "colour " << c;
        EXPECT_EQ(g.Kind(4, 6), int(ChipType::SimpleBomb));          // the area bomb kept its cell
        EXPECT_EQ(g.Origin(4, 3), MatchGrid::Index(4, 3));           // so did the piece under the obstacle
        EXPECT_GT(lastId, idBefore);                                  // moved pieces got new movement ids
    }
    EXPECT_GT(missed, 0) << "no seed made the passes miss; the search was not tried";
}

// Pieces that no arrangement turns into a move: the search says so and leaves the grid as it was.
TEST_F(MoveSearch, TheArrangementSearchGivesUpOnPiecesThatCannotMakeAMove) {
    const std::vector<std::vector<std::string>> boards = {{"RG", "GR"}, {"RGBY", "GBYR"}, {"RGB", "GBR"}};
    for (const auto& rows : boards) {
        SCOPED_TRACE(rows[0]);
        MatchGrid g = testgrid::Make(rows);
        const MatchGrid before = g;
        std::mt19937 rng(3);
        auto rand = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        int lastId = 5;
        EXPECT_FALSE(g.ArrangeWithMove(rand, lastId));
        EXPECT_EQ(lastId, 5);
        for (int x = 0; x < g.width; ++x)
            for (int y = 0; y < g.height; ++y) {
                EXPECT_EQ(g.Color(x, y), before.Color(x, y));
                EXPECT_EQ(g.Origin(x, y), before.Origin(x, y));
            }
    }
}

TEST_F(MoveSearch, BoardWithoutAnyArrangementNeverFindsAMove) {
    // Two colours alternating on a 2x2 board: no arrangement of four pieces gives three in a line.
    MatchGrid g = testgrid::Make({"RG", "GR"});
    std::mt19937 rng(1);
    auto rand = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int lastId = 0;
    for (int i = 0; i < 1001; ++i) {
        g.ShufflePass(rand, lastId);
        ASSERT_FALSE(g.HasAnyMove());
    }
}

// The search finds exactly the moves that trying every exchange finds, with the same matches, on
// random boards: few colours (many near-lines), protected pieces, cells that cannot be crushed, line
// and area bombs, holes at the edges and inside; on every other board the data grid's piece values
// (which the live board takes from its level data) differ from the colours.
TEST_F(MoveSearch, FindsWhatTryingEveryExchangeFinds) {
    std::mt19937 rng(20261228);
    const std::string letters = "RRRROOOOYYYYrokKHVA#";
    for (int board = 0; board < 300; ++board) {
        std::vector<std::string> rows(9, std::string(9, 'R'));
        for (auto& r : rows)
            for (char& c : r) c = letters[rng() % letters.size()];
        MatchGrid g = testgrid::Make(rows);
        int chips[9][9];
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                chips[x][y] = board % 2 ? static_cast<int>(rng() % 4) - 1 : g.Color(x, y);
                g.SetChipsValue(x, y, chips[x][y]);
            }
        std::vector<Move> expected;
        auto tryPair = [&](int ax, int ay, int bx, int by) {
            if (!g.HasCell(ax, ay) || !g.HasCell(bx, by)) return;
            Move m;
            m.fromX = ax, m.fromY = ay, m.toX = bx, m.toY = by;
            const int ka = g.Kind(ax, ay), kb = g.Kind(bx, by);
            if (BombPairTable::Contains(ka, kb)) {
                expected.push_back(m);
                return;
            }
            if (chips[ax][ay] == chips[bx][by]) return;
            g.AnalizSwap(ax, ay, bx, by);
            const auto s1 = g.Analyze(ax, ay), s2 = g.Analyze(bx, by);
            g.AnalizSwap(ax, ay, bx, by);
            if (!s1 && !s2) return;
            m.potencial = (s1 ? s1->potential : 0) + (s2 ? s2->potential : 0);
            m.solution = s1 && (!s2 || s1->potential >= s2->potential) ? s1 : s2;
            const bool plainA = kb == int(ChipType::SimpleChip), plainB = ka == int(ChipType::SimpleChip);
            if (m.potencial > 0 || (!plainA && !plainB)) expected.push_back(m);
        };
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 9; ++y) tryPair(x, y, x + 1, y);
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 8; ++y) tryPair(x, y, x, y + 1);

        const auto found = g.FindMoves();
        std::string picture;
        for (auto& r : rows) picture += r + "\n";
        ASSERT_EQ(found.size(), expected.size()) << picture;
        for (size_t i = 0; i < found.size(); ++i) {
            const Move &f = found[i], &e = expected[i];
            SCOPED_TRACE(picture + "move " + std::to_string(i));
            EXPECT_EQ(std::tie(f.fromX, f.fromY, f.toX, f.toY, f.potencial), std::tie(e.fromX, e.fromY, e.toX, e.toY, e.potencial));
            ASSERT_EQ(f.solution.has_value(), e.solution.has_value());
            if (!f.solution) continue;
            EXPECT_EQ(std::tie(f.solution->x, f.solution->y, f.solution->color, f.solution->count, f.solution->potential,
                               f.solution->h, f.solution->v),
                      std::tie(e.solution->x, e.solution->y, e.solution->color, e.solution->count, e.solution->potential,
                               e.solution->h, e.solution->v));
        }
        EXPECT_EQ(g.HasAnyMove(), !expected.empty()) << picture;
    }
}

}  // namespace
}  // namespace zoble

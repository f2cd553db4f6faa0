// The rolling candies on a full board without refill: where a small candy rolls, what it crushes, where
// it stops, its merge into the large candy, the large candy's path, and the busy counters afterwards.
#include <gtest/gtest.h>

#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/OtherBlocks.h"
#include "board/BoardEngine.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "board/combination/CandyMixEffects.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble {
namespace {

using playtest::LevelPicture;
using playtest::LevelRunner;

// Colour pairs by column, alternating up each column: no line of three, no cascade after a gap.
LevelPicture PatternBoard() {
    static const char pairs[3][2] = {{'R', 'G'}, {'B', 'Y'}, {'O', 'P'}};
    LevelPicture p;
    p.generators = false;
    p.moves = 10;
    for (int r = 0; r < 9; ++r) {
        const int y = 8 - r;
        std::string row;
        for (int x = 0; x < 9; ++x) row += pairs[x % 3][y % 2];
        p.rows.push_back(row);
    }
    return p;
}

bool Empty(LevelRunner& r, int x, int y) { return r.KindAt(x, y) == 0; }

/// Puts a candy piece into a cell in place of its piece.
Chip* PutCandy(LevelRunner& r, int x, int y) {
    Slot* s = r.board().GetSlot(x, y);
    if (!s) return nullptr;
    engine::GameObject* go = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandy);
    Chip* candy = go ? go->GetComponent<Chip>() : nullptr;
    if (!candy) return nullptr;
    if (Chip* old = s->GetChip()) {
        old->ParentRemove();
        boardfx::Despawn(old->gameObject());
    }
    candy->transform()->position(s->transform()->position());
    s->SetChip(candy);
    candy->transform()->localPosition(engine::Vector3::zero());
    return candy;
}

class Candy : public ::testing::Test {
protected:
    test::Harness h;
    LevelRunner r{h};
    void StartWith(std::initializer_list<std::pair<int, int>> candies) {
        r.Start(PatternBoard());
        ASSERT_TRUE(r.WaitSettled());
        for (auto [x, y] : candies) ASSERT_NE(PutCandy(r, x, y), nullptr);
        h.Step(5);
        ASSERT_TRUE(r.WaitSettled());
        for (auto [x, y] : candies) ASSERT_EQ(r.KindAt(x, y), static_cast<int>(ChipType::CandyChip));
    }
    int Pieces() {
        int n = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (!Empty(r, x, y)) ++n;
        return n;
    }
};

TEST_F(Candy, ACandyRolledIntoAPocketFallsInAndMeetsThePocketGoal) {
    LevelPicture p = PatternBoard();
    p.rows[4][8] = 'K';  // a pocket at the end of row 4
    p.collect = "N0P:1";
    r.Start(p);
    ASSERT_TRUE(r.WaitSettled());
    ASSERT_NE(PutCandy(r, 2, 4), nullptr);
    h.Step(5);
    ASSERT_TRUE(r.WaitSettled());
    auto* pocket = dynamic_cast<Pocket*>(r.board().GetSlot(8, 4)->GetBlock());
    ASSERT_NE(pocket, nullptr);
    ASSERT_EQ(r.gm().countOfEachTargetCount[int(CollectBlockType::PocketCandy)], 1);
    r.Swipe(2, 4, Side::Right);
    ASSERT_TRUE(h.StepUntil([&] { return r.gm().rolling > 0; }, 30));
    ASSERT_TRUE(h.StepUntil([&] { return r.Result() != playtest::LevelResult::Playing; }, 1500));
    EXPECT_EQ(r.Result(), playtest::LevelResult::Won);
    EXPECT_EQ(r.gm().countOfEachTargetCount[int(CollectBlockType::PocketCandy)], 0);
    // The pocket stays for the rest of the board.
    EXPECT_EQ(r.board().GetSlot(8, 4)->GetBlock(), pocket);
}

TEST_F(Candy, ADraggedCandyRollsToTheEdgeInEachDirectionCrushingEveryCellItEnters) {
    const struct {
        Side side;
        int x, y;
        std::vector<std::pair<int, int>> crossed;
    } cases[] = {
        {Side::Right, 2, 4, {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}}},
        {Side::Left, 4, 4, {{3, 4}, {2, 4}, {1, 4}, {0, 4}}},
        {Side::Top, 4, 4, {{4, 5}, {4, 6}, {4, 7}, {4, 8}}},
        {Side::Bottom, 4, 4, {{4, 3}, {4, 2}, {4, 1}, {4, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        test::Harness hh;
        LevelRunner rr(hh);
        rr.Start(PatternBoard());
        ASSERT_TRUE(rr.WaitSettled());
        ASSERT_NE(PutCandy(rr, c.x, c.y), nullptr);
        hh.Step(5);
        ASSERT_TRUE(rr.WaitSettled());
        const int moves = rr.Moves();
        // The pieces on the way, and the one behind the candy.
        std::vector<std::pair<engine::Ref<Chip>, int>> onTheWay;
        for (auto [x, y] : c.crossed) {
            Chip* p = rr.board().GetSlot(x, y)->GetChip();
            onTheWay.emplace_back(p, p->spawnGeneration());
        }
        int bx = c.x, by = c.y;
        if (c.side == Side::Right) --bx;
        if (c.side == Side::Left) ++bx;
        if (c.side == Side::Top) --by;
        if (c.side == Side::Bottom) ++by;
        Chip* behind = rr.board().GetSlot(bx, by)->GetChip();
        const int behindGen = behind->spawnGeneration();
        rr.Swipe(c.x, c.y, c.side);
        ASSERT_TRUE(hh.StepUntil([&rr] { return rr.gm().rolling > 0; }, 30));
        // 0.2 s a cell: still on its way after the first cell's time.
        hh.Step(12);
        EXPECT_EQ(rr.gm().rolling, 1);
        ASSERT_TRUE(rr.WaitSettled(3000));
        EXPECT_EQ(rr.Moves(), moves - 1);  // a roll is a move
        for (auto& [p, gen] : onTheWay)
            EXPECT_TRUE(!p || p->spawnGeneration() != gen || !p->gameObject()->activeSelf() || !p->parentSlot);
        EXPECT_EQ(behind->spawnGeneration(), behindGen);
        EXPECT_TRUE(behind->gameObject()->activeSelf());
        EXPECT_TRUE(rr.CountersZero());
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = rr.board().GetSlot(x, y)) {
                  EXPECT_FALSE(s->isInfinityPauseGravity) << x << "," << y;
                }
    }
}

TEST_F(Candy, ARollStopsInTheCellBeforeOneThatCannotBeCrushed) {
    StartWith({{4, 4}});
    r.board().GetSlot(7, 4)->canBeCrush = false;
    r.Swipe(4, 4, Side::Right);
    ASSERT_TRUE(h.StepUntil([this] { return r.gm().rolling > 0; }, 30));
    ASSERT_TRUE(r.WaitSettled(3000));
    EXPECT_EQ(Pieces(), 81 - 1 - 2);  // (5, 4) and (6, 4)
    EXPECT_FALSE(Empty(r, 7, 4));
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(Candy, ARollingCandyMeetingAnotherMergesIntoALargeCandy) {
    StartWith({{2, 4}, {6, 4}});
    r.Swipe(2, 4, Side::Right);
    ASSERT_TRUE(h.StepUntil([this] { return r.gm().rolling > 0; }, 30));
    ASSERT_TRUE(r.WaitSettled(4000));
    // The large candy, made at (5, 4), crushed its square and rolled to the right edge (centre 7): the
    // three columns 4 to 8 lost their rows 3 to 5 at least.
    EXPECT_LE(Pieces(), 81 - 2 - 15);
    EXPECT_TRUE(r.CountersZero());
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_FALSE(r.board().GetSlot(x, y)->isInfinityPauseGravity) << x << "," << y;
}

TEST_F(Candy, TwoCandiesSwappedUpRollAsALargeCandyToTheTopEdge) {
    StartWith({{4, 4}, {4, 5}});
    // The body's three columns from its first square to the top row; the column below it stays.
    std::vector<std::pair<engine::Ref<Chip>, int>> path;
    for (int x = 3; x <= 5; ++x)
        for (int y = 6; y <= 8; ++y) {
            Chip* p = r.board().GetSlot(x, y)->GetChip();
            path.emplace_back(p, p->spawnGeneration());
        }
    Chip* below = r.board().GetSlot(4, 1)->GetChip();
    const int belowGen = below->spawnGeneration();
    r.Swipe(4, 4, Side::Top);
    ASSERT_TRUE(h.StepUntil([this] { return r.gm().rolling > 0; }, 60));
    ASSERT_TRUE(r.WaitSettled(4000));
    for (auto& [p, gen] : path) EXPECT_TRUE(!p || p->spawnGeneration() != gen || !p->parentSlot);
    EXPECT_EQ(below->spawnGeneration(), belowGen);
    EXPECT_TRUE(r.CountersZero());
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_FALSE(r.board().GetSlot(x, y)->isInfinityPauseGravity) << x << "," << y;
}

TEST_F(Candy, ACandySwappedWithABombRollsAndSetsOffItsPartnersKindWhereItStops) {
    const struct {
        Powerup partner;
        std::vector<std::pair<int, int>> hit;  ///< cells the follow-up reaches, beyond the roll's path
    } cases[] = {
        {Powerup::ColorHBomb, {{8, 0}, {8, 2}, {8, 7}}},       // the cross at the end: its column
        {Powerup::SimpleBomb, {{7, 3}, {7, 5}, {8, 5}}},       // the area bomb at the end: its square
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.partner));
        test::Harness hh;
        LevelRunner rr(hh);
        rr.Start(PatternBoard());
        ASSERT_TRUE(rr.WaitSettled());
        ASSERT_NE(PutCandy(rr, 4, 4), nullptr);
        ASSERT_NE(rr.board().AddPowerup(5, 4, c.partner, -1), nullptr);
        hh.Step(5);
        ASSERT_TRUE(rr.WaitSettled());
        std::vector<std::pair<engine::Ref<Chip>, int>> reached;
        for (auto [x, y] : c.hit) {
            Chip* p = rr.board().GetSlot(x, y)->GetChip();
            reached.emplace_back(p, p->spawnGeneration());
        }
        Chip* far = rr.board().GetSlot(0, 8)->GetChip();
        const int farGen = far->spawnGeneration();
        rr.Swipe(4, 4, Side::Right);
        ASSERT_TRUE(hh.StepUntil([&rr] { return rr.gm().rolling > 0; }, 120));
        ASSERT_TRUE(rr.WaitSettled(4000));
        for (auto& [p, gen] : reached) EXPECT_TRUE(!p || p->spawnGeneration() != gen || !p->parentSlot);
        EXPECT_EQ(far->spawnGeneration(), farGen);
        EXPECT_TRUE(rr.CountersZero());
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) EXPECT_FALSE(rr.board().GetSlot(x, y)->isInfinityPauseGravity) << x << "," << y;
    }
}

TEST_F(Candy, ACandyHitFromACornerEndsItsRollCleanly) {
    StartWith({{4, 4}});
    Chip* candy = r.board().GetSlot(4, 4)->GetChip();
    candy->DestroyChip(-1, Side::TopRight, false);
    ASSERT_TRUE(r.WaitSettled(2000));
    EXPECT_TRUE(r.CountersZero());
    EXPECT_EQ(r.gm().rolling, 0);
    EXPECT_FALSE(r.board().GetSlot(4, 4)->isInfinityPauseGravity);
}

}  // namespace
}  // namespace zoble

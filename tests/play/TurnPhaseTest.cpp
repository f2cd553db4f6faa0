// The turn-end phase in real play: levels of the catalogue with crows and pastry bags, played through
// the input path. Crows and bags sit out the opening step and act after every move; every counter
// and lock is at rest once a turn has settled.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/TurnBlocks.h"
#include "data/ServerDataTable.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble {
namespace {

using playtest::AutoPlayer;
using playtest::LevelResult;
using playtest::LevelRunner;

struct CatalogueRun {
    test::Harness h;
    std::unique_ptr<LevelRunner> r;
    explicit CatalogueRun(int gid) {
        MapData::ReceiveServerGameData({});
        EXPECT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
        EXPECT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
        r = std::make_unique<LevelRunner>(h);
        r->StartFromCatalogue(gid);
    }
};

void ExpectSettledAtRest(LevelRunner& r) {
    const GameMain& g = r.gm();
    EXPECT_TRUE(r.CountersZero());
    EXPECT_EQ(g.dropLockHolders, 0);
    EXPECT_FALSE(g.isLockDrop);
    EXPECT_EQ(g.SpewingCandyFactoryCount, 0);
    EXPECT_TRUE(g.completeBombCandyFactory);
    EXPECT_FALSE(g.canBombCandyFactory);
}

std::vector<const Slot*> CrowCells(LevelRunner& r) {
    std::vector<const Slot*> out;
    for (auto& c : r.board().listCrowBlock) out.push_back(c ? c->slot.get() : nullptr);
    return out;
}

TEST(TurnPhase, CrowsSitOutTheOpeningAndMoveAfterEachSwap) {
    CatalogueRun run(42);
    LevelRunner& r = *run.r;
    ASSERT_TRUE(r.WaitSettled());
    ASSERT_EQ(r.board().listCrowBlock.size(), 4u);
    const auto start = CrowCells(r);
    EXPECT_EQ(start[0], r.board().GetSlot(1, 2));
    ExpectSettledAtRest(r);
    AutoPlayer p(r);
    int moved = 0;
    for (int turn = 0; turn < 4 && r.Result() == LevelResult::Playing; ++turn) {
        const auto before = CrowCells(r);
        const int movesLeft = r.Moves();
        ASSERT_TRUE(p.PlayOneMove());
        ASSERT_TRUE(r.StepUntil([&] { return r.Moves() != movesLeft; }, 120));
        ASSERT_TRUE(r.WaitSettled());
        ExpectSettledAtRest(r);
        const auto after = CrowCells(r);
        for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) moved += before[i] != after[i] ? 1 : 0;
    }
    // Four crows over four turns: most of them hop every turn.
    EXPECT_GE(moved, 8);
}

TEST(TurnPhase, PastryBagsCountNoTurnAtTheOpeningAndShootEverySecondTurn) {
    CatalogueRun run(46);
    LevelRunner& r = *run.r;
    ASSERT_TRUE(r.WaitSettled());
    ASSERT_EQ(r.board().listPastryBag.size(), 2u);
    auto* bag = dynamic_cast<PastryBag*>(r.board().listPastryBag[0].get());
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->makeTurnCount, 1);
    EXPECT_EQ(bag->currentTurnCount, 0);
    EXPECT_TRUE(r.gm().canMakeChocolateJail);
    int jails = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) jails += r.board().boardData->blocks(x, y) == IBlockType::ChocolateJail ? 1 : 0;
    EXPECT_EQ(jails, 6) << "no bag shoots on the opening step";
    ExpectSettledAtRest(r);
    AutoPlayer p(r);
    std::vector<int> counts;
    for (int turn = 0; turn < 4 && r.Result() == LevelResult::Playing; ++turn) {
        const int movesLeft = r.Moves();
        ASSERT_TRUE(p.PlayOneMove());
        ASSERT_TRUE(r.StepUntil([&] { return r.Moves() != movesLeft; }, 120));
        ASSERT_TRUE(r.WaitSettled());
        ExpectSettledAtRest(r);
        // A jail counted for the goal in a turn makes the bags skip the next step; a hit stuns.
        if (!bag->isStunned) counts.push_back(bag->currentTurnCount);
    }
    ASSERT_FALSE(counts.empty());
    for (int c : counts) EXPECT_TRUE(c == 0 || c == 1) << c;
    EXPECT_NE(std::find(counts.begin(), counts.end(), 1), counts.end()) << "a turn was counted";
}

}  // namespace
}  // namespace zoble

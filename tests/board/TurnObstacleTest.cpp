// The obstacles that take a turn after every move: crows and magical crows, pastry bags, slime and
// candy factories, driven through the play controller's phase steps on a headless board.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "BoardTestUtil.h"
#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/TurnBlocks.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "leveldata/MapBoardData.h"
#include "play/Booster.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using boardtest::Put;
using boardtest::Rows;
using test::BoardHarness;
using test::BoardSpec;

template <class T>
T* BlockAt(BoardHarness& h, int x, int y) {
    return dynamic_cast<T*>(h.SlotAt(x, y)->GetBlock());
}

int CountBlocks(BoardHarness& h, IBlockType type) {
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) n += h.data().blocks.Get(x, y, IBlockType::None) == type ? 1 : 0;
    return n;
}

// Every busy counter and lock of play is back at rest.
void ExpectAtRest(BoardHarness& h) {
    GameMain& g = h.gm();
    EXPECT_EQ(g.animate, 0);
    EXPECT_EQ(g.matching, 0);
    EXPECT_EQ(g.gravity, 0);
    EXPECT_EQ(g.rolling, 0);
    EXPECT_EQ(g.dropLockHolders, 0);
    EXPECT_FALSE(g.isLockDrop);
    EXPECT_EQ(g.SpewingCandyFactoryCount, 0);
    EXPECT_TRUE(g.completeBombCandyFactory);
    EXPECT_FALSE(g.canBombCandyFactory);
}

// ---------------------------------------------------------------- construction

TEST(TurnObstacles, EachKindIsBuiltWithItsNameListAndLink) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 1, 1, "O4");
    Put(spec.rows, 2, 1, "O7");
    Put(spec.rows, 3, 1, "E:O6.2.1");
    Put(spec.rows, 4, 1, "O9");
    Put(spec.rows, 5, 1, "O3.3");
    BoardHarness h(spec);
    BoardManager& b = h.board();
    ASSERT_EQ(b.listCrowBlock.size(), 2u);
    EXPECT_NE(dynamic_cast<MagicalCrow*>(b.listCrowBlock[1].get()), nullptr);
    EXPECT_EQ(dynamic_cast<MagicalCrow*>(b.listCrowBlock[0].get()), nullptr);
    ASSERT_EQ(b.listPastryBag.size(), 1u);
    ASSERT_EQ(b.listSlime.size(), 1u);
    ASSERT_EQ(b.listCandyFactory.size(), 1u);
    struct Row {
        int x;
        const char* name;
        IBlockType type;
    };
    for (const Row& r : {Row{1, "Block_1x1", IBlockType::Crow}, Row{2, "Block_2x1", IBlockType::MagicalCrow},
                         Row{3, "PastryBag_3x1", IBlockType::PastryBag}, Row{4, "Slime_4x1", IBlockType::GreenSlime},
                         Row{5, "JamBottle_5x1", IBlockType::CandyFactory_3}}) {
        Slot* s = h.SlotAt(r.x, 1);
        BlockInterface* blk = s->GetBlock();
        ASSERT_NE(blk, nullptr) << r.name;
        EXPECT_EQ(blk->gameObject()->name(), r.name);
        EXPECT_EQ(blk->slot.get(), s) << r.name;
        EXPECT_EQ(h.data().blocks(r.x, 1), r.type) << r.name;
        EXPECT_FALSE(s->gravity) << r.name;
        EXPECT_EQ(s->GetChip(), nullptr) << r.name;
    }
    auto* bag = BlockAt<PastryBag>(h, 3, 1);
    EXPECT_EQ(bag->makeTurnCount, 2);
    EXPECT_EQ(bag->makeChocolateCount, 1);
    auto* jam = BlockAt<CandyFactory>(h, 5, 1);
    EXPECT_EQ(jam->SpewCandyID, 2);
    EXPECT_EQ(jam->needCreateCandyCount, 3);
    // Booster answers of the kinds.
    EXPECT_TRUE(b.listCrowBlock[0]->EnableBoosterHammer());
    EXPECT_TRUE(b.listCrowBlock[0]->EnableBoosterCandyPack());
    EXPECT_TRUE(bag->EnableBoosterHammer());
    EXPECT_FALSE(bag->EnableBoosterCandyPack());
    EXPECT_TRUE(jam->EnableBoosterHammer());
    EXPECT_FALSE(jam->EnableBoosterCandyPack());
}

// ---------------------------------------------------------------- crows

TEST(Crows, PickEachFreeSideAndTradePlacesWithThePiece) {
    std::map<int, int> seen;  // side -> times
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        BoardSpec spec;
        spec.rows = Rows("N1");
        spec.seed = seed;
        Put(spec.rows, 4, 4, "O4");
        BoardHarness h(spec);
        ASSERT_TRUE(h.StepUntilIdle());
        auto* crow = BlockAt<Crow>(h, 4, 4);
        ASSERT_NE(crow, nullptr);
        ASSERT_GT(h.RunToEnd(h.gm().DoMoveCrow()), 0);
        Slot* now = crow->slot.get();
        ASSERT_NE(now, h.SlotAt(4, 4));
        const int dx = now->x - 4, dy = now->y - 4;
        ASSERT_EQ(std::abs(dx) + std::abs(dy), 1);
        ++seen[dx * 10 + dy];
        EXPECT_EQ(now->GetBlock(), crow);
        EXPECT_EQ(now->GetChip(), nullptr);
        EXPECT_FALSE(now->gravity);
        // The piece took the crow's old cell and is free again.
        Chip* moved = h.ChipAt(4, 4);
        ASSERT_NE(moved, nullptr);
        EXPECT_FALSE(moved->isLockOnCrowMove);
        EXPECT_EQ(h.data().blocks(4, 4), IBlockType::None);
        EXPECT_EQ(h.data().blocks(now->x, now->y), IBlockType::Crow);
        // A horizontal move faces that way; a vertical one keeps the facing.
        if (dx != 0) {
            EXPECT_EQ(crow->dir, dx > 0 ? Side::Right : Side::Left);
        } else {
            EXPECT_EQ(crow->dir, Side::Null);
        }
        if (dx > 0) {
            EXPECT_LT(crow->ObjHide->transform()->localScale().x, 0);
        }
        ExpectAtRest(h);
    }
    EXPECT_EQ(seen.size(), 4u);
    for (auto [side, n] : seen) EXPECT_GE(n, 2) << side;
}

TEST(Crows, StayWithoutAFreePieceAndTheEarlierCrowTakesASharedOne) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    // A crow in the corner walled in by the edge, a missing cell and a jail.
    Put(spec.rows, 0, 0, "O4");
    Put(spec.rows, 1, 0, "0");
    Put(spec.rows, 0, 1, "N2:O1");
    // Two crows whose only free neighbour is the same piece at (4, 6).
    Put(spec.rows, 3, 6, "O4");
    Put(spec.rows, 5, 6, "O4");
    for (auto [x, y] : {std::pair{2, 6}, std::pair{3, 7}, std::pair{3, 5}, std::pair{6, 6}, std::pair{5, 7}, std::pair{5, 5}})
        Put(spec.rows, x, y, "0");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    auto* corner = BlockAt<Crow>(h, 0, 0);
    auto* first = BlockAt<Crow>(h, 3, 6);
    auto* second = BlockAt<Crow>(h, 5, 6);
    ASSERT_TRUE(corner && first && second);
    // List order is construction order: x outer, so the crow at x = 3 comes first.
    ASSERT_EQ(h.board().listCrowBlock[1].get(), first);
    ASSERT_GT(h.RunToEnd(h.gm().DoMoveCrow()), 0);
    EXPECT_EQ(corner->slot.get(), h.SlotAt(0, 0));
    EXPECT_EQ(first->slot.get(), h.SlotAt(4, 6));
    EXPECT_EQ(second->slot.get(), h.SlotAt(5, 6));
    ExpectAtRest(h);
}

TEST(Crows, OneHitOnItsCellRemovesItAndCountsTheGoal) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O4");
    Put(spec.rows, 6, 4, "O7");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    GameMain& g = h.gm();
    for (int k : {int(CollectBlockType::Crow), int(CollectBlockType::MagicalCrow)}) g.countOfEachTargetCount[std::size_t(k)] = g.countOfEachTargetCountPreValue[std::size_t(k)] = 1;
    g.EventCounter();
    // A hit beside it does not reach it.
    h.Hit(4, 5);
    EXPECT_FALSE(BlockAt<Crow>(h, 4, 4)->destroying);
    g.EventCounter();
    h.Hit(4, 4);
    h.Hit(6, 4);
    EXPECT_TRUE(h.board().listCrowBlock.empty());
    EXPECT_EQ(g.countOfEachTargetCountPreValue[int(CollectBlockType::Crow)], 0);
    EXPECT_EQ(g.countOfEachTargetCountPreValue[int(CollectBlockType::MagicalCrow)], 0);
    h.harness().StepUntil([&] { return g.throwingCollectItemCount == 0 && !h.SlotAt(4, 4)->GetBlock(); }, 400);
    h.Step(100);
    EXPECT_EQ(g.countOfEachTargetCount[int(CollectBlockType::Crow)], 0);
    EXPECT_EQ(g.countOfEachTargetCount[int(CollectBlockType::MagicalCrow)], 0);
    EXPECT_EQ(h.SlotAt(4, 4)->GetBlock(), nullptr);
    EXPECT_EQ(h.SlotAt(6, 4)->GetBlock(), nullptr);
    EXPECT_TRUE(h.SlotAt(4, 4)->gravity);
    EXPECT_EQ(h.data().blocks(4, 4), IBlockType::None);
}

// A hit while the crow moves does not stop the move: the piece takes the crow's old cell, and the
// removal clears the cell the crow moved into.
TEST(Crows, AHitDuringTheMoveLetsTheMoveFinishAndRemovesTheCrowFromItsNewCell) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O4");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    auto* crow = BlockAt<Crow>(h, 4, 4);
    ASSERT_NE(crow, nullptr);
    engine::Ref<Crow> ref = crow;
    engine::Coroutine move = h.gm().StartCoroutine(h.gm().DoMoveCrow());
    h.Step(10);
    Slot* target = nullptr;
    for (Side side : {Side::Top, Side::Bottom, Side::Right, Side::Left})
        if (Slot* n = h.SlotAt(4, 4)->Near(side); n && n->GetChip() && n->GetChip()->isLockOnCrowMove) target = n;
    ASSERT_NE(target, nullptr) << "a piece is on its way to the crow's cell";
    Chip* piece = target->GetChip();
    h.gm().EventCounter();
    h.Hit(4, 4);
    ASSERT_TRUE(crow->destroying);
    ASSERT_TRUE(h.harness().StepUntil([&] { return !ref.get(); }, 400));
    EXPECT_EQ(h.ChipAt(4, 4), piece) << "the move finished: the piece took the crow's old cell";
    EXPECT_FALSE(piece->isLockOnCrowMove);
    EXPECT_EQ(target->GetBlock(), nullptr);
    EXPECT_TRUE(target->gravity);
    EXPECT_EQ(h.SlotAt(4, 4)->GetBlock(), nullptr);
    EXPECT_EQ(h.data().blocks(4, 4), IBlockType::None);
    EXPECT_EQ(h.data().blocks(target->x, target->y), IBlockType::None);
    ASSERT_TRUE(h.StepUntilIdle());
}

TEST(Crows, NoGoalWantsThemSoTheyFadeFlyingOffUpLeftFacingTheirFlight) {
    for (const char* kind : {"O4", "O7"}) {
        SCOPED_TRACE(kind);
        BoardSpec spec;
        spec.rows = Rows("N1");
        Put(spec.rows, 4, 4, kind);
        BoardHarness h(spec);
        ASSERT_TRUE(h.StepUntilIdle());
        GameMain& g = h.gm();
        const engine::Vector3 at = h.SlotAt(4, 4)->Position();
        g.EventCounter();
        h.Hit(4, 4);
        // The hit effect plays first; then the removal effect leaves the cell.
        const std::string name = std::string(kind) == "O4" ? "Eff_Crow_remove" : "Eff_MC_remove";
        engine::GameObject* fx = nullptr;
        ASSERT_TRUE(h.harness().StepUntil([&] {
            fx = engine::GameObject::Find(name);
            return fx && fx->activeSelf();
        }, 100));
        h.Step(14);  // about half of its 0.583 s flight
        auto* sprite = fx->GetComponentInChildren<engine::SpriteRenderer>(true);
        ASSERT_NE(sprite, nullptr);
        const float halfway = sprite->color().a;
        EXPECT_GT(halfway, 0.2f);
        EXPECT_LT(halfway, 0.8f);
        const engine::Vector3 p = fx->transform()->position();
        EXPECT_LT(p.x, at.x);
        EXPECT_GT(p.y, at.y);
        // Its up axis turned toward the upper left: a turn of about +45 degrees about z.
        const float turn = fx->transform()->localEulerAngles().z;
        EXPECT_NEAR(turn > 180 ? turn - 360 : turn, 45.f, 5.f);
        h.Step(20);
        EXPECT_LT(sprite->color().a, 0.05f);
    }
}

TEST(MagicalCrows, DestroyASpecialNeighbourAndAttacksShareOneExtraWait) {
    // Frames until the crow step lets go of `animate`, with the given cells.
    auto stepFrames = [](std::vector<std::pair<std::pair<int, int>, const char*>> cells, int* hits, int* bombsLeft) {
        BoardSpec spec;
        spec.rows = Rows("N1");
        for (auto& [at, text] : cells) Put(spec.rows, at.first, at.second, text);
        BoardHarness h(spec);
        h.StepUntilIdle();
        GameMain& g = h.gm();
        engine::Coroutine c = g.StartCoroutine(g.DoMoveCrow());
        int frames = 0, raisedAt = -1;
        for (; frames < 400 && c.IsRunning(); ++frames) {
            if (raisedAt < 0 && g.animate > 0) raisedAt = frames;
            if (raisedAt >= 0 && g.animate == 0) break;
            h.Step();
        }
        *hits = g.magicalCrowHitCount;
        *bombsLeft = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Chip* p = h.ChipAt(x, y)) *bombsLeft += p->chipType != ChipType::SimpleChip ? 1 : 0;
        return frames - raisedAt;
    };
    int hits = 0, bombs = 0;
    const int plain = stepFrames({{{4, 4}, "O4"}}, &hits, &bombs);
    EXPECT_EQ(hits, 0);
    // Next to a line bomb and plain pieces: the magical crow destroys the bomb and stays.
    const int one = stepFrames({{{4, 4}, "O7"}, {{5, 4}, "N1H"}}, &hits, &bombs);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(bombs, 0);
    const int two = stepFrames({{{2, 4}, "O7"}, {{3, 4}, "N1V"}, {{6, 4}, "O7"}, {{7, 4}, "N1B"}}, &hits, &bombs);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(bombs, 0);
    // 0.683 s for any number of crows, 0.4 s more once any magical crow attacked (at 50 frames a second).
    EXPECT_NEAR(plain, 34, 2);
    EXPECT_NEAR(one - plain, 20, 2);
    EXPECT_NEAR(two, one, 1);
}

TEST(MagicalCrows, NeverAttackABringDownPieceAndMoveAmongPlainOnes) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O7");
    Put(spec.rows, 5, 4, "N0D");
    BoardHarness h(spec);
    h.StepUntilIdle();
    auto* mc = BlockAt<MagicalCrow>(h, 4, 4);
    ASSERT_NE(mc, nullptr);
    ASSERT_GT(h.RunToEnd(h.gm().DoMoveCrow()), 0);
    EXPECT_EQ(h.gm().magicalCrowHitCount, 0);
    EXPECT_NE(mc->slot.get(), h.SlotAt(4, 4));
    ExpectAtRest(h);
}

// ---------------------------------------------------------------- pastry bags

TEST(PastryBags, ShootEveryTurnCountPlusOneSkippingStunnedAndJailGoalTurns) {
    // Per turn: 'S' the bag shoots, '.' it does not; 'h' the bag is hit before the turn, 'j' a jail
    // goal item was counted before the turn.
    struct Case {
        const char* params;
        const char* turns;
        const char* expected;
    };
    const Case cases[] = {
        {"O6", "......", "SSSSSS"},
        {"E:O6.0.0", "....", "SSSS"},
        {"E:O6.1.0", "......", ".S.S.S"},
        {"E:O6.2.4", "......", "..S..S"},
        {"E:O6.0.0", ".h..", "S.SS"},
        {"E:O6.1.0", "..h...", ".S..S."},
        {"E:O6.0.0", ".j..", "S.SS"},
    };
    for (const Case& c : cases) {
        BoardSpec spec;
        spec.rows = Rows("N1");
        Put(spec.rows, 4, 8, c.params);
        BoardHarness h(spec);
        h.StepUntilIdle();
        GameMain& g = h.gm();
        auto* bag = BlockAt<PastryBag>(h, 4, 8);
        ASSERT_NE(bag, nullptr);
        // The opening step: no shot, no count.
        ASSERT_FALSE(g.canMakeChocolateJail);
        ASSERT_GT(h.RunToEnd(g.DoShotPastryBag()), 0);
        EXPECT_EQ(CountBlocks(h, IBlockType::ChocolateJail), 0) << c.params;
        EXPECT_EQ(bag->currentTurnCount, 0);
        EXPECT_TRUE(g.canMakeChocolateJail);
        std::string got;
        for (const char* t = c.turns; *t; ++t) {
            if (*t == 'h') {
                g.EventCounter();
                h.Hit(4, 8);
                EXPECT_TRUE(bag->isStunned);
            }
            if (*t == 'j') g.PrevThrowCollectItem(int(CollectBlockType::ChocolateJail));
            const int before = CountBlocks(h, IBlockType::ChocolateJail);
            ASSERT_GT(h.RunToEnd(g.DoShotPastryBag()), 0);
            got += CountBlocks(h, IBlockType::ChocolateJail) > before ? 'S' : '.';
            ExpectAtRest(h);
            EXPECT_FALSE(g.isLockDrop);
        }
        EXPECT_EQ(got, c.expected) << c.params << " turns " << c.turns;
    }
}

TEST(PastryBags, JailOnlyPlainFreePiecesAndDieOnlyByTheHammer) {
    BoardSpec spec;
    spec.rows = Rows("N1:O1");
    Put(spec.rows, 4, 8, "O6");
    Put(spec.rows, 0, 0, "N1");  // the one plain piece without a jail
    BoardHarness h(spec);
    h.StepUntilIdle();
    GameMain& g = h.gm();
    g.canMakeChocolateJail = true;
    auto* bag = BlockAt<PastryBag>(h, 4, 8);
    ASSERT_GT(h.RunToEnd(g.DoShotPastryBag()), 0);
    EXPECT_EQ(h.data().blocks(0, 0), IBlockType::ChocolateJail);
    auto* jail = BlockAt<ChocolateJail>(h, 0, 0);
    ASSERT_NE(jail, nullptr);
    EXPECT_EQ(jail->gameObject()->name(), "ChocolateJail_0x0");
    // Nothing is left to jail: the next shot makes none.
    const int jails = CountBlocks(h, IBlockType::ChocolateJail);
    ASSERT_GT(h.RunToEnd(g.DoShotPastryBag()), 0);
    EXPECT_EQ(CountBlocks(h, IBlockType::ChocolateJail), jails);
    // The hammer kills it; a dead bag is refused the hammer and never shoots again.
    bag->CrushByBooster(boostertype::Hammer);
    h.Step(60);
    EXPECT_TRUE(bag->isCrushed);
    EXPECT_FALSE(bag->EnableBoosterHammer());
    EXPECT_EQ(h.SlotAt(4, 8)->GetBlock(), bag);
    ExpectAtRest(h);
}

// Overlapping growths and shots each lock the board on their own, and the first to end unlocks it
// while a later one still runs.
TEST(BoardLocks, TheFirstGrowthOrShotToEndUnlocksTheBoard) {
    struct Case {
        const char* what;
        const char* token;
        bool slime;
    };
    for (const Case& c : {Case{"two slime bodies", "O9", true}, Case{"two pastry bags", "O6", false}}) {
        SCOPED_TRACE(c.what);
        BoardSpec spec;
        spec.rows = Rows("N1");
        Put(spec.rows, 2, 2, c.token);
        Put(spec.rows, 6, 6, c.token);
        BoardHarness h(spec);
        h.StepUntilIdle();
        GameMain& g = h.gm();
        g.canMakeChocolateJail = true;
        const IBlockType made = c.slime ? IBlockType::GreenSlimeChild : IBlockType::ChocolateJail;
        engine::Coroutine step = g.StartCoroutine(c.slime ? g.DoBreedingSlime() : g.DoShotPastryBag());
        ASSERT_TRUE(h.harness().StepUntil([&] { return g.isLockDrop; }, 200));
        ASSERT_TRUE(h.harness().StepUntil([&] { return g.dropLockHolders == 2; }, 10)) << "both run at once";
        ASSERT_TRUE(h.harness().StepUntil([&] { return !g.isLockDrop; }, 400));
        EXPECT_TRUE(g.isPlaying);
        const int atUnlock = CountBlocks(h, made);
        h.Step(60);
        if (c.slime) {
            EXPECT_EQ(atUnlock, 1) << "the second body was still growing when the board unlocked";
        }
        EXPECT_EQ(CountBlocks(h, made), 2);
        EXPECT_FALSE(g.isLockDrop);
        EXPECT_EQ(g.dropLockHolders, 0);
    }
}

// ---------------------------------------------------------------- slime

TEST(Slime, CandidatesCoverTheConnectedAreaOncePerTouchingCell) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O9");
    BoardHarness h(spec);
    auto* body = BlockAt<GreenSlimeParent>(h, 4, 4);
    ASSERT_NE(body, nullptr);
    body->SearchCandidates();
    EXPECT_EQ(body->availableSlot.size(), 4u);
    // Grow two children by hand at (4, 5) and (5, 4): (5, 5) touches both and counts twice.
    for (auto [x, y] : {std::pair{4, 5}, std::pair{5, 4}}) {
        engine::GameObject* go = boardfx::MakeItem("Obstacle_Slime_idle");
        ASSERT_NE(go, nullptr);
        auto* child = go->GetComponent<GreenSlimeChild>();
        h.SlotAt(x, y)->SetBlock(child);
        child->slot = h.SlotAt(x, y);
        child->Initialize(body);
    }
    body->SearchCandidates();
    std::map<std::pair<int, int>, int> times;
    for (Slot* s : body->availableSlot) ++times[{s->x, s->y}];
    EXPECT_EQ(times.size(), 7u);
    EXPECT_EQ((times[{5, 5}]), 2);
    EXPECT_EQ((times[{3, 4}]), 1);
    EXPECT_EQ((times[{4, 6}]), 1);
    EXPECT_EQ(body->searchedSlot.size(), 2u);
}

TEST(Slime, GrowsOncePerTurnSkipsAfterAHitAndOnlyTheHammerKillsIt) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O9");
    BoardHarness h(spec);
    h.StepUntilIdle();
    GameMain& g = h.gm();
    auto* body = BlockAt<GreenSlimeParent>(h, 4, 4);
    auto grow = [&] {
        const int before = CountBlocks(h, IBlockType::GreenSlimeChild);
        EXPECT_GT(h.RunToEnd(g.DoBreedingSlime()), 0);
        h.StepUntilIdle();
        h.Step(90);
        ExpectAtRest(h);
        return CountBlocks(h, IBlockType::GreenSlimeChild) - before;
    };
    EXPECT_EQ(grow(), 1);
    // The child sits over a piece next to the body and holds it.
    Slot* childCell = nullptr;
    for (Side s : {Side::Top, Side::Bottom, Side::Right, Side::Left})
        if (Slot* n = h.board().GetNearSlot(4, 4, s); dynamic_cast<GreenSlimeChild*>(n->GetBlock())) childCell = n;
    ASSERT_NE(childCell, nullptr);
    EXPECT_NE(childCell->GetChip(), nullptr);
    EXPECT_FALSE(childCell->gravity);
    EXPECT_EQ(childCell->GetBlock()->gameObject()->name(),
              "GreenSlimeChild_" + std::to_string(childCell->x) + "x" + std::to_string(childCell->y));
    EXPECT_EQ(grow(), 1);
    // A bomb on the body stuns it: one growth skipped, then it grows again.
    g.EventCounter();
    h.Hit(4, 4);
    h.Step(20);
    EXPECT_FALSE(body->CanBreeding);
    EXPECT_EQ(grow(), 0);
    EXPECT_EQ(grow(), 1);
    // A hit beside children removes each child it touches and costs the body its next growth.
    const int children = CountBlocks(h, IBlockType::GreenSlimeChild);
    int hx = -1, hy = -1, touched = 0;
    for (int x = 0; x < 9 && hx < 0; ++x)
        for (int y = 0; y < 9 && hx < 0; ++y) {
            if (h.SlotAt(x, y)->GetBlock()) continue;
            int n = 0;
            for (Side s : {Side::Top, Side::Bottom, Side::Right, Side::Left})
                if (Slot* o = h.board().GetNearSlot(x, y, s); o && dynamic_cast<GreenSlimeChild*>(o->GetBlock())) ++n;
            if (n > 0) hx = x, hy = y, touched = n;
        }
    ASSERT_GE(hx, 0);
    g.EventCounter();
    h.Hit(hx, hy);
    h.Step(40);
    EXPECT_EQ(CountBlocks(h, IBlockType::GreenSlimeChild), children - touched);
    EXPECT_FALSE(body->CanBreeding);
    EXPECT_EQ(grow(), 0);
    // The hammer kills it for good; it stays on its cell.
    body->CrushByBooster(boostertype::Hammer);
    h.Step(40);
    EXPECT_TRUE(body->isCrushed);
    EXPECT_FALSE(body->EnableBoosterHammer());
    EXPECT_EQ(grow(), 0);
    EXPECT_EQ(grow(), 0);
    EXPECT_EQ(h.SlotAt(4, 4)->GetBlock(), body);
}

// ---------------------------------------------------------------- candy factories

int CountColour(BoardHarness& h, int id) {
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (Chip* c = h.ChipAt(x, y)) n += c->id == id ? 1 : 0;
    return n;
}

TEST(CandyFactories, FillThriceInThreeEventsThenThrowThreeDropsOfTheirColour) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O3.2");  // orange
    spec.dropBlockProb = "100,0,0,0,0,0";  // refills red
    BoardHarness h(spec);
    h.StepUntilIdle();
    GameMain& g = h.gm();
    auto* f = BlockAt<CandyFactory>(h, 4, 4);
    ASSERT_NE(f, nullptr);
    // Three hits in one board event count once; a match two cells away does not fill it.
    g.EventCounter();
    h.Hit(4, 5);
    h.Hit(3, 4);
    h.Hit(5, 4);
    h.Hit(4, 6);
    EXPECT_EQ(f->needCreateCandyCount, 2);
    g.EventCounter();
    h.Hit(4, 3);
    EXPECT_EQ(f->needCreateCandyCount, 1);
    g.EventCounter();
    h.Hit(4, 4);
    EXPECT_EQ(f->needCreateCandyCount, 0);
    EXPECT_FALSE(f->completeBombCandyFactory);
    h.StepUntilIdle();
    // It waits for the explosion of the match-end routine.
    h.Step(50);
    EXPECT_EQ(CountColour(h, 1), 0);
    g.EventCounter();
    h.Hit(4, 3);  // a hit while the throw waits is ignored
    h.StepUntilIdle();
    ASSERT_GT(h.RunToEnd(g.DoMatchEndProcess(), 1000), 0);
    EXPECT_EQ(CountColour(h, 1), 3);
    EXPECT_EQ(f->needCreateCandyCount, 3);
    ExpectAtRest(h);
}

TEST(CandyFactories, ThrowOneAfterAnotherAndTheHammerThrowsSix) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 2, 4, "O3.2");  // orange
    Put(spec.rows, 6, 4, "O3.5");  // blue
    Put(spec.rows, 0, 0, "N3:SAFE");
    BoardHarness h(spec);
    h.StepUntilIdle();
    GameMain& g = h.gm();
    auto* orange = BlockAt<CandyFactory>(h, 2, 4);
    auto* blue = BlockAt<CandyFactory>(h, 6, 4);
    for (int k = 0; k < 3; ++k) {
        g.EventCounter();
        h.Hit(2, 4);
        h.Hit(6, 4);
    }
    h.StepUntilIdle();
    engine::Coroutine c = g.StartCoroutine(g.DoMatchEndProcess());
    int most = 0;
    for (int i = 0; i < 1500 && c.IsRunning(); ++i) {
        most = std::max(most, g.SpewingCandyFactoryCount);
        h.Step();
    }
    EXPECT_FALSE(c.IsRunning());
    EXPECT_EQ(most, 1);
    // The blue bottle may take back a piece the orange one made.
    EXPECT_GE(CountColour(h, 1), 1);
    EXPECT_EQ(CountColour(h, 4), 3);
    // The safe cell's piece is never hit.
    EXPECT_EQ(h.ChipAt(0, 0)->id, 2);
    ExpectAtRest(h);
    // The hammer: six drops even unfilled, then the count starts again from three.
    (void)orange;
    blue->SpewCandyByBooster(boostertype::Hammer);
    h.StepUntilIdle();
    ASSERT_GT(h.RunToEnd(g.DoMatchEndProcess(), 1000), 0);
    EXPECT_EQ(CountColour(h, 4), 9);
    EXPECT_EQ(blue->needCreateCandyCount, 3);
    ExpectAtRest(h);
}

TEST(TurnObstacles, TheHammerKillsBagsAndSlimeAndMakesABottleThrowSix) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 2, 2, "O6");
    Put(spec.rows, 4, 4, "O9");
    Put(spec.rows, 6, 6, "O3.5");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    GameMain& g = h.gm();
    auto strike = [&](int x, int y) {
        // As the hammer booster strikes: its hit while it is in use, then its word to the obstacle.
        BoosterMagicHammer::isMagicHammerUsing = true;
        g.EventCounter();
        h.board().SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, -1, Side::Null, false, -1);
        BoosterMagicHammer::ProcessWorkingBlock(h.SlotAt(x, y));
        BoosterMagicHammer::isMagicHammerUsing = false;
    };
    auto* bag = BlockAt<PastryBag>(h, 2, 2);
    auto* body = BlockAt<GreenSlimeParent>(h, 4, 4);
    auto* jam = BlockAt<CandyFactory>(h, 6, 6);
    ASSERT_TRUE(bag && body && jam);
    // Two ordinary fillings first: the hammer's own hit would fill it, but it throws six once.
    for (int k = 0; k < 2; ++k) {
        g.EventCounter();
        h.Hit(6, 6);
    }
    strike(2, 2);
    strike(4, 4);
    strike(6, 6);
    EXPECT_FALSE(bag->isStunned);
    EXPECT_FALSE(body->isEffecting);
    h.Step(60);
    EXPECT_TRUE(bag->isCrushed);
    EXPECT_TRUE(body->isCrushed);
    h.StepUntilIdle();
    engine::Coroutine c = g.StartCoroutine(g.DoMatchEndProcess());
    for (int i = 0; i < 1000 && c.IsRunning(); ++i) h.Step();
    EXPECT_EQ(CountColour(h, 4), 6);
    EXPECT_EQ(jam->needCreateCandyCount, 3);
    ExpectAtRest(h);
}

}  // namespace
}  // namespace zoble

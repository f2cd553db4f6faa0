// Obstacles that react only to hits or to a rule of their own: dig blocks, yarn and cloth buttons,
// number chocolate, pockets and rescue friends.

#include <gtest/gtest.h>

#include <set>

#include "BoardTestUtil.h"
#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/OtherBlocks.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "leveldata/MapBoardData.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using boardtest::Put;
using boardtest::Rows;
using test::BoardHarness;
using test::BoardSpec;

// Yields null both for a cell with no block and for a block of another kind, so the tests use it
// to check the kind and to see that a block has gone. The cell itself must exist, since the slot
// is used without a check.
template <class T>
T* BlockAt(BoardHarness& h, int x, int y) {
    return dynamic_cast<T*>(h.SlotAt(x, y)->GetBlock());
}

// Sets both counters of a goal together because they fall at different times: the PreValue one
// drops as soon as an item is claimed, the other some frames later. The kind is used directly as
// the index into both.
void Goal(BoardHarness& h, int kind, int n) {
    h.gm().countOfEachTargetCount[std::size_t(kind)] = n;
    h.gm().countOfEachTargetCountPreValue[std::size_t(kind)] = n;
}

// Lays one block of each tested kind along the bottom row, so a row of the table below needs just
// an x. The second part rebuilds the board for a type that is written straight into the board
// data.
TEST(HitObstacles, EachKindIsBuiltWithItsTemplateNameAndBoosterAnswers) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 0, 0, "O5:B1");
    Put(spec.rows, 1, 0, "O8.H2");
    Put(spec.rows, 2, 0, "O8.H1.C1");
    Put(spec.rows, 3, 0, "O8.H3.B1");
    Put(spec.rows, 4, 0, "O8.S2.T1");
    Put(spec.rows, 5, 0, "O12");
    Put(spec.rows, 6, 0, "O13.3:2");
    BoardHarness h(spec);
    // Expected answers for one block: hammer, pack and near stand for the hammer booster, the
    // candy pack booster and a crush from a neighbouring cell. The crane booster and the cell's
    // gravity have no column because the answer is false for all seven.
    struct Row {
        int x;
        const char* name;
        IBlockType type;
        bool hammer, pack, near;
    };
    const Row rows[] = {
        {0, "RescueFriend0x0", IBlockType::RescueFriend, false, false, false},
        {1, "Block_1x0", IBlockType::Digging_HP2, true, false, true},
        {2, "Block_2x0", IBlockType::Digging_HP1_Collect, true, false, true},
        {3, "Block_3x0", IBlockType::Digging_HP3_Bomb1, true, false, true},
        {4, "Block_4x0", IBlockType::Digging_HP2_Treasure_G2, true, false, true},
        {5, "Pocket_5x0", IBlockType::Pocket, true, true, true},
        {6, "NumberChocolate_6x0", IBlockType::NumberChocolate_3, false, true, true},
    };
    for (const Row& r : rows) {
        BlockInterface* b = h.SlotAt(r.x, 0)->GetBlock();
        // A missing block ends the test here, before the lines below use the pointer.
        ASSERT_NE(b, nullptr) << r.name;
        EXPECT_EQ(b->gameObject()->name(), r.name);
        EXPECT_EQ(h.data().blocks(r.x, 0), r.type) << r.name;
        EXPECT_EQ(b->EnableBoosterHammer(), r.hammer) << r.name;
        EXPECT_EQ(b->EnableBoosterCandyPack(), r.pack) << r.name;
        EXPECT_EQ(b->CanBeCrushedByNearSlot(), r.near) << r.name;
        EXPECT_FALSE(b->EnableBoosterCandyCrane()) << r.name;
        EXPECT_FALSE(h.SlotAt(r.x, 0)->gravity) << r.name;
    }
    EXPECT_EQ(h.board().remainRescueFriendInBoard, 1);
    EXPECT_FALSE(h.SlotAt(0, 0)->IsExistRockCandy());
    EXPECT_EQ(BlockAt<Dig>(h, 1, 0)->level, 2);
    EXPECT_EQ(BlockAt<Dig>(h, 3, 0)->level, 3);
    EXPECT_EQ(BlockAt<Dig>(h, 4, 0)->Variant(), 6);
    auto* nc = BlockAt<NumberChocolateBlock>(h, 6, 0);
    EXPECT_EQ(nc->colorID, 2);
    EXPECT_EQ(nc->inOrder, 2);
    ASSERT_EQ(h.board().listNumberChocolate.size(), 1u);
    // A blank dig cell is a wall that takes nothing.
    h.data().blocks(8, 8) = IBlockType::DiggingBlank;
    // The new type takes effect when the board is built again from its data. Slots and blocks
    // fetched earlier belong to the removed board, so the pointers used from here on are looked up
    // afresh.
    h.Rebuild();
    Slot* blank = h.SlotAt(8, 8);
    auto* db = BlockAt<DigBlank>(h, 8, 8);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->gameObject()->name(), "DigBlank_8x8");
    EXPECT_FALSE(blank->canBeCrush);
    EXPECT_FALSE(blank->canBeControl);
    // The cell is the top right corner, so left and bottom are the two sides where a neighbour
    // could be linked. Both links are cut, although those cells exist.
    EXPECT_EQ(blank->Near(Side::Left), nullptr);
    EXPECT_EQ(blank->Near(Side::Bottom), nullptr);
    EXPECT_FALSE(db->EnableBoosterHammer() || db->EnableBoosterCandyPack());
    // Starts a new event first, so that the refused hit cannot be put down to the rule of one hit
    // per event.
    h.gm().EventCounter();
    EXPECT_FALSE(h.Hit(8, 8));
    EXPECT_EQ(h.SlotAt(8, 8)->GetBlock(), db);
}

// The sign of the longer axis picks the side: (2, 1) goes right because 2 > 1, and (-1, -2) goes
// to the bottom because the vertical part is longer.
TEST(DigBlocks, FindRollingDirectionTakesTheLongerAxis) {
    struct Case {
        int x, y;
        Side want;
    };
    for (const Case& c : {Case{1, 0, Side::Right}, Case{-2, 0, Side::Left}, Case{0, 2, Side::Top},
                          Case{0, -1, Side::Bottom}, Case{2, 1, Side::Right}, Case{-1, -2, Side::Bottom}})
        EXPECT_EQ(Dig::FindRollingDirection(c.x, c.y), c.want) << c.x << "," << c.y;
    // With equal parts either axis may win, so one call proves little. Forty calls are gathered in
    // a set, which must end up holding both right and top and no other side.
    std::set<Side> diagonal;
    for (int i = 0; i < 40; ++i) diagonal.insert(Dig::FindRollingDirection(1, 1));
    EXPECT_EQ(diagonal, (std::set<Side>{Side::Right, Side::Top}));
}

// Plays each kind on a fresh board in two stages: right after the hit, with no frame stepped, it
// compares which pieces are being destroyed; 150 frames later it checks goals, extra moves and the
// freed cell.
TEST(DigBlocks, LosePointsOnePerEventAndLeaveWhatTheirKindLeaves) {
    // What a block of one hit point leaves at (4, 4): the cells whose pieces its end hits, a goal it
    // counts, extra moves.
    struct Case {
        // The token of the block under test. In the fields below, a goal of -1 means that no
        // counter is watched; other values index the goal counters.
        const char* token;
        std::vector<std::pair<int, int>> hitCells;
        int goal;
        bool moves;
    };
    // The area is the 3 by 3 square without its centre, 8 cells, plus the 4 cells two steps away
    // along the axes, 12 in all. The column is the 8 other cells of x = 4.
    std::vector<std::pair<int, int>> area, column;
    for (int y = 3; y <= 5; ++y)
        for (int x = 3; x <= 5; ++x)
            if (x != 4 || y != 4) area.emplace_back(x, y);
    for (auto p : {std::pair{6, 4}, std::pair{2, 4}, std::pair{4, 6}, std::pair{4, 2}}) area.push_back(p);
    for (int y = 0; y < 9; ++y)
        if (y != 4) column.emplace_back(4, y);
    const Case cases[] = {
        {"O8.H1", {}, -1, false},
        {"O8.H1.C1", {}, int(CollectBlockType::DiggingCandy), false},
        {"O8.H1.B1", area, -1, false},
        {"O8.H1.B2", {}, -1, true},
        {"O8.H1.B3", column, -1, false},
        {"O8.G1.T1", {}, 26, false},
        {"O8.S1.T1", {}, 25, false},
        {"O8.B1.T1", {}, 24, false},
    };
    for (const Case& c : cases) {
        BoardSpec spec;
        spec.rows = Rows("N1");
        Put(spec.rows, 4, 4, c.token);
        // A crunchy block outside the explosion's reach stays as a witness that nothing else is hit.
        Put(spec.rows, 7, 7, "O2.1");
        BoardHarness h(spec);
        ASSERT_TRUE(h.StepUntilIdle());
        // The call record is shared through PlayHost::Get() and outlives a board, so calls from an
        // earlier case would otherwise count as this one's.
        PlayHost::Get().calls.clear();
        if (c.goal >= 0) Goal(h, c.goal, 1);
        // Remembers the pieces by the cell they held before the hit, since a piece may leave its
        // cell once it is crushed. The pointers are read again before any frame is stepped.
        std::map<std::pair<int, int>, Chip*> before;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Chip* p = h.ChipAt(x, y)) before[{x, y}] = p;
        h.gm().EventCounter();
        // Hit from beside the block (a match next to it wears it down).
        h.Hit(4, 3);
        auto* dig = BlockAt<Dig>(h, 4, 4);
        // A finished block may already have left its cell or still be there playing its end; both
        // count as worn out.
        ASSERT_TRUE(!dig || dig->destroying) << c.token;
        std::set<std::pair<int, int>> hit;
        for (auto& [at, p] : before)
            if (p->destroing) hit.insert(at);
        std::set<std::pair<int, int>> want(c.hitCells.begin(), c.hitCells.end());
        want.insert({4, 3});  // the cell of the match itself
        // Comparing whole sets catches a missed cell as well as one hit too many. For a plain
        // O8.H1 the set is just (4, 3); for the two exploding kinds that cell is already in the
        // list, and the set keeps it once.
        EXPECT_EQ(hit, want) << c.token;
        h.Step(150);
        if (c.goal >= 0) {
            EXPECT_EQ(h.gm().countOfEachTargetCount[std::size_t(c.goal)], 0) << c.token;
        }
        bool moves = false;
        // The whole argument list must match, so a call with another number or with extra
        // arguments does not count as the extra moves.
        for (auto& call : PlayHost::Get().calls)
            if (call.name == "ThrowPurchasedItemEffectForDigging" && call.args == std::vector<std::string>{"5"}) moves = true;
        EXPECT_EQ(moves, c.moves) << c.token;
        EXPECT_EQ(h.gm().IsGettingItem, c.moves) << c.token;
        // The block has to be gone from the slot and from the board data, and the cell's gravity
        // must be back on, or pieces could not fall into it.
        EXPECT_EQ(h.SlotAt(4, 4)->GetBlock(), nullptr) << c.token;
        EXPECT_EQ(h.data().blocks(4, 4), IBlockType::None) << c.token;
        EXPECT_TRUE(h.SlotAt(4, 4)->gravity) << c.token;
        EXPECT_NE(h.SlotAt(7, 7)->GetBlock(), nullptr) << c.token;
    }
}

TEST(DigBlocks, ThreePointsNeedThreeEvents) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O8.H3");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    auto* dig = BlockAt<Dig>(h, 4, 4);
    ASSERT_NE(dig, nullptr);
    // The animator shows the level the block is at, stepping down with each accepted hit.
    auto state = [&] {
        // One frame is stepped before reading, so the animator has a chance to take up the state
        // set by the last hit. Calling this therefore also moves the board on.
        h.Step(1);
        return boardfx::CurrentState(dig->gameObject());
    };
    EXPECT_EQ(state(), "Obstacle_D_normal_lv3");
    h.gm().EventCounter();
    h.Hit(4, 4);
    h.Hit(4, 3);  // a second crush of the same event
    // Two hits in one event cost one point: 3 becomes 2, not 1. The next hit counts again because
    // EventCounter opens a new event before it.
    EXPECT_EQ(dig->level, 2);
    EXPECT_EQ(state(), "Obstacle_D_normal_lv2");
    h.gm().EventCounter();
    h.Hit(4, 5);
    EXPECT_EQ(dig->level, 1);
    EXPECT_FALSE(dig->destroying);
    EXPECT_EQ(state(), "Obstacle_D_normal_lv1");
    h.gm().EventCounter();
    h.Hit(4, 4);
    EXPECT_TRUE(dig->destroying);
    // The cell lets go of the block at the last hit, while the block object lives on to show level
    // 0. That is why dig can still be read on the next line.
    EXPECT_EQ(h.SlotAt(4, 4)->GetBlock(), nullptr);
    EXPECT_EQ(state(), "Obstacle_D_normal_lv0");
}

// ---------------------------------------------------------------- yarn

// Buttons A (1, 4, one point) and B (5, 4, two points) joined by a thread along row 4, and a thread
// from B up to button C (5, 7, one point).
BoardSpec YarnBoard() {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 1, 4, "E:YARN.1");
    // A token without a number makes a plain thread cell, whose clothButtonLevel is 0; the number
    // after the dot gives a button its points.
    for (int x = 2; x <= 4; ++x) Put(spec.rows, x, 4, "E:YARN");
    Put(spec.rows, 5, 4, "E:YARN.2");
    Put(spec.rows, 5, 5, "E:YARN");
    Put(spec.rows, 5, 6, "E:YARN");
    Put(spec.rows, 5, 7, "E:YARN.1");
    return spec;
}

// No frame is stepped here, so the links and pictures checked below must exist as soon as the
// board is built.
TEST(YarnThreads, AreFoundAndLinkedAtConstruction) {
    BoardHarness h(YarnBoard());
    int yarns = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) yarns += BlockAt<Yarn>(h, x, y) ? 1 : 0;
    // Three buttons, three thread cells along row 4 and two up column 5 make 8.
    EXPECT_EQ(yarns, 8);
    auto* a = BlockAt<Yarn>(h, 1, 4);
    auto* mid = BlockAt<Yarn>(h, 3, 4);
    auto* b = BlockAt<Yarn>(h, 5, 4);
    auto* c = BlockAt<Yarn>(h, 5, 7);
    ASSERT_TRUE(a && mid && b && c);
    EXPECT_EQ(a->clothButtonLevel, 1);
    EXPECT_EQ(b->clothButtonLevel, 2);
    EXPECT_EQ(mid->clothButtonLevel, 0);
    EXPECT_EQ(mid->gameObject()->name(), "Yarn_3x4");
    EXPECT_EQ(h.ChipAt(3, 4), nullptr);
    // A thread cell links both ways along its thread; a button links toward each of its threads.
    EXPECT_EQ(mid->dicYarn.size(), 2u);
    EXPECT_EQ(mid->dicYarn[Side::Left].get(), BlockAt<Yarn>(h, 2, 4));
    EXPECT_EQ(mid->dicYarn[Side::Right].get(), BlockAt<Yarn>(h, 4, 4));
    EXPECT_EQ(b->dicYarn.size(), 2u);
    EXPECT_EQ(b->dicYarn[Side::Top].get(), BlockAt<Yarn>(h, 5, 5));
    // Pictures follow the links: a thread cell has one for each of its two directions, A has one
    // for its single thread, and B has two, left and up.
    EXPECT_EQ(mid->dicYarnImg.size(), 2u);
    EXPECT_EQ(a->dicYarnImg.size(), 1u);
    EXPECT_EQ(b->dicYarnImg.size(), 2u);
    EXPECT_EQ(b->dicClothButton.size(), 1u);
    EXPECT_TRUE(b->EnableBoosterHammer());
    EXPECT_FALSE(mid->EnableBoosterHammer());
    EXPECT_TRUE(b->CanBeCrushedByNearSlot());
    EXPECT_FALSE(mid->CanBeCrushedByNearSlot());
}

TEST(YarnThreads, UnravelToASharedButtonThatStaysThenBreaksItsLastThread) {
    BoardHarness h(YarnBoard());
    ASSERT_TRUE(h.StepUntilIdle());
    GameMain& g = h.gm();
    // A Ref rather than a plain pointer, because B is destroyed during the test and the later
    // checks ask whether it is still alive.
    engine::Ref<Yarn> b = BlockAt<Yarn>(h, 5, 4);
    // A plain thread cell ignores hits.
    g.EventCounter();
    h.Hit(3, 4);
    EXPECT_NE(BlockAt<Yarn>(h, 3, 4), nullptr);
    // Button A breaks: its thread unravels cell by cell up to B, which keeps its points.
    g.EventCounter();
    h.Hit(1, 4);
    h.Step(150);
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(h.SlotAt(x, 4)->GetBlock(), nullptr) << x;
    ASSERT_TRUE(b);
    EXPECT_EQ(b->clothButtonLevel, 2);
    // B loses the link on the side the unravelling came from and keeps the one going up, so its
    // pictures drop from 2 to 1.
    EXPECT_EQ(b->dicYarn.count(Side::Left), 0u);
    EXPECT_EQ(b->dicYarnImg.size(), 1u);
    // Two hits half a second apart take both points; the picture due after the first never returns.
    g.EventCounter();
    h.Hit(5, 4);
    h.Step(25);
    EXPECT_EQ(b->clothButtonLevel, 1);
    g.EventCounter();
    h.Hit(5, 4);
    EXPECT_EQ(b->clothButtonLevel, 0);
    h.Step(30);
    // B may be gone by now, so the reference is tested first; if it still lives, it must have no
    // button picture left.
    EXPECT_TRUE(!b || b->dicClothButton.empty());
    // B unravels upward to C, which has no other thread and breaks completely.
    h.Step(200);
    for (int y = 4; y <= 7; ++y) EXPECT_EQ(h.SlotAt(5, y)->GetBlock(), nullptr) << y;
    for (int y = 4; y <= 7; ++y) EXPECT_TRUE(h.SlotAt(5, y)->gravity) << y;
    EXPECT_EQ(h.data().blocks(5, 7), IBlockType::None);
    // The freed cells fill again.
    ASSERT_TRUE(h.StepUntilIdle());
    // The board has no generator, so the piece found here has come from elsewhere on the board.
    EXPECT_NE(h.ChipAt(3, 4), nullptr);
}

// ---------------------------------------------------------------- number chocolate, pockets, friends

TEST(NumberChocolate, TurnsIntoPiecesInOrderAndOnlyOnce) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 2, 2, "O13.1:1");
    Put(spec.rows, 4, 2, "O13.2:2");
    Put(spec.rows, 6, 2, "O13.3:3");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    GameMain& g = h.gm();
    ASSERT_EQ(h.board().listNumberChocolate.size(), 3u);
    // Hits never damage a waiting block.
    g.EventCounter();
    h.Hit(4, 2);
    EXPECT_NE(BlockAt<NumberChocolateBlock>(h, 4, 2), nullptr);
    const struct {
        int x, n;
    } steps[] = {{2, 1}, {4, 2}, {6, 3}};
    for (auto s : steps) {
        // Just the first block is started by hand. Numbers 2 and 3 have to turn by themselves
        // after the piece before them is crushed, within the 40 frames at the end of the loop.
        if (s.n == 1) g.ActiveNumberChocolate(1);
        h.Step();
        EXPECT_EQ(h.SlotAt(s.x, 2)->GetBlock(), nullptr) << s.n;
        Chip* piece = h.ChipAt(s.x, 2);
        ASSERT_NE(piece, nullptr) << s.n;
        EXPECT_EQ(piece->chipType, ChipType::NumberChocolate);
        // A block leaves the waiting list when it turns: 2 remain after number 1, 1 after number 2
        // and none after number 3.
        EXPECT_EQ(h.board().listNumberChocolate.size(), std::size_t(3 - s.n));
        // The same number again makes no second piece over the cell.
        g.ActiveNumberChocolate(s.n);
        EXPECT_EQ(h.ChipAt(s.x, 2), piece);
        // The next block waits until this piece is crushed.
        if (s.n < 3) {
            // The numbers count from 1 and the array from 0, so steps[s.n] is the next block:
            // after number 1 it is the one at (4, 2). Number 3 has no successor, hence the guard.
            EXPECT_NE(h.SlotAt(steps[s.n].x, 2)->GetBlock(), nullptr);
        }
        g.EventCounter();
        h.Hit(s.x, 2);
        h.Step(40);
    }
    EXPECT_TRUE(h.board().listNumberChocolate.empty());
}

// A plain hit leaves the pocket alone; GoalIn is what counts a candy, whichever side it enters
// from.
TEST(Pockets, SwallowRollingCandiesForTheGoalAndStay) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 0, "O12");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Goal(h, int(CollectBlockType::PocketCandy), 2);
    auto* pocket = BlockAt<Pocket>(h, 4, 0);
    ASSERT_NE(pocket, nullptr);
    h.gm().EventCounter();
    h.Hit(4, 0);
    EXPECT_FALSE(pocket->destroying);
    pocket->GoalIn(Side::Bottom);
    pocket->GoalIn(Side::Left);
    // Both candies are claimed at once, 2 down to 0, while the other counter stays at 2 until the
    // thrown items arrive during the 100 frames below.
    EXPECT_EQ(h.gm().countOfEachTargetCountPreValue[int(CollectBlockType::PocketCandy)], 0);
    EXPECT_EQ(h.gm().countOfEachTargetCount[int(CollectBlockType::PocketCandy)], 2);
    h.Step(100);
    EXPECT_EQ(h.gm().countOfEachTargetCount[int(CollectBlockType::PocketCandy)], 0);
    EXPECT_EQ(h.gm().throwingCollectItemCount, 0);
    EXPECT_EQ(h.SlotAt(4, 0)->GetBlock(), pocket);
}

// A hit does not free a friend; Rescue does, and a repeated call on the same friend must change
// nothing.
TEST(RescueFriends, FreedOnceByTheMilkRoadAndCounted) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 3, 3, "O5");
    Put(spec.rows, 5, 3, "O5");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Goal(h, int(CollectBlockType::RescueFriend), 2);
    ASSERT_EQ(h.board().remainRescueFriendInBoard, 2);
    auto* f = BlockAt<RescueFriend>(h, 3, 3);
    ASSERT_NE(f, nullptr);
    h.gm().EventCounter();
    h.Hit(3, 3);
    EXPECT_FALSE(f->destroying);
    f->Rescue();
    f->Rescue();
    // Two calls take one from the goal, 2 to 1. A second count would give 0.
    EXPECT_EQ(h.gm().countOfEachTargetCountPreValue[int(CollectBlockType::RescueFriend)], 1);
    h.Step(120);
    EXPECT_EQ(h.gm().countOfEachTargetCount[int(CollectBlockType::RescueFriend)], 1);
    // The friend at (5, 3) was not touched, so one remains on the board, while the freed cell has
    // lost its block and takes pieces again.
    EXPECT_EQ(h.board().remainRescueFriendInBoard, 1);
    EXPECT_EQ(h.SlotAt(3, 3)->GetBlock(), nullptr);
    EXPECT_TRUE(h.SlotAt(3, 3)->gravity);
    EXPECT_EQ(h.gm().throwingCollectItemCount, 0);
}

}  // namespace
}  // namespace zoble

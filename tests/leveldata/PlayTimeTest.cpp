// Preparing a board for play: weighted lists, the first fill, added colours, digging grids, group triggers.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>
#include <set>

#include "LevelTestSupport.h"
#include "engine/Engine.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

// Takes the level model through the steps that come before play and checks the state they leave. A
// board first goes through InitForGamePlay, which rebuilds its weighted colour list;
// FirstChipGeneration then fills the cells from that list and AddChipTypeInRandomList extends it.
// Tests that need random colours call Seed first, which points the model's random hook at the
// fixture's own generator. Digging boards and moving or rotating groups have their own preparation
// calls. MapData::main and the hooks are static, so the base fixture resets them around each test.
class PlayTimeTest : public LevelDataTest {
 protected:
  // Has to run inside the test body, since SetUp replaces all hooks. The distribution includes
  // both ends, hence n - 1, and n must be at least 1. Standard libraries may map the same engine
  // output to different numbers, so the tests check rules rather than exact colours for a seed.
  void Seed(unsigned seed) {
    gen_.seed(seed);
    MapData::hooks.randomBelow = [this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen_); };
  }
  std::mt19937 gen_;
};

// Any line of three or 2 by 2 square of one colour among cells that hold pieces.
bool HasReadyMatch(const MapBoardData& b) {
  // A cell without a slot gets a negative number of its own, for example -111 for (1, 2), so holes
  // match neither each other nor a piece.
  auto c = [&](int x, int y) { return b.GetSlot(x, y) ? b.chips(x, y) : -100 - x * 9 - y; };
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      const int v = c(x, y);
      // Negative values are holes and cells without a colour, such as the -1 under a block; three
      // of those in a row are no match.
      if (v < 0) continue;
      // Looking only towards higher x and y is enough, because each line or square is found from
      // its lowest cell.
      if (x + 2 < 9 && c(x + 1, y) == v && c(x + 2, y) == v) return true;
      if (y + 2 < 9 && c(x, y + 1) == v && c(x, y + 2) == v) return true;
      if (x + 1 < 9 && y + 1 < 9 && c(x + 1, y) == v && c(x, y + 1) == v && c(x + 1, y + 1) == v) return true;
    }
  return false;
}

TEST_F(PlayTimeTest, WeightedColourList) {
  MapBoardData b;
  // The bring-down list checked below lives on the current level, so that level has to exist
  // before InitForGamePlay.
  MapData::main = std::make_shared<MapData>();
  b.InitForGamePlay();
  EXPECT_EQ(b.chipCount, 4);
  ASSERT_EQ(b.dropRandomChipColor.size(), 100u);
  // Colours in the draw list count from 0. The default weights give four colours 25 entries each,
  // 100 in all.
  EXPECT_EQ(std::count(b.dropRandomChipColor.begin(), b.dropRandomChipColor.end(), 0), 25);
  EXPECT_EQ(MapData::main->dropRandomBringDown.size(), 100u);
  Seed(1);
  std::set<int> seen;
  // With four equal colours, the chance that 500 draws miss one is negligible, so the set check is
  // stable.
  for (int i = 0; i < 500; ++i) seen.insert(b.GetRandomChip());
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
  b.InitForGamePlay();
  EXPECT_EQ(b.dropRandomChipColor.size(), 100u);  // rebuilt, not accumulated
}

// Weights that leave fewer than three colours would cascade for ever: play uses the default weights, says so
// once, and the level's own weights stay for writing back.
TEST_F(PlayTimeTest, TooFewColoursPlayWithTheDefaultWeights) {
  // The colours field is the number of distinct colours expected in the draw list, after any
  // fallback.
  struct Case {
    std::array<int, 6> weights;
    int colours;
    bool fallsBack;
  };
  // One, two and no weighted colours fall back to the default four. Three equal weights of 10 are
  // just enough to be kept, which pins the limit at three.
  const Case cases[] = {
      {{0, 0, 100, 0, 0, 0}, 4, true},  {{50, 50, 0, 0, 0, 0}, 4, true}, {{0, 0, 0, 0, 0, 0}, 4, true},
      {{10, 0, 10, 0, 10, 0}, 3, false}, {{1, 1, 1, 1, 1, 1}, 6, false},
  };
  std::vector<std::string> logs;
  MapData::hooks.log = [&](const std::string& m) { logs.push_back(m); };
  MapData::main = std::make_shared<MapData>();
  for (const auto& c : cases) {
    logs.clear();
    MapBoardData b;
    b.dropBlockProb = c.weights;
    b.InitForGamePlay();
    EXPECT_EQ(b.chipCount, c.colours);
    EXPECT_EQ(logs.size(), c.fallsBack ? 1u : 0u);
    std::set<int> drawn(b.dropRandomChipColor.begin(), b.dropRandomChipColor.end());
    EXPECT_EQ(static_cast<int>(drawn.size()), c.colours);
    if (c.fallsBack) {
      EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
    }
    EXPECT_EQ(b.dropBlockProb, c.weights);
  }
  // The hook holds the local vector by reference, so it is cleared before that vector goes out of
  // scope.
  MapData::hooks.log = nullptr;
}

TEST_F(PlayTimeTest, FirstFillStartsWithoutAReadyMatch) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    Seed(seed);
    MapBoardData b;
    b.InitForGamePlay();
    b.FirstChipGeneration();
    // Stops at the first bad board, and the seed in the message lets that board be generated
    // again.
    ASSERT_FALSE(HasReadyMatch(b)) << "seed " << seed;
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y) ASSERT_TRUE(b.chips(x, y) >= 0 && b.chips(x, y) <= 3);
  }
  // The same seed gives the same board.
  Seed(7);
  MapBoardData a;
  a.InitForGamePlay();
  a.FirstChipGeneration();
  Seed(7);
  // Reseeding restarts the number sequence, so equal boards show that the fill takes its
  // randomness from the hook alone.
  MapBoardData c;
  c.InitForGamePlay();
  c.FirstChipGeneration();
  EXPECT_EQ(a.chips, c.chips);
}

TEST_F(PlayTimeTest, FirstFillAvoidsGivenColours) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    Seed(seed);
    MapBoardData b;
    b.chips(0, 0) = 2;  // colours as read: 1-based
    b.chips(0, 1) = 2;
    b.chips(4, 4) = 3;
    b.chips(5, 4) = 3;
    b.chips(4, 5) = 3;
    // Preparation turns the given colours into 0-based ones: the 2 at (0, 0) ends as 1 and the 3
    // at (4, 4) as 2. The checks below compare with the shifted values.
    b.InitForGamePlay();
    b.FirstChipGeneration();
    EXPECT_EQ(b.chips(0, 0), 1);
    EXPECT_NE(b.chips(0, 2), 1) << "seed " << seed;  // would make a line
    EXPECT_NE(b.chips(5, 5), 2) << "seed " << seed;  // would make a square
  }
}

// Each cell of row 0 is a separate case: a jail that still receives a piece, a block that fills
// its cell, two number blocks that differ only in their order, a missing slot, and a value outside
// the colours.
TEST_F(PlayTimeTest, FirstFillMarksBlocks) {
  Seed(3);
  MapBoardData b;
  b.SetBlock(0, 0, IBlockType::ChocolateJail);
  b.chips(0, 0) = -1;
  b.SetBlock(1, 0, IBlockType::Crunky_HP1);
  b.SetBlock(2, 0, IBlockType::NumberChocolate_3);
  b.inOrder(2, 0) = 1;
  b.SetBlock(3, 0, IBlockType::NumberChocolate_3);
  b.inOrder(3, 0) = 2;
  b.slots(4, 0) = false;
  b.chips(5, 0) = 9;
  b.InitForGamePlay();
  b.FirstChipGeneration();
  EXPECT_GE(b.chips(0, 0), 0);
  EXPECT_EQ(b.chips(1, 0), -1);
  // Of the two equal number blocks, the one with order 1 shows a piece and the one with order 2
  // stays at -1.
  EXPECT_EQ(b.chips(2, 0), 2);
  EXPECT_EQ(b.chips(3, 0), -1);
  EXPECT_EQ(b.chips(4, 0), -1);
  // 9 is no colour, so it is neither shifted down by one nor replaced.
  EXPECT_EQ(b.chips(5, 0), 9);
}

TEST_F(PlayTimeTest, OneColourCannotAvoidLines) {
  Seed(5);
  MapBoardData b;
  b.InitForGamePlay();
  // A one-colour draw list (such weights play with the defaults, so the list is set here directly).
  b.dropRandomChipColor.assign(10, 2);
  // Set after InitForGamePlay, which would rebuild the list and the count.
  b.chipCount = 1;
  // With only colour 2 to draw, lines are unavoidable. The fill must still end and leave no cell
  // empty.
  b.FirstChipGeneration();
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) ASSERT_EQ(b.chips(x, y), 2);
}

TEST_F(PlayTimeTest, AddedColours) {
  Seed(11);
  MapBoardData b;
  b.InitForGamePlay();
  b.AddChipTypeInRandomList();
  ASSERT_EQ(b.dropRandomChipColor.size(), 120u);
  const int first = b.dropRandomChipColor.back();
  // The default list uses 0 to 3, so the new colour is one of the two left, 4 or 5. Each addition
  // grows the list by 20 entries.
  EXPECT_TRUE(first == 4 || first == 5);
  b.AddChipTypeInRandomList();
  ASSERT_EQ(b.dropRandomChipColor.size(), 140u);
  // The two spare colours sum to 9, so 9 - first is the other one: after 4 comes 5.
  EXPECT_EQ(b.dropRandomChipColor.back(), 9 - first);
  b.AddChipTypeInRandomList();
  // All six colours are in the list now, so a third call changes nothing.
  EXPECT_EQ(b.dropRandomChipColor.size(), 140u);
}

TEST_F(PlayTimeTest, AddedColourReachesTheWeightedListsInUse) {
  Seed(2);
  MapBoardData b;
  for (int x : {0, 1}) {
    // The second argument is the entry's place in the list. A simple piece of colour c sits at c -
    // 1, which the loop further down relies on.
    b.SetGeneratorSpecialDropBlock(BoardPosition(x, 8), 0, "N1", 10);
    b.SetGeneratorSpecialDropBlock(BoardPosition(x, 8), 7, "N2H", 10);
    b.SetGeneratorSpecialDropBlock(BoardPosition(x, 8), 20, "N3B", 10);
    b.SetGeneratorSpecialDropBlock(BoardPosition(x, 8), 24, "N0W", 10);
  }
  (*b.dicGeneratorSpecialDropBlock.Find(BoardPosition(0, 8)))->totalProb = 40;
  b.InitForGamePlay();
  b.AddChipTypeInRandomList();
  for (int x : {0, 1}) {
    const auto& l = **b.dicGeneratorSpecialDropBlock.Find(BoardPosition(x, 8));
    int added = 0;
    for (int c = 4; c <= 6; ++c)
      if (l.dropBlocks[c - 1].prob == 30) {
        ++added;
        EXPECT_EQ(l.dropBlocks[c - 1].chipColor, c);
        EXPECT_EQ(l.dropBlocks[c - 1].chipType, ChipType::SimpleChip);
      }
    EXPECT_EQ(added, 1);
    // The total grows by the added 30 and is not summed again from the entries: 40 becomes 70 for
    // x 0, while x 1, whose total was not set, ends at 30.
    EXPECT_EQ(l.totalProb, x == 0 ? 70 : 30);
  }
}

TEST_F(PlayTimeTest, DiggingStacksTheLaterBoards) {
  auto m = std::make_shared<MapData>();
  m->target = GoalTarget::Digging;
  m->diggingScrollDirection = 2;
  m->AddNewSubMap();
  m->AddNewSubMap();
  m->listBoardData[1]->chips(0, 0) = 4;
  m->listBoardData[2]->chips(0, 0) = 5;
  m->listBoardData[2]->slots(1, 1) = false;
  // Must be set before InitForGamePlay, which builds the digging grid on the current level.
  MapData::main = m;
  m->CurrentMapBoardData()->InitForGamePlay();
  EXPECT_EQ(m->widthDig, 9);
  // Boards 1 and 2 stack to 2 * 9 rows, and board 0 stays outside the grid. Row y of board 2
  // becomes 9 + y, so its missing slot (1, 1) turns up as a blank at (1, 10).
  EXPECT_EQ(m->heightDig, 18);
  EXPECT_EQ(m->chipsDig(0, 0), 4);
  EXPECT_EQ(m->chipsDig(0, 9), 5);
  EXPECT_EQ(m->blocksDig(1, 10), IBlockType::DiggingBlank);
  EXPECT_EQ(m->CurrentMapBoardData()->GetChipDig(0, 9), 5);
  // Row 18 is just past the grid and reads as 0.
  EXPECT_EQ(m->CurrentMapBoardData()->GetChipDig(0, 18), 0);
  m->currentLineDataIndex = 1;
  EXPECT_EQ(m->TransformXYConsiderCurrentLineDataIndex(4, 0), (int2{4, 0}));
  EXPECT_EQ(m->GetDiggingDirectionXYDelta(), (int2{0, -1}));
  EXPECT_TRUE(m->DigCheckLastLine(3, 8));

  m->diggingScrollDirection = 1;  // board 1 at the far end
  // The grid is laid out for the direction in force at this call, so a change of direction needs a
  // new call.
  m->InitForDiggingMode();
  EXPECT_EQ(m->chipsDig(0, 9), 4);
  EXPECT_EQ(m->chipsDig(0, 0), 5);
  // Lines now count from the far end: row 0 maps to 18 - 1 = 17.
  EXPECT_EQ(m->TransformXYConsiderCurrentLineDataIndex(4, 0), (int2{4, 17}));
  m->diggingScrollDirection = 3;
  m->InitForDiggingMode();
  EXPECT_EQ(m->widthDig, 18);
  // Direction 3 lays the boards side by side, with board 1 in columns 9 to 17.
  EXPECT_EQ(m->chipsDig(9, 0), 4);
  m->diggingScrollDirection = 7;
  // An unknown direction gives no movement and no last line.
  EXPECT_EQ(m->GetDiggingDirectionXYDelta(), (int2{0, 0}));
  EXPECT_FALSE(m->DigCheckLastLine(0, 0));
}

TEST_F(PlayTimeTest, GroupTriggers) {
  // The group is 3 wide and 2 high and reaches down from its corner (2, 6), so it covers x 2 to 4
  // and y 5 to 6. Its other end is at (5, 6).
  MapDataMovingSlot g(2, 6, 5, 6, 3, 2);
  g.InitForGamePlay();
  for (auto [x, y, hit] : {std::tuple{2, 6, true}, {4, 5, true}, {2, 4, false}, {5, 6, false}}) {
    // Each probe starts a new turn, so the hit at (4, 5) cannot carry over to the miss at (2, 4).
    g.TurnStartGamePlay();
    g.CheckTriggerCrushSlot(x, y);
    EXPECT_EQ(g.IsTriggerOnGamePlay(), hit) << x << "," << y;
  }
  g.MoveEndGamePlay();
  EXPECT_TRUE(g.isMoveReverse());
  g.TurnStartGamePlay();
  // After the move the trigger area lies at the other end, x 5 to 7 and y 5 to 6, which includes
  // (7, 5).
  g.CheckTriggerCrushSlot(7, 5);
  EXPECT_TRUE(g.IsTriggerOnGamePlay());

  // Around centre 4, size 3 covers 3 to 5, while size 2 has no middle cell and covers 3 to 4.
  MapDataRotationSlot even(true, 4, 4, 2, true), odd(false, 4, 4, 3, true);
  for (int x = 2; x <= 6; ++x)
    for (int y = 2; y <= 6; ++y) {
      even.TurnStartGamePlay();
      odd.TurnStartGamePlay();
      even.CheckTriggerCrushSlot(x, y);
      odd.CheckTriggerCrushSlot(x, y);
      EXPECT_EQ(even.IsTriggerOnGamePlay(), x >= 3 && x <= 4 && y >= 3 && y <= 4);
      EXPECT_EQ(odd.IsTriggerOnGamePlay(), x >= 3 && x <= 5 && y >= 3 && y <= 5);
    }
}

}  // namespace
}  // namespace zoble::test

namespace zoble::test {
namespace {

TEST_F(PlayTimeTest, GroupEffectsGoBackToThePool) {
  Harness h;
  std::vector<std::string> returned;
  MapData::hooks.despawnGamePlaying = [&](engine::GameObject* go) { returned.push_back(go->name()); };
  MapDataMovingSlot g(1, 1, 2, 1, 1, 1);
  g.listEffects.push_back(engine::GameObject::Create("a"));
  auto* gone = engine::GameObject::Create("gone");
  g.listEffects.push_back(gone);
  g.listEffects.push_back(engine::GameObject::Create("b"));
  engine::Destroy(gone);
  // Lets the destruction take effect, so the list holds a dead entry that must be skipped, not
  // handed to the pool.
  h.Step();
  // Set so that the check below proves InitForGamePlay clears it.
  g.isMoveReverse(true);
  g.InitForGamePlay();
  EXPECT_EQ(returned, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(g.listEffects.empty());
  EXPECT_FALSE(g.isMoveReverse());

  MapData::hooks.despawnGamePlaying = nullptr;  // no pool: the objects are destroyed
  MapDataRotationSlot r(false, 4, 4, 3, true);
  // The reference reads as null once its object is destroyed, which makes the destruction visible
  // after the step.
  engine::Ref<engine::GameObject> frame = engine::GameObject::Create("frame");
  r.listEffects.push_back(frame);
  r.ClearEffects();
  h.Step();
  EXPECT_EQ(frame.get(), nullptr);
}

}  // namespace
}  // namespace zoble::test

/*
 * Drives obstacles, tile layers, scoring and the template name tables through a simulated board
 * and checks what they leave behind. A typical board test fills the grid with one plain piece,
 * swaps in the cell under test, settles the board and only then hits it. Results are read from the
 * slots and from the GameMain state that the hits share: target counts, milk height and score.
 * Event numbering steers many outcomes, because EventCounter opens a new event and several
 * obstacles refuse a second hit within the same one. The name tables are checked apart from play,
 * by comparing their strings and looking each template up.
 */
#include <gtest/gtest.h>

#include "BoardTestUtil.h"
#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "leveldata/MapBoardData.h"
#include "play/GameMain.h"
#include "play/ScoreManager.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using boardtest::Put;
using boardtest::Rows;
using test::BoardHarness;
using test::BoardSpec;

// Plain ints, because they index countOfEachTargetCount directly and are passed to Goal as its
// kind.
constexpr int kJail = int(CollectBlockType::ChocolateJail), kCrunky = int(CollectBlockType::Crunky),
              kDrink = int(CollectBlockType::CarbonatedDrink), kRock = int(CollectBlockType::RockCandy),
              kJelly = int(CollectBlockType::Jelly);

// Sets the remaining count and its pre-value to the same n, so the two agree at the start. The
// tests call it after the board has settled, so what happened while settling cannot shift the
// count they read later. The kind is used as an index as it is and must be a valid target kind.
void Goal(BoardHarness& h, int kind, int n) {
    h.gm().countOfEachTargetCount[std::size_t(kind)] = n;
    h.gm().countOfEachTargetCountPreValue[std::size_t(kind)] = n;
}

TEST(Obstacles, JailTakesOneHitAndFreesItsPieceLater) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "N2:O1");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Goal(h, kJail, 1);
    Slot* s = h.SlotAt(4, 4);
    auto* jail = dynamic_cast<ChocolateJail*>(s->GetBlock());
    ASSERT_NE(jail, nullptr);
    Chip* inside = s->GetChip();
    ASSERT_NE(inside, nullptr);
    // The jail holds its cell still: gravity is off while it is there and is checked to be back on
    // once the block has gone.
    EXPECT_FALSE(s->gravity);
    // A radius hit next to the jail does not reach it.
    h.Hit(4, 5);
    EXPECT_FALSE(jail->destroying);
    // Within the event of its last accepted hit (or its birth) a hit does nothing.
    jail->eventCountBorn = h.gm().eventCount;
    // eventCountBorn was just set to the current event, so this hit is refused. The EventCounter
    // call that follows moves the count on, and the same hit is then accepted.
    h.Hit(4, 4);
    EXPECT_FALSE(jail->destroying);
    h.gm().EventCounter();
    // A hit on its own cell breaks it (through the piece, which passes the hit on); the piece stays.
    h.Hit(4, 4);
    EXPECT_TRUE(jail->destroying);
    EXPECT_EQ(s->GetChip(), inside);
    EXPECT_FALSE(inside->destroing);
    // The goal drops from 1 to 0 with the hit itself, before the frames that take the jail away
    // are stepped.
    EXPECT_EQ(h.gm().countOfEachTargetCount[kJail], 0);
    // A jail going away reports no fresh hit and no longer protects its piece.
    EXPECT_FALSE(h.Hit(4, 4));
    EXPECT_TRUE(inside->destroing);
    h.Step(30);
    EXPECT_EQ(s->GetBlock(), nullptr);
    EXPECT_TRUE(s->gravity);
    // The slot's block pointer and the level grid are separate records of the same block, so both
    // have to be cleared.
    EXPECT_EQ(h.data().blocks(4, 4), IBlockType::None);
}

// Starts at level 3 and takes two hits in each of three events. The goal falls only when the last
// point is gone, not once per point.
TEST(Obstacles, CrunkyLosesOnePointPerBoardEvent) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O2.3");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Goal(h, kCrunky, 1);
    auto* c = dynamic_cast<Crunky*>(h.SlotAt(4, 4)->GetBlock());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->level, 3);
    for (int event = 1; event <= 3; ++event) {
        h.gm().EventCounter();
        // Two hits of one event (own cell, then a neighbour's radius hit): one point.
        h.board().SlotCrush(4, 4, false, ScoreType::Match3, false, 0, -1, Side::Null, false, -1);
        h.board().BlockCrush(4, 5, true, -1, -1);
        // The level runs 2, 1, 0 over the three passes. If the neighbour's hit counted as well,
        // the first pass would already leave 1.
        EXPECT_EQ(c->level, 3 - event) << event;
    }
    EXPECT_TRUE(c->destroying);
    // No frame is stepped after the last hit, so the slot must give up the block at once; the
    // refill checked below depends on the cell being free.
    EXPECT_EQ(h.SlotAt(4, 4)->GetBlock(), nullptr);
    EXPECT_EQ(h.gm().countOfEachTargetCount[kCrunky], 0);
    ASSERT_TRUE(h.StepUntilIdle());
    EXPECT_NE(h.ChipAt(4, 4), nullptr);  // the freed cell fills again
}

TEST(Obstacles, DrinkBreaksOnlyUnderItsOwnColour) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "O11.2.H2");  // orange, two hit points
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Goal(h, kDrink, 1);
    auto* d = dynamic_cast<SpriteDrink*>(h.SlotAt(4, 4)->GetBlock());
    ASSERT_NE(d, nullptr);
    // The cell text counts colours from 1 and DrinkID from 0, so the 2 in O11.2 becomes id 1. The
    // block type keeps the 1-based number and adds the hit points left.
    EXPECT_EQ(d->DrinkID, 1);
    EXPECT_EQ(d->Level, 2);
    EXPECT_EQ(d->blockType, IBlockType::SpriteDrink_2_HP2);
    h.gm().EventCounter();
    h.board().BlockCrush(4, 5, true, 4, -1);  // blue crush next to it: uses its hit of this event
    h.board().BlockCrush(4, 5, true, 1, -1);  // orange, same event: nothing
    EXPECT_EQ(d->Level, 2);
    h.gm().EventCounter();
    h.board().BlockCrush(4, 5, true, 1, -1);
    EXPECT_EQ(d->Level, 1);
    // The block type has to follow Level down, as the grid value describes the drink by colour and
    // remaining points.
    EXPECT_EQ(d->blockType, IBlockType::SpriteDrink_2_HP1);
    h.gm().EventCounter();
    h.board().BlockCrush(4, 4, false, -1, 1);  // the second colour of a crush counts too
    EXPECT_EQ(h.SlotAt(4, 4)->GetBlock(), nullptr);
    EXPECT_EQ(h.gm().countOfEachTargetCount[kDrink], 0);
}

TEST(Obstacles, MilkCartonsFillRowsUntilTheBellRow) {
    BoardSpec spec;
    spec.goal = GoalTarget::CollectCracker;
    spec.rows = Rows("N1");
    Put(spec.rows, 1, 3, "N1:BDE");
    Put(spec.rows, 6, 6, "O10");
    Put(spec.rows, 7, 7, "O10");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    // Under the CollectCracker goal the BDE mark at (1, 3) makes a cow bell, and its row, 3,
    // becomes the height the milk must reach.
    EXPECT_EQ(h.gm().targetOreoMilkHeight, 3);
    EXPECT_EQ(h.gm().curOreoMilkHeight, 0);
    EXPECT_EQ(h.board().listMilkCarton.size(), 2u);
    EXPECT_EQ(h.board().listCowBell.size(), 1u);
    // All three hits land on the carton at (6, 6). The one at (7, 7) is never hit, yet it has to
    // vanish too when the milk reaches row 3, because reaching the bell clears both lists.
    for (int i = 1; i <= 3; ++i) {
        // No one-hit-per-event rule: every hit that reaches a carton raises the milk.
        h.Hit(6, 6);
        EXPECT_EQ(h.gm().curOreoMilkHeight, i);
    }
    EXPECT_TRUE(h.gm().canMakeOreoCracker);
    EXPECT_TRUE(h.board().listMilkCarton.empty());
    EXPECT_TRUE(h.board().listCowBell.empty());
    EXPECT_EQ(h.SlotAt(6, 6)->GetBlock(), nullptr);
    EXPECT_EQ(h.SlotAt(7, 7)->GetBlock(), nullptr);
    ASSERT_TRUE(h.StepUntilIdle());
}

TEST(Obstacles, RadiusHitReachesOnlyNeighboursThatAcceptIt) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 5, "O2.2");  // above: crunky
    Put(spec.rows, 3, 4, "N3:O1"); // left: jail (no near hits)
    Put(spec.rows, 5, 4, "O10");   // right: carton (no near hits)
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    // A fresh event, so that the crunky's limit of one point per event cannot swallow this hit.
    h.gm().EventCounter();
    // The result is false although the crunky above goes from 2 to 1, so Hit's return value does
    // not tell whether a neighbour was damaged.
    EXPECT_FALSE(h.Hit(4, 4));
    EXPECT_EQ(dynamic_cast<Crunky*>(h.SlotAt(4, 5)->GetBlock())->level, 1);
    EXPECT_FALSE(h.SlotAt(3, 4)->GetBlock()->destroying);
    // No milk goal is set here, and the height then stands at -1, not at 0 as in the carton test.
    EXPECT_EQ(h.gm().curOreoMilkHeight, -1);
}

TEST(Obstacles, NonCrushableCellIgnoresHits) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    Slot* s = h.SlotAt(2, 2);
    // With this flag off the hit stops at the cell: the piece is not marked for destruction and no
    // points are given.
    s->canBeCrush = false;
    Chip* c = s->GetChip();
    EXPECT_FALSE(h.Hit(2, 2));
    EXPECT_FALSE(c->destroing);
    EXPECT_EQ(h.gm().score, 0);
}

TEST(TileLayers, RockCandyCountsOnTheLastLevel) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 2, 2, "N1:B2");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    // B2 means two layers. The first hit removes one and leaves the goal at 2, the second removes
    // the last and brings it to 1, and the third finds no candy and changes nothing.
    Goal(h, kRock, 2);
    Slot* s = h.SlotAt(2, 2);
    ASSERT_TRUE(s->IsExistRockCandy());
    h.Hit(2, 2);
    EXPECT_EQ(h.gm().countOfEachTargetCount[kRock], 2);
    // Settling between hits refills the cell, so the next hit again meets a piece.
    ASSERT_TRUE(h.StepUntilIdle());
    h.Hit(2, 2);
    EXPECT_EQ(h.gm().countOfEachTargetCount[kRock], 1);
    EXPECT_FALSE(s->IsExistRockCandy());
    ASSERT_TRUE(h.StepUntilIdle());
    h.Hit(2, 2);
    EXPECT_EQ(h.gm().countOfEachTargetCount[kRock], 1);
}

TEST(TileLayers, JellyIsPaintedOnceAndOnlyInJellyLevels) {
    for (GoalTarget goal : {GoalTarget::Jelly, GoalTarget::Score}) {
        BoardSpec spec;
        spec.goal = goal;
        spec.rows = Rows("N1");
        BoardHarness h(spec);
        ASSERT_TRUE(h.StepUntilIdle());
        Goal(h, kJelly, 5);
        h.Hit(3, 3);
        // A repeat before the board has moved on; the one after settling meets a new piece.
        // Neither may count again, so a jelly level goes from 5 to 4 and a score level stays at 5.
        h.Hit(3, 3);
        ASSERT_TRUE(h.StepUntilIdle());
        h.Hit(3, 3);
        EXPECT_EQ(h.SlotAt(3, 3)->IsPaintedJelly, goal == GoalTarget::Jelly);
        EXPECT_EQ(h.gm().countOfEachTargetCount[kJelly], goal == GoalTarget::Jelly ? 4 : 5);
    }
}

TEST(Scores, UnitsTimesTheComboCount) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    ScoreManager& s = ScoreManager::Instance();
    EXPECT_EQ(s.GetScoreUnit(ScoreType::None), 0);
    EXPECT_EQ(s.GetScoreUnit(ScoreType::Match3), 60);
    EXPECT_EQ(s.GetScoreUnit(ScoreType::MixItem5x1to5x1), 800);
    EXPECT_EQ(s.GetScoreUnit(ScoreType::CollectItem), 4000);
    // Max only marks the end of the list and is worth nothing, like None.
    EXPECT_EQ(s.GetScoreUnit(ScoreType::Max), 0);
    ASSERT_TRUE(h.StepUntilIdle());
    struct Case {
        int combo;
        bool bonus;
        ScoreType type;
        int extra;
        int expect;
    };
    // Match3 is worth 60. A combo of 0 counts as 1 and gives 60, a combo of 3 gives 180, and bonus
    // time drops the multiplier, so 3 gives 60 again. None stays at 0 even with a combo and an
    // extra.
    const Case cases[] = {{0, false, ScoreType::Match3, 0, 60},   {1, false, ScoreType::Match3, 0, 60},
                          {3, false, ScoreType::Match3, 0, 180},  {3, true, ScoreType::Match3, 0, 60},
                          {1, false, ScoreType::MakeItem4x1, 3, 180}, {2, false, ScoreType::None, 3, 0}};
    for (const Case& c : cases) {
        h.gm().score = 0;
        h.gm().ComboCount(c.combo);
        h.gm().isBonusTime = c.bonus;
        h.board().SetScore(1, 1, c.type, 0, c.extra);
        EXPECT_EQ(h.gm().score, c.expect) << c.combo << " " << c.bonus;
    }
    h.gm().score = 0;
    // Column -1 lies off the board, so the call must add nothing.
    h.board().SetScore(-1, 0, ScoreType::Match3, 0, 0);
    EXPECT_EQ(h.gm().score, 0);
}

TEST(Scores, HitOnAPieceThatSurvivesItStillScores) {
    // The jail over the piece takes the hit; the piece stays, and the hit is scored as a match.
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 4, 4, "N2:O1");
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    h.gm().EventCounter();
    Slot* s = h.SlotAt(4, 4);
    Chip* inside = s->GetChip();
    ASSERT_NE(inside, nullptr);
    ASSERT_NE(dynamic_cast<ChocolateJail*>(s->GetBlock()), nullptr);
    // Bonus time would drop the combo factor, and the expected 2 * 60 = 120 would become 60.
    h.gm().isBonusTime = false;
    h.gm().ComboCount(2);
    h.gm().score = 0;
    h.Hit(4, 4, -1, Side::Null, false);
    EXPECT_FALSE(inside->destroing);
    EXPECT_EQ(s->GetChip(), inside);
    EXPECT_EQ(h.gm().score, 2 * 60);
}

TEST(NameTables, NamesAndTheEmptyName) {
    EXPECT_EQ(SpawnStringEffect::Get(SpawnStringEffectType::ScoreEffect), "ScoreEffect");
    EXPECT_EQ(SpawnStringEffect::Get(SpawnStringEffectType::DecreaseOneLife), "");
    EXPECT_EQ(SpawnStringEffect::Get(SpawnStringEffectType::JamShootPurple), "Eff_jam_yellow_attack");
    EXPECT_EQ(SpawnStringBlock::Get(SpawnStringBlockType::BringDownObjectBag), "BringDownObjectBag");
    EXPECT_EQ(SpawnStringBlock::Get(SpawnStringBlockType::HBombBlue), "EffHBombB");
    EXPECT_EQ(SpawnStringEffect::Get(SpawnStringEffectType::CandyCollectTailPurple), "Eff_Collect_Purple");
    EXPECT_EQ(SpawnStringGamePlaying::Get(SpawnStringGamePlayingType::PocketCollect), "Obstacle_Pocket_collect_02");
    // A number cast to the type that has no entry gives the empty name, so callers can test for
    // emptiness.
    EXPECT_EQ(SpawnStringBlock::Get(SpawnStringBlockType(200)), "");
    // Names this game adds for templates that the board needs.
    EXPECT_EQ(SpawnStringBlock::Get(SpawnStringBlockType::SmallCandy), "EffSmallCandy");
    EXPECT_EQ(SpawnStringBlock::Get(SpawnStringBlockType::OreoCracker), "EffOreoCracker");
    EXPECT_FALSE(SpawnStringEffect::Get(SpawnStringEffectType::ChameleonChipIdle).empty());
    EXPECT_EQ(SpawnStringEffect::Get(SpawnStringEffectType::JamShootYellow), "Eff_jam_shoot_Y");
    EXPECT_EQ(SpawnStringEffect::Get(SpawnStringEffectType::JamSpreadBlue), "Eff_jam_spread_B");
}

TEST(NameTables, EveryNamedTemplateIsShipped) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    int missing = 0;
    for (int v = 0; v < int(SpawnStringBlockType::Max); ++v) {
        const std::string& n = SpawnStringBlock::Get(SpawnStringBlockType(v));
        // The combination objects are made with the combination classes.
        if (v >= 30 && v <= 45) continue;
        // The comma joins the count and the failure under one if, so the loop goes on and a single
        // run lists each missing name.
        if (!n.empty() && !engine::Templates::Has(n)) ++missing, ADD_FAILURE() << n;
    }
    for (int v = 0; v < int(SpawnStringEffectType::Max); ++v) {
        const std::string& n = SpawnStringEffect::Get(SpawnStringEffectType(v));
        if (!n.empty() && !engine::Templates::Has(n)) ++missing, ADD_FAILURE() << n;
    }
    for (int v = 0; v < int(SpawnStringGamePlayingType::Max); ++v) {
        const std::string& n = SpawnStringGamePlaying::Get(SpawnStringGamePlayingType(v));
        // Empty names are not skipped in this table, unlike in the two above: each entry is looked
        // up.
        if (!engine::Templates::Has(n)) ++missing, ADD_FAILURE() << n;
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace zoble

/*
 * Checks the panel's rules as plain functions and small objects: goal icon texts, the ad booster
 * offer, the booster hint, the board mask and purchase grants. Inputs such as the random draw and
 * the grant action are passed in, so every outcome is fixed by the test. The offer and the grant
 * keep state, and the order of calls on them is part of what is checked.
 */
#include "ui/ingame/PanelRules.h"

#include <gtest/gtest.h>

namespace zoble {
namespace {

TEST(GoalIcon, CountsChecksAndSpecialKinds) {
  auto v = GoalIconFor(0, 3, false, 0, false);
  EXPECT_EQ(v.countText, "3");
  EXPECT_FALSE(v.check);
  // A count below zero shows as 0 and is checked off.
  v = GoalIconFor(0, -2, false, 0, false);
  EXPECT_EQ(v.countText, "0");
  EXPECT_TRUE(v.check);
  v = GoalIconFor(kCollectRescueFriend, 4, false, 2, false);
  EXPECT_EQ(v.countText, "2");  // the board's rescue count, not the counter
  EXPECT_EQ(GoalIconFor(kCollectRescueFriend, 4, false, 2, true).countText, "4");
  // This kind shows no number; its check follows the third argument, not the count.
  v = GoalIconFor(kCollectTansymoorConnect, -1, false, 0, false);
  EXPECT_FALSE(v.countVisible);
  EXPECT_FALSE(v.check);
  EXPECT_TRUE(GoalIconFor(kCollectTansymoorConnect, -1, true, 0, false).check);
  EXPECT_EQ(GameOverGoalRowText(0, 12), "<color=#ff0000ff>0 </color>/12");
  EXPECT_EQ(GameOverGoalRowText(-3, 5), "<color=#ff0000ff>0 </color>/5");
}

TEST(AdBoosterOffer, OnceUsedStaysHidden) {
  AdBoosterOffer o;
  float r = 0.2f;
  auto rnd = [&] { return r; };
  EXPECT_TRUE(o.SetActive(true, false, rnd));
  EXPECT_TRUE(o.Horizontal());
  EXPECT_EQ(o.BuffId(), 3);
  EXPECT_EQ(o.SpriteIndex(), 1);
  EXPECT_FALSE(o.SetActive(false, false, rnd));
  r = 0.9f;
  // Showing the offer again after hiding it draws anew, so the other line direction can come up.
  EXPECT_TRUE(o.SetActive(true, false, rnd));
  EXPECT_EQ(o.BuffId(), 4);
  EXPECT_EQ(o.SpriteIndex(), 5);
  o.MarkUsed();
  EXPECT_FALSE(o.SetActive(true, false, rnd));
  AdBoosterOffer editor;
  EXPECT_FALSE(editor.SetActive(true, true, rnd));
}

TEST(BoosterHint, PicksFirstStockedElseHammer) {
  // With everything in stock the candy pack comes before the hammer, which is also the answer when
  // nothing is left.
  EXPECT_EQ(HintBoosterType({1, 1, 1, 1, 1}), kBoosterCandyPack);
  EXPECT_EQ(HintBoosterType({1, 0, 1, 0, 2}), kBoosterVBomb);
  EXPECT_EQ(HintBoosterType({0, 0, 0, 0, 0}), kBoosterHammer);
  const std::vector<int> bar{kBoosterHammer, kBoosterCandyPack, kBoosterHBomb, kBoosterVBomb, kBoosterShuffle};
  EXPECT_EQ(BarIndexOf(bar, kBoosterVBomb), 3);
  EXPECT_EQ(BarIndexOf(bar, 7), -1);
}

TEST(BoardMask, HoleIsClearEdgesIncluded) {
  // The hole is given as x from 2 to 5, then y from 1 to 3.
  const auto m = BuildBoardMask(10, 8, {2, 5, 1, 3});
  auto at = [&](int x, int y) { return m[y * 10 + x]; };
  EXPECT_EQ(at(2, 1), 0);
  EXPECT_EQ(at(5, 3), 0);
  EXPECT_EQ(at(6, 3), 255);
  EXPECT_EQ(at(2, 4), 255);
  EXPECT_EQ(at(0, 0), 255);
  const auto clipped = BuildBoardMask(4, 4, {-10, 100, -5, 1.5f});
  EXPECT_EQ(clipped[0], 0);
  EXPECT_EQ(clipped[4 + 3], 0);
  // Index 8 is the start of row 2, just past the hole's upper edge of 1.5.
  EXPECT_EQ(clipped[8], 255);
}

TEST(PurchaseGrant, BoosterGrantSurvivesAnAbandonedFlightMovesDoNot) {
  int boosters = 0, moves = 0;
  {
    // The flag decides whether a grant that never landed still runs when its object is destroyed.
    PurchaseGrant b([&] { ++boosters; }, true);
    PurchaseGrant m([&] { ++moves; }, false);
  }  // the scene went away before either landed
  EXPECT_EQ(boosters, 1);
  EXPECT_EQ(moves, 0);
  PurchaseGrant landed([&] { ++boosters; }, true);
  landed.Land();
  landed.Abandon();
  EXPECT_EQ(boosters, 2);  // once only
  EXPECT_FALSE(landed.Pending());
}

}  // namespace
}  // namespace zoble

/*
 * Checks the in-game panel's score roll, star gauges, move counter colours and final count-up as
 * plain objects, with no app running. The animated ones are driven by hand with fixed frames, so
 * durations become step counts. State carries over between calls, which is why several tests go on
 * with the same object after a new target or a reset.
 */
#include "ui/ingame/PanelLogic.h"

#include <gtest/gtest.h>

namespace zoble {
namespace {

constexpr float kFrame = 0.02f;

TEST(ScoreRoll, RollsInAQuarterSecondAndRestartsFromShownScore) {
  ScoreRoll r;
  r.Reset(0);
  r.SetTarget(1000);
  int frames = 0;
  while (r.Shown() < 1000 && frames < 100) {
    r.Step(kFrame);
    ++frames;
  }
  EXPECT_EQ(r.Shown(), 1000);
  EXPECT_EQ(frames, 14);  // 0.25 s at 50 fps: the lerp reaches 1 on the 13th step, written on the 14th
  r.Reset(0);
  r.SetTarget(1000);
  for (int i = 0; i < 6; ++i) r.Step(kFrame);
  const int mid = r.Shown();
  EXPECT_GT(mid, 0);
  EXPECT_LT(mid, 1000);
  r.SetTarget(2000);
  r.Step(kFrame);
  // A step writes the value worked out by the step before it, so the first one after a new target
  // still shows the old score.
  EXPECT_EQ(r.Shown(), mid);  // the new roll starts at the intermediate score
  r.Step(kFrame);
  EXPECT_GT(r.Shown(), mid);
}

TEST(ScoreRoll, TargetNotAboveShownStartsNoRoll) {
  ScoreRoll r;
  r.Reset(500);
  r.SetTarget(300);
  EXPECT_FALSE(r.Step(kFrame));
  EXPECT_EQ(r.Shown(), 500);
}

TEST(StarGauges, JumpPastAllThresholdsLightsInOrder) {
  StarGauges g;
  g.Reset({100, 200, 300});
  EXPECT_FLOAT_EQ(g.At(1).min, 100);
  EXPECT_FLOAT_EQ(g.At(2).max, 300);
  EXPECT_EQ(g.Update(50), 0);
  EXPECT_FLOAT_EQ(g.At(0).value, 50);
  // A gauge never falls below its own lower bound, so 50 leaves the second one at 100.
  EXPECT_FLOAT_EQ(g.At(1).value, 100);
  // Update returns how many stars this call lit, not the total.
  EXPECT_EQ(g.Update(1000), 3);
  EXPECT_EQ(g.StarPoint(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(g.At(i).lit);
  EXPECT_EQ(g.Update(2000), 0);  // each star lights once
  g.Reset({100, 200, 300});
  // A threshold counts as reached when the score equals it.
  EXPECT_EQ(g.Update(200), 2);
  EXPECT_EQ(g.StarPoint(), 2);
}

TEST(MoveCounterLook, WarningAtFiveAndFewerButNotInBonus) {
  struct Case { int moves; bool bonus; bool warn; };
  for (const Case c : {Case{6, false, false}, Case{5, false, true}, Case{0, false, true}, Case{3, true, false},
                       Case{25, false, false}}) {
    const auto l = MoveCounterLook::For(c.moves, c.bonus);
    EXPECT_EQ(l.pulse, c.warn) << c.moves;
    EXPECT_EQ(l.top, c.warn ? MoveCounterLook::Orange : MoveCounterLook::Yellow) << c.moves;
    EXPECT_EQ(l.bottom, c.warn ? MoveCounterLook::Red : MoveCounterLook::Orange) << c.moves;
  }
}

TEST(ScoreCountUp, TakesOneAndAQuarterSecondsPlusAFrame) {
  ScoreCountUp c(12345);
  int frames = 0;
  while (!c.Step(kFrame) && frames < 1000) ++frames;
  EXPECT_EQ(c.Shown(), 12345);
  // The step that finishes is not counted. 1.27 s is 63.5 frames, so 62 to 65 pass.
  EXPECT_NEAR(frames * kFrame, 1.25f + kFrame, 2 * kFrame);
  ScoreCountUp zero(0);
  EXPECT_TRUE(zero.Step(kFrame));
  EXPECT_FALSE(zero.TextWritten());
}

}  // namespace
}  // namespace zoble

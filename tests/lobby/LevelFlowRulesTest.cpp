/*
 * Checks the level-flow rules as plain function calls, and the banner's timing by feeding a
 * BannerTimeline fixed time steps and comparing the summed time with the expected seconds.
 */
#include "ui/popups/levelflow/LevelFlowRules.h"

#include <gtest/gtest.h>

namespace zoble {
namespace {

TEST(GameOverRules, VideoContinueOnlyUnderAllConditions) {
  // Each case after the first breaks a single condition, so a refusal points at it: level 299 just
  // misses what 300 meets.
  struct Case { bool collectInfo, already; int pay, level; bool offer; };
  for (const Case c : {Case{true, false, 0, 300, true}, Case{true, false, 0, 299, false},
                       Case{false, false, 0, 500, false}, Case{true, true, 0, 500, false},
                       Case{true, false, 1, 500, false}}) {
    EXPECT_EQ(ShouldOfferVideoContinue(c.collectInfo, c.already, c.pay, c.level), c.offer)
        << c.collectInfo << c.already << c.pay << " " << c.level;
  }
  EXPECT_FALSE(GameOverListsGoal(false, 0));
  EXPECT_TRUE(GameOverListsGoal(false, 1));
  EXPECT_TRUE(GameOverListsGoal(true, 0));
}

TEST(ClearRules, StepSaleRowAndNextStep) {
  EXPECT_STREQ(StepSaleRowFor(0).name, "80% sale");
  EXPECT_EQ(StepSaleRowFor(0).coins, 10);
  EXPECT_EQ(StepSaleRowFor(4).coins, 150);
  EXPECT_EQ(StepSaleRowFor(9).coins, 150);
  EXPECT_EQ(StepSaleRowFor(2).hBomb, 2);
  EXPECT_EQ(DecideWinNext(40, 40, 0), WinNextStep::Lobby);
  EXPECT_EQ(DecideWinNext(31, 40, 0), WinNextStep::RatingQuestion);
  EXPECT_EQ(DecideWinNext(31, 40, 1), WinNextStep::StartPopup);
  EXPECT_EQ(DecideWinNext(30, 40, 0), WinNextStep::StartPopup);
}

// Returns the summed time when Step first reports the end, or -1 after 10000 steps. The close is
// requested once, before the first step starting at or after closeAt; 1e9 is never reached, so it
// means no request.
float RunUntilOver(BannerTimeline& b, float closeAt, float dt = 0.02f) {
  float t = 0;
  bool asked = false;
  for (int i = 0; i < 10000; ++i) {
    if (!asked && t >= closeAt) {
      b.RequestClose();
      asked = true;
    }
    t += dt;
    if (b.Step(dt)) return t;
  }
  return -1;
}

TEST(BannerTimeline, FullCycleAndCloseRequests) {
  BannerTimeline alone(true);
  EXPECT_NEAR(RunUntilOver(alone, 1e9f), 6.2f, 0.05f);
  BannerTimeline early(true);
  EXPECT_NEAR(RunUntilOver(early, 1.5f), 6.2f, 0.05f);  // during the slide-in: not shortened
  BannerTimeline showing(true);
  EXPECT_NEAR(RunUntilOver(showing, 3.5f), 3.5f + 1.4f, 0.05f);
  BannerTimeline noFade(false);
  EXPECT_NEAR(RunUntilOver(noFade, 1e9f), 5.4f, 0.05f);
}

TEST(BannerTimeline, HideSoundOnceAtAQuarterOfTheSlideOut) {
  // The slide-out starts after 0.1 + 0.1 s and lasts 1 s, so its quarter falls at 0.45 s. The loop
  // covers 2 s, running past the end to catch a repeated sound.
  BannerTimeline b(false, 0.1f, 0.1f, 1.0f);
  int sounds = 0;
  float at = 0, t = 0;
  for (int i = 0; i < 200; ++i) {
    t += 0.01f;
    b.Step(0.01f);
    if (b.HideSoundDue()) {
      ++sounds;
      at = t;
    }
  }
  EXPECT_EQ(sounds, 1);
  EXPECT_NEAR(at, 0.2f + 0.25f, 0.02f);
}

}  // namespace
}  // namespace zoble

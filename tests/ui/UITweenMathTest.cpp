/*
 * Checks the plain calculations behind the interface animations: the punch curve, the number of
 * coins that fly and the opacity of the cover. No engine is needed, and the cover's time moves
 * only by the dt passed to Step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/CoverFade.h"
#include "ui/UITweenMath.h"

namespace zoble {
namespace {

TEST(Punch, RestsAtBothEndsAndDecaysBetween) {
  EXPECT_EQ(PunchValue(10.f, 0.f), 0.f);
  EXPECT_EQ(PunchValue(10.f, 1.f), 0.f);
  // Half way, the decay is 2^-5 = 0.03125 and the sine about -0.866, so the value is about -0.27.
  const float expected = 10.f * std::pow(2.f, -5.f) * std::sin(2.f * std::numbers::pi_v<float> * 0.5f / 0.3f);
  EXPECT_NEAR(PunchValue(10.f, 0.5f), expected, 1e-5f);
  EXPECT_EQ(PunchValue(0.f, 0.37f), 0.f);
}

TEST(CoinGain, FlightCounts) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {9, 1}, {10, 1}, {19, 1}, {25, 2}, {99, 9}, {100, 10}, {5000, 10}};
  for (auto [coins, flights] : cases) EXPECT_EQ(CoinGainFlightCount(coins), flights) << coins;
}

TEST(CoverFade, FadeInAndOutTakeTheirTimesAndRunTheirActionsOnce) {
  CoverFade fade;  // 0.6 s in, 0.8 s out
  const float dt = 0.02f;
  int inEnds = 0, outEnds = 0;
  fade.BeginFadeIn([&] { ++inEnds; });
  int frames = 0;
  // The limit of 1000 ends the loop if the state never changes; 0.6 s in steps of 0.02 s should
  // take 30.
  while (fade.CurFadeState() == FadeState::FadeIn && frames < 1000) {
    fade.Step(dt);
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_EQ(inEnds, 1);
  EXPECT_EQ(fade.Opacity(), 1.f);
  fade.BeginFadeOut([&] { ++outEnds; });
  frames = 0;
  bool hidden = false;
  while (fade.CurFadeState() == FadeState::FadeOut && frames < 1000) {
    hidden = fade.Step(dt);
    ++frames;
  }
  EXPECT_EQ(frames, 40);
  EXPECT_TRUE(hidden);
  EXPECT_EQ(outEnds, 1);
  EXPECT_EQ(fade.Opacity(), 0.f);
  // A second fade-in starts over instead of jumping to opaque.
  fade.BeginFadeIn(nullptr);
  fade.Step(dt);
  EXPECT_NEAR(fade.Opacity(), dt / 0.6f, 1e-5f);
}

}  // namespace
}  // namespace zoble

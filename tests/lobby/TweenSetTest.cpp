/*
 * Steps a TweenSet by hand with fixed times and checks the driven float, the callback and the
 * count, then samples the easing curves at chosen points.
 */
#include "ui/ingame/TweenSet.h"

#include <gtest/gtest.h>

namespace zoble {
namespace {

TEST(TweenSet, StartsFromValueAtDelayEndAndCompletesOnce) {
  TweenSet set;
  float v = 0;
  int done = 0;
  set.Add([&] { return v; }, [&](float x) { v = x; }, 10.f, 0.5f, 0.2f, Ease::Linear, [&] { ++done; });
  set.Step(0.1f);
  EXPECT_FLOAT_EQ(v, 0);
  v = 4;  // moved by someone else before the delay ends: the tween starts from here
  set.Step(0.2f);
  // The steps add up to 0.3 s, 0.1 s past the delay: 0.1 / 0.5 = 0.2 of the way from 4 to 10, so
  // 5.2.
  EXPECT_NEAR(v, 4 + 6 * 0.2f, 1e-4);
  for (int i = 0; i < 10; ++i) set.Step(0.1f);
  EXPECT_FLOAT_EQ(v, 10);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(set.Count(), 0);
}

TEST(TweenSet, KillStopsOrCompletes) {
  TweenSet set;
  float v = 0;
  const int a = set.Add([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f);
  set.Step(0.5f);
  set.Kill(a);
  set.Step(0.5f);
  EXPECT_NEAR(v, 0.5f, 1e-4);
  const int b = set.Add([&] { return v; }, [&](float x) { v = x; }, 3.f, 1.f);
  EXPECT_TRUE(set.IsPlaying(b));
  // With true the kill jumps to the end value, even though this tween was never stepped.
  set.Kill(b, true);
  EXPECT_FLOAT_EQ(v, 3.f);
  EXPECT_FALSE(set.IsPlaying(b));
}

TEST(Ease, EndsAndOvershoot) {
  for (Ease e : {Ease::Linear, Ease::OutBack, Ease::OutQuart, Ease::OutQuad, Ease::OutCubic, Ease::InCubic,
                 Ease::InOutBack, Ease::InOutCubic}) {
    EXPECT_NEAR(EaseValue(e, 0), 0, 1e-5);
    EXPECT_NEAR(EaseValue(e, 1), 1, 1e-5);
  }
  // The Back curves leave the 0..1 range on their way, so a tweened value can pass its target.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.f);
  EXPECT_LT(EaseValue(Ease::InOutBack, 0.1f), 0.f);
}

}  // namespace
}  // namespace zoble

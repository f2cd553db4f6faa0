/*
 * Checks easing curves as plain functions first, then tweens that move objects and variables as
 * frames pass. The fixture steps a Harness by 0.02 s per frame, so expected values follow from
 * frames divided by duration, mostly with linear easing to keep the sums simple. A tween is made
 * by a DO function or DOTween::To, set up through chained calls, and then advanced by Step until
 * it completes, is killed or loses its owner. The later tests cover what happens at those ends:
 * which value is left behind and which callbacks are called.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/Tween.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// The expected values come from the usual formulas: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625,
// InExpo at 0.5 is 2^-5 = 0.03125, and OutCirc at 0.6 is the root of 1 - 0.4^2. Whatever its
// shape, a curve must start at 0 and end at 1, or a tween would miss its end value.
TEST(Ease, ValuesAtChosenPoints) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.5f, 0.5f},       {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InSine, 0.5f, 0.2928932f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutQuint, 0.5f, 0.5f},
      {Ease::OutCirc, 0.6f, 0.9165151f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << EaseName(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-6) << EaseName(c.ease);
    EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-6) << EaseName(c.ease);
  }
  for (Ease e : {Ease::OutElastic, Ease::InElastic, Ease::InOutElastic, Ease::InOutBack, Ease::InBounce}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5) << EaseName(e);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5) << EaseName(e);
  }
  EXPECT_EQ(EaseFromName("InOutCubic"), Ease::InOutCubic);
  // An unknown name gives Unset and not some usable curve, so a caller can notice it.
  EXPECT_EQ(EaseFromName("Nope"), Ease::Unset);
  AnimationCurve lin = AnimationCurve::Linear(0, 0, 1, 2);
  EXPECT_NEAR(lin.Evaluate(0.25f), 0.5f, 1e-5);
  EXPECT_NEAR(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(0.5f), 0.5f, 1e-5);
}

// Results outside 0..1 are part of these curves; clamping them would remove the swing. OutBack at
// 0.7 gives about 1.08.
TEST(Ease, BackCurvesSwingPastTheirEnds) {
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.f);
  EXPECT_LT(Evaluate(Ease::InOutBack, 0.1f), 0.f);
  EXPECT_GT(Evaluate(Ease::InOutBack, 0.9f), 1.f);
}

class Tweens : public ::testing::Test {
 protected:
  Harness h;  // 50 fps: 0.02 s per frame
  // Declared after the harness because members are built in order, and the object is created in
  // the engine that the harness runs.
  Transform* t = GameObject::Create("t")->transform();
};

TEST_F(Tweens, MoveReachesValuesAtFrameTimes) {
  DOMove(t, {10, 0, 0}, 1.f).SetEase(Ease::Linear);
  h.Step(25);
  EXPECT_NEAR(t->position().x, 5, 1e-3);
  h.Step(25);
  EXPECT_FLOAT_EQ(t->position().x, 10);
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0) << "auto-killed at its end";
}

// The default is put back before the first frame, yet the tween still follows InQuad (0.5^2 =
// 0.25), so the ease is taken when the tween is made. Restoring it also keeps the static setting
// from leaking into other tests.
TEST_F(Tweens, DefaultEaseIsASetting) {
  Ease before = DOTween::defaultEaseType;
  DOTween::defaultEaseType = Ease::InQuad;
  DOLocalMoveX(t, 1, 1.f);
  DOTween::defaultEaseType = before;
  h.Step(25);
  EXPECT_NEAR(t->localPosition().x, 0.25f, 1e-3);
}

// Timeline in seconds: the first move runs 0 to 0.5 with the scale joined at its start, the
// inserted move runs 0.1 to 0.3, the gap ends at 0.7 where the callback fires, and the last move
// runs 0.7 to 1.1. Join and Insert add no length here because they end before the appended parts
// do. At 0.02 s a frame, 0.7 s is frame 35 and 1.1 s is frame 55.
TEST_F(Tweens, SequenceTiming) {
  std::vector<std::string> events;
  Transform* u = GameObject::Create("u")->transform();
  Sequence s = DOTween::Sequence();
  s.Append(DOLocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
      .Join(DOScale(u, 2, 0.3f).SetEase(Ease::Linear))
      .AppendInterval(0.2f)
      .AppendCallback([&] { events.push_back("cb@" + std::to_string(Time::frameCount())); })
      .Insert(0.1f, DOLocalMoveY(u, 1, 0.2f).SetEase(Ease::Linear))
      .Append(DOLocalMoveX(t, 3, 0.4f).SetEase(Ease::Linear));
  s.OnComplete([&] { events.push_back("done@" + std::to_string(Time::frameCount())); });
  EXPECT_NEAR(s.Duration(), 1.1f, 1e-5);
  h.Step(10);  // 0.2 s
  EXPECT_NEAR(t->localPosition().x, 0.4f, 1e-3);
  EXPECT_NEAR(u->localScale().x, 1 + 0.2f / 0.3f, 1e-3);
  EXPECT_NEAR(u->localPosition().y, 0.5f, 1e-3);
  h.Step(10);  // 0.4 s
  EXPECT_NEAR(u->localScale().x, 2, 1e-5);
  EXPECT_NEAR(u->localPosition().y, 1, 1e-5);
  // The last move starts from 1, where the first one ended, although x was 0 when it was made: its
  // start value is read when its turn comes.
  h.Step(20);  // 0.8 s: 0.1 s into the last move from 1 to 3
  EXPECT_NEAR(t->localPosition().x, 1.5f, 1e-3);
  h.Step(20);
  EXPECT_FLOAT_EQ(t->localPosition().x, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"cb@35", "done@55"}));
}

TEST_F(Tweens, LoopKinds) {
  float yoyo = 0, inc = 0;
  int steps = 0;
  DOTween::To([&] { return yoyo; }, [&](float v) { yoyo = v; }, 1.f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; });
  DOTween::To([&] { return inc; }, [&](float v) { inc = v; }, 1.f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  // Both are 0.24 s into their second loop, 0.48 of the way. Yoyo runs backwards, 1 - 0.48 = 0.52;
  // Incremental builds on the first loop, 1 + 0.48 = 1.48.
  h.Step(37);  // 0.74 s
  EXPECT_NEAR(yoyo, 0.52f, 1e-3);
  EXPECT_NEAR(inc, 1.48f, 1e-3);
  EXPECT_EQ(steps, 1);
  // An even number of Yoyo loops ends at the start value, and the end of the last loop counts as a
  // step too.
  h.Step(50);
  EXPECT_FLOAT_EQ(yoyo, 0);
  EXPECT_FLOAT_EQ(inc, 3);
  EXPECT_EQ(steps, 2);
}

TEST_F(Tweens, InfiniteRestartLoopsUntilKilled) {
  float v = 0;
  Tween tw = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.1f).SetEase(Ease::Linear).SetLoops(-1);
  h.Step(12);  // 2.4 loops
  EXPECT_NEAR(v, 0.4f, 1e-3);
  EXPECT_EQ(tw.CompletedLoops(), 2);
  tw.Kill();
  h.Step(3);
  EXPECT_NEAR(v, 0.4f, 1e-3);
  EXPECT_FALSE(tw.IsActive());
}

// Completing a tween by hand jumps to its end value and, as it is then removed, calls both
// OnComplete and OnKill.
TEST_F(Tweens, DelayCompleteKillAndTargets) {
  int completes = 0, kills = 0;
  Tween a = DOLocalMoveX(t, 1, 0.2f).SetDelay(0.1f).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
  h.Step(5);  // 0.1 s: the delay just ran out
  EXPECT_FLOAT_EQ(t->localPosition().x, 0);
  a.Complete();
  EXPECT_FLOAT_EQ(t->localPosition().x, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);

  Tween b = DOLocalMoveY(t, 5, 1.f).OnComplete([&] { ++completes; });
  h.Step(2);
  b.Kill();
  EXPECT_EQ(completes, 1) << "kill without completing calls no complete";
  DOScale(t, 3, 1.f);
  DOLocalMoveX(t, 4, 1.f);
  EXPECT_TRUE(DOTween::IsTweening(t));
  // Killing by target finds the tweens made on this transform and returns how many there were. It
  // is 2, since `b` is already gone, and `true` sends both to their end values.
  EXPECT_EQ(DOTween::Kill(t, true), 2);
  EXPECT_FLOAT_EQ(t->localScale().x, 3);
  EXPECT_FLOAT_EQ(t->localPosition().x, 4);
  EXPECT_FALSE(DOTween::IsTweening(t));
}

// The start value is read when the delay ends, not when the tween is made, and nothing is written
// during the delay. With 0.1 s of 0.5 s done, v is 4 + (10 - 4) * 0.2 = 5.2.
TEST_F(Tweens, AValueTweenStartsFromTheValueAtTheEndOfItsDelay) {
  float v = 0;
  int done = 0;
  Tween tw = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 10.f, 0.5f)
                 .SetDelay(0.2f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++done; });
  h.Step(5);
  EXPECT_FLOAT_EQ(v, 0);
  v = 4;       // moved by someone else before the delay ends: the tween starts from here
  h.Step(10);  // 0.3 s: 0.1 s into the move
  EXPECT_NEAR(v, 4 + 6 * 0.2f, 1e-4);
  h.Step(30);
  EXPECT_FLOAT_EQ(v, 10);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(tw.IsActive());
}

TEST_F(Tweens, AKillLeavesTheValueWhereItIsOrCompletesIt) {
  float v = 10;
  int done = 0;
  Tween a = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 0.f, 1.f).SetEase(Ease::Linear);
  h.Step(25);
  a.Kill();
  h.Step(25);
  EXPECT_NEAR(v, 5, 1e-4);
  Tween b = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 3.f, 1.f).OnComplete([&] { ++done; });
  EXPECT_TRUE(b.IsActive());
  // No frame has passed since `b` was made, so completing must also work on a tween that has not
  // started.
  b.Kill(true);
  EXPECT_FLOAT_EQ(v, 3);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(b.IsActive());
}

// Each round moves for two frames, 0.04 s of 0.2 s or 0.2 in value, then pauses for five. The sum
// has to go on from where it stopped: if paused time were caught up on resuming, the next round
// would read too high.
TEST_F(Tweens, ALinkedTweenMovesOnlyWhileItsComponentStepsAndDiesWithIt) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* owner = GameObject::Create("owner", parent->transform());
  auto* host = owner->AddComponent<Camera>();  // any component will do
  float v = 0;
  int done = 0;
  DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 0.2f)
      .SetEase(Ease::Linear)
      .SetLink(host)
      .OnComplete([&] { ++done; });
  struct Pause {
    const char* what;
    std::function<void(bool)> set;  // false: the owner stops stepping
  };
  const Pause pauses[] = {
      {"component disabled", [&](bool on) { host->enabled(on); }},
      {"object inactive", [&](bool on) { owner->SetActive(on); }},
      {"parent inactive", [&](bool on) { parent->SetActive(on); }},
  };
  float expect = 0;
  for (const Pause& p : pauses) {
    h.Step(2);
    expect += 0.2f;
    EXPECT_NEAR(v, expect, 1e-4) << p.what;
    p.set(false);
    h.Step(5);
    EXPECT_NEAR(v, expect, 1e-4) << p.what;
    p.set(true);
  }
  // Destroyed mid-way (at the end of the next frame): it stays where it was, without its completion.
  Destroy(host);
  // Destruction takes effect at the end of this frame, so the tween gets one last step of 0.1,
  // from 0.6 to 0.7.
  h.Step(1);
  EXPECT_NEAR(v, 0.7f, 1e-4);
  h.Step(10);
  EXPECT_NEAR(v, 0.7f, 1e-4);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(Tweens, TweenOfADestroyedObjectEndsQuietly) {
  int completes = 0;
  Tween tw = DOMove(t, {1, 1, 0}, 0.5f).OnComplete([&] { ++completes; });
  h.Step(2);
  Destroy(t->gameObject());
  h.Step(40);
  // The handle can still be asked after its tween has ended; it then answers false.
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(completes, 0);
}

// SetUpdate(true) makes a tween count real frame time, so it is halfway after 0.1 s while the
// scaled one has not moved.
TEST_F(Tweens, UnscaledTweensRunAtTimeScaleZero) {
  DOLocalMoveX(t, 1, 0.2f).SetEase(Ease::Linear).SetUpdate(true);
  Transform* u = GameObject::Create("u")->transform();
  DOLocalMoveX(u, 1, 0.2f).SetEase(Ease::Linear);
  Time::timeScale(0);
  h.Step(5);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4);
  EXPECT_FLOAT_EQ(u->localPosition().x, 0);
}

// Angles are read back as they were written, not wrapped into 0..360, which is why the turn from
// 350 to 10 ends at 370.
TEST_F(Tweens, RotateTakesTheShortWayAndPunchShakeReturnHome) {
  t->localEulerAngles({0, 0, 350});
  DOLocalRotate(t, {0, 0, 10}, 0.2f).SetEase(Ease::Linear);
  h.Step(5);
  EXPECT_NEAR(t->localEulerAngles().z, 360, 1e-3) << "350 -> 10 goes through 360, not back through 180";
  h.Step(5);
  EXPECT_NEAR(t->localEulerAngles().z, 370, 1e-3);

  Transform* p = GameObject::Create("p")->transform();
  p->localPosition({1, 1, 0});
  DOPunchPosition(p, {0.5f, 0, 0}, 0.4f);
  bool moved = false;
  // The punch lasts 20 frames, so these 19 stay inside it; two more pass its end, where the object
  // must be back at its start.
  for (int i = 0; i < 19; ++i) {
    h.Step();
    moved |= p->localPosition().x != 1;
  }
  EXPECT_TRUE(moved);
  h.Step(2);
  EXPECT_NEAR(p->localPosition().x, 1, 1e-5);

  auto* camGo = GameObject::Create("cam");
  auto* cam = camGo->AddComponent<Camera>();
  camGo->transform()->localPosition({0, 0, -10});
  DOShakePosition(cam, 0.3f, 2.f);
  float maxOff = 0;
  for (int i = 0; i < 14; ++i) {
    h.Step();
    // The camera rests 10 from the origin, so this measures how far the shake pushes it beyond
    // that. A shift that does not raise the distance can still show in x or y, hence the sum
    // below.
    maxOff = std::max(maxOff, camGo->transform()->localPosition().magnitude() - 10);
  }
  EXPECT_GT(std::fabs(camGo->transform()->localPosition().x) + std::fabs(camGo->transform()->localPosition().y) + maxOff, 0);
  h.Step(3);
  EXPECT_NEAR(camGo->transform()->localPosition().x, 0, 1e-5);
  EXPECT_NEAR(camGo->transform()->localPosition().z, -10, 1e-5);
}

TEST_F(Tweens, FadeAndColourOfASprite) {
  auto* sr = t->gameObject()->AddComponent<SpriteRenderer>();
  DOFade(sr, 0.f, 0.2f).SetEase(Ease::Linear);
  h.Step(5);
  EXPECT_NEAR(sr->color().a, 0.5f, 1e-4);
  // The fade has 0.1 s left, as long as this tween runs, so both change alpha. The expected alpha
  // of 1 needs the colour tween to have the last word.
  DOColor(sr, Color(1, 0, 0, 1), 0.1f);
  h.Step(10);
  EXPECT_EQ(sr->color(), Color(1, 0, 0, 1));
}

TEST_F(Tweens, RoutineAwaitsCompletion) {
  auto* host = t->gameObject()->AddComponent<Camera>();  // any component will do as a host
  int doneAt = -1;
  host->StartCoroutine(RoutineOf([&]() -> Routine {
    // The routine is suspended here and goes on in a later frame, so what it captures by reference
    // must live until then; `doneAt` and the fixture outlast the steps below.
    co_await DOLocalMoveX(t, 1, 0.1f).WaitForCompletion();
    doneAt = Time::frameCount();
  }));
  h.Step(10);
  EXPECT_EQ(doneAt, 6) << "ends in frame 5's tween step; routines are resumed before tweens, so in frame 6";
}

}  // namespace

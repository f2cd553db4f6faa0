/*
 * Steps tweeners through a fixed-rate harness and checks the values they give, when they stop and
 * what they move. A probe logs what the base class passes to OnUpdate, so delay, looping and
 * easing can be read back from its list of steps. The ready-made tweeners are checked on the
 * transform, image or sprite they change. Apart from direct samples and resets, a value moves on
 * when the harness steps.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "engine/Rendering.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Tweener.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {
// A tweener that records what it is told, like the game's own tweeners do with their values.
class Probe : public UITweener {
 public:
  // The eased factor and the finished flag of each OnUpdate call, in call order.
  std::vector<std::pair<float, bool>> steps;

 protected:
  void OnUpdate(float f, bool finished) override { steps.emplace_back(f, finished); }
};
}  // namespace

TEST(Tweener, OnceStepsByDurationAfterItsDelayAndDisablesAtTheEnd) {
  Harness h;  // 50 fps: 0.02 s a frame
  GameObject* go = GameObject::Create("t");
  Probe* p = UITweener::Begin<Probe>(go, 0.1f);
  p->delay = 0.04f;
  int finished = 0;
  p->onFinished.AddListener([&] { ++finished; });
  h.Step(1);  // start: the delay begins
  EXPECT_TRUE(p->steps.empty());
  h.Step(2);  // delay passes
  // The 0.1 s duration takes 5 frames of 0.02 s, so the end falls on the eighth frame: 1 start, 2
  // delay, 5 running.
  h.Step(5);
  ASSERT_FALSE(p->steps.empty());
  EXPECT_TRUE(p->steps.back().second);
  EXPECT_FLOAT_EQ(p->steps.back().first, 1);
  EXPECT_FALSE(p->enabled());
  EXPECT_EQ(finished, 1);
  for (size_t i = 0; i + 1 < p->steps.size(); ++i) EXPECT_FALSE(p->steps[i].second);
  size_t n = p->steps.size();
  h.Step(5);
  EXPECT_EQ(p->steps.size(), n) << "a finished tween stays still";
  // Samples factor 0 at once, with no frame stepped in between.
  p->ResetToBeginning();
  EXPECT_EQ(p->steps.back(), (std::pair<float, bool>{0, false}));
  p->enabled(true);  // enabling plays it again
  // Ten frames are enough even if the delay is waited again: 2 + 5 = 7.
  h.Step(10);
  EXPECT_EQ(finished, 2);
}

TEST(Tweener, LoopAndPingPongStylesAndEasing) {
  Harness h;
  GameObject* go = GameObject::Create("t");
  Probe* loop = go->AddComponent<Probe>();
  loop->duration = 0.1f;
  loop->style = UITweener::Style::Loop;
  h.Step(1 + 6);  // 0.12 s: wrapped past the end
  EXPECT_NEAR(loop->tweenFactor(), 0.2f, 1e-4);
  EXPECT_TRUE(loop->enabled());
  loop->style = UITweener::Style::PingPong;
  loop->tweenFactor(0.9f);
  h.Step(1);  // 0.9 + 0.2 = 1.1 -> back to 0.9, now reversing
  EXPECT_NEAR(loop->tweenFactor(), 0.9f, 1e-4);
  EXPECT_EQ(loop->direction(), UITweener::Direction::Reverse);
  loop->method = Ease::InQuad;
  // Sample applies the easing without a frame: 0.5 squared is 0.25.
  loop->Sample(0.5f, false);
  EXPECT_NEAR(loop->steps.back().first, 0.25f, 1e-4);
}

TEST(Tweener, PositionScaleAlphaAndColourTweenersMoveTheirTargets) {
  Harness h;
  GameObject* go = GameObject::Create("t");
  go->transform()->localPosition({10, 0, 0});
  TweenPosition* tp = TweenPosition::Begin(go, 0.1f, {20, 10, 0});
  tp->method = Ease::Linear;
  TweenScale::Begin(go, 0.1f, {2, 2, 1});
  Image* img = go->AddComponent<Image>();
  TweenAlpha::Begin(go, 0.1f, 0);
  // At 0.6 of the way x is 10 + 10 * 0.6 = 16, the scale 1 + 0.6 and the alpha 1 - 0.6.
  h.Step(1 + 3);  // 0.06 s of 0.1
  Vector3 p = go->transform()->localPosition();
  EXPECT_NEAR(p.x, 16, 1e-3);
  EXPECT_NEAR(p.y, 6, 1e-3);
  EXPECT_NEAR(go->transform()->localScale().x, 1.6f, 1e-3);
  EXPECT_NEAR(img->color().a, 0.4f, 1e-3);
  h.Step(10);
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{20, 10, 0}));
  EXPECT_FLOAT_EQ(img->color().a, 0);
  GameObject* s = GameObject::Create("sprite");
  SpriteRenderer* sr = s->AddComponent<SpriteRenderer>();
  TweenColor* tc = TweenColor::Begin(s, 0, Color{1, 0, 0, 1});  // no duration: at the end at once
  EXPECT_EQ(sr->color(), (Color{1, 0, 0, 1}));
  EXPECT_FALSE(tc->enabled());
  // Copies the renderer's present colour, now red, into the start value.
  tc->SetStartToCurrentValue();
  EXPECT_EQ(tc->from, (Color{1, 0, 0, 1}));
}

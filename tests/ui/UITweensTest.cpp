/*
 * Checks the punch tweens and the order in which a tween list holds its tweens, using real game
 * objects. Each test creates its own Harness before the objects. No frames are stepped: the punch
 * tests call Sample with a factor between 0 and 1 and read the transform right after it.
 */
#include "ui/UITweens.h"
#include "ui/UITweenMath.h"


#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "support/Harness.h"

namespace zoble {
namespace {

using namespace zoble::engine;

TEST(PunchTweens, PositionPunchSwingsAroundItsStartAndRestsThere) {
  test::Harness h;
  GameObject* go = GameObject::Create("Punched");
  auto* t = TweenPunchPosition::Begin(go, 1.f, Vector3(10, 0, 0));
  EXPECT_EQ(t->from, Vector3(0, 0, 0));
  EXPECT_EQ(t->vecGap, Vector3(10, 0, 0));
  t->Sample(0.5f, false);
  // About -0.27: at half time the object is on the far side of its start, although the gap is +10.
  const float expected = 10.f * std::pow(2.f, -5.f) * std::sin(2.f * std::numbers::pi_v<float> * 0.5f / 0.3f);
  EXPECT_NEAR(go->transform()->localPosition().x, expected, 1e-4f);
  t->Sample(1.f, true);
  EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST(PunchTweens, AxisSignFollowsToAndAZeroTargetNeverMoves) {
  // `to` below 0 with `from` lower still: the offset mirrors the gap's size.
  const Vector3 a = PunchAmplitude(Vector3(0, -20, 0), Vector3(0, -5, 0), Vector3(), 0.4f, 0.3f);
  EXPECT_NEAR(a.y, -PunchValue(15.f, 0.4f), 1e-5f);
  EXPECT_EQ(a.x, 0.f);
  test::Harness h;
  GameObject* go = GameObject::Create("Still");
  // A start away from the origin exposes a tween that writes the bare offset, since that would
  // move the object to 0, 0.
  go->transform()->localPosition(Vector3(3, 4, 0));
  auto* t = TweenPunchPosition::Begin(go, 1.f, Vector3(0, 0, 0));
  for (float f : {0.1f, 0.37f, 0.8f}) {
    t->Sample(f, false);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, 0));
  }
  // A duration of 0 samples the end at once and switches the tweener off.
  auto* s = TweenPunchScale::Begin(go, 0.f, Vector3(2, 2, 2));
  EXPECT_FALSE(s->enabled());
  EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
}

TEST(TweenListOrder, ListsAreHeldLargestDelayFirst) {
  test::Harness h;
  GameObject* go = GameObject::Create("Listed");
  std::vector<Ref<UITweener>> made;
  // The delays are neither rising nor falling, so 0.5, 0.2, 0.1 in the lists can only come from
  // sorting.
  for (float d : {0.2f, 0.5f, 0.1f}) {
    auto* t = GameObject::Create("T", go->transform())->AddComponent<TweenPunchScale>();
    t->delay = d;
    made.emplace_back(t);
  }
  UITweenList* list = nullptr;
  {
    // Inside a build the creation step waits until the lists are filled, as with content.
    BuildScope scope;
    list = go->AddComponent<UITweenList>();
    list->m_listTweenOpen = made;
    list->m_listTweenClose = made;
  }
  ASSERT_EQ(list->listTweenOpen().size(), 3u);
  EXPECT_EQ(list->listTweenOpen()[0]->delay, 0.5f);
  EXPECT_EQ(list->listTweenOpen()[1]->delay, 0.2f);
  EXPECT_EQ(list->listTweenOpen()[2]->delay, 0.1f);
  // Until a list is played its tweens are off; PlayTweenListOpen then switches on all three at
  // once, whatever their delays.
  for (auto& t : made) EXPECT_FALSE(t->enabled());
  list->PlayTweenListOpen();
  for (auto& t : made) EXPECT_TRUE(t->enabled());
}

}  // namespace
}  // namespace zoble

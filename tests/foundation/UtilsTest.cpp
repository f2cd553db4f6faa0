/*
 * Checks the shared helpers against fixed values: side and size tables, number and time texts,
 * timestamps, JSON, shuffling, curves, renderer switches and timed routines. The early tests are
 * pure calls, while those that touch game objects or time first build a Harness. The routine tests
 * hand a routine to a Runner, advance the harness frame by frame and compare the frame in which it
 * ended. Their frame rates are chosen so that the expected frame can be counted by hand.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>

#include "support/Harness.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "foundation/Singleton.h"
#include "foundation/TransformExtension.h"
#include "foundation/Utils.h"

namespace zoble {
namespace {

TEST(Utils, Sides) {
  EXPECT_EQ(Utils::MirrorSide(Side::TopLeft), Side::BottomRight);
  EXPECT_EQ(Utils::MirrorSide(Side::BottomRight), Side::TopLeft);
  EXPECT_EQ(Utils::MirrorSide(Side::TopRight), Side::BottomLeft);
  EXPECT_EQ(Utils::MirrorSide(Side::Left), Side::Right);
  EXPECT_EQ(Utils::MirrorSide(Side::Null), Side::Null);
  // A number that is no member of the enum is treated like Null instead of being passed through.
  EXPECT_EQ(Utils::MirrorSide(static_cast<Side>(42)), Side::Null);
  for (Side s : Utils::allSides) {
    // Mirroring must negate both offsets, which ties the mirror table to the offset tables for
    // each listed side.
    EXPECT_EQ(Utils::SideOffsetX(Utils::MirrorSide(s)), -Utils::SideOffsetX(s));
    EXPECT_EQ(Utils::SideOffsetY(Utils::MirrorSide(s)), -Utils::SideOffsetY(s));
    // Requires a zero offset pair to be absent or present exactly as the comparison with false
    // demands, evaluated for each listed side.
    EXPECT_NE(Utils::SideOffsetX(s) != 0 || Utils::SideOffsetY(s) != 0, false);
  }
  EXPECT_EQ(Utils::SideOffsetX(Side::Top), 0);
  EXPECT_EQ(Utils::SideOffsetY(Side::BottomLeft), -1);
  EXPECT_EQ(Utils::SideOffsetY(Side::TopLeft), 1);
  EXPECT_EQ(Utils::SideOffsetX(Side::BottomRight), 1);
  EXPECT_EQ(Utils::allSides[4], Side::TopLeft);
}

TEST(Utils, RescueSizes) {
  EXPECT_EQ(Utils::GetRescueGingerManSize(3, 6), RescueGingerManSize::Size3x6);
  EXPECT_EQ(Utils::GetRescueGingerManSize(8, 4), RescueGingerManSize::Size8x4);
  EXPECT_EQ(Utils::GetRescueGingerManSize(3, 3), RescueGingerManSize::Null);
  EXPECT_EQ(Utils::GetRescueGingerManSizeWidth(RescueGingerManSize::Size6x3), 6);
  EXPECT_EQ(Utils::GetRescueGingerManSizeHeight(RescueGingerManSize::Size6x3), 3);
  EXPECT_EQ(Utils::GetRescueGingerManSizeWidth(RescueGingerManSize::Null), 0);
  EXPECT_EQ(Utils::GetRescueGingerManSizeHeight(static_cast<RescueGingerManSize>(9)), 0);
  // The values 1 to 8 are the real sizes. Turning each into width and height and back must give
  // the same value, so an entry changed in only one of the three functions fails here.
  for (int s = 1; s <= 8; ++s) {
    const auto size = static_cast<RescueGingerManSize>(s);
    EXPECT_EQ(Utils::GetRescueGingerManSize(Utils::GetRescueGingerManSizeWidth(size),
                                            Utils::GetRescueGingerManSizeHeight(size)),
              size);
  }
}

TEST(Utils, NumberAndTimeTexts) {
  EXPECT_EQ(Utils::GetCurrencyNumberString(1234567), "1,234,567");
  EXPECT_EQ(Utils::GetCurrencyNumberString(999), "999");
  EXPECT_EQ(Utils::GetCurrencyNumberString(1000), "1,000");
  EXPECT_EQ(Utils::GetCurrencyNumberString(0), "0");
  EXPECT_EQ(Utils::GetCurrencyNumberString(-1234), "-1,234");
  // The smallest int has no positive counterpart in an int, so a formatter that simply negates its
  // argument would overflow on this value.
  EXPECT_EQ(Utils::GetCurrencyNumberString(INT_MIN), "-2,147,483,648");
  EXPECT_EQ(Utils::GetTimeFormat(59), "00:59");
  EXPECT_EQ(Utils::GetTimeFormat(3599), "59:59");
  // 3661 is 3600 + 60 + 1. The hours field appears only from a full hour on; 3599 still shows just
  // minutes and seconds.
  EXPECT_EQ(Utils::GetTimeFormat(3661), "01:01:01");
  EXPECT_EQ(Utils::GetTimeFormat(86399), "23:59:59");
  // From 86400 seconds on a day count goes in front, and the hours start again from zero.
  EXPECT_EQ(Utils::GetTimeFormat(86400 + 3661), "1d:01:01:01");
  EXPECT_EQ(Utils::GetTimeFormat(12 * 86400), "12d:00:00:00");
}

TEST(Utils, UnixTime) {
  using namespace std::chrono;
  EXPECT_EQ(Utils::ConvertToTimestamp(sys_days{1970y / 1 / 2}), 86400);
  EXPECT_EQ(Utils::ConvertToTimestamp(Utils::Epoch), 0);
  // Minus 1.5 seconds becomes -1: the fraction is cut off towards zero, where rounding down would
  // give -2.
  EXPECT_EQ(Utils::ConvertToTimestamp(sys_days{1970y / 1 / 1} - milliseconds(1500)), -1);
  // Local times count on their own clock.
  EXPECT_EQ(Utils::ConvertToTimestamp(local_days{1970y / 1 / 2} + hours(1)), 90000);
  // Past 2038 the seconds no longer fit an int: clamped, not wrapped.
  EXPECT_EQ(Utils::ConvertToTimestamp(sys_days{2100y / 1 / 1}), INT_MAX);
  // The double version neither clamps nor drops the fraction, so it is the one to use for dates
  // past the int range.
  EXPECT_DOUBLE_EQ(Utils::ConvertToTimestampDouble(sys_days{2100y / 1 / 1} + milliseconds(250)), 4102444800.25);
  EXPECT_EQ(Utils::UnixTimeStampToDateTime(86400.5), system_clock::time_point(sys_days{1970y / 1 / 2}) + milliseconds(500));
  EXPECT_EQ(Utils::ConvertToTimestamp(Utils::UnixTimeStampToDateTime(1772452800)), 1772452800);
}

TEST(Utils, JsonToDictKeepsOrder) {
  auto d = Utils::JsonToDict(R"({"b":1,"a":"x","c":[1,2]})");
  ASSERT_EQ(d.size(), 3u);
  // The keys come back in the order of the text, b before a, so a sorted map would fail here.
  EXPECT_EQ(d.begin()->first, "b");
  EXPECT_EQ(d["a"], "x");
  // Valid JSON that is not an object and text that does not parse both give an empty result
  // instead of an exception.
  EXPECT_TRUE(Utils::JsonToDict("[1,2]").empty());
  EXPECT_TRUE(Utils::JsonToDict("{oops").empty());
}

TEST(Utils, ShuffleKeepsTheItems) {
  std::vector<int> v(50);
  std::iota(v.begin(), v.end(), 0);
  auto w = v;
  int calls = 0;
  // The callback gets the number of items still open and returns an index below it. Fifty items
  // need 49 draws, since a single remaining item has nowhere to go.
  Utils::Shuffle(&w, [&](int n) {
    ++calls;
    return n - 1;  // always the last: nothing moves
  });
  EXPECT_EQ(calls, 49);
  EXPECT_EQ(w, v);
  // Always drawing index 0 swaps the first item with the last open one. With four items, 0 1 2 3
  // becomes 3 1 2 0, then 2 1 3 0, then 1 2 3 0, so 0 ends at the back and 1 at the front.
  Utils::Shuffle(&w, [](int) { return 0; });
  EXPECT_EQ(w.back(), 0);
  EXPECT_EQ(w.front(), 1);
  std::sort(w.begin(), w.end());
  EXPECT_EQ(w, v);
  Utils::Shuffle<int>(nullptr);
}

TEST(Utils, BezierAndTransformSetters) {
  using engine::Vector3;
  // At 0.5 the weights are 0.25, 0.5 and 0.25, giving x = 1 + 1 = 2 and y = 1. A parameter of 2 is
  // clamped to 1 and gives the end point.
  EXPECT_EQ(Utils::Bezier(0.5f, Vector3(0, 0), Vector3(2, 2), Vector3(4, 0)), Vector3(2, 1));
  EXPECT_EQ(Utils::Bezier(2.f, Vector3(0, 0), Vector3(2, 2), Vector3(4, 0)), Vector3(4, 0));
  test::Harness h;
  auto* parent = engine::GameObject::Create("p");
  parent->transform()->position(Vector3(10, 5, 0));
  auto* child = engine::GameObject::Create("c", parent->transform());
  child->transform()->localPosition(Vector3(1, 2, 3));
  TransformExtension::SetLocalPositionX(child->transform(), 7);
  EXPECT_EQ(child->transform()->localPosition(), Vector3(7, 2, 3));
  // This setter works in world space. The child stands at (17, 7, 3) through its parent, and only
  // the 17 is replaced.
  TransformExtension::SetPositionX(child->transform(), 0);
  EXPECT_EQ(child->transform()->position(), Vector3(0, 7, 3));
}

TEST(Utils, SpriteRenderersUnderAnObject) {
  test::Harness h;
  auto* root = engine::GameObject::Create("root");
  auto* own = root->AddComponent<engine::SpriteRenderer>();
  auto* child = engine::GameObject::Create("child", root->transform());
  auto* shown = child->AddComponent<engine::SpriteRenderer>();
  auto* hiddenChild = engine::GameObject::Create("hidden", root->transform());
  auto* hidden = hiddenChild->AddComponent<engine::SpriteRenderer>();
  hiddenChild->SetActive(false);
  Utils::DisableAllSpriteRenderer(root);
  EXPECT_FALSE(own->enabled());
  EXPECT_FALSE(shown->enabled());
  EXPECT_TRUE(hidden->enabled());  // inactive children are not reached
  // Switched off by hand, because disabling skipped it; otherwise the check below could not show
  // that enabling does reach inactive children.
  hidden->enabled(false);
  Utils::EnableAllSpriteRenderer(root);
  EXPECT_TRUE(own->enabled());
  EXPECT_TRUE(shown->enabled());
  EXPECT_TRUE(hidden->enabled());
  Utils::EnableAllSpriteRenderer(nullptr);
  Utils::DisableAllSpriteRenderer(nullptr);
}

// A component that starts a routine and records when it ended.
class Runner : public engine::Component {
 public:
  void Run(engine::Routine r) {
    // The routine is moved into shared storage held by the lambda, so it outlives this call and a
    // copy of the lambda refers to the same routine.
    StartCoroutine(engine::RoutineOf([this, rr = std::make_shared<engine::Routine>(std::move(r))]() -> engine::Routine {
      co_await std::move(*rr);
      endedAt = engine::Time::frameCount();
    }));
  }
  // Stays -1 until the awaited routine has finished; the tests read that as still running.
  long endedAt = -1;
};

TEST(Utils, WaitForNeedsAnUnbrokenStretch) {
  test::HarnessOptions o;
  o.fps = 32;  // 1/32 s frames add up exactly
  test::Harness h(o);
  auto* go = engine::GameObject::Create("runner");
  auto* runner = go->AddComponent<Runner>();
  h.Step();  // frame 1
  runner->Run(Utils::WaitFor([] { return true; }, 0.1f));  // started between frames: dt of frame 1
  // 1/32 at the start, then 2/32, 3/32 and 4/32 in frames 2 to 4; frame 5 sees it above 0.1.
  h.Step(3);
  EXPECT_EQ(runner->endedAt, -1);
  h.Step();
  EXPECT_EQ(runner->endedAt, 5);

  auto* go2 = engine::GameObject::Create("runner2");
  auto* flicker = go2->AddComponent<Runner>();
  // The condition holds on even frames only. One frame adds 1/32 = 0.03125, short of 0.05, and the
  // next frame breaks the stretch, so 40 frames are not enough.
  flicker->Run(Utils::WaitFor([] { return engine::Time::frameCount() % 2 == 0; }, 0.05f));
  h.Step(40);
  EXPECT_EQ(flicker->endedAt, -1);

  auto* go3 = engine::GameObject::Create("runner3");
  auto* negative = go3->AddComponent<Runner>();
  negative->Run(Utils::WaitFor([] { return false; }, -1.f));
  // A negative duration ends in the frame of the start, without a step and although the condition
  // is never true.
  EXPECT_EQ(negative->endedAt, h.frame());
}

TEST(Utils, WaitForCountsUnscaledTime) {
  test::HarnessOptions o;
  o.fps = 32;
  test::Harness h(o);
  // Scaled time stands still from here on, yet the wait must end in frame 5, as it does at normal
  // speed.
  engine::Time::timeScale(0);
  auto* runner = engine::GameObject::Create("runner")->AddComponent<Runner>();
  h.Step();
  runner->Run(Utils::WaitFor([] { return true; }, 0.1f));
  h.Step(5);
  EXPECT_EQ(runner->endedAt, 5);
}

TEST(Utils, LookAtTargetFollowsTheFlight) {
  test::HarnessOptions o;
  o.fps = 50;
  test::Harness h(o);
  auto* thrown = engine::GameObject::Create("thrown");
  auto* runner = thrown->AddComponent<Runner>();
  h.Step();
  runner->Run(Utils::LookAtTarget(thrown, 0.1f));
  // Moving right: the up axis turns to point right (z angle -90).
  for (int i = 0; i < 3; ++i) {
    thrown->transform()->Translate(engine::Vector3(10, 0, 0));
    h.Step();
  }
  EXPECT_NEAR(thrown->transform()->up().x, 1.f, 1e-3f);
  EXPECT_NEAR(thrown->transform()->up().y, 0.f, 1e-3f);
  // Frames last 0.02 s, so the three steps above and these five cover 0.16 s, well past the 0.1 s
  // asked for.
  h.Step(5);
  EXPECT_GT(runner->endedAt, 0);
}

struct Counter {
  int value = 0;
};

TEST(Singleton, OneInstanceForTheRun) {
  Singleton<Counter>::Instance().value = 4;
  EXPECT_EQ(Singleton<Counter>::Instance().value, 4);
  EXPECT_TRUE(IntKeyComparer::Instance().Equals(3, 3));
  EXPECT_EQ(IntKeyComparer::Instance().GetHashCode(7), 7u);
}

}  // namespace
}  // namespace zoble

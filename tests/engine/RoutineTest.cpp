/*
 * Pins down in which frame each step of a routine runs, for the waits, nested routines, stops and
 * exceptions. Each entry of kCases holds a routine, a number of frames to step and the exact trace
 * it must leave, and RunsAsDocumented starts it on a fresh Harness and Host. The separate tests
 * after the table cover deactivating or destroying the owner, the time scale, stopping by handle,
 * and the second scheduler behind GlobalScheduler. A Harness is created before routines start,
 * because it supplies the engine and its frames.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

// Records "<mark>@<frame>" so a case states when each step of its routine ran.
struct Trace {
  std::vector<std::string> marks;
  void operator()(const std::string& m) { marks.push_back(m + "@" + std::to_string(Time::frameCount())); }
  std::string str() const {
    std::string s;
    for (auto& m : marks) s += (s.empty() ? "" : " ") + m;
    return s;
  }
};

class Host : public Component {};

Routine Child(Trace& t) {
  t("c0");
  co_await NextFrame();
  t("c1");
  co_await NextFrame();
  t("c2");
}

Routine ImmediateChild(Trace& t) {
  t("c");
  // Without a co_ keyword this would not be a coroutine, and it has no wait to supply one.
  co_return;
}

struct Case {
  const char* name;
  std::function<Routine(Trace&, Host*)> routine;
  int frames;
  const char* expected;
};

// At 50 fps every frame lasts 0.02 s; frame 0 is "before the first frame".
const Case kCases[] = {
    {"runs synchronously to the first wait",
     [](Trace& t, Host*) -> Routine {
       t("a");
       co_await NextFrame();
       t("b");
     },
     3, "a@0 b@1"},
    {"one frame per NextFrame",
     [](Trace& t, Host*) -> Routine {
       for (int i = 0; i < 3; ++i) {
         co_await NextFrame();
         t("n");
       }
     },
     5, "n@1 n@2 n@3"},
    {"scaled seconds end when frame time reaches them",
     [](Trace& t, Host*) -> Routine {
       co_await WaitForSeconds(0.1f);
       t("s");
     },
     10, "s@5"},
    {"zero seconds still waits a frame",
     [](Trace& t, Host*) -> Routine {
       co_await WaitForSeconds(0);
       t("s");
     },
     3, "s@1"},
    {"one second is exactly fifty frames",
     [](Trace& t, Host*) -> Routine {
       // 0.02 has no exact binary form, so fifty added frame times may miss 1 by a rounding error;
       // the wait must still end at frame 50, not 51.
       co_await WaitForSeconds(1.f);
       t("s");
     },
     60, "s@50"},
    {"unscaled seconds",
     [](Trace& t, Host*) -> Routine {
       co_await WaitForSecondsRealtime(0.06f);
       t("r");
     },
     10, "r@3"},
    {"until: already true goes on without waiting",
     [](Trace& t, Host*) -> Routine {
       // The condition is tested before the routine suspends, hence frame 0.
       co_await WaitUntil([] { return true; });
       t("u");
     },
     2, "u@0"},
    {"until: tested once per frame",
     [](Trace& t, Host*) -> Routine {
       co_await WaitUntil([] { return Time::frameCount() >= 3; });
       t("u");
     },
     6, "u@3"},
    {"while: goes on once false",
     [](Trace& t, Host*) -> Routine {
       co_await WaitWhile([] { return Time::frameCount() < 2; });
       t("w");
     },
     6, "w@2"},
    {"end of frame: this frame's end when awaited inside a frame",
     [](Trace& t, Host*) -> Routine {
       co_await NextFrame();
       t("a");
       co_await WaitForEndOfFrame();
       t("e");
       // This runs in the end-of-frame step of frame 1, which is already under way, so the wait
       // moves on to frame 2.
       co_await WaitForEndOfFrame();
       t("e2");
     },
     4, "a@1 e@1 e2@2"},
    {"end of frame: still reached after frames in which no routine waited for it",
     [](Trace& t, Host*) -> Routine {
       co_await NextFrame();
       co_await NextFrame();
       t("a");
       co_await WaitForEndOfFrame();
       t("e");
     },
     4, "a@2 e@2"},
    {"nested child: parent goes on in the frame the child ends",
     [](Trace& t, Host*) -> Routine {
       t("p0");
       // Child ends in frame 2 and the parent resumes there and then; a frame lost in the
       // hand-over would show as p1@3.
       co_await Child(t);
       t("p1");
     },
     5, "p0@0 c0@0 c1@1 c2@2 p1@2"},
    {"nested child that never waits: parent goes on at once",
     [](Trace& t, Host*) -> Routine {
       co_await ImmediateChild(t);
       t("p");
     },
     1, "c@0 p@0"},
    {"awaiting a started routine: resumes the frame it ends",
     [](Trace& t, Host* host) -> Routine {
       // StartCoroutine runs Child up to its first wait before returning, so c0 is marked ahead of
       // started.
       Coroutine c = host->StartCoroutine(Child(t));
       t("started");
       co_await c;
       t("after");
     },
     5, "c0@0 started@0 c1@1 c2@2 after@2"},
    {"stop from inside: runs to its next wait and never resumes",
     [](Trace& t, Host* host) -> Routine {
       co_await NextFrame();
       // This stops the calling routine as well, but a running body can't be cut short: it goes on
       // to its next co_await and isn't resumed from there.
       host->StopAllCoroutines();
       t("still running");
       co_await NextFrame();
       t("never");
     },
     4, "still running@1"},
    {"exception ends the routine",
     [](Trace& t, Host*) -> Routine {
       co_await NextFrame();
       t("before");
       throw std::runtime_error("routine failed");
     },
     4, "before@1"},
    {"exception in a child ends the parent too",
     [](Trace& t, Host*) -> Routine {
       // The child throws before any wait, so all of this happens in frame 0, inside
       // StartCoroutine, and the exception must not escape from there into the test.
       co_await RoutineOf([&t]() -> Routine {
         t("child");
         throw std::runtime_error("child failed");
         // Never reached, but it makes the lambda a coroutine; without it the call would throw at
         // once instead of returning a Routine.
         co_return;
       });
       t("parent never");
     },
     2, "child@0"},
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RoutineCases : public ::testing::TestWithParam<Case> {};

TEST_P(RoutineCases, RunsAsDocumented) {
  Harness h;
  Trace t;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  host->StartCoroutine(GetParam().routine(t, host));
  h.Step(GetParam().frames);
  EXPECT_EQ(t.str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, so "until: tested once per frame" becomes
                           // until__tested_once_per_frame. Two case names that differ just in
                           // punctuation would clash.
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// Adds one per frame until stopped, so the count tells how many frames it ran. The counter is held
// by reference and must outlive the routine's last resume.
Routine Ticker(int& n) {
  for (;;) {
    co_await NextFrame();
    ++n;
  }
}

TEST(Routines, DeactivationStopsThemButDisablingTheComponentDoesNot) {
  Harness h;
  GameObject* go = GameObject::Create("host");
  Host* host = go->AddComponent<Host>();
  int n = 0;
  host->StartCoroutine(Ticker(n));
  h.Step(2);
  host->enabled(false);
  h.Step(2);
  EXPECT_EQ(n, 4);
  // Deactivating the object ends the routine for good: the counter stays at 4 even after the
  // object is active again.
  go->SetActive(false);
  h.Step(2);
  go->SetActive(true);
  h.Step(2);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(h.engine().routines().Count(), 0);
}

TEST(Routines, DestroyingTheOwnerStopsThem) {
  Harness h;
  GameObject* go = GameObject::Create("host");
  int n = 0;
  go->AddComponent<Host>()->StartCoroutine(Ticker(n));
  h.Step();
  Destroy(go);
  h.Step(3);
  EXPECT_EQ(n, 2) << "it still ran in the frame of the Destroy call";
  EXPECT_EQ(h.engine().routines().Count(), 0);
}

TEST(Routines, StartOnInactiveObjectDoesNothing) {
  Harness h;
  GameObject* go = GameObject::Create("host");
  Host* host = go->AddComponent<Host>();
  go->SetActive(false);
  int n = 0;
  EXPECT_FALSE(host->StartCoroutine(Ticker(n)));
  EXPECT_EQ(h.CountLogs(LogType::Warning), 1);
}

TEST(Routines, StopOneHandleLeavesOthers) {
  Harness h;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  int a = 0, b = 0;
  Coroutine ca = host->StartCoroutine(Ticker(a));
  host->StartCoroutine(Ticker(b));
  h.Step();
  host->StopCoroutine(ca);
  EXPECT_FALSE(ca.IsRunning());
  h.Step(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
}

TEST(Routines, ScaledWaitsStandStillAtTimeScaleZeroUnscaledOnesGoOn) {
  Harness h;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  Trace t;
  host->StartCoroutine(RoutineOf([&]() -> Routine {
    co_await WaitForSeconds(0.04f);
    t("scaled");
  }));
  host->StartCoroutine(RoutineOf([&]() -> Routine {
    co_await WaitForSecondsRealtime(0.04f);
    t("unscaled");
  }));
  // Both waits need two frames of their own clock. The unscaled one ends at frame 2; the scaled
  // one gains nothing in frames 1 to 5 and ends two frames after the scale returns, at 7.
  Time::timeScale(0);
  h.Step(5);
  EXPECT_EQ(t.str(), "unscaled@2");
  EXPECT_EQ(Time::deltaTime(), 0.f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
  Time::timeScale(1);
  h.Step(2);
  EXPECT_EQ(t.str(), "unscaled@2 scaled@7");
}

TEST(Routines, GlobalSchedulerRunsAfterEngineRoutinesAndStopsAllAtOnce) {
  Harness h;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> order;
  int g1 = 0, g2 = 0;
  // Started before the engine routine, so the order checked below comes from the schedulers and
  // not from the order of starting.
  GlobalScheduler::Start(RoutineOf([&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      order.push_back("global");
    }
  }));
  host->StartCoroutine(RoutineOf([&]() -> Routine {
    for (;;) {
      co_await NextFrame();
      order.push_back("engine");
    }
  }));
  GlobalScheduler::Start(Ticker(g1));
  GlobalScheduler::Start(Ticker(g2));
  h.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"engine", "global"}));
  EXPECT_EQ(GlobalScheduler::Count(), 3);
  GlobalScheduler::StopAll();
  h.Step(2);
  EXPECT_EQ(GlobalScheduler::Count(), 0);
  EXPECT_EQ(g1, 1);
  EXPECT_EQ(g2, 1);
  EXPECT_EQ(h.engine().routines().Count(), 1) << "engine routines are not touched";
}

TEST(Routines, GlobalStopAllFromInsideOneOfThem) {
  Harness h;
  int n = 0, after = 0;
  GlobalScheduler::Start(Ticker(n));
  GlobalScheduler::Start(RoutineOf([&]() -> Routine {
    co_await NextFrame();
    // The ticker was started first and has already run in this frame, so n stays at 1. The calling
    // routine still reaches its next wait, so after is 1 too.
    GlobalScheduler::StopAll();
    ++after;
    co_await NextFrame();
    ++after;
  }));
  h.Step(3);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(GlobalScheduler::Count(), 0);
}

// A routine of the second scheduler woken in the end-of-frame step of the first one waits for the
// end of the next frame, and is not forgotten there.
TEST(Routines, EndOfFrameAwaitedFromTheOtherSchedulersEndOfFrameStepIsTheNextFrames) {
  Harness h;
  Trace t;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  Coroutine owned = host->StartCoroutine(RoutineOf([&t]() -> Routine {
    co_await NextFrame();
    co_await WaitForEndOfFrame();
    t("owned ends");
  }));
  GlobalScheduler::Start(RoutineOf([&t, owned]() mutable -> Routine {
    co_await owned;
    t("global wakes");
    co_await WaitForEndOfFrame();
    t("global end of frame");
  }));
  h.Step(4);
  EXPECT_EQ(t.str(), "owned ends@1 global wakes@1 global end of frame@2");
}

TEST(Routines, WaiterOnAStoppedRoutineGoesOn) {
  Harness h;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  int n = 0;
  bool resumed = false;
  Coroutine ticker = GlobalScheduler::Start(Ticker(n));
  host->StartCoroutine(RoutineOf([&]() -> Routine {
    co_await ticker;
    resumed = true;
  }));
  h.Step(2);
  EXPECT_FALSE(resumed);
  // No step follows, so the waiter must be resumed from inside Stop itself.
  GlobalScheduler::Stop(ticker);
  EXPECT_TRUE(resumed) << "in the same frame";
}

TEST(Routines, InvokeCallsAfterDelay) {
  Harness h;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  int called = 0;
  // At 0.02 s a frame, 24 steps reach 0.48 s and the 25th reaches 0.5 s.
  host->Invoke([&] { ++called; }, 0.5f);
  h.Step(24);
  EXPECT_EQ(called, 0);
  h.Step(1);
  EXPECT_EQ(called, 1);
}

}  // namespace

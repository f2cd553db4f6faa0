// Routines that take their parameters by value: the copies live in the routine's frame, so they must be
// destroyed exactly once, when the frame goes, however the routine ends (run these under the asan preset).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

class Host : public Component {};

// Counts live copies and catches a copy destroyed twice or used after it was destroyed.
struct Tracked {
  static inline int live = 0;
  static inline int faults = 0;
  static constexpr unsigned kAlive = 0xA11CE;
  unsigned tag = kAlive;
  int value = 0;
  std::vector<int> payload{1, 2, 3};

  explicit Tracked(int v) : value(v) { ++live; }
  Tracked(const Tracked& o) : value(o.value), payload(o.payload) {
    if (o.tag != kAlive) ++faults;
    ++live;
  }
  Tracked(Tracked&& o) noexcept : value(o.value), payload(std::move(o.payload)) {
    if (o.tag != kAlive) ++faults;
    ++live;
  }
  ~Tracked() {
    if (tag != kAlive) ++faults;
    tag = 0;
    --live;
  }
  int get() const {
    if (tag != kAlive) ++faults;
    return value;
  }
};

// Records "<mark>@<frame>", frames counted from the last reset.
struct Log {
  std::vector<std::string> marks;
  long base = 0;
  void reset() {
    marks.clear();
    base = Time::frameCount();
  }
  void add(const std::string& m) { marks.push_back(m + "@" + std::to_string(Time::frameCount() - base)); }
  std::string str() const {
    std::string s;
    for (auto& m : marks) s += (s.empty() ? "" : " ") + m;
    return s;
  }
};

// Each routine reads its parameters after every wait, so a frame resumed after its end or with
// destroyed copies shows up as a fault (or an ASan report).
Routine Waits(Log& log, std::shared_ptr<int> p, std::string s, Tracked t, int frames) {
  log.add("start " + s + std::to_string(*p + t.get()));
  for (int i = 0; i < frames; ++i) {
    co_await NextFrame();
    log.add(s + std::to_string(*p + t.get()));
  }
}

Routine EndsAtOnce(Log& log, std::shared_ptr<int> p, std::string s, Tracked t) {
  log.add(s + std::to_string(*p + t.get()));
  co_return;
}

Routine StopsItself(Log& log, Host* host, std::shared_ptr<int> p, std::string s, Tracked t, bool thenWait) {
  log.add("before " + s + std::to_string(*p + t.get()));
  host->StopAllCoroutines();
  log.add("after " + s + std::to_string(*p + t.get()));
  if (thenWait) {
    co_await NextFrame();
    log.add("resumed");  // must never run
  }
}

Routine Parent(Log& log, std::shared_ptr<int> p, std::string s, Tracked t) {
  co_await Waits(log, p, s + "-child", t, 1);
  log.add("parent " + s + std::to_string(*p + t.get()));
}

Routine WaitsForHandle(Log& log, Coroutine other, std::shared_ptr<int> p, Tracked t) {
  co_await other;
  log.add("waiter " + std::to_string(*p + t.get()));
}

// The condition owns copies too. It is a named local, not a temporary of the co_await expression:
// GCC 12 destroys such temporaries twice when they own memory (see Routine.h).
Routine WaitsOnCondition(Log& log, std::shared_ptr<int> p, std::string s, Tracked t) {
  WaitUntil condition([p, s, t] { return *p > 40 && !s.empty() && t.get() >= 0; });
  co_await condition;
  log.add("cond " + s + std::to_string(*p + t.get()));
  co_await WaitForSeconds(1.f);
  log.add("late " + s);
}

class RoutineParams : public ::testing::Test {
 protected:
  void SetUp() override {
    Tracked::live = 0;
    Tracked::faults = 0;
  }
  // After the run: the caller's shared_ptr is the last owner and every struct copy is gone, once each.
  void ExpectReleased() {
    EXPECT_EQ(p.use_count(), 1);
    EXPECT_EQ(Tracked::live, 0);
    EXPECT_EQ(Tracked::faults, 0);
    EXPECT_EQ(h.engine().routines().Count(), 0);
  }
  Harness h;
  Log log;
  std::shared_ptr<int> p = std::make_shared<int>(40);
  Host* host = GameObject::Create("host")->AddComponent<Host>();
};

TEST_F(RoutineParams, WaitingRoutineKeepsItsCopiesUntilItEnds) {
  host->StartCoroutine(Waits(log, p, "w", Tracked(2), 2));
  EXPECT_EQ(p.use_count(), 2);
  EXPECT_EQ(Tracked::live, 1);
  h.Step(4);
  EXPECT_EQ(log.str(), "start w42@0 w42@1 w42@2");
  ExpectReleased();

  log.reset();
  host->StartCoroutine(WaitsOnCondition(log, p, "c", Tracked(1)));
  h.Step(2);
  *p = 41;
  h.Step(60);
  EXPECT_EQ(log.str(), "cond c42@3 late c@53");
  *p = 40;
  ExpectReleased();
}

TEST_F(RoutineParams, RoutineEndingAtStartReleasesAtOnce) {
  Coroutine c = host->StartCoroutine(EndsAtOnce(log, p, "e", Tracked(1)));
  EXPECT_FALSE(c.IsRunning());
  EXPECT_EQ(log.str(), "e41@0");
  ExpectReleased();
  // Awaiting a handle that already ended goes on at once and touches nothing of the ended frame.
  host->StartCoroutine(WaitsForHandle(log, c, p, Tracked(3)));
  EXPECT_EQ(log.str(), "e41@0 waiter 43@0");
  h.Step(2);
  ExpectReleased();
}

TEST_F(RoutineParams, RoutineStoppedFromInsideItself) {
  for (bool thenWait : {false, true}) {
    SCOPED_TRACE(thenWait ? "then waits" : "then ends");
    log.reset();
    int other = 0;
    host->StartCoroutine(RoutineOf([&other]() -> Routine {
      for (;;) {
        co_await NextFrame();
        ++other;
      }
    }));
    host->StartCoroutine(StopsItself(log, host, p, "s", Tracked(1), thenWait));
    h.Step(3);
    EXPECT_EQ(log.str(), "before s41@0 after s41@0");
    EXPECT_EQ(other, 0) << "the other routine of the host was stopped too";
    ExpectReleased();
  }
  // The same from a later frame, inside the routine step.
  log.reset();
  host->StartCoroutine(RoutineOf([this]() -> Routine {
    co_await NextFrame();
    co_await StopsItself(log, host, p, "l", Tracked(5), true);
  }));
  h.Step(3);
  EXPECT_EQ(log.str(), "before l45@1 after l45@1");
  ExpectReleased();
}

TEST_F(RoutineParams, ChildAwaitedByAParentThatEndsTheSameFrame) {
  host->StartCoroutine(Parent(log, p, "a", Tracked(1)));
  h.Step(3);
  EXPECT_EQ(log.str(), "start a-child41@0 a-child41@1 parent a41@1");
  ExpectReleased();

  // A parent waiting for a separately started routine ends in the frame that routine ends.
  log.reset();
  Coroutine first = host->StartCoroutine(Waits(log, p, "f", Tracked(0), 1));
  host->StartCoroutine(WaitsForHandle(log, first, p, Tracked(2)));
  h.Step(3);
  EXPECT_EQ(log.str(), "start f40@0 f40@1 waiter 42@1");
  ExpectReleased();

  // The awaited routine is stopped while its waiter's parameters still live.
  log.reset();
  Coroutine stopped = host->StartCoroutine(Waits(log, p, "x", Tracked(0), 5));
  host->StartCoroutine(WaitsForHandle(log, stopped, p, Tracked(7)));
  h.Step();
  host->StopCoroutine(stopped);
  h.Step(2);
  EXPECT_EQ(log.str(), "start x40@0 x40@1 waiter 47@1");
  ExpectReleased();
}

TEST_F(RoutineParams, OwnerDestroyedWhileTheRoutineWaits) {
  host->StartCoroutine(WaitsOnCondition(log, p, "o", Tracked(1)));
  host->StartCoroutine(Waits(log, p, "n", Tracked(2), 10));
  host->StartCoroutine(RoutineOf([this]() -> Routine { co_await Waits(log, p, "c", Tracked(3), 10); }));
  h.Step();
  Destroy(host->gameObject());
  h.Step();  // they still run in the frame of the Destroy call
  *p = 41;   // the condition would now let the first one go on
  h.Step(80);
  EXPECT_EQ(log.str(), "start n42@0 start c43@0 n42@1 c43@1 n42@2 c43@2");
  ExpectReleased();
}

TEST(RoutineParamsTeardown, EngineTornDownWhileRoutinesWait) {
  Tracked::live = 0;
  Tracked::faults = 0;
  Log log;
  auto p = std::make_shared<int>(1);
  {
    Harness h;
    Host* other = GameObject::Create("other")->AddComponent<Host>();
    other->StartCoroutine(Waits(log, p, "t", Tracked(1), 10));
    GlobalScheduler::Start(Parent(log, p, "g", Tracked(2)));
    GlobalScheduler::Start(WaitsOnCondition(log, p, "u", Tracked(3)));
    h.Step();
    EXPECT_GT(p.use_count(), 3);
  }
  EXPECT_EQ(p.use_count(), 1);
  EXPECT_EQ(Tracked::live, 0);
  EXPECT_EQ(Tracked::faults, 0);
}

}  // namespace

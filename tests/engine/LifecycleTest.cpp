/*
 * Checks which lifecycle steps a component receives, in which order and in which frame, through
 * activation, enabling, destruction, exceptions and shutdown. Probe components write
 * "<tag>.<Step>" through Note into the log of the LifecycleTest fixture, and the tests compare
 * that log with an exact list. Clearing the log between phases limits each comparison to what
 * happened since. Most steps tied to a frame need h.Step, while Awake, OnEnable and OnDisable run
 * inside the call that causes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

// Null outside a running LifecycleTest body; Note then drops the entry. This lets probes be torn
// down with the engine after the test has let go of its log.
std::vector<std::string>* g_log = nullptr;
void Note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

// Writes each lifecycle step as "<tag>.<Step>".
class Probe : public Component {
 public:
  explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
  std::string tag_;
  bool sawSibling = false;

 protected:
  void Awake() override {
    Note(tag_ + ".Awake");
    // Counts this probe too, so more than one means there is another Probe on the same object.
    sawSibling = GetComponents<Probe>().size() > 1;
  }
  void OnEnable() override { Note(tag_ + ".OnEnable"); }
  void Start() override { Note(tag_ + ".Start"); }
  void Update() override { Note(tag_ + ".Update"); }
  void LateUpdate() override { Note(tag_ + ".LateUpdate"); }
  void OnDisable() override { Note(tag_ + ".OnDisable"); }
  void OnDestroy() override { Note(tag_ + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(tag_ + (p ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { Note(tag_ + ".Quit"); }
};

class Thrower : public Component {
 protected:
  void Update() override { throw std::runtime_error("boom in update"); }
};

// Has an Update and no other step, which the frame list test relies on. Adding a LateUpdate here
// would change its expected sizes.
class Counter : public Component {
 public:
  int updates = 0;

 protected:
  void Update() override { ++updates; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  // Runs before the members are destroyed, so steps caused by the engine's end are not recorded.
  void TearDown() override { g_log = nullptr; }
  // Declared before h and therefore destroyed after it: the list outlives the engine whose
  // components write to it.
  std::vector<std::string> log;
  Harness h;
};

using Steps = std::vector<std::string>;

TEST_F(LifecycleTest, FullLifeOfOneComponent) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  // Both steps have run by the time AddComponent returns; Start waits for the first frame.
  EXPECT_EQ(log, (Steps{"p.Awake", "p.OnEnable"}));
  log.clear();
  h.Step();
  EXPECT_EQ(log, (Steps{"p.Start", "p.Update", "p.LateUpdate"}));
  log.clear();
  h.engine().SetApplicationPaused(true);
  h.engine().SetApplicationPaused(false);
  go->SetActive(false);
  h.Step();
  go->SetActive(true);
  h.Step();
  // The frame played while inactive adds nothing, and coming back gives OnEnable but no second
  // Start: Start runs once in a component's life.
  EXPECT_EQ(log, (Steps{"p.Pause", "p.Resume", "p.OnDisable", "p.OnEnable", "p.Update", "p.LateUpdate"}));
  log.clear();
  Destroy(go);
  EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
  h.Step();
  EXPECT_EQ(log, (Steps{"p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, QuitStepsRunOnceOnShutdown) {
  GameObject::Create("a")->AddComponent<Probe>();
  h.Step();
  log.clear();
  h.engine().Shutdown();
  h.engine().Shutdown();
  // The second Shutdown adds nothing, and neither OnDisable nor OnDestroy appears in the log by
  // this point.
  EXPECT_EQ(log, (Steps{"p.Quit"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesWhenFirstActivated) {
  GameObject* go = GameObject::Create("a");
  go->SetActive(false);
  go->AddComponent<Probe>();
  h.Step();
  // Neither adding the component nor a whole frame wakes it while its object is inactive. The
  // activation below then runs both steps before SetActive returns.
  EXPECT_TRUE(log.empty());
  go->SetActive(true);
  EXPECT_EQ(log, (Steps{"p.Awake", "p.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsItsAwake) {
  GameObject* go = GameObject::Create("a");
  auto* p = go->AddComponent<Probe>();
  p->enabled(false);
  h.Step();
  // Switched off before its first frame, the probe has had Awake but not Start. Start is kept for
  // the first frame in which it is enabled, as the second list shows, and Awake is not repeated.
  EXPECT_EQ(log, (Steps{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  log.clear();
  p->enabled(true);
  h.Step();
  EXPECT_EQ(log, (Steps{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, BuildScopeRunsAllAwakeAndEnableBeforeAnyStart) {
  Probe* second = nullptr;
  {
    // Holds back Awake and OnEnable until the closing brace, so the log must be checked for
    // emptiness inside the block and for its contents after it.
    BuildScope scope;
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Probe>("a");
    GameObject* b = GameObject::Create("b", a->transform());
    b->AddComponent<Probe>("b1");
    second = b->AddComponent<Probe>("b2");
    b->AddComponent<Probe>("b3");
    EXPECT_TRUE(log.empty()) << "nothing runs while the build is open";
  }
  // Each component gets its OnEnable right after its own Awake, before the next one's Awake. An
  // OnEnable must therefore not count on later components having been woken.
  EXPECT_EQ(log, (Steps{"a.Awake", "a.OnEnable", "b1.Awake", "b1.OnEnable", "b2.Awake", "b2.OnEnable",
                        "b3.Awake", "b3.OnEnable"}));
  EXPECT_TRUE(second->sawSibling) << "Awake sees components added after it in the same build";
  log.clear();
  h.Step();
  // The steps run in rounds over all objects: no Update begins before the last Start of the frame
  // is done.
  EXPECT_EQ(log, (Steps{"a.Start", "b1.Start", "b2.Start", "b3.Start", "a.Update", "b1.Update", "b2.Update",
                        "b3.Update", "a.LateUpdate", "b1.LateUpdate", "b2.LateUpdate", "b3.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  class Spawner : public Component {
   protected:
    void Update() override {
      if (!done) GameObject::Create("child")->AddComponent<Probe>("late");
      // Update runs in both frames; without this flag the second one would create another child
      // and add its steps to the log.
      done = true;
    }
    bool done = false;
  };
  GameObject::Create("s")->AddComponent<Spawner>();
  h.Step();
  // The new probe is woken inside AddComponent, in the middle of the running Update round, yet
  // joins no round of that frame.
  EXPECT_EQ(log, (Steps{"late.Awake", "late.OnEnable"})) << "no Start, Update or LateUpdate in its first frame";
  log.clear();
  h.Step();
  EXPECT_EQ(log, (Steps{"late.Start", "late.Update", "late.LateUpdate"}));
}

// The frame lists hold only enabled components, yet one switched on keeps its place in the creation
// order: switched on during Update after the running component, it updates this frame; before it, from
// the next frame on; never started, it starts next frame.
TEST_F(LifecycleTest, ComponentsSwitchedOnDuringUpdateKeepTheirPlaceInTheOrder) {
  class Switcher : public Component {
   public:
    std::function<void()> once;

   protected:
    void Update() override {
      Note("2.Update");
      // exchange empties once before the call, so the switch happens in one frame only. The
      // function being run lives in the temporary until the call returns, even though the member
      // is already null.
      if (once) std::exchange(once, nullptr)();
    }
  };
  GameObject* one = GameObject::Create("1");
  one->AddComponent<Probe>("1");
  auto* sw = GameObject::Create("2")->AddComponent<Switcher>();
  GameObject* three = GameObject::Create("3");
  three->AddComponent<Probe>("3");
  GameObject* four = GameObject::Create("4");
  four->AddComponent<Probe>("4");
  GameObject* five = GameObject::Create("5");
  // Inactive from the start, so 5 has had neither Awake nor Start when it is switched on during
  // the Update below.
  five->SetActive(false);
  five->AddComponent<Probe>("5");
  h.Step();
  one->SetActive(false);
  four->SetActive(false);
  h.Step(2);  // long enough for the lists to let them go
  sw->once = [&] {
    one->SetActive(true);
    four->SetActive(true);
    three->SetActive(false);
    five->SetActive(true);
  };
  auto frame = [&] {
    log.clear();
    h.Step();
    Steps steps;
    for (auto& s : log)
      if (s.ends_with("Update") || s.ends_with("Start")) steps.push_back(s);
    return steps;
  };
  // The switch happens inside 2.Update. The place of 1 has already passed, so it gets LateUpdate
  // only; 3 is switched off before its turn and gets nothing; 4 is still ahead and gets both; 5
  // has not started and waits.
  EXPECT_EQ(frame(), (Steps{"2.Update", "4.Update", "1.LateUpdate", "4.LateUpdate"}));
  // One frame later 5 starts before the Update round, and 1 is back in its old place ahead of 2
  // rather than at the end.
  EXPECT_EQ(frame(), (Steps{"5.Start", "1.Update", "2.Update", "4.Update", "5.Update", "1.LateUpdate", "4.LateUpdate",
                            "5.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesChildrenAndReactivationRestoresThem) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Probe>("c");
  log.clear();
  parent->SetActive(false);
  // The child's own flag stays true while its place in the hierarchy makes it inactive.
  // Reactivating the parent relies on that flag to know that the child comes back too.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(log, (Steps{"c.OnDisable"}));
  parent->SetActive(true);
  EXPECT_TRUE(child->activeInHierarchy());
  EXPECT_EQ(log, (Steps{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ExceptionInAStepIsLoggedAndTheFrameGoesOn) {
  // Created first, so its exception is thrown before the Counter's turn in each frame.
  GameObject::Create("bad")->AddComponent<Thrower>();
  auto* c = GameObject::Create("good")->AddComponent<Counter>();
  h.Step(3);
  EXPECT_EQ(c->updates, 3);
  // One log per frame: a component that throws is not switched off and is called again in the next
  // frame.
  EXPECT_EQ(h.CountLogs(LogType::Exception), 3);
  EXPECT_TRUE(h.Logged(LogType::Exception, "boom in update"));
  EXPECT_NE(h.logs().front().stackTrace.find("Update"), std::string::npos);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsChildrenAndRefsBecomeNone) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  auto* probe = child->AddComponent<Probe>("c");
  Ref<GameObject> refParent = parent, refChild = child;
  Ref<Probe> refProbe = probe;
  // Marks the whole tree, but the objects live until the end of the next frame. After the Step
  // below, the raw pointers parent, child and probe must not be used; the Refs may still be asked
  // and answer none.
  Destroy(parent);
  EXPECT_TRUE(refChild) << "still there until the end of the frame";
  h.Step();
  EXPECT_EQ(refParent, nullptr);
  EXPECT_FALSE(refChild);
  EXPECT_TRUE(refProbe == nullptr);
  EXPECT_EQ(refProbe.get(), nullptr);
  EXPECT_EQ(std::count(log.begin(), log.end(), "c.OnDestroy"), 1);
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsScaledSeconds) {
  GameObject* go = GameObject::Create("x");
  Ref<GameObject> ref = go;
  Destroy(go, 0.1f);  // 5 frames at 50 fps
  // Four frames give 0.08 s, short of the delay; the fifth reaches 0.1 s.
  h.Step(4);
  EXPECT_TRUE(ref);
  h.Step();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyComponentOnlyKeepsTheObject) {
  GameObject* go = GameObject::Create("x");
  auto* p = go->AddComponent<Probe>();
  Ref<Probe> ref = p;
  // Given a component instead of an object, Destroy removes that component alone, again at the end
  // of the frame.
  Destroy(p);
  h.Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(go->IsAlive());
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, ObjectsRunInCreationOrder) {
  for (const char* t : {"1", "2", "3"}) GameObject::Create(t)->AddComponent<Probe>(t);
  log.clear();
  h.Step();
  EXPECT_EQ(log, (Steps{"1.Start", "2.Start", "3.Start", "1.Update", "2.Update", "3.Update", "1.LateUpdate",
                        "2.LateUpdate", "3.LateUpdate"}));
}

#if defined(__GNUC__) && !defined(__clang__)
// The frame loop visits only components whose class has the step of its own: objects that merely
// carry a transform, or a component with an Update only, must not sit in the LateUpdate list.
TEST_F(LifecycleTest, FrameListsHoldOnlyClassesWithTheirOwnStep) {
  Engine& e = Engine::Current();
  // Sizes are compared with these starting values, so whatever the engine already holds does not
  // count.
  const size_t u0 = e.updateListSize(), l0 = e.lateUpdateListSize();
  GameObject::Create("plain");
  GameObject::Create("counter")->AddComponent<Counter>();
  GameObject::Create("probe")->AddComponent<Probe>();
  // Counter and Probe have an Update, the plain object adds nothing. Of the two, only Probe has a
  // LateUpdate, hence 1 below. The lists grow on AddComponent, as no frame is played here.
  EXPECT_EQ(e.updateListSize() - u0, 2u);
  EXPECT_EQ(e.lateUpdateListSize() - l0, 1u);
}
#endif

}  // namespace

/*
 * Checks the object model: component lookups, transforms and their hierarchy, cloning, references
 * to destroyed objects, scenes, random numbers, the fake clock, delayed calls and the data folder.
 * Harness makes its engine the current one, and static calls such as GameObject::Create and
 * FindObjectsOfType work on that engine, so each test builds a Harness before it creates objects.
 * Tagged and Other are the component types that the lookup and cloning tests search for. Frames
 * are played only where a test depends on the end of a frame or on passing time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

class Tagged : public Component {
 public:
  int value = 0;
  Ref<GameObject> buddy;  // points into its own hierarchy in templates

 protected:
  // Exchanges a reference into the template for its counterpart in the copy. Without this step the
  // copy's buddy would still point at the template's child.
  void OnCloned(const CloneMap& map) override { buddy = map.Map(buddy); }
};

// A component without data of its own, for lookups that must tell types apart or find nothing.
class Other : public Component {};

class Hierarchy : public ::testing::Test {
 protected:
  Harness h;
};

TEST_F(Hierarchy, GetComponentsInChildrenSkipsInactiveUnlessAsked) {
  GameObject* root = GameObject::Create("root");
  root->AddComponent<Tagged>()->value = 1;
  GameObject* a = GameObject::Create("a", root->transform());
  a->AddComponent<Tagged>()->value = 2;
  GameObject* b = GameObject::Create("b", root->transform());
  b->AddComponent<Tagged>()->value = 3;
  GameObject* bb = GameObject::Create("bb", b->transform());
  bb->AddComponent<Tagged>()->value = 4;
  // Switching off b hides bb with it, though the own flag of bb stays on. That leaves values 1 and
  // 2 for lookups that skip inactive objects.
  b->SetActive(false);
  auto values = [](std::vector<Tagged*> v) {
    std::vector<int> out;
    for (auto* t : v) out.push_back(t->value);
    return out;
  };
  EXPECT_EQ(values(root->GetComponentsInChildren<Tagged>()), (std::vector<int>{1, 2}));
  // Results come parent first, then child by child: 4 sits under 3 and follows it.
  EXPECT_EQ(values(root->GetComponentsInChildren<Tagged>(true)), (std::vector<int>{1, 2, 3, 4}));
  // The search upwards begins at the object itself, so bb finds its own 4 and not the 3 of its
  // parent.
  EXPECT_EQ(bb->GetComponentInParent<Tagged>()->value, 4);
  EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Tagged>()->value, 1);
  EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 2u);
  EXPECT_EQ(FindObjectsOfType<Tagged>(true).size(), 4u);
  EXPECT_EQ(GameObject::Find("bb"), nullptr) << "inactive objects are not found by name";
  EXPECT_EQ(GameObject::Find("a"), a);
  // A path is followed from child to child by name and reaches inactive objects too, unlike
  // GameObject::Find.
  EXPECT_EQ(root->transform()->Find("b/bb"), bb->transform());
}

// Lookups by type are remembered between calls; each addition, removal and destruction must show in
// the next lookup, also within the frame, and a second engine must not see the first one's objects.
TEST_F(Hierarchy, FindObjectsOfTypeFollowsAdditionsAndDestruction) {
  auto* first = GameObject::Create("1")->AddComponent<Tagged>();
  EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 1u);
  GameObject* second = GameObject::Create("2");
  second->AddComponent<Tagged>();
  second->AddComponent<Other>();
  EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 2u);
  // The component itself lives until the end of the frame, but the lookup leaves it out from this
  // call on.
  Destroy(first);
  EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 1u) << "asked to go: no longer found";
  h.Step();
  EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 1u);
  DestroyImmediate(second);
  EXPECT_TRUE(FindObjectsOfType<Tagged>().empty());
  EXPECT_TRUE(FindObjectsOfType<Other>().empty());
  GameObject::Create("3")->AddComponent<Tagged>();
  {
    Harness other;  // a second engine, current while it lives
    EXPECT_TRUE(FindObjectsOfType<Tagged>().empty());
  }
  // With the second engine gone, the first is current again and its own object 3 is found.
  EXPECT_EQ(FindObjectsOfType<Tagged>().size(), 1u);
}

TEST_F(Hierarchy, WorldPlacementComposesParents) {
  GameObject* p = GameObject::Create("p");
  p->transform()->position({10, 0, 0});
  p->transform()->localEulerAngles({0, 0, 90});
  p->transform()->localScale({2, 2, 1});
  GameObject* c = GameObject::Create("c", p->transform());
  c->transform()->localPosition({1, 0, 0});
  // Scale, rotation and offset apply in that order: local (1, 0) times 2 is (2, 0), turned by 90
  // degrees it is (0, 2), and moved by the parent it is (10, 2).
  Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 10, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
  EXPECT_NEAR(c->transform()->eulerAngles().z, 90, 1e-4);
  // Setting a world position runs the same chain backwards: (10, 4) minus (10, 0) is (0, 4),
  // turned back it is (4, 0), and divided by 2 it is (2, 0).
  c->transform()->position({10, 4, 0});
  EXPECT_NEAR(c->transform()->localPosition().x, 2, 1e-4);
  EXPECT_NEAR(c->transform()->localPosition().y, 0, 1e-4);
  // Reparenting keeps the world placement.
  c->transform()->SetParent(nullptr);
  EXPECT_NEAR(c->transform()->position().y, 4, 1e-4);
  // With no parent to supply it, the factor 2 has to move into the child's own scale.
  EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-4);
  EXPECT_EQ(p->transform()->childCount(), 0);
}

// A rotated, scaled parent that only moves keeps its kept rotation and scale: what its child reads
// after the move is exactly what a hierarchy built at the new place reads.
TEST_F(Hierarchy, MovingARotatedParentGivesTheSamePlacementAsBuildingItThere) {
  // Builds the parent with its final placement before the child exists, so a fresh hierarchy has
  // never been moved.
  auto build = [](Vector3 at) {
    GameObject* p = GameObject::Create("p");
    p->transform()->localEulerAngles({0, 0, 30});
    p->transform()->localScale({2, 3, 1});
    p->transform()->localPosition(at);
    GameObject* c = GameObject::Create("c", p->transform());
    c->transform()->localPosition({1.5f, -0.25f, 0});
    return c->transform();
  };
  Transform* moved = build({10, 0, 0});
  const Vector3 before = moved->position();
  // The version belongs to the child, yet must change when only its parent moves. Code that keeps
  // values derived from the world placement can compare it to see that they are out of date.
  const unsigned version = moved->worldVersion();
  moved->parent()->localPosition({-3.5f, 7.25f, 2});
  EXPECT_NE(moved->worldVersion(), version);
  const Vector3 after = moved->position();
  const Vector3 fresh = build({-3.5f, 7.25f, 2})->position();
  // Compared exactly, not with a tolerance: the path after a move must do the same arithmetic as a
  // first computation, or the two could differ in the last bits.
  EXPECT_EQ(after.x, fresh.x);
  EXPECT_EQ(after.y, fresh.y);
  EXPECT_EQ(after.z, fresh.z);
  // The parent went from x 10 to -3.5 and from y 0 to 7.25. Its rotation and scale did not change,
  // so the child moves by the same amounts.
  EXPECT_NEAR(after.x - before.x, -13.5f, 1e-4);
  EXPECT_NEAR(after.y - before.y, 7.25f, 1e-4);
  // Setting the world position of the rotated parent moves the child the same way.
  moved->parent()->position({1, 1, 0});
  const Vector3 again = moved->position();
  const Vector3 freshAgain = build({1, 1, 0})->position();
  EXPECT_EQ(again.x, freshAgain.x);
  EXPECT_EQ(again.y, freshAgain.y);
}

TEST_F(Hierarchy, SiblingIndexAndCycleRefusal) {
  GameObject* p = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", p->transform());
  GameObject* b = GameObject::Create("b", p->transform());
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  // Would make p a child of its own child. The call is refused with one logged error and p stays
  // without a parent, which keeps walks up the hierarchy finite.
  p->transform()->SetParent(a->transform());
  EXPECT_EQ(p->transform()->parent(), nullptr);
  EXPECT_EQ(h.CountLogs(LogType::Error), 1);
}

TEST_F(Hierarchy, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
  GameObject* tmpl = GameObject::Create("Tmpl");
  tmpl->transform()->localPosition({1, 2, 0});
  auto* t = tmpl->AddComponent<Tagged>();
  t->value = 7;
  GameObject* child = GameObject::Create("Child", tmpl->transform());
  child->AddComponent<Other>();
  t->buddy = child;
  // The given position replaces the template's own (1, 2, 0).
  GameObject* copy = Instantiate(tmpl, Vector3{5, 5, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, tmpl);
  EXPECT_EQ(copy->name(), "Tmpl");
  EXPECT_EQ(copy->transform()->position(), (Vector3{5, 5, 0}));
  auto* ct = copy->GetComponent<Tagged>();
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(ct->value, 7);
  ASSERT_EQ(copy->transform()->childCount(), 1);
  // The reference has to lead to the child of the copy, so OnCloned must have been called with a
  // map that covers the whole copied tree.
  EXPECT_EQ(ct->buddy.get(), copy->transform()->GetChild(0)->gameObject());
  EXPECT_NE(copy->GetComponentInChildren<Other>(), child->GetComponent<Other>());
  // Given a component, Instantiate returns the matching component of the new copy.
  Tagged* again = Instantiate(t);
  EXPECT_EQ(again->value, 7);
  EXPECT_NE(again, t);
}

TEST_F(Hierarchy, RefToDestroyedObjectIsNoneAndDoesNotAliasANewOne) {
  GameObject* a = GameObject::Create("a");
  Ref<GameObject> ref = a;
  DestroyImmediate(a);
  EXPECT_FALSE(ref);
  // Created right after the removal, when the new object could take over the place of the old one.
  // The Ref must notice that it is not the same object.
  GameObject* b = GameObject::Create("b");
  EXPECT_NE(ref.get(), b);
  EXPECT_TRUE(ref == nullptr);
  Ref<Component> none;
  EXPECT_FALSE(none);
}

TEST_F(Hierarchy, DontDestroyOnLoadKeepsObjectsWhenASceneUnloads) {
  Scene& level = h.engine().AddScene("Level");
  // Objects are created in the active scene, so all three below belong to Level until stated
  // otherwise.
  h.engine().SetActiveScene(level);
  GameObject* keep = GameObject::Create("keep");
  GameObject* hidden = GameObject::Create("hidden");
  hidden->hideFlags(HideFlags::HideAndDontSave);
  GameObject* drop = GameObject::Create("drop");
  Ref<GameObject> rk = keep, rh = hidden, rd = drop;
  // Moves the object to the kept scene at once, before any unloading. The hidden one stays in
  // Level and survives through its hide flag instead.
  DontDestroyOnLoad(keep);
  EXPECT_EQ(keep->scene(), &h.engine().keptScene());
  h.engine().UnloadScene(level);
  EXPECT_TRUE(rk);
  EXPECT_TRUE(rh);
  EXPECT_FALSE(rd);
  // The unloaded scene was the active one, so the engine falls back to its first scene.
  EXPECT_EQ(&h.engine().activeScene(), &h.engine().firstScene());
}

TEST(RandomSource, SameSeedSameNumbersAndBounds) {
  RandomSource a(42), b(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Next(0, 1000), b.Next(0, 1000));
  RandomSource r(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound is left out for integers, so the possible values are 3, 4 and 5. The float
    // Range below may return either of its bounds.
    int v = r.Next(3, 6);
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    sawLow |= v == 3;
    sawHigh |= v == 5;
    float f = r.Range(-1.f, 1.f);
    EXPECT_GE(f, -1.f);
    EXPECT_LE(f, 1.f);
  }
  // 2000 draws from three values make a missing end all but impossible, and the fixed seed gives
  // the same outcome on each run.
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(r.Next(5, 5), 5);
  // An empty or reversed range gives the lower bound back instead of failing.
  EXPECT_EQ(r.Next(5, 2), 5);
}

TEST(RandomSource, EngineSeedMakesGlobalRandomRepeatable) {
  std::vector<int> first, second;
  {
    zoble::test::HarnessOptions o;
    o.seed = 99;
    // Building the engine seeds the global random source. The first engine is gone before the
    // second is built, so the equal lists can come only from the seed.
    Harness h(o);
    for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 100));
  }
  {
    zoble::test::HarnessOptions o;
    o.seed = 99;
    Harness h(o);
    for (int i = 0; i < 10; ++i) second.push_back(Random::Range(0, 100));
  }
  EXPECT_EQ(first, second);
}

TEST(WallClock, FakeClockIsSetAndAdvancedByHand) {
  Harness h;
  auto start = WallClock::UtcNow();
  h.Step(100);
  EXPECT_EQ(WallClock::UtcNow(), start) << "frames do not move the fake clock";
  WallClock::Advance(std::chrono::hours(24));
  EXPECT_EQ(WallClock::UtcNow() - start, std::chrono::hours(24));
  // The offset is in seconds: 9 * 3600 = 32400. The difference below is exact because the fake
  // clock stands still between the two calls.
  WallClock::SetUtcOffset(9 * 3600, "KST");
  EXPECT_EQ(WallClock::LocalNow() - WallClock::UtcNow(), std::chrono::hours(9));
  EXPECT_EQ(WallClock::TimeZoneName(), "KST");
}

}  // namespace

namespace {

// Stands for a transform type with data of its own. Adding it to an object replaces the plain
// Transform there instead of joining it.
class WideTransform : public Transform {
 public:
  float width = 10;
};

TEST(TransformReplacement, DerivedTransformKeepsPlacementAndHierarchy) {
  Harness h;
  GameObject* parent = GameObject::Create("parent");
  GameObject* go = GameObject::Create("go", parent->transform());
  GameObject* child = GameObject::Create("child", go->transform());
  go->transform()->localPosition({3, 4, 0});
  Ref<Transform> old = go->transform();
  auto* wide = go->AddComponent<WideTransform>();
  EXPECT_EQ(go->transform(), wide);
  EXPECT_EQ(go->GetComponent<Transform>(), wide);
  EXPECT_EQ(wide->localPosition(), (Vector3{3, 4, 0}));
  EXPECT_EQ(wide->parent(), parent->transform());
  // The links must be renewed in both directions: the parent's child list and the child's parent
  // pointer would otherwise still lead to the transform that is gone.
  EXPECT_EQ(parent->transform()->GetChild(0), wide);
  EXPECT_EQ(child->transform()->parent(), wide);
  EXPECT_FALSE(old) << "the plain transform is gone";
  // Exactly one, so the old transform has also left the component list.
  EXPECT_EQ(go->components().size(), 1u);
}

TEST(Invoke, CancelStopsPendingCalls) {
  Harness h;
  auto* c = GameObject::Create("x")->AddComponent<Other>();
  int n = 0;
  c->Invoke([&] { ++n; }, 0.1f);
  c->Invoke([&] { ++n; }, 0.2f);
  EXPECT_TRUE(c->IsInvoking());
  // Six frames make 0.12 s: the call due at 0.1 s has run, the one due at 0.2 s is still waiting
  // for CancelInvoke to remove.
  h.Step(6);
  EXPECT_EQ(n, 1);
  c->CancelInvoke();
  EXPECT_FALSE(c->IsInvoking());
  // Brings the time to 0.32 s, well past 0.2 s, so a call that survived the cancel would show in
  // n.
  h.Step(10);
  EXPECT_EQ(n, 1);
}

TEST(Paths, DataFolderOptionThenEnvironmentThenXdg) {
  const char* oldEnv = std::getenv("ZOBLE_DATA_DIR");
  // Copied because the pointer from getenv may become invalid once the environment is changed
  // below.
  std::string saved = oldEnv ? oldEnv : "";
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::string savedXdg = oldXdg ? oldXdg : "";
  unsetenv("ZOBLE_DATA_DIR");
  setenv("XDG_DATA_HOME", "/tmp/zoble-xdg-test", 1);
  // From XDG_DATA_HOME the folder gets "/zoble" added, while ZOBLE_DATA_DIR, checked next, is used
  // as it stands and wins although both are set.
  EXPECT_EQ(DefaultDataDir(), "/tmp/zoble-xdg-test/zoble");
  setenv("ZOBLE_DATA_DIR", "/tmp/zoble-env-test", 1);
  EXPECT_EQ(DefaultDataDir(), "/tmp/zoble-env-test");
  {
    Harness h;  // gives its own folder, as --data-dir would
    EXPECT_EQ(PersistentDataPath(), h.dataDir());
  }
  // The environment belongs to the whole process, so both variables are put back for later tests.
  // The checks above are EXPECTs, which do not leave the test when they fail, so this still runs.
  if (saved.empty()) unsetenv("ZOBLE_DATA_DIR"); else setenv("ZOBLE_DATA_DIR", saved.c_str(), 1);
  if (savedXdg.empty()) unsetenv("XDG_DATA_HOME"); else setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace

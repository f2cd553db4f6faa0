/*
 * Pins down where a MonoSingleton lookup gets its object. Instance answers with a live component
 * in an active object and makes a hidden object when there is none, while IfAny only looks. Each
 * test builds its own Harness first, since objects are created and stepped in the engine that the
 * harness sets up. The last test is apart from this and covers lookups in a dictionary keyed by an
 * enum.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "foundation/DictEnumKeyGenericVal.h"
#include "foundation/MonoSingleton.h"

namespace zoble {
namespace {

class PlainManager : public MonoSingleton<PlainManager> {
 public:
  int awakes = 0;

 protected:
  void Awake() override {
    MonoSingleton<PlainManager>::Awake();
    // Counts the wake-ups, so a test can tell that two Instance calls woke the component once.
    ++awakes;
  }
};

class SceneManager : public MonoSingleton<SceneManager> {};

TEST(MonoSingleton, MakesOneHiddenObjectWhenNoneExists) {
  test::Harness h;
  const std::size_t before = engine::Engine::Current().allObjects().size();
  PlainManager* a = PlainManager::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(PlainManager::Instance(), a);
  // Two lookups have run by now, yet the engine holds just one more object: the second call reused
  // the first one's result.
  EXPECT_EQ(engine::Engine::Current().allObjects().size(), before + 1);
  EXPECT_EQ(a->gameObject()->hideFlags(), engine::HideFlags::HideAndDontSave);
  EXPECT_EQ(a->gameObject()->name(), "PlainManager");
  EXPECT_EQ(a->awakes, 1);
}

TEST(MonoSingleton, FindsAnExistingComponentAndTheLaterOneWins) {
  test::Harness h;
  auto* first = engine::GameObject::Create("first")->AddComponent<SceneManager>();
  EXPECT_EQ(SceneManager::Instance(), first);
  auto* second = engine::GameObject::Create("second")->AddComponent<SceneManager>();
  EXPECT_EQ(SceneManager::Instance(), second);
}

TEST(MonoSingleton, DestroyedInstanceCountsAsNone) {
  test::Harness h;
  auto* first = engine::GameObject::Create("first")->AddComponent<SceneManager>();
  auto* spare = engine::GameObject::Create("spare")->AddComponent<SceneManager>();
  EXPECT_EQ(SceneManager::Instance(), spare);
  engine::Destroy(spare->gameObject());
  // A frame runs between Destroy and the next lookup, so the lookup is tested after the
  // destruction has been carried out.
  h.Step();
  EXPECT_EQ(SceneManager::Instance(), first);  // found again in the scenes
  engine::Destroy(first->gameObject());
  h.Step();
  SceneManager* made = SceneManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->hideFlags(), engine::HideFlags::HideAndDontSave);
}

TEST(MonoSingleton, InactiveComponentsAreNotFound) {
  test::Harness h;
  auto* go = engine::GameObject::Create("off");
  go->SetActive(false);
  go->AddComponent<PlainManager>();  // not awoken while inactive
  PlainManager* found = PlainManager::Instance();
  // The switched-off component is passed over, so the manager found must sit on another object.
  EXPECT_NE(found->gameObject(), go);
}

// Used by one test alone, so no other test's manager can stand in the way of the null expected
// first.
class QuietManager : public MonoSingleton<QuietManager> {};

// IfAny answers with the manager that is there and never makes one.
TEST(MonoSingleton, IfAnyNeverMakesOne) {
  test::Harness h;
  const std::size_t before = engine::Engine::Current().allObjects().size();
  EXPECT_EQ(QuietManager::IfAny(), nullptr);
  EXPECT_EQ(engine::Engine::Current().allObjects().size(), before);
  auto* there = engine::GameObject::Create("there")->AddComponent<QuietManager>();
  EXPECT_EQ(QuietManager::IfAny(), there);
  engine::Destroy(there->gameObject());
  h.Step();
  EXPECT_EQ(QuietManager::IfAny(), nullptr);
}

enum class Key : int { A = 1, B = 2 };

TEST(DictEnumKeyGenericVal, AddContainsGet) {
  DictEnumKeyGenericVal<std::string> t;
  EXPECT_TRUE(t.Add(Key::A, "a"));
  EXPECT_FALSE(t.Add(Key::A, "again"));
  EXPECT_TRUE(t.ContainsKey(Key::A));
  EXPECT_FALSE(t.ContainsKey(Key::B));
  EXPECT_EQ(t.Get(Key::A), "a");
  // The plain int finds the same entry because Key::A has the value 1.
  EXPECT_EQ(t.Get(1), "a");
  // For a missing key Get throws while Find returns null, so callers unsure of a key need Find or
  // ContainsKey.
  EXPECT_THROW(t.Get(Key::B), std::out_of_range);
  EXPECT_EQ(t.Find(Key::B), nullptr);
}

}  // namespace
}  // namespace zoble

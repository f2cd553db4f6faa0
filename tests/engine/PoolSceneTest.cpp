/*
 * Exercises object pools, scenes and object templates through their static entry points, with a
 * Harness that steps frames and collects log messages. The PoolTest cases spawn from a "Piece"
 * template registered in SetUp and check the pool's answers, the generation number and the
 * counters in Piece. The SceneTest cases register builders or templates by name, and Loud
 * components write their lifecycle calls into the fixture's vector through g_events. Registered
 * templates and builders are cleared after use, so that one test's names don't reach the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Pool.h"
#include "engine/Templates.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;

namespace {

// Null except while a SceneTest is running. Loud writes through it without a check, so a Loud may
// wake or start only inside that fixture.
std::vector<std::string>* g_events = nullptr;

class Piece : public Component {
 public:
  int spawns = 0, despawns = 0;

 protected:
  void OnSpawned() override { ++spawns; }
  void OnDespawned() override { ++despawns; }
};

class Loud : public Component {
 public:
  // Assigned after AddComponent has returned, so the events read right only if Awake is held back
  // until the builder or template function has finished.
  std::string tag;

 protected:
  void Awake() override { g_events->push_back(tag + ".Awake"); }
  void Start() override { g_events->push_back(tag + ".Start"); }
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Templates::Register("Piece", [] {
      GameObject* go = GameObject::Create("Piece");
      go->AddComponent<Piece>();
      return go;
    });
  }
  void TearDown() override { Templates::Clear(); }
  Harness h;
};

TEST_F(PoolTest, UnknownTemplateGivesNoneAndOneLogLine) {
  SpawnPool* pool = PoolManager::Create("Blocks");
  pool->Spawn("Piece");
  h.ClearLogs();
  EXPECT_EQ(pool->Spawn("Nope"), nullptr);
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_NE(h.logs()[0].message.find("Nope"), std::string::npos);
  EXPECT_NE(h.logs()[0].message.find("Piece"), std::string::npos) << "names the templates it knows";
}

TEST_F(PoolTest, DespawnedInstanceIsReusedWithANewGeneration) {
  SpawnPool* pool = PoolManager::Create("Blocks");
  EXPECT_TRUE(PoolManager::ContainsKey("Blocks"));
  EXPECT_FALSE(PoolManager::ContainsKey("GameEffect"));
  Transform* a = pool->Spawn("Piece", {3, 4, 0});
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->position(), (Vector3{3, 4, 0}));
  int gen = a->gameObject()->spawnGeneration();
  EXPECT_TRUE(pool->IsSpawned(a));
  EXPECT_EQ(PoolManager::PoolOf(a->gameObject()), pool);
  pool->Despawn(a);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_FALSE(pool->IsSpawned(a));
  Transform* b = pool->Spawn("Piece");
  // The address is the same for both hand-outs, so the generation is what tells them apart, and
  // the Piece counters carry on from the first one.
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->gameObject()->spawnGeneration(), gen + 1);
  auto* piece = b->GetComponent<Piece>();
  EXPECT_EQ(piece->spawns, 2);
  EXPECT_EQ(piece->despawns, 1);
}

TEST_F(PoolTest, DelayedDespawnSkipsARecycledInstance) {
  SpawnPool* pool = PoolManager::Create("Blocks");
  Transform* a = pool->Spawn("Piece");
  // At 0.02 s a frame the delay lasts five frames: four steps reach 0.08 s and leave it spawned,
  // the fifth ends it.
  pool->Despawn(a, 0.1f);
  h.Step(4);
  EXPECT_TRUE(pool->IsSpawned(a));
  h.Step(1);
  EXPECT_FALSE(pool->IsSpawned(a));

  Transform* b = pool->Spawn("Piece");
  pool->Despawn(b, 0.1f);
  // Returns the object while the delayed request is still pending. The next Spawn hands out the
  // same address, so a request matched by pointer alone would take it back from its new user.
  pool->Despawn(b);
  Transform* c = pool->Spawn("Piece");  // the same object, handed out again
  ASSERT_EQ(b, c);
  h.Step(10);
  EXPECT_TRUE(pool->IsSpawned(c)) << "the old delayed request belongs to the earlier hand-out";
}

TEST_F(PoolTest, DespawnAllAndPoolGoesWithItsScene) {
  // Creating the pool inside the builder ties it to that scene, which is why unloading the scene
  // removes the key.
  SceneManager::RegisterBuilder("GamePool", [](Scene&) { PoolManager::Create("Blocks"); });
  Scene* scene = SceneManager::LoadScene("GamePool");
  ASSERT_NE(scene, nullptr);
  SpawnPool* pool = PoolManager::Get("Blocks");
  ASSERT_NE(pool, nullptr);
  std::vector<Transform*> out;
  for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn("Piece"));
  EXPECT_EQ(pool->CountSpawned(), 3);
  pool->DespawnAll();
  EXPECT_EQ(pool->CountSpawned(), 0);
  SceneManager::UnloadScene("GamePool");
  EXPECT_FALSE(PoolManager::ContainsKey("Blocks"));
  SceneManager::ClearBuilders();
}

TEST_F(PoolTest, DespawnOfAnUnpooledObjectDestroysIt) {
  GameObject* loose = GameObject::Create("loose");
  Ref<GameObject> ref = loose;
  PoolManager::Despawn(loose);
  h.Step();
  EXPECT_FALSE(ref);
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  void TearDown() override {
    SceneManager::ClearBuilders();
    Templates::Clear();
    g_events = nullptr;
  }
  std::vector<std::string> events;
  Harness h;
};

TEST_F(SceneTest, ScenesAreBuiltByNameOnTopOfTheFirst) {
  SceneManager::RegisterBuilder("Lobby", [](Scene& s) {
    for (const char* tag : {"a", "b"}) {
      GameObject* go = GameObject::Create(tag);
      go->AddComponent<Loud>()->tag = tag;
    }
    // The scene being built is active while its builder runs, so new root objects land in it.
    // Afterwards the first scene is active again.
    EXPECT_EQ(&SceneManager::GetActiveScene(), &s);
  });
  Scene* lobby = SceneManager::LoadScene("Lobby");
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->GetRootGameObjects().size(), 2u);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(0), &h.engine().firstScene());
  EXPECT_EQ(&SceneManager::GetActiveScene(), &h.engine().firstScene());
  h.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "b.Awake", "a.Start", "b.Start"}));
  EXPECT_NE(FindObjectOfType<Loud>(), nullptr) << "found across loaded scenes";
  EXPECT_EQ(SceneManager::LoadScene("Missing"), nullptr);
  EXPECT_EQ(h.CountLogs(LogType::Error), 1);
}

TEST_F(SceneTest, SingleLoadKeepsTheFirstSceneAndKeptObjects) {
  SceneManager::RegisterBuilder("Lobby", [](Scene&) {
    GameObject::Create("lobbyThing");
    DontDestroyOnLoad(GameObject::Create("manager"));
  });
  SceneManager::RegisterBuilder("Game", [](Scene&) { GameObject::Create("gameThing"); });
  // Made while the first scene is active, so it belongs there and outlives the Single load that
  // removes the lobby.
  Ref<GameObject> first = GameObject::Create("firstSceneThing");
  SceneManager::LoadScene("Lobby");
  Ref<GameObject> lobbyThing = GameObject::Find("lobbyThing");
  Ref<GameObject> manager = GameObject::Find("manager");
  SceneManager::LoadScene("Game", LoadSceneMode::Single);
  EXPECT_TRUE(first);
  EXPECT_TRUE(manager);
  EXPECT_FALSE(lobbyThing);
  EXPECT_EQ(SceneManager::GetSceneByName("Lobby"), nullptr);
  EXPECT_NE(SceneManager::GetSceneByName("Game"), nullptr);
}

TEST_F(SceneTest, TemplatesBuildWholeObjectsBeforeAwake) {
  Templates::Register("Pair", [] {
    GameObject* go = GameObject::Create("Pair");
    go->AddComponent<Loud>()->tag = "one";
    GameObject* child = GameObject::Create("Child", go->transform());
    child->AddComponent<Loud>()->tag = "two";
    EXPECT_TRUE(g_events->empty());
    return go;
  });
  GameObject* go = Templates::Instantiate("Pair");
  ASSERT_NE(go, nullptr);
  // No frame has been stepped, so Awake has run for parent, then child, but Start for neither.
  EXPECT_EQ(events, (std::vector<std::string>{"one.Awake", "two.Awake"}));
  EXPECT_EQ(Templates::Instantiate("Unknown"), nullptr);
  EXPECT_EQ(h.CountLogs(LogType::Warning), 1);
}

}  // namespace

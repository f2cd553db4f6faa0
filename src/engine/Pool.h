#pragma once
// Named object pools: objects made from templates by name, handed out (spawned) and taken back
// (despawned) instead of being destroyed. Each hand-out raises the object's spawn generation, so delayed
// work holding a pooled object can tell it was recycled. A pool is a component on its group object: it
// lives and dies with its scene.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zoble::engine {

/// One named pool. Idle instances wait, inactive, under the pool's object.
class SpawnPool : public Component {
 public:
  /// The pool's name.
  const std::string& poolName() const { return poolName_; }
  /// The pool's own transform (parent of idle instances).
  Transform* group() const { return transform(); }

  /// Hands out an instance of the template, under the pool's object; nullptr (and a log line naming the
  /// pool's known templates) when the template is unknown.
  Transform* Spawn(const std::string& templateName);
  /// Hands out an instance at a world position under parent (the pool's object when null).
  Transform* Spawn(const std::string& templateName, Vector3 position, Transform* parent = nullptr);
  /// Takes an instance back now (its OnDespawned steps run, then it is deactivated and moved under the pool).
  void Despawn(Transform* instance);
  /// Takes an instance back after `seconds` scaled seconds, unless it was taken back (and maybe handed out
  /// again) before then.
  void Despawn(Transform* instance, float seconds);
  /// Takes every handed-out instance back.
  void DespawnAll();
  /// Whether the instance is handed out by this pool now.
  bool IsSpawned(const Transform* instance) const;
  /// Adds an existing object under a template name: idle when despawn, else handed out.
  void Add(Transform* instance, const std::string& templateName, bool despawn = true);
  /// Makes idle instances until the template has `count` of them in all.
  void Preload(const std::string& templateName, int count);
  /// Number of instances handed out.
  int CountSpawned() const;
  /// The template names this pool has made or been given.
  std::vector<std::string> KnownTemplates() const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  friend class PoolManager;
  struct Entry {
    Ref<Transform> instance;
    std::string templateName;
    bool spawned = false;
  };
  struct Pending {
    Ref<Transform> instance;
    int generation;
    double at;
  };
  Entry* Find(const Transform* t);
  const Entry* Find(const Transform* t) const;
  Transform* HandOut(Entry& e);
  static void Notify(GameObject* go, bool spawned);
  std::string poolName_;
  std::vector<Entry> entries_;
  std::vector<Pending> pending_;
  std::vector<std::string> known_;
};

/// The table of pools by name (per engine).
class PoolManager {
 public:
  /// Makes a pool named `name` on a new root object of the active scene (or on `group` when given).
  /// An existing pool of that name is returned as it is.
  static SpawnPool* Create(const std::string& name, GameObject* group = nullptr);
  /// The pool of that name, or nullptr.
  static SpawnPool* Get(const std::string& name);
  /// Whether a pool of that name is registered.
  static bool ContainsKey(const std::string& name);
  /// Destroys a pool and everything in it.
  static void Destroy(const std::string& name);
  /// The pool that the object (or its nearest pooled ancestor) belongs to, or nullptr.
  static SpawnPool* PoolOf(const GameObject* obj);
  /// Takes an object back to its pool (after `delay` seconds when > 0), or destroys it when it belongs
  /// to no pool.
  static void Despawn(GameObject* obj, float delay = 0);
  /// The registered pool names.
  static std::vector<std::string> Names();
};

}  // namespace zoble::engine

/*
 * Reuses objects: a spawn takes an idle instance of the template or makes one, and a despawn
 * deactivates it and parks it under the pool. A spawned flag on each entry changes before the
 * handlers run, because they may call back into the pool and grow its list. Delayed returns wait
 * in pending_ until Update finds them due, and the spawn generation tells whether the instance was
 * handed out again meanwhile. The manager finds pools by name in a table held by the current
 * engine.
 */
#include "engine/Pool.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Templates.h"

namespace zoble::engine {
namespace {

struct PoolTable {
  std::map<std::string, Ref<SpawnPool>> pools;
};

PoolTable& Table() { return Engine::Current().Service<PoolTable>(); }

}  // namespace

void SpawnPool::Notify(GameObject* go, bool spawned) {
  // Called for every spawn and return; a handler may spawn or return in turn.
  ForEachInChildren<Component>(go, true, [spawned](Component* c) {
    if (!c->IsAlive()) return;
    try {
      if (spawned)
        c->OnSpawned();
      else
        c->OnDespawned();
    } catch (const std::exception& e) {
      Debug::LogException(e.what(), spawned ? "OnSpawned" : "OnDespawned");
    }
  });
}

// A null argument finds nothing. The check on t is needed because an entry whose object is gone
// also yields null and would match.
SpawnPool::Entry* SpawnPool::Find(const Transform* t) {
  for (auto& e : entries_)
    if (e.instance.get() == t && t) return &e;
  return nullptr;
}

const SpawnPool::Entry* SpawnPool::Find(const Transform* t) const {
  for (auto& e : entries_)
    if (e.instance.get() == t && t) return &e;
  return nullptr;
}

// The flag is set first so that a handler spawning the same template does not get this entry
// again. Such a spawn can also reallocate entries_, so e is not used after Notify.
Transform* SpawnPool::HandOut(Entry& e) {
  Transform* t = e.instance.get();
  e.spawned = true;
  GameObject* go = t->gameObject();
  ++go->spawnGeneration_;
  go->SetActive(true);
  Notify(go, true);
  return t;
}

Transform* SpawnPool::Spawn(const std::string& templateName) { return Spawn(templateName, Vector3{}, nullptr); }

Transform* SpawnPool::Spawn(const std::string& templateName, Vector3 position, Transform* parent) {
  // Drops entries whose objects were destroyed, so the search below meets live instances only.
  std::erase_if(entries_, [](const Entry& e) { return !e.instance; });
  Entry* idle = nullptr;
  for (auto& e : entries_)
    if (!e.spawned && e.templateName == templateName) {
      idle = &e;
      break;
    }
  if (!idle) {
    GameObject* made = Templates::Has(templateName) ? Templates::Instantiate(templateName) : nullptr;
    if (!made) {
      std::string known;
      for (auto& k : known_) known += (known.empty() ? "" : ", ") + k;
      Debug::LogWarning("SpawnPool '" + poolName_ + "': no template '" + templateName + "' (known: " + known + ")");
      return nullptr;
    }
    if (std::find(known_.begin(), known_.end(), templateName) == known_.end()) known_.push_back(templateName);
    entries_.push_back({made->transform(), templateName, false});
    idle = &entries_.back();
  }
  Transform* t = idle->instance.get();
  t->SetParent(parent ? parent : group(), false);
  // Set after the parent, so it is the final world position wherever the parent stands.
  t->position(position);
  return HandOut(*idle);
}

void SpawnPool::Despawn(Transform* instance) {
  Entry* e = Find(instance);
  if (!e || !e->spawned) {
    if (instance) Debug::LogWarning("SpawnPool '" + poolName_ + "': '" + instance->name() + "' is not spawned here");
    return;
  }
  // Cleared before the handlers run, so one that despawns this instance again gets the warning
  // above instead of recursing.
  e->spawned = false;
  GameObject* go = instance->gameObject();
  Notify(go, false);
  if (!instance->IsAlive()) return;
  go->SetActive(false);
  instance->SetParent(group(), false);
}

void SpawnPool::Despawn(Transform* instance, float seconds) {
  if (seconds <= 0) {
    Despawn(instance);
    return;
  }
  const Entry* e = Find(instance);
  if (!e || !e->spawned) return;
  // Example: generation 3, asked at time 10 for 2 seconds, is due at 12. If the instance is
  // returned and spawned again at 11, its generation is 4 and Update drops the request.
  pending_.push_back({instance, instance->gameObject()->spawnGeneration(), Time::timeAsDouble() + seconds});
}

void SpawnPool::DespawnAll() {
  // Collected first, because handlers run by Despawn may add to entries_.
  std::vector<Transform*> out;
  for (auto& e : entries_)
    if (e.spawned && e.instance) out.push_back(e.instance.get());
  for (Transform* t : out) Despawn(t);
  pending_.clear();
}

bool SpawnPool::IsSpawned(const Transform* instance) const {
  const Entry* e = Find(instance);
  return e && e->spawned;
}

void SpawnPool::Add(Transform* instance, const std::string& templateName, bool despawn) {
  if (!instance || Find(instance)) return;
  if (std::find(known_.begin(), known_.end(), templateName) == known_.end()) known_.push_back(templateName);
  // Entered as spawned, so the despawn below accepts it and runs the whole return, OnDespawned
  // included.
  entries_.push_back({instance, templateName, true});
  if (despawn) {
    Despawn(instance);
  }
}

void SpawnPool::Preload(const std::string& templateName, int count) {
  int have = 0;
  for (auto& e : entries_)
    if (e.templateName == templateName && e.instance) ++have;
  for (; have < count; ++have) {
    Transform* t = Spawn(templateName);
    if (!t) return;
    Despawn(t);
  }
}

int SpawnPool::CountSpawned() const {
  int n = 0;
  for (auto& e : entries_)
    if (e.spawned && e.instance) ++n;
  return n;
}

std::vector<std::string> SpawnPool::KnownTemplates() const { return known_; }

void SpawnPool::Update() {
  if (pending_.empty()) return;
  double now = Time::timeAsDouble();
  // Due requests leave the queue before any is acted on, since a handler may queue new ones.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](const Pending& p) {
    if (p.at > now + 1e-6) return false;
    due.push_back(p);
    return true;
  });
  for (auto& p : due) {
    Transform* t = p.instance.get();
    // A recycled instance (handed out again since) is not taken back by the old request.
    if (t && IsSpawned(t) && t->gameObject()->spawnGeneration() == p.generation) Despawn(t);
  }
}

void SpawnPool::OnDestroy() {
  auto& pools = Table().pools;
  auto it = pools.find(poolName_);
  // A newer pool may have taken the name by now; its table entry must stay.
  if (it != pools.end() && (it->second.get() == this || !it->second)) pools.erase(it);
}

SpawnPool* PoolManager::Create(const std::string& name, GameObject* group) {
  if (SpawnPool* p = Get(name)) return p;
  GameObject* go = group ? group : GameObject::Create(name);
  SpawnPool* pool = go->AddComponent<SpawnPool>();
  pool->poolName_ = name;
  Table().pools[name] = pool;
  return pool;
}

SpawnPool* PoolManager::Get(const std::string& name) {
  auto& pools = Table().pools;
  auto it = pools.find(name);
  if (it == pools.end()) return nullptr;
  // A pool being destroyed counts as missing, so Create can replace it at once.
  if (!it->second || it->second->IsDestroying()) return nullptr;
  return it->second.get();
}

bool PoolManager::ContainsKey(const std::string& name) { return Get(name) != nullptr; }

void PoolManager::Destroy(const std::string& name) {
  SpawnPool* p = Get(name);
  if (!p) return;
  Table().pools.erase(name);
  // Instances parented elsewhere would outlive the group object, so they are destroyed singly; the
  // others go with it.
  for (auto& e : p->entries_)
    if (e.instance && !e.instance->IsChildOf(p->group())) zoble::engine::Destroy(e.instance->gameObject());
  zoble::engine::Destroy(p->gameObject());
}

SpawnPool* PoolManager::PoolOf(const GameObject* obj) {
  if (!obj) return nullptr;
  for (auto& [n, ref] : Table().pools) {
    SpawnPool* p = ref.get();
    if (!p) continue;
    for (const Transform* t = obj->transform(); t; t = t->parent())
      if (p->Find(t)) return p;
  }
  return nullptr;
}

void PoolManager::Despawn(GameObject* obj, float delay) {
  if (!obj) return;
  SpawnPool* p = nullptr;
  // Looks up the object itself, not its parents: a mere child of a pooled instance is destroyed.
  for (auto& [n, ref] : Table().pools)
    if (ref && ref->Find(obj->transform())) p = ref.get();
  if (!p) {
    zoble::engine::Destroy(obj, delay);
    return;
  }
  p->Despawn(obj->transform(), delay);
}

std::vector<std::string> PoolManager::Names() {
  std::vector<std::string> out;
  for (auto& [n, ref] : Table().pools)
    if (ref) out.push_back(n);
  return out;
}

}  // namespace zoble::engine

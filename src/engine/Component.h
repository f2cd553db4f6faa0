#pragma once
// Base class of everything attached to a GameObject.
//
// Lifecycle, in the order the engine calls it (every step is caught: an exception is logged with type
// Exception and the frame goes on):
//  1. Awake        once, when the component is created on an object that is active in the hierarchy, or
//                  when its object first becomes active. Inside a BuildScope (scene and template builds,
//                  Instantiate) the Awake and OnEnable steps of everything built wait for the end of the
//                  build and then run in creation order.
//  2. OnEnable     after Awake, and each time the component becomes enabled and active again.
//  3. Start        once, in the Start step of the frame after it was first enabled, before its first Update.
//  4. Update       every frame while enabled and active (after Start).
//  5. LateUpdate   every frame after the tweens, while enabled and active.
//  6. OnDisable    when it becomes disabled or inactive, and before OnDestroy.
//  7. OnDestroy    when it is destroyed (at the end of the frame Destroy was asked in), if it was awoken.
//  Also: OnApplicationPause(true/false) when the app goes to the background and returns,
//        OnApplicationQuit when the app quits; OnSpawned / OnDespawned when a pool hands the object out
//        or takes it back.
// Components of different objects run in creation order within each step.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace zoble::engine {

class GameObject;
class Transform;
class Engine;
class CloneMap;

/// A behaviour attached to a GameObject. Derive from it and override the lifecycle steps you need.
/// Components must be created with GameObject::AddComponent; the object owns them.
class Component : public Object {
 public:
  Component() = default;
  /// Copies the settings of another component (used by Instantiate); the copy belongs to no object yet.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  ~Component() override;

  /// The object this component is attached to.
  GameObject* gameObject() const { return gameObject_; }
  /// The object's transform.
  Transform* transform() const;
  /// The object's name.
  const std::string& name() const;

  /// Whether the component itself is enabled.
  bool enabled() const { return enabled_; }
  /// Enables or disables the component (OnEnable/OnDisable follow when its object is active).
  /// Disabling does not stop its routines.
  void enabled(bool value);
  /// Enabled, awoken, and its object active in the hierarchy.
  bool isActiveAndEnabled() const { return live_; }

  /// The first component of type T on the same object, or nullptr.
  template <class T>
  T* GetComponent() const;
  /// All components of type T on the same object.
  template <class T>
  std::vector<T*> GetComponents() const;
  /// The first T on this object or its descendants (active ones only unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// All T on this object and its descendants, depth first (active ones only unless includeInactive).
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// The first T on this object or its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  /// Starts a routine owned by this component; it runs at once to its first wait and stops when the
  /// object is deactivated or destroyed. On an inactive object nothing starts (a warning is logged).
  Coroutine StartCoroutine(Routine routine);
  /// Stops one routine (safe from inside it).
  void StopCoroutine(const Coroutine& handle);
  /// Stops every routine of this component (safe from inside one of them).
  void StopAllCoroutines();
  /// Calls fn after `delay` scaled seconds, as a routine of this component (it stops with the others).
  Coroutine Invoke(std::function<void()> fn, float delay);
  /// Cancels every pending Invoke of this component.
  void CancelInvoke();
  /// Whether some Invoke of this component is pending.
  bool IsInvoking() const;

  /// The spawn generation of the object (see GameObject::spawnGeneration).
  int spawnGeneration() const;

 protected:
  /// Creation step.
  virtual void Awake() {}
  /// Becomes enabled and active.
  virtual void OnEnable() {}
  /// Before the first Update.
  virtual void Start() {}
  /// Every frame.
  virtual void Update() {}
  /// Every frame, after the tweens.
  virtual void LateUpdate() {}
  /// Becomes disabled or inactive.
  virtual void OnDisable() {}
  /// Destroyed.
  virtual void OnDestroy() {}
  /// The app goes to the background (true) or comes back (false).
  virtual void OnApplicationPause(bool paused) {}
  /// The app quits.
  virtual void OnApplicationQuit() {}
  /// A pool handed the object out (after it was activated).
  virtual void OnSpawned() {}
  /// A pool takes the object back (before it is deactivated).
  virtual void OnDespawned() {}
  /// After Instantiate copied this component: point references into the copied hierarchy at the copies.
  virtual void OnCloned(const CloneMap& map) {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class SpawnPool;
  GameObject* gameObject_ = nullptr;
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
  std::vector<Coroutine> invokes_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;     // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool queued_ = false;   // waiting for the end of a build scope
  // The engine's frame lists: the class has the step of its own, and the component is listed now.
  bool hasUpdate_ = false, hasLateUpdate_ = false;
  bool inStarts_ = false, inUpdates_ = false, inLateUpdates_ = false;
  unsigned long long order_ = 0;  // creation order among the engine's components
};

/// Maps objects of an original hierarchy to their copies during Instantiate.
class CloneMap {
 public:
  /// The copy of `original` when it lies in the copied hierarchy, else `original` itself.
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    for (auto& [from, to] : pairs_)
      if (from == original) return static_cast<T*>(to);
    return original;
  }
  /// The copy of a referenced object, as a reference.
  template <class T>
  Ref<T> Map(const Ref<T>& original) const {
    return Ref<T>(Map(original.get()));
  }
  /// Records a pair (engine internal).
  void Add(const Object* from, Object* to) { pairs_.emplace_back(from, to); }

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace zoble::engine

#include "engine/GameObject.h"

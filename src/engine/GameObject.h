#pragma once
// Scene objects: a name, an active flag, a layer, a Transform and the components they own.
#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/TransformDecl.h"

namespace zoble::engine {

class Scene;
class Engine;

/// Flags that keep an object out of view and out of scene unloading.
enum class HideFlags : int {
  None = 0,
  HideInHierarchy = 1,  ///< not listed among a scene's root objects
  DontSave = 2,         ///< never saved, and kept across scene loads
  HideAndDontSave = 3,  ///< both
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) { return HideFlags(int(a) | int(b)); }
constexpr bool HasFlag(HideFlags v, HideFlags f) { return (int(v) & int(f)) == int(f); }

/// An object of a scene. It is owned by the engine: make one with GameObject::Create or Instantiate and
/// remove it with Destroy; keep Ref<GameObject> (not raw pointers) across frames.
class GameObject final : public Object {
 public:
  /// Makes an active object with a plain Transform in the active scene (or under `parent`).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  /// The first active object with the name, in creation order, or nullptr.
  static GameObject* Find(const std::string& name);

  ~GameObject() override;

  /// Name.
  const std::string& name() const { return name_; }
  /// Sets the name.
  void name(std::string n) { name_ = std::move(n); }
  /// Tag text (empty by default).
  const std::string& tag() const { return tag_; }
  /// Sets the tag.
  void tag(std::string t) { tag_ = std::move(t); }
  /// Whether the tag equals t.
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  /// Layer number (0 by default).
  int layer() const { return layer_; }
  /// Sets the layer number.
  void layer(int l) { layer_ = l; }
  /// Hide flags.
  HideFlags hideFlags() const { return hideFlags_; }
  /// Sets the hide flags.
  void hideFlags(HideFlags f) { hideFlags_ = f; }

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates; enable/disable steps follow for the whole subtree, and deactivation stops
  /// the routines of its components.
  void SetActive(bool value);

  /// The transform (never null).
  Transform* transform() const { return transform_; }
  /// The scene the object belongs to (the root's scene).
  Scene* scene() const;
  /// Number of times a pool handed this object out; delayed work can compare it to see recycling.
  int spawnGeneration() const { return spawnGeneration_; }

  /// Adds a component constructed from args. A class derived from Transform replaces the transform.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  /// The first component of type T, or nullptr.
  template <class T>
  T* GetComponent() const;
  /// All components of type T on this object, in order.
  template <class T>
  std::vector<T*> GetComponents() const;
  /// The first T here or below (active objects only unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// All T here and below, depth first (active objects only unless includeInactive).
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// The first T here or above.
  template <class T>
  T* GetComponentInParent() const;
  /// The components in order (the transform first).
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend class PoolManager;
  friend class SpawnPool;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> c, std::unique_ptr<Component> (*cloner)(const Component&));
  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& src) {
    return std::make_unique<T>(static_cast<const T&>(src));
  }

  std::string name_;
  std::string tag_;
  int layer_ = 0;
  HideFlags hideFlags_ = HideFlags::None;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;  // meaningful for roots; children follow their root
  int spawnGeneration_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

// Asked for many times a frame, so inline where the object's type is complete.
inline Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// ---- template bodies --------------------------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  std::unique_ptr<Component> (*cloner)(const Component&) = nullptr;
  if constexpr (std::is_copy_constructible_v<T>) cloner = &GameObject::CloneAs<T>;
  Attach(std::move(c), cloner);
  return raw;
}

namespace detail {
// The component as a T, or nullptr. A final T needs only the type compared, far cheaper than the
// class walk of a failing dynamic_cast, and lookups of renderers and animators run for every piece.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T>)
    return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}
}  // namespace detail

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroying()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = detail::ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
  return out;
}

namespace detail {
template <class T>
void CollectInChildren(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
  if (!includeInactive && !go->activeInHierarchy()) return;
  for (auto& c : go->components())
    if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) {
      out.push_back(t);
      if (firstOnly) return;
    }
  for (Transform* child : go->transform()->children()) {
    CollectInChildren(child->gameObject(), includeInactive, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::CollectInChildren(this, includeInactive, out, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  detail::CollectInChildren(this, includeInactive, out, false);
  return out;
}

/// Calls f on every T in go and its children, all gathered before the first call (a call may change
/// the tree). For walks made for every spawn or piece that comes and goes: the list is kept between
/// calls, one per nesting depth (f may walk again), so a warm walk allocates nothing.
template <class T, class F>
void ForEachInChildren(const GameObject* go, bool includeInactive, F&& f) {
  thread_local std::deque<std::vector<T*>> lists;  // a deque: a deeper list never moves a shallower one
  thread_local std::size_t depth = 0;
  if (lists.size() <= depth) lists.emplace_back();
  std::vector<T*>& all = lists[depth];
  all.clear();
  detail::CollectInChildren<T>(go, includeInactive, all, false);
  struct Nest {
    std::size_t& d;
    ~Nest() { --d; }
  } nest{++depth};
  for (T* t : all) f(t);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace zoble::engine

/*
 * Creates, finds and activates scene objects and takes ownership of their components. The engine
 * does the rest: it makes the objects and is told of each attached component and each change of
 * the active flag. Attach keeps the transform first in the component list, which replacing it
 * relies on.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace zoble::engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().NewObject(std::move(name), parent);
}

GameObject* GameObject::Find(const std::string& name) {
  for (GameObject* go : Engine::Current().allObjects())
    if (go->name_ == name && go->activeInHierarchy_ && !go->IsDestroying()) return go;
  return nullptr;
}

void GameObject::SetActive(bool value) {
  // Setting the same value again does nothing, so the engine hears only of real changes.
  if (activeSelf_ == value || !IsAlive()) return;
  activeSelf_ = value;
  Engine::Current().ActiveChanged(this);
}

Scene* GameObject::scene() const {
  const Transform* r = transform_ ? transform_->root() : nullptr;
  return r ? r->gameObject()->scene_ : scene_;
}

void GameObject::Attach(std::unique_ptr<Component> c, std::unique_ptr<Component> (*cloner)(const Component&)) {
  Engine& e = Engine::Current();
  Component* raw = c.get();
  raw->gameObject_ = this;
  raw->cloner_ = cloner;
  if (auto* t = dynamic_cast<Transform*>(raw)) {
    if (transform_) {
      // A derived transform (the UI's) takes the place, placement and hierarchy of the plain one.
      Transform* old = transform_;
      t->AdoptFrom(*old);
      transform_ = t;
      // The old transform is moved out, not freed, so pointers to it stay valid until the engine
      // frees it at the end of the frame.
      std::unique_ptr<Component> oldOwned = std::move(components_.front());
      components_.front() = std::move(c);
      (void)old;
      e.Attached(t);
      e.Bury(std::move(oldOwned));
      return;
    }
    transform_ = t;
    components_.insert(components_.begin(), std::move(c));
    e.Attached(t);
    return;
  }
  components_.push_back(std::move(c));
  e.Attached(raw);
}

}  // namespace zoble::engine

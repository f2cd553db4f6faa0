#pragma once

// Single-instance components of the UI layer derive from MonoSingleton.
#if __has_include("foundation/MonoSingleton.h")
#include "ui/Singleton.h"
#else
#include <string>
#include <typeinfo>

#include "engine/Engine.h"

namespace zoble {

/// Base of a single-instance component: `Instance` gives the registered instance while it lives, else the
/// first active one in the loaded scenes, else a new one on a hidden object kept across scene loads.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (T* t = instance_.get()) return t;
    if (T* found = engine::FindObjectOfType<T>()) {
      instance_ = found;
      return found;
    }
    engine::GameObject* go = engine::GameObject::Create(typeid(T).name());
    go->hideFlags(engine::HideFlags::HideAndDontSave);
    engine::DontDestroyOnLoad(go);
    T* made = go->AddComponent<T>();
    instance_ = made;
    return made;
  }
  /// The registered instance without creating one (nullptr when none lives).
  static T* InstanceOrNull() { return instance_.get(); }

 protected:
  void Awake() override { instance_ = static_cast<T*>(this); }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace zoble
#endif

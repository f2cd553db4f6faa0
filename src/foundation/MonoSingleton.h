#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/Engine.h"

namespace zoble {

/// Base of the single-instance managers: a component reached through the static Instance().
/// A destroyed instance counts as none; the next Instance() finds another in the loaded scenes or
/// makes one on a hidden object that is never saved and outlives scene loads.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  /// The registered instance when it is alive; else the first active T in the loaded scenes (then
  /// registered); else a new T on a new hidden object. Never none while an engine runs.
  static T* Instance() {
    if (T* t = instance.get()) return t;
    if (T* found = engine::FindObjectOfType<T>()) {
      instance = found;
      return found;
    }
    engine::GameObject* go = engine::GameObject::Create(TypeName());
    go->hideFlags(engine::HideFlags::HideAndDontSave);
    engine::DontDestroyOnLoad(go);
    T* made = go->AddComponent<T>();
    // Inside a scene build the creation step waits; register the new component at once anyway.
    instance = made;
    return made;
  }

  /// The registered instance when it is alive, else none; never makes one (for code that only reacts to
  /// a manager that may not be there, such as content built without the UI shell).
  static T* IfAny() { return instance.get(); }

 protected:
  /// The creation step registers this component as the instance, replacing any earlier one.
  /// Managers that override it call it first.
  void Awake() override { instance = static_cast<T*>(this); }

  static inline engine::Ref<T> instance;

 private:
  static std::string TypeName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
  }
};

}  // namespace zoble

#pragma once
// Base of everything the engine owns (game objects and components) and the weak reference to it.
#include <memory>
#include <type_traits>

namespace zoble::engine {

namespace detail {
/// Shared life flag of one object; outlives the object so weak references can test it.
struct Life {
  bool alive = true;
};
}  // namespace detail

/// Base of game objects and components: an identity and a life flag that weak references observe.
/// Copying an object (cloning) gives the copy a new identity.
class Object {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// A number unique to this object during the run (never reused).
  int GetInstanceID() const { return id_; }
  /// False once the engine has destroyed the object (weak references then give none).
  bool IsAlive() const { return alive_; }
  /// True from the moment Destroy was asked for until the object is gone at the end of the frame.
  bool IsDestroying() const { return destroying_; }

 private:
  template <class T>
  friend class Ref;
  friend class Engine;
  std::shared_ptr<detail::Life> life_;
  int id_;
  bool destroying_ = false;
  bool alive_ = true;  // the same as life_->alive, kept here so the frame loop need not chase the pointer
};

/// A weak reference to a game object or component. It gives none (nullptr) once the object is
/// destroyed, so a destroyed instance counts as none and never aliases another object.
/// Converts to T* implicitly, so `if (ref)`, `ref == nullptr`, `ref->Foo()` and passing it on work.
template <class T>
class Ref {
 public:
  /// None.
  Ref() = default;
  /// None.
  Ref(std::nullptr_t) {}  // NOLINT
  /// A reference to p (or none when p is null).
  Ref(T* p) : ptr_(p), life_(p ? static_cast<const Object*>(p)->life_ : nullptr) {}  // NOLINT
  /// A reference converted from a reference to a derived type.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.ptr_), life_(o.life_) {}  // NOLINT

  /// The object, or nullptr when there is none or it was destroyed.
  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  /// The object (see get()).
  operator T*() const { return get(); }  // NOLINT
  /// Member access; only valid when the reference is not none.
  T* operator->() const { return get(); }
  /// The object; only valid when the reference is not none.
  T& operator*() const { return *get(); }
  /// Makes the reference none.
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

}  // namespace zoble::engine

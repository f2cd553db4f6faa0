#pragma once
// A loaded scene: a name and its root objects.
#include <string>
#include <vector>

namespace zoble::engine {

class GameObject;
class Engine;

/// A loaded scene. The first scene stays for the whole run; others are added on top by name.
class Scene {
 public:
  /// The scene's name.
  const std::string& name() const { return name_; }
  /// A number unique to this scene during the run.
  int handle() const { return handle_; }
  /// False once the scene was unloaded.
  bool isLoaded() const { return loaded_; }
  /// The root objects in order (hidden objects are left out).
  std::vector<GameObject*> GetRootGameObjects() const;
  /// Number of root objects (hidden ones included).
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class Engine;
  friend class Transform;
  friend class GameObject;
  std::string name_;
  int handle_ = 0;
  bool loaded_ = true;
  std::vector<GameObject*> roots_;
};

}  // namespace zoble::engine

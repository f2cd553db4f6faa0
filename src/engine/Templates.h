#pragma once
// The content contract: object templates and scene builders registered by name. A missing name gives
// nothing (and one log line), never a crash.
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace zoble::engine {

class GameObject;
class Transform;
class Scene;

/// Object templates by name. A template is a builder that makes a GameObject with its components
/// (in the active scene); it runs inside a BuildScope.
class Templates {
 public:
  /// Makes a new object.
  using Builder = std::function<GameObject*()>;
  /// Registers (or replaces) a template.
  static void Register(const std::string& name, Builder builder);
  /// Whether a template of that name exists.
  static bool Has(const std::string& name);
  /// Builds an object from a template, under parent when given; nullptr and a log line for an unknown name.
  static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr);
  /// The registered names, sorted.
  static std::vector<std::string> Names();
  /// Removes every template (tests).
  static void Clear();
};

/// How a scene is loaded.
enum class LoadSceneMode {
  Single,   ///< the added scenes are unloaded first (the first scene stays)
  Additive  ///< added on top of the loaded scenes
};

/// Scenes built by name from registered builders, on top of the first scene.
class SceneManager {
 public:
  /// Fills a new scene (it is the active scene while the builder runs, inside a BuildScope).
  using Builder = std::function<void(Scene&)>;
  /// Registers (or replaces) the builder of a scene name.
  static void RegisterBuilder(const std::string& sceneName, Builder builder);
  /// Whether a builder exists for the name.
  static bool HasBuilder(const std::string& sceneName);
  /// Removes every builder (tests).
  static void ClearBuilders();

  /// Builds the named scene now; nullptr and a log line when no builder has the name.
  static Scene* LoadScene(const std::string& sceneName, LoadSceneMode mode = LoadSceneMode::Additive);
  /// Loads like LoadScene, then waits one frame (as a routine) before going on.
  static Routine LoadSceneAsync(std::string sceneName, LoadSceneMode mode = LoadSceneMode::Additive);
  /// Unloads the first loaded scene of the name (not the first scene); false when there is none.
  static bool UnloadScene(const std::string& sceneName);
  /// Unloads a scene.
  static void UnloadScene(Scene& scene);
  /// The first loaded scene with the name, or nullptr.
  static Scene* GetSceneByName(const std::string& sceneName);
  /// Number of loaded scenes (the first one included).
  static int sceneCount();
  /// A loaded scene by index (0 is the first scene).
  static Scene* GetSceneAt(int index);
  /// The scene new objects go to.
  static Scene& GetActiveScene();
  /// Makes a scene the one new objects go to.
  static void SetActiveScene(Scene& scene);
  /// Adds a function called after each scene is built; returns an id.
  static int AddSceneLoadedHook(std::function<void(Scene&)> fn);
};

}  // namespace zoble::engine


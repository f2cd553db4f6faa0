/*
 * Keeps two process-wide tables of builders, one for objects and one for scenes, and runs a
 * builder when its name is asked for. A build runs inside a BuildScope, and a std::exception it
 * throws is logged rather than passed on. Loading a scene also switches the active scene for the
 * length of the build and then calls the loaded hooks, which belong to the current engine and not
 * to the process.
 */
#include "engine/Templates.h"

#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace zoble::engine {
namespace {

// The table is created on first use, so a static initialiser in another source file can register a
// template whatever the initialisation order.
std::map<std::string, Templates::Builder>& TemplateTable() {
  static std::map<std::string, Templates::Builder> t;
  return t;
}

std::map<std::string, SceneManager::Builder>& SceneTable() {
  static std::map<std::string, SceneManager::Builder> t;
  return t;
}

struct SceneHooks {
  std::vector<std::pair<int, std::function<void(Scene&)>>> hooks;
  int nextId = 1;
};

}  // namespace

void Templates::Register(const std::string& name, Builder builder) { TemplateTable()[name] = std::move(builder); }
bool Templates::Has(const std::string& name) { return TemplateTable().count(name) > 0; }
void Templates::Clear() { TemplateTable().clear(); }

std::vector<std::string> Templates::Names() {
  std::vector<std::string> out;
  // The map is ordered by key, which is what makes the result sorted.
  for (auto& [n, b] : TemplateTable()) out.push_back(n);
  return out;
}

GameObject* Templates::Instantiate(const std::string& name, Transform* parent) {
  auto it = TemplateTable().find(name);
  // A name registered with an empty function passes Has but is treated as unknown here, since
  // calling it would throw.
  if (it == TemplateTable().end() || !it->second) {
    Debug::LogWarning("Template not found: '" + name + "'");
    return nullptr;
  }
  GameObject* go = nullptr;
  {
    BuildScope scope;
    try {
      go = it->second();
    } catch (const std::exception& e) {
      Debug::LogException(e.what(), "template '" + name + "'");
    }
    // The parent is set before the scope closes, so the object already has its place when the
    // build ends. Passing false keeps the local placement the builder chose.
    if (go && parent) go->transform()->SetParent(parent, false);
  }
  // The object may have been destroyed by its builder or while the scope closed, so it is checked
  // again before it is handed out.
  return go && go->IsAlive() ? go : nullptr;
}

void SceneManager::RegisterBuilder(const std::string& sceneName, Builder builder) {
  SceneTable()[sceneName] = std::move(builder);
}
bool SceneManager::HasBuilder(const std::string& sceneName) { return SceneTable().count(sceneName) > 0; }
void SceneManager::ClearBuilders() { SceneTable().clear(); }

Scene* SceneManager::LoadScene(const std::string& sceneName, LoadSceneMode mode) {
  auto it = SceneTable().find(sceneName);
  if (it == SceneTable().end() || !it->second) {
    Debug::LogError("Scene '" + sceneName + "' has no builder");
    return nullptr;
  }
  Engine& e = Engine::Current();
  if (mode == LoadSceneMode::Single) {
    for (Scene* s : e.loadedScenes())
      if (s != &e.firstScene()) e.UnloadScene(*s);
  }
  Scene& scene = e.AddScene(sceneName);
  Scene* previous = &e.activeScene();
  e.SetActiveScene(scene);
  {
    BuildScope scope;
    try {
      it->second(scene);
    } catch (const std::exception& ex) {
      // A failed builder does not undo the load: the partly filled scene stays loaded, the hooks
      // still run and the scene is returned.
      Debug::LogException(ex.what(), "scene builder '" + sceneName + "'");
    }
    // The active scene goes back before the build's enable steps run, so objects they make land where
    // the game expects (the previously active scene), as after any additive load.
    e.SetActiveScene(previous->isLoaded() ? *previous : e.firstScene());
  }
  // The list is copied, so a hook that adds another hook does not disturb this loop; the new one
  // is first called at the next load.
  auto hooks = e.Service<SceneHooks>().hooks;
  for (auto& [id, fn] : hooks) {
    try {
      fn(scene);
    } catch (const std::exception& ex) {
      Debug::LogException(ex.what(), "scene loaded hook");
    }
  }
  return &scene;
}

Routine SceneManager::LoadSceneAsync(std::string sceneName, LoadSceneMode mode) {
  // The whole load happens in this call, and its result is dropped, so an unknown name shows only
  // in the log. The name is a by-value parameter because the coroutine may outlive the caller's
  // string.
  LoadScene(sceneName, mode);
  co_await NextFrame();
}

bool SceneManager::UnloadScene(const std::string& sceneName) {
  Scene* s = GetSceneByName(sceneName);
  if (!s || s == &Engine::Current().firstScene()) return false;
  Engine::Current().UnloadScene(*s);
  return true;
}

void SceneManager::UnloadScene(Scene& scene) { Engine::Current().UnloadScene(scene); }

Scene* SceneManager::GetSceneByName(const std::string& sceneName) {
  for (Scene* s : Engine::Current().loadedScenes())
    if (s->name() == sceneName) return s;
  return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().loadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto scenes = Engine::Current().loadedScenes();
  return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<size_t>(index)] : nullptr;
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
void SceneManager::SetActiveScene(Scene& scene) { Engine::Current().SetActiveScene(scene); }

int SceneManager::AddSceneLoadedHook(std::function<void(Scene&)> fn) {
  auto& h = Engine::Current().Service<SceneHooks>();
  int id = h.nextId++;
  h.hooks.emplace_back(id, std::move(fn));
  return id;
}

}  // namespace zoble::engine

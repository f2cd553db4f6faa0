#pragma once
// The engine: owner of every object, the frame loop and the schedulers.
//
// One frame (Engine::Step), in this order:
//   1. input events (the platform backend delivers them; frame hooks of FramePhase::Input run)
//   2. pending Start steps
//   3. Update
//   4. the engine's routines (owned by components)
//   5. the second scheduler's routines (GlobalScheduler)
//   6. tweens (frame hooks of FramePhase::Tweens)
//   7. LateUpdate
//   8. canvas layout (hooks of FramePhase::Layout: the UI lays its canvases out here, headless too)
//   9. drawing (the drawing backend; hooks of FramePhase::Render)
//  10. end-of-frame routines (engine's, then the second scheduler's)
//  11. deferred destruction (Destroy calls of this frame, and delayed ones that are due)
// Within a step, components run in the order they were created. An object whose Destroy was asked
// takes no further Start/Update/LateUpdate steps; its disable and destroy steps run in step 11. Headless, every frame lasts exactly
// 1 / target frame rate seconds (or the fixed frame time of the options), so runs are deterministic.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Backend.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace zoble::engine {

/// Start-up settings of an engine.
struct EngineOptions {
  bool headless = true;          ///< no display; fixed frame time
  uint32_t seed = 1;             ///< seed of the global random source
  double fixedDeltaTime = 0;     ///< headless frame time; 0 means 1 / target frame rate
  /// In a window too, every frame advances the clocks by the fixed frame time (frames are still paced
  /// to the display): a replayed input script then meets the same game as headless.
  bool fixedStep = false;
  int targetFrameRate = 60;      ///< initial target frame rate
  std::string firstSceneName = "Main";  ///< name of the first scene (kept for the whole run)
  std::string dataDir;           ///< persistent folder; empty means ZOBLE_DATA_DIR or the XDG default
};

/// The engine. One exists at a time (the newest is Engine::Current()); tests make one per test.
class Engine {
 public:
  /// Starts an engine: makes it current, seeds Random, opens the first scene.
  explicit Engine(EngineOptions options = {});
  /// Destroys every object (disable and destroy steps run), then the engine.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; calling it with none running is a programming error (aborts).
  static Engine& Current();
  /// The running engine, or nullptr.
  static Engine* CurrentOrNull();

  /// Runs one frame (see the order above).
  void Step();
  /// Runs n frames.
  void StepFrames(int n);
  /// Steps until cond holds (tested before each frame) or maxFrames ran; true when it held.
  bool StepUntil(const std::function<bool()>& cond, int maxFrames);
  /// Runs frames until Quit is asked for, the window closes, or maxFrames ran (< 0: no limit); then
  /// runs the quit steps. Returns the number of frames run.
  long Run(long maxFrames = -1);
  /// Asks for the loop to end after this frame.
  void Quit() { quitRequested_ = true; }
  /// Whether Quit was asked for.
  bool quitRequested() const { return quitRequested_; }
  /// Runs OnApplicationQuit on every live component once, and the quit hooks.
  void Shutdown();
  /// Sends OnApplicationPause(paused) to every live component and the pause hooks.
  void SetApplicationPaused(bool paused);
  /// Whether the app is in the background.
  bool applicationPaused() const { return paused_; }

  /// Frame time values.
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  /// The start-up options.
  const EngineOptions& options() const { return options_; }
  /// Whether the engine runs without a display.
  bool headless() const { return options_.headless; }
  /// The scheduler of component-owned routines.
  RoutineScheduler& routines() { return routines_; }
  /// The second, global scheduler.
  RoutineScheduler& globalRoutines() { return global_; }

  /// Installs the platform backend (the engine owns it). Null puts back the headless one.
  void SetPlatform(std::unique_ptr<IPlatformBackend> platform);
  /// The platform backend.
  IPlatformBackend& platform() { return *platform_; }
  /// Installs the drawing backend (the engine owns it). Null puts back the one that draws nothing.
  void SetRenderer(std::unique_ptr<IRenderBackend> renderer);
  /// The drawing backend.
  IRenderBackend& renderer() { return *renderer_; }

  /// Adds a function run every frame at the given step (Input, Tweens, Layout, Render, EndOfFrame and
  /// Destroy run hooks; Render hooks run after the drawing backend). Returns an id for RemoveFrameHook.
  int AddFrameHook(FramePhase phase, std::function<void()> fn);
  /// Removes a frame hook (safe from inside a hook).
  void RemoveFrameHook(int id);
  /// Adds a function run by Shutdown, after the components' quit steps. Returns an id.
  int AddQuitHook(std::function<void()> fn);
  /// Adds a function told about background/foreground changes. Returns an id.
  int AddPauseHook(std::function<void(bool)> fn);
  /// Keeps a service object alive until the engine ends (subsystems attach their state here).
  template <class T>
  T& Service() {
    // Looked up by a per-type key: services are asked for many times a frame.
    const void* key = ServiceKey<T>();
    for (auto& s : services_)
      if (s->key == key) return static_cast<Holder<T>*>(s.get())->value;
    auto h = std::make_unique<Holder<T>>();
    h->key = key;
    services_.push_back(std::move(h));
    return static_cast<Holder<T>*>(services_.back().get())->value;
  }

  /// The first scene (kept for the whole run).
  Scene& firstScene() { return *scenes_.front(); }
  /// The scene new objects go to.
  Scene& activeScene() { return *activeScene_; }
  /// Makes a loaded scene the one new objects go to.
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  /// The scene of objects kept across scene loads.
  Scene& keptScene() { return *kept_; }
  /// All loaded scenes in load order (the first scene first; the kept scene is not listed).
  std::vector<Scene*> loadedScenes() const;
  /// Adds an empty loaded scene with the name (engine internal; the scene manager builds it).
  Scene& AddScene(const std::string& name);
  /// Destroys a scene's root objects now and marks it unloaded (the first scene cannot be unloaded).
  void UnloadScene(Scene& scene);

  /// Every live component in creation order (with empty slots for removed ones).
  const std::vector<Component*>& allComponents() const { return all_; }
  /// Changes whenever a component is added or dies: lists derived from allComponents() stay good
  /// while it holds. `serial` tells engines apart over a run.
  unsigned long long componentsVersion() const { return componentsVersion_; }
  unsigned long long serial() const { return serial_; }
  /// Every object in creation order.
  std::vector<GameObject*> allObjects() const;

  // ---- engine internal, used by GameObject, Component, Transform and the free functions below ----
  GameObject* NewObject(std::string name, Transform* parent);
  void Attached(Component* c);
  void Refresh(Component* c);
  void ActiveChanged(GameObject* go);
  void RequestDestroy(Object* o, float delay);
  void DestroyNow(Object* o);
  void Bury(std::unique_ptr<Object> o);  // marks it destroyed; freed at the end of the frame
  GameObject* Clone(GameObject* original, Transform* parent, const Vector3* position);
  void BeginBuild() { ++buildDepth_; }
  /// Whether objects are being built together (inside a BuildScope).
  bool building() const { return buildDepth_ > 0; }
  /// Whether the engine is destroying everything (its destructor runs).
  bool tearingDown() const { return tearingDown_; }
  void EndBuild();
  void MoveToScene(GameObject* root, Scene& scene);
  void RootAdded(GameObject* go, Scene* scene);
  void RootRemoved(GameObject* go);
  int NextObjectId() { return nextObjectId_++; }
  /// How many live components have an Update (a LateUpdate) of their own class: the frame loop visits
  /// no others, and of these only the enabled ones on active objects.
  size_t updateListSize() const { return updaterCount_; }
  size_t lateUpdateListSize() const { return lateUpdaterCount_; }
  /// Calls one lifecycle step, catching and logging what it throws. True when it did not throw.
  bool Call(Component* c, void (Component::*step)(), const char* stepName);

 private:
  static bool Overrides(Component* c, void (Component::*step)());
  void PruneDead();  // drops dead components from the frame lists
  // One step's list: the components it may call, in creation order. A component joins when it comes
  // to need the step (enabled and active, started for Update) and is dropped once it no longer does
  // when no step runs, so a frame visits only those with something to do. While the step runs, one
  // that joins behind the visited part is visited this frame, as if it had been listed all along.
  struct StepList {
    std::vector<Component*> items;
    size_t next = 0;  // while the step runs: the next index to visit
    size_t end = 0;   // while the step runs: one past the last index to visit
    bool running = false;
    bool stale = false;  // some member may no longer need the step
  };
  static void Join(StepList& list, Component* c, bool& listed);
  template <class Keep>
  void Prune(StepList& list, Keep keep, bool Component::*listed);
  void BecameLive(Component* c);  // enabled on an active object: joins the lists it needs
  void NoteLeft(const Component* c) {  // no longer live (disabled, deactivated or dead)
    if (c->inStarts_) starts_.stale = true;
    if (c->inUpdates_) updates_.stale = true;
    if (c->inLateUpdates_) lateUpdates_.stale = true;
  }
  struct HolderBase {
    virtual ~HolderBase() = default;
    const void* key = nullptr;
  };
  template <class T>
  static const void* ServiceKey() {
    static const char key = 0;
    return &key;
  }
  template <class T>
  struct Holder : HolderBase {
    T value;
  };
  struct FrameHook {
    int id;
    FramePhase phase;
    // Shared so that a running hook stays whole while it removes itself or adds hooks; copying the
    // pointer costs less than copying the function every frame.
    std::shared_ptr<const std::function<void()>> fn;
  };
  struct Delayed {
    Ref<Object> target;
    double at;
  };

  void RunHooks(FramePhase phase);
  void SetInactiveSubtree(GameObject* go);
  void DestroyObjectTree(GameObject* go);
  void DestroyComponent(Component* c, bool fromObject);
  void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
  void ProcessDestroyQueue();
  void AdvanceTime();

  EngineOptions options_;
  TimeState time_;
  RoutineScheduler routines_;
  RoutineScheduler global_;
  std::unique_ptr<IPlatformBackend> platform_;
  std::unique_ptr<IRenderBackend> renderer_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> keptSceneStorage_;
  Scene* kept_ = nullptr;
  Scene* activeScene_ = nullptr;
  int nextSceneHandle_ = 1;
  int nextObjectId_ = 1;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> all_;
  unsigned long long componentsVersion_ = 0;
  unsigned long long serial_ = 0;
  StepList starts_;       // enabled, not started yet
  StepList updates_;      // enabled and started, with an Update of their own
  StepList lateUpdates_;  // enabled and started, with a LateUpdate of their own
  size_t updaterCount_ = 0, lateUpdaterCount_ = 0;  // live components with the step of their own
  unsigned long long nextOrder_ = 0;
  bool someDied_ = false;                 // a component died since the lists were last pruned
  std::vector<std::unique_ptr<Object>> graveyard_;  // freed at the end of the frame
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<Delayed> delayed_;
  std::vector<Component*> buildQueue_;
  int buildDepth_ = 0;
  std::vector<FrameHook> hooks_;
  bool hooksRemoved_ = false;
  int nextHookId_ = 1;
  std::vector<std::pair<int, std::function<void()>>> quitHooks_;
  std::vector<std::pair<int, std::function<void(bool)>>> pauseHooks_;
  std::vector<std::unique_ptr<HolderBase>> services_;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  bool paused_ = false;
  bool tearingDown_ = false;
  double lastRealTime_ = 0;
  int iterating_ = 0;
  Engine* previous_ = nullptr;
};

/// While one lives, the creation and enable steps of new components wait; when the outermost ends, they
/// run for everything built, in creation order. Scene and template builders run inside one, so every
/// Awake/OnEnable of a build happens before any of its Starts and sees all its siblings.
class BuildScope {
 public:
  BuildScope() { Engine::Current().BeginBuild(); }
  ~BuildScope() { Engine::Current().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

/// How the device is held (a desktop window counts as portrait when taller than wide).
enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

/// Screen size of the running engine, in pixels.
class Screen {
 public:
  /// Width in pixels.
  static int width();
  /// Height in pixels.
  static int height();
  /// Portrait when the screen is at least as tall as wide, else LandscapeLeft.
  static DeviceOrientation orientation();
};

/// Destroys an object or component at the end of the frame (after `delay` scaled seconds when > 0).
/// Destroying a GameObject destroys its children and components. Null and already destroyed are ignored.
void Destroy(Object* obj, float delay = 0.f);
/// Destroys at once (disable and destroy steps run now; memory is freed at the end of the frame).
void DestroyImmediate(Object* obj);
/// A copy of the object and its children (components copied, each gets OnCloned, then Awake/OnEnable),
/// placed with the original's local placement under `parent` (or at the scene root).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
/// A copy of the object placed at a world position.
GameObject* Instantiate(GameObject* original, Vector3 position, Transform* parent = nullptr);
/// A copy of the component's object; gives the copy's matching component.
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
  if (!original) return nullptr;
  GameObject* copy = Instantiate(original->gameObject(), parent);
  if (!copy) return nullptr;
  auto& src = original->gameObject()->components();
  for (size_t i = 0; i < src.size() && i < copy->components().size(); ++i)
    if (src[i].get() == original) return dynamic_cast<T*>(copy->components()[i].get());
  return copy->GetComponent<T>();
}
/// Keeps a root object (or a component's root object) across scene loads.
void DontDestroyOnLoad(Object* obj);

namespace detail {
/// Whether a component's class is, or derives from, T: a cast per component is costly when most fail,
/// so the answer is kept per class.
template <class T>
bool IsKindOf(const Component* c) {
  // Keyed by the class's type record itself (hashing its name would cost more than the cast).
  static std::unordered_map<const std::type_info*, bool> known;
  const std::type_info* k = &typeid(*c);
  auto it = known.find(k);
  if (it == known.end()) it = known.emplace(k, dynamic_cast<const T*>(c) != nullptr).first;
  return it->second;
}

/// The components of type T in creation order, kept until a component is added or dies.
template <class T>
const std::vector<T*>& ComponentsOfType(Engine& e) {
  static unsigned long long engine = 0, version = 0;
  static std::vector<T*> list;
  if (engine != e.serial() || version != e.componentsVersion()) {
    list.clear();
    for (Component* c : e.allComponents())
      if (c && IsKindOf<T>(c)) list.push_back(dynamic_cast<T*>(c));
    engine = e.serial();
    version = e.componentsVersion();
  }
  return list;
}
}  // namespace detail

/// The first component of type T in creation order whose object is active (any object when
/// includeInactive), or nullptr.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (T* t : detail::ComponentsOfType<T>(Engine::Current()))
    if (!t->IsDestroying() && (includeInactive || t->gameObject()->activeInHierarchy())) return t;
  return nullptr;
}

/// Every component of type T in creation order (active objects only unless includeInactive).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (T* t : detail::ComponentsOfType<T>(Engine::Current())) {
    if (t->IsDestroying()) continue;
    if (includeInactive || t->gameObject()->activeInHierarchy()) out.push_back(t);
  }
  return out;
}

}  // namespace zoble::engine

#include "engine/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include "engine/Input.h"
#include "engine/Log.h"

namespace zoble::engine {
namespace {

Engine* g_current = nullptr;

unsigned long long NextEngineSerial() {
  static unsigned long long next = 1;
  return next++;
}

std::string TypeName(const Component* c) {
  int status = 0;
  const char* mangled = typeid(*c).name();
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : mangled;
  std::free(d);
  return out;
}

template <class F>
bool Guard(const Component* c, const char* stepName, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Debug::LogException(e.what(), TypeName(c) + "." + stepName + " on '" + c->name() + "'");
  } catch (...) {
    Debug::LogException("unknown exception", TypeName(c) + "." + stepName + " on '" + c->name() + "'");
  }
  return false;
}

}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (GameObject* g : roots_)
    if (!HasFlag(g->hideFlags(), HideFlags::HideInHierarchy) && g->IsAlive()) out.push_back(g);
  return out;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      routines_(time_),
      global_(time_),
      platform_(std::make_unique<NullPlatform>()),
      renderer_(std::make_unique<NullRenderer>()) {
  serial_ = NextEngineSerial();
  previous_ = g_current;
  g_current = this;
  detail::runningTime = &time_;
  time_.targetFrameRate = options_.targetFrameRate > 0 ? options_.targetFrameRate : 60;
  Random::InitState(options_.seed);
  auto first = std::make_unique<Scene>();
  first->name_ = options_.firstSceneName;
  first->handle_ = nextSceneHandle_++;
  activeScene_ = first.get();
  scenes_.push_back(std::move(first));
  keptSceneStorage_ = std::make_unique<Scene>();
  keptSceneStorage_->name_ = "DontDestroyOnLoad";
  keptSceneStorage_->handle_ = nextSceneHandle_++;
  kept_ = keptSceneStorage_.get();
  AddFrameHook(FramePhase::Input, [] { Input::ProcessFrame(); });
}

Engine::~Engine() {
  tearingDown_ = true;
  routines_.StopAll();
  global_.StopAll();
  std::vector<Scene*> all = loadedScenes();
  all.push_back(kept_);
  for (Scene* s : all) {
    auto roots = s->roots_;
    for (GameObject* g : roots) DestroyObjectTree(g);
  }
  // Objects created by destroy steps during teardown go without further steps.
  objects_.clear();
  graveyard_.clear();
  services_.clear();
  g_current = previous_;
  detail::runningTime = previous_ ? &previous_->time_ : nullptr;
}

Engine& Engine::Current() {
  if (!g_current) {
    std::fputs("zoble: no engine is running\n", stderr);
    std::abort();
  }
  return *g_current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

// ---- frame loop -------------------------------------------------------------------------------------

void Engine::AdvanceTime() {
  double udt;
  if (options_.headless || options_.fixedStep) {
    udt = options_.fixedDeltaTime > 0 ? options_.fixedDeltaTime
                                      : 1.0 / (time_.targetFrameRate > 0 ? time_.targetFrameRate : 60);
    time_.realtime += udt;
  } else {
    double now = platform_->RealTime();
    udt = time_.frameCount == 0 ? 1.0 / (time_.targetFrameRate > 0 ? time_.targetFrameRate : 60)
                                : now - lastRealTime_;
    lastRealTime_ = now;
    udt = std::clamp(udt, 0.0, static_cast<double>(time_.maximumDeltaTime));
    time_.realtime = now;
  }
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(udt);
  time_.deltaTime = static_cast<float>(udt * time_.timeScale);
  time_.unscaledTime += udt;
  time_.time += udt * time_.timeScale;
}

void Engine::Step() {
  AdvanceTime();

  time_.phase = FramePhase::Input;
  try {
    platform_->PollEvents(*this);
  } catch (const std::exception& e) {
    Debug::LogException(e.what(), "platform events");
  }
  RunHooks(FramePhase::Input);

  ++iterating_;
  time_.phase = FramePhase::Start;
  // Those not started yet, in creation order; components enabled by a Start are started in this step
  // too when they come later in that order.
  starts_.running = true;
  starts_.next = 0;
  starts_.end = starts_.items.size();
  while (starts_.next < starts_.end) {
    Component* c = starts_.items[starts_.next++];
    if (c->started_ || !c->live_ || !c->IsAlive() || c->gameObject_->IsDestroying()) continue;
    c->started_ = true;
    starts_.stale = true;
    if (c->hasUpdate_) Join(updates_, c, c->inUpdates_);
    if (c->hasLateUpdate_) Join(lateUpdates_, c, c->inLateUpdates_);
    Call(c, &Component::Start, "Start");
  }
  starts_.running = false;

  time_.phase = FramePhase::Update;
  // Components enabled during Update that have not started wait for their Start next frame.
  updates_.running = true;
  updates_.next = 0;
  updates_.end = updates_.items.size();
  while (updates_.next < updates_.end) {
    Component* c = updates_.items[updates_.next++];
    if (!c->live_ || c->gameObject_->IsDestroying()) continue;  // (a dead component is not live)
    Guard(c, "Update", [c] { c->Update(); });
  }
  updates_.running = false;
  --iterating_;

  time_.phase = FramePhase::Routines;
  routines_.StepFrame();
  time_.phase = FramePhase::GlobalRoutines;
  global_.StepFrame();

  time_.phase = FramePhase::Tweens;
  RunHooks(FramePhase::Tweens);

  ++iterating_;
  time_.phase = FramePhase::LateUpdate;
  lateUpdates_.running = true;
  lateUpdates_.next = 0;
  lateUpdates_.end = lateUpdates_.items.size();
  while (lateUpdates_.next < lateUpdates_.end) {
    Component* c = lateUpdates_.items[lateUpdates_.next++];
    if (!c->live_ || c->gameObject_->IsDestroying()) continue;
    Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
  }
  lateUpdates_.running = false;
  --iterating_;

  // Canvases are laid out after everything that moves or resizes UI ran, and before it is drawn.
  time_.phase = FramePhase::Layout;
  RunHooks(FramePhase::Layout);

  time_.phase = FramePhase::Render;
  try {
    renderer_->Render(*this);
  } catch (const std::exception& e) {
    Debug::LogException(e.what(), "drawing");
  }
  RunHooks(FramePhase::Render);

  time_.phase = FramePhase::EndOfFrame;
  routines_.StepEndOfFrame();
  global_.StepEndOfFrame();
  RunHooks(FramePhase::EndOfFrame);

  time_.phase = FramePhase::Destroy;
  RunHooks(FramePhase::Destroy);
  ProcessDestroyQueue();
  PruneDead();
  graveyard_.clear();
  time_.phase = FramePhase::None;
}

void Engine::StepFrames(int n) {
  for (int i = 0; i < n; ++i) Step();
}

bool Engine::StepUntil(const std::function<bool()>& cond, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (cond()) return true;
    Step();
  }
  return cond();
}

long Engine::Run(long maxFrames) {
  long n = 0;
  while (!quitRequested_ && !platform_->QuitRequested() && (maxFrames < 0 || n < maxFrames)) {
    Step();
    ++n;
    platform_->PaceFrame(time_.targetFrameRate);
  }
  Shutdown();
  return n;
}

void Engine::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  for (size_t i = 0; i < all_.size(); ++i) {
    Component* c = all_[i];
    if (c->IsAlive() && c->live_) Call(c, &Component::OnApplicationQuit, "OnApplicationQuit");
  }
  auto hooks = quitHooks_;
  for (auto& [id, fn] : hooks) {
    try {
      fn();
    } catch (const std::exception& e) {
      Debug::LogException(e.what(), "quit hook");
    }
  }
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  for (size_t i = 0; i < all_.size(); ++i) {
    Component* c = all_[i];
    if (c->IsAlive() && c->live_)
      Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
  auto hooks = pauseHooks_;
  for (auto& [id, fn] : hooks) {
    try {
      fn(paused);
    } catch (const std::exception& e) {
      Debug::LogException(e.what(), "pause hook");
    }
  }
}

void Engine::SetPlatform(std::unique_ptr<IPlatformBackend> platform) {
  platform_ = platform ? std::move(platform) : std::make_unique<NullPlatform>();
  lastRealTime_ = platform_->RealTime();
  detail::canvasLayoutDirty = true;  // its screen may have another size: canvases are placed anew
}

void Engine::SetRenderer(std::unique_ptr<IRenderBackend> renderer) {
  renderer_ = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> fn) {
  int id = nextHookId_++;
  if (!fn) return id;  // nothing to call
  hooks_.push_back({id, phase, std::make_shared<const std::function<void()>>(std::move(fn))});
  return id;
}

void Engine::RemoveFrameHook(int id) {
  for (auto& h : hooks_)
    if (h.id == id) {
      h.fn = nullptr;  // erased lazily so a hook can remove itself
      hooksRemoved_ = true;
    }
}

int Engine::AddQuitHook(std::function<void()> fn) {
  int id = nextHookId_++;
  quitHooks_.emplace_back(id, std::move(fn));
  return id;
}

int Engine::AddPauseHook(std::function<void(bool)> fn) {
  int id = nextHookId_++;
  pauseHooks_.emplace_back(id, std::move(fn));
  return id;
}

void Engine::RunHooks(FramePhase phase) {
  const size_t n = hooks_.size();
  for (size_t i = 0; i < n; ++i) {
    if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
    auto fn = hooks_[i].fn;  // a copy: the hook may add hooks (reallocating) or remove itself
    try {
      (*fn)();
    } catch (const std::exception& e) {
      Debug::LogException(e.what(), "frame hook");
    } catch (...) {
      Debug::LogException("unknown exception", "frame hook");
    }
  }
  if (hooksRemoved_) {
    hooksRemoved_ = false;
    std::erase_if(hooks_, [](const FrameHook& h) { return !h.fn; });
  }
}

bool Engine::Call(Component* c, void (Component::*step)(), const char* stepName) {
  return Guard(c, stepName, [&] { (c->*step)(); });
}

// ---- scenes -----------------------------------------------------------------------------------------

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_) out.push_back(s.get());
  return out;
}

Scene& Engine::AddScene(const std::string& name) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->handle_ = nextSceneHandle_++;
  scenes_.push_back(std::move(s));
  return *scenes_.back();
}

void Engine::UnloadScene(Scene& scene) {
  if (&scene == scenes_.front().get() || &scene == kept_ || !scene.loaded_) return;
  auto roots = scene.roots_;
  for (GameObject* g : roots) {
    if (!g->IsAlive()) continue;
    if (HasFlag(g->hideFlags(), HideFlags::DontSave)) {
      MoveToScene(g, *kept_);
      continue;
    }
    DestroyObjectTree(g);
  }
  scene.loaded_ = false;
  if (activeScene_ == &scene) activeScene_ = scenes_.front().get();
}

void Engine::MoveToScene(GameObject* root, Scene& scene) {
  if (!root || root->transform_->parent()) return;
  RootRemoved(root);
  RootAdded(root, &scene);
}

void Engine::RootAdded(GameObject* go, Scene* scene) {
  go->scene_ = scene;
  if (scene) scene->roots_.push_back(go);
}

void Engine::RootRemoved(GameObject* go) {
  if (!go->scene_) return;
  auto& r = go->scene_->roots_;
  r.erase(std::remove(r.begin(), r.end(), go), r.end());
}

std::vector<GameObject*> Engine::allObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (o->IsAlive()) out.push_back(o.get());
  return out;
}

// ---- objects and lifecycle --------------------------------------------------------------------------

GameObject* Engine::NewObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  objects_.push_back(std::move(owned));
  RootAdded(go, activeScene_);
  go->AddComponent<Transform>();
  if (parent) go->transform_->SetParent(parent, false);
  return go;
}

namespace {
// Whether a component's class overrides an empty lifecycle step: the frame loop then skips the
// components that would only call the empty base step. The check reads the function the object's
// dispatch resolves to (a GNU extension); other compilers list every component.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
using StepFn = void (*)(Component*);
}  // namespace
bool Engine::Overrides(Component* c, void (Component::*step)()) {
  // An unbound pointer to a virtual member holds a table slot, not a function: resolve the step on a
  // plain component to learn what the base class does.
  static Component plain;
  return reinterpret_cast<StepFn>(c->*step) != reinterpret_cast<StepFn>(plain.*step);
}
namespace {
#pragma GCC diagnostic pop
#else
}  // namespace
bool Engine::Overrides(Component*, void (Component::*)()) { return true; }
namespace {
#endif
}  // namespace

void Engine::Attached(Component* c) {
  all_.push_back(c);
  ++componentsVersion_;
  c->order_ = ++nextOrder_;
  c->hasUpdate_ = Overrides(c, &Component::Update);
  c->hasLateUpdate_ = Overrides(c, &Component::LateUpdate);
  if (c->hasUpdate_) ++updaterCount_;
  if (c->hasLateUpdate_) ++lateUpdaterCount_;
  Refresh(c);
}

void Engine::Join(StepList& list, Component* c, bool& listed) {
  if (listed) return;  // still listed (it may have left and come back before the list was pruned)
  listed = true;
  auto& v = list.items;
  const auto at = std::upper_bound(v.begin(), v.end(), c,
                                   [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  const size_t pos = static_cast<size_t>(at - v.begin());
  v.insert(at, c);
  if (list.running) {
    if (pos < list.next) ++list.next;  // joins the part already visited: its turn comes next frame
    ++list.end;
  }
}

template <class Keep>
void Engine::Prune(StepList& list, Keep keep, bool Component::*listed) {
  if (!list.stale || list.running) return;
  list.stale = false;
  std::erase_if(list.items, [&](Component* c) {
    if (keep(c)) return false;
    if (c->IsAlive()) c->*listed = false;
    return true;
  });
}

void Engine::BecameLive(Component* c) {
  if (!c->started_) {
    Join(starts_, c, c->inStarts_);
    return;
  }
  if (c->hasUpdate_) Join(updates_, c, c->inUpdates_);
  if (c->hasLateUpdate_) Join(lateUpdates_, c, c->inLateUpdates_);
}

void Engine::PruneDead() {
  if (someDied_) {
    someDied_ = false;
    std::erase_if(all_, [this](Component* c) {
      if (c->IsAlive()) return false;
      if (c->hasUpdate_) --updaterCount_;
      if (c->hasLateUpdate_) --lateUpdaterCount_;
      NoteLeft(c);
      return true;
    });
  }
  Prune(starts_, [](Component* c) { return c->IsAlive() && c->live_ && !c->started_; }, &Component::inStarts_);
  Prune(updates_, [](Component* c) { return c->IsAlive() && c->live_; }, &Component::inUpdates_);
  Prune(lateUpdates_, [](Component* c) { return c->IsAlive() && c->live_; }, &Component::inLateUpdates_);
}

void Engine::Refresh(Component* c) {
  if (!c->IsAlive() || tearingDown_) return;
  GameObject* go = c->gameObject_;
  if (!go) return;
  if (go->activeInHierarchy_ && !c->awoken_) {
    if (buildDepth_ > 0) {
      if (!c->queued_) {
        c->queued_ = true;
        buildQueue_.push_back(c);
      }
      return;
    }
    c->awoken_ = true;
    Call(c, &Component::Awake, "Awake");
    if (!c->IsAlive()) return;
  }
  bool want = c->awoken_ && c->enabled_ && go->activeInHierarchy_ && c->IsAlive();
  if (want && !c->live_) {
    c->live_ = true;
    BecameLive(c);
    Call(c, &Component::OnEnable, "OnEnable");
  } else if (!want && c->live_) {
    c->live_ = false;
    NoteLeft(c);
    Call(c, &Component::OnDisable, "OnDisable");
  }
}

void Engine::EndBuild() {
  if (--buildDepth_ > 0) return;
  while (!buildQueue_.empty()) {
    auto queue = std::move(buildQueue_);
    buildQueue_.clear();
    for (Component* c : queue) {
      if (!c->IsAlive()) continue;
      c->queued_ = false;
      Refresh(c);
    }
  }
}

void Engine::ActiveChanged(GameObject* root) {
  // Walk the subtree in order; each object's state follows its parent's.
  struct Walker {
    Engine& e;
    void Visit(GameObject* go, bool layoutQueued = false) {
      Transform* p = go->transform_->parent();
      bool now = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
      bool was = go->activeInHierarchy_;
      go->activeInHierarchy_ = now;
      if (was != now) {
        // The canvas layout skips inactive objects, so one that wakes may follow a changed parent.
        if (go->transform_->rect_ && !layoutQueued) {
          detail::QueueCanvasLayout(go->transform_);
          layoutQueued = true;
        }
        auto comps = go->components_.size();
        for (size_t i = 0; i < comps && i < go->components_.size(); ++i) {
          Component* c = go->components_[i].get();
          if (was && !now) e.routines_.StopOwnedBy(c);
          e.Refresh(c);
        }
      }
      auto children = go->transform_->children();
      for (Transform* child : children)
        if (child->gameObject() && child->gameObject()->IsAlive()) Visit(child->gameObject(), layoutQueued);
    }
  };
  Walker{*this}.Visit(root);
}

void Engine::RequestDestroy(Object* o, float delay) {
  if (!o || !o->IsAlive() || o->IsDestroying()) return;
  if (delay > 0) {
    delayed_.push_back({Ref<Object>(o), time_.time + delay});
    return;
  }
  if (dynamic_cast<Transform*>(o)) {
    Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead");
    return;
  }
  o->destroying_ = true;
  destroyQueue_.push_back(Ref<Object>(o));
}

void Engine::ProcessDestroyQueue() {
  if (!delayed_.empty()) {
    auto due = std::partition(delayed_.begin(), delayed_.end(), [this](const Delayed& d) {
      return d.target && d.at > time_.time + 1e-6;
    });
    std::vector<Delayed> now(std::make_move_iterator(due), std::make_move_iterator(delayed_.end()));
    delayed_.erase(due, delayed_.end());
    for (auto& d : now)
      if (Object* o = d.target.get()) RequestDestroy(o, 0);
  }
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& r : queue)
      if (Object* o = r.get()) DestroyNow(o);
  }
}

void Engine::DestroyNow(Object* o) {
  if (!o || !o->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(o)) {
    DestroyObjectTree(go);
  } else if (auto* c = dynamic_cast<Component*>(o)) {
    if (dynamic_cast<Transform*>(c)) {
      Debug::LogError("Destroying a Transform is not allowed; destroy its GameObject instead");
      o->destroying_ = false;
      return;
    }
    DestroyComponent(c, false);
  }
}

void Engine::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* child : go->transform_->children())
    if (child->gameObject()->IsAlive()) CollectSubtree(child->gameObject(), out);
}

void Engine::DestroyObjectTree(GameObject* go) {
  if (!go || !go->IsAlive()) return;
  std::vector<GameObject*> tree;
  CollectSubtree(go, tree);
  for (GameObject* g : tree) g->destroying_ = true;
  // Disable steps first for the whole tree, then the destroy steps, as if it was deactivated first.
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      routines_.StopOwnedBy(c);
      if (c->live_) {
        c->live_ = false;
        Call(c, &Component::OnDisable, "OnDisable");
      }
    }
  }
  for (GameObject* g : tree) {
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      c->destroying_ = true;
      if (c->awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
      routines_.StopOwnedBy(c);  // a destroy step may have started one
    }
  }
  go->transform_->DetachFromParent();
  tree.clear();
  CollectSubtree(go, tree);
  for (GameObject* g : tree) {
    for (auto& c : g->components_) {
      c->destroying_ = true;
      c->live_ = false;
      c->alive_ = false;
      c->life_->alive = false;
    }
    g->alive_ = false;
    g->life_->alive = false;
    someDied_ = true;
    ++componentsVersion_;
  }
  // Move the dead objects out of the live list; memory is freed at the end of the frame.
  auto dead = std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return o->IsAlive(); });
  for (auto it = dead; it != objects_.end(); ++it) graveyard_.push_back(std::move(*it));
  objects_.erase(dead, objects_.end());
  if (iterating_ == 0 && time_.phase == FramePhase::None) PruneDead();
}

void Engine::DestroyComponent(Component* c, bool) {
  if (!c->IsAlive()) return;
  c->destroying_ = true;
  routines_.StopOwnedBy(c);
  if (c->live_) {
    c->live_ = false;
    Call(c, &Component::OnDisable, "OnDisable");
  }
  if (c->awoken_) Call(c, &Component::OnDestroy, "OnDestroy");
  routines_.StopOwnedBy(c);
  c->live_ = false;  // even if a destroy step enabled it again
  c->alive_ = false;
  c->life_->alive = false;
  someDied_ = true;
  ++componentsVersion_;
  GameObject* go = c->gameObject_;
  auto& comps = go->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == c) {
      graveyard_.push_back(std::move(*it));
      comps.erase(it);
      break;
    }
  }
}

void Engine::Bury(std::unique_ptr<Object> o) {
  if (!o) return;
  if (auto* c = dynamic_cast<Component*>(o.get())) c->live_ = false;  // the dead are never live
  o->destroying_ = true;
  o->alive_ = false;
  o->life_->alive = false;
  someDied_ = true;
  ++componentsVersion_;
  graveyard_.push_back(std::move(o));
}

GameObject* Engine::Clone(GameObject* original, Transform* parent, const Vector3* position) {
  if (!original || !original->IsAlive()) return nullptr;
  BuildScope scope;
  CloneMap map;
  std::vector<Component*> copies;

  struct Cloner {
    Engine& e;
    CloneMap& map;
    std::vector<Component*>& copies;
    GameObject* Visit(GameObject* src, bool parentActive) {
      GameObject* g = e.NewObject(src->name_, nullptr);
      g->tag_ = src->tag_;
      g->layer_ = src->layer_;
      g->hideFlags_ = src->hideFlags_;
      g->activeSelf_ = src->activeSelf_;
      g->activeInHierarchy_ = parentActive && src->activeSelf_;
      Transform* st = src->transform_;
      Transform* gt = g->transform_;
      gt->localPosition_ = st->localPosition_;
      gt->localEuler_ = st->localEuler_;
      gt->localScale_ = st->localScale_;
      gt->PlacementChanged();
      map.Add(src, g);
      for (size_t i = 0; i < src->components_.size(); ++i) {
        Component* sc = src->components_[i].get();
        if (sc->IsDestroying()) continue;
        bool plainTransform = i == 0 && typeid(*sc) == typeid(Transform);
        if (plainTransform) {
          map.Add(sc, gt);
          continue;
        }
        if (!sc->cloner_) {
          Debug::LogWarning("Instantiate: a component of '" + src->name_ + "' cannot be copied and is left out");
          continue;
        }
        std::unique_ptr<Component> copy = sc->cloner_(*sc);
        Component* raw = copy.get();
        g->Attach(std::move(copy), sc->cloner_);
        map.Add(sc, raw);
        copies.push_back(raw);
      }
      auto children = st->children_;
      for (Transform* child : children) {
        if (!child->gameObject()->IsAlive()) continue;
        GameObject* cg = Visit(child->gameObject(), g->activeInHierarchy_);
        cg->transform_->SetParent(g->transform_, false);
      }
      return g;
    }
  };

  bool parentActive = !parent || parent->gameObject()->activeInHierarchy();
  GameObject* root = Cloner{*this, map, copies}.Visit(original, parentActive);
  if (parent) root->transform_->SetParent(parent, false);
  if (position) root->transform_->position(*position);
  for (Component* c : copies)
    if (c->IsAlive()) Guard(c, "OnCloned", [&] { c->OnCloned(map); });
  return root;
}

// ---- free functions ---------------------------------------------------------------------------------

void Destroy(Object* obj, float delay) {
  if (Engine* e = Engine::CurrentOrNull()) e->RequestDestroy(obj, delay);
}

void DestroyImmediate(Object* obj) {
  if (Engine* e = Engine::CurrentOrNull()) e->DestroyNow(obj);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  return Engine::Current().Clone(original, parent, nullptr);
}

GameObject* Instantiate(GameObject* original, Vector3 position, Transform* parent) {
  return Engine::Current().Clone(original, parent, &position);
}

void DontDestroyOnLoad(Object* obj) {
  if (!obj || !obj->IsAlive()) return;
  GameObject* go = dynamic_cast<GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
  if (!go) return;
  GameObject* root = go->transform()->root()->gameObject();
  Engine& e = Engine::Current();
  e.MoveToScene(root, e.keptScene());
}

int Screen::width() { return Engine::Current().platform().ScreenWidth(); }
int Screen::height() { return Engine::Current().platform().ScreenHeight(); }
DeviceOrientation Screen::orientation() {
  return height() >= width() ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
}

}  // namespace zoble::engine

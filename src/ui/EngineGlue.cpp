#include "ui/EngineGlue.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/UITween.h"

extern char** environ;

namespace zoble {

using namespace zoble::engine;

namespace {

struct GlueState {
  std::map<std::string, std::function<GameObject*()>> templates;
  std::map<std::string, std::function<void()>> scenes;
  bool inputOn = true;
  long backKeyFrame = -1;
  int nextSound = 0;
  std::vector<PlayedSound> played;
};

GlueState& G() {
  static GlueState g;
  return g;
}

}  // namespace

void RegisterUiTemplate(const std::string& name, std::function<GameObject*()> build) {
  G().templates[name] = std::move(build);
}

void RegisterUiScene(const std::string& name, std::function<void()> build) { G().scenes[name] = std::move(build); }

bool HasUiScene(const std::string& name) { return G().scenes.count(name) != 0; }

GameObject* InstantiateTemplate(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = G().templates.find(name);
  if (it == G().templates.end()) {
    Debug::LogWarning("no template named " + name);
    return nullptr;
  }
  BuildScope scope;
  return it->second();
}

void DestroyObject(GameObject* obj) {
  if (obj == nullptr) return;
  obj->SetActive(false);
  Destroy(obj);
}

void AddSceneNow(const std::string& name) {
  Engine& e = Engine::Current();
  Scene& previous = e.activeScene();
  Scene& scene = e.AddScene(name);
  e.SetActiveScene(scene);
  {
    BuildScope scope;
    auto it = G().scenes.find(name);
    if (it != G().scenes.end()) it->second();
  }
  e.SetActiveScene(previous);
}

Routine AddSceneAsync(const std::string& name) {
  // Loading takes a frame, as an engine's additive load does.
  co_await NextFrame();
  AddSceneNow(name);
}

void ReleaseUnusedAssets() {}

void SetInputEnabled(bool on) { G().inputOn = on; }
bool IsInputEnabled() { return G().inputOn; }

bool BackKeyReleasedThisFrame() {
  Engine* e = Engine::CurrentOrNull();
  return e != nullptr && G().backKeyFrame == e->time().frameCount;
}

void InjectBackKeyRelease() {
  Engine* e = Engine::CurrentOrNull();
  if (e != nullptr) G().backKeyFrame = e->time().frameCount + 1;
}

SoundHandle PlayEffectClip(const std::string& clip, bool loop, float delay, float pitch, std::function<void()> onEnd) {
  G().played.push_back({clip, std::string(), loop, delay, false});
  return SoundHandle{++G().nextSound};
}

SoundHandle PlayCappedClip(const std::string& clip, const std::string& group) {
  G().played.push_back({clip, group, false, 0.f, true});
  return SoundHandle{++G().nextSound};
}

void StopAllSoundEffects() { G().played.push_back({"<stop all>", std::string(), false, 0.f, false}); }

std::vector<PlayedSound>& PlayedSounds() { return G().played; }

std::string FormatCurrency(int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : static_cast<long long>(value));
  std::string out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    out.push_back(digits[static_cast<size_t>(i)]);
    const int left = n - i - 1;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  return value < 0 ? "-" + out : out;
}

void OpenUrl(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Debug::LogWarning("refused to open a link that is not http or https");
    return;
  }
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    Debug::LogWarning("no browser to open the link");
    return;
  }
  // Not waited for: the browser outlives the call; reap it without blocking.
  waitpid(pid, nullptr, WNOHANG);
}

// ---- tweens: scale with the OutBack curve, stepped in the engine's tween step ----

namespace {

float OutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1.f;
  const float u = t - 1.f;
  return 1.f + c3 * u * u * u + c1 * u * u;
}

struct ScaleTween {
  Ref<Transform> target;
  Vector3 from, to;
  float duration, delay, elapsed = 0;
  bool started = false;
  std::function<void()> onComplete;
};

struct TweenRunner {
  bool hooked = false;
  std::vector<ScaleTween> tweens;
};

void StepTweens(TweenRunner& run) {
  const float dt = Time::deltaTime();
  auto list = std::move(run.tweens);
  run.tweens.clear();
  std::vector<ScaleTween> keep;
  std::vector<std::function<void()>> done;
  for (auto& t : list) {
    if (!t.target) continue;
    if (t.delay > 0) {
      t.delay -= dt;
      if (t.delay > 0) {
        keep.push_back(std::move(t));
        continue;
      }
    }
    if (!t.started) t.started = true;
    t.elapsed += dt;
    const float f = t.duration > 0 ? std::min(t.elapsed / t.duration, 1.f) : 1.f;
    t.target->localScale(t.from + (t.to - t.from) * OutBack(f));
    if (f >= 1.f) {
      if (t.onComplete) done.push_back(std::move(t.onComplete));
    } else {
      keep.push_back(std::move(t));
    }
  }
  for (auto& t : run.tweens) keep.push_back(std::move(t));  // started by a completion of this step
  run.tweens = std::move(keep);
  for (auto& fn : done) fn();
}

TweenRunner& Runner() {
  Engine& e = Engine::Current();
  auto& r = e.Service<TweenRunner>();
  if (!r.hooked) {
    r.hooked = true;
    TweenRunner* run = &r;
    e.AddFrameHook(FramePhase::Tweens, [run] { StepTweens(*run); });
  }
  return r;
}

}  // namespace

void ScaleTo(Transform* t, Vector3 target, float duration, float delay, std::function<void()> onComplete) {
  if (t == nullptr) return;
  ScaleTween tw;
  tw.target = t;
  tw.from = t->localScale();
  tw.to = target;
  tw.duration = duration;
  tw.delay = delay;
  tw.onComplete = std::move(onComplete);
  Runner().tweens.push_back(std::move(tw));
}

int RunningScaleTweens() { return static_cast<int>(Runner().tweens.size()); }

void SetObjectSize(GameObject* obj, float width, float height) {
  (void)obj;
  (void)width;
  (void)height;
}

bool HasRestartableAnimation(GameObject*) { return false; }
void RestartAnimation(GameObject*) {}

}  // namespace zoble

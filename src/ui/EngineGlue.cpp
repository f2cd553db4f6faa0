/*
 * Wraps the engine in plain functions for the UI: templates, scenes, input, sounds, links and
 * tweens. Some calls pass straight through; others guard against null or empty arguments or
 * restore state around the engine call. Sound requests are also noted in one shared list before
 * they reach the engine, so PlayedSounds tells what was asked for, not what was heard.
 */
#include "ui/EngineGlue.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Sound.h"
#include "engine/Templates.h"
#include "engine/Tween.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "ui/UITween.h"

// POSIX leaves this declaration to the program; OpenUrl passes it on so the browser inherits the
// environment.
extern char** environ;

namespace zoble {

using namespace zoble::engine;

namespace {

struct GlueState {
  int stopAllCount = 0;
  std::vector<PlayedSound> played;
};

GlueState& G() {
  static GlueState g;
  return g;
}

// Voices at once in one capped group.
constexpr int kCappedVoices = 3;

}  // namespace

void RegisterUiTemplate(const std::string& name, std::function<GameObject*()> build) {
  Templates::Register(name, std::move(build));
}

void RegisterUiScene(const std::string& name, std::function<void()> build) {
  SceneManager::RegisterBuilder(name, [build = std::move(build)](Scene&) { build(); });
}

bool HasUiScene(const std::string& name) { return SceneManager::HasBuilder(name); }

GameObject* InstantiateTemplate(const std::string& name) {
  if (name.empty()) return nullptr;
  return Templates::Instantiate(name);
}

void DestroyObject(GameObject* obj) {
  if (obj == nullptr) return;
  // Inactive at once, whatever moment the engine picks to free it.
  obj->SetActive(false);
  Destroy(obj);
}

void AddSceneNow(const std::string& name) {
  // The scene builder decides what the scene holds; the active scene stays the first scene.
  Scene& previous = SceneManager::GetActiveScene();
  SceneManager::LoadScene(name, LoadSceneMode::Additive);
  SceneManager::SetActiveScene(previous);
}

Routine AddSceneAsync(const std::string& name) {
  // The name stays a reference inside the coroutine, so the caller's string must live until the
  // load has taken it. The scene noted here must still be loaded when the wait ends.
  Scene& previous = SceneManager::GetActiveScene();
  Scene* keep = &previous;
  co_await SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
  SceneManager::SetActiveScene(*keep);
}

void ReleaseUnusedAssets() {}

void SetInputEnabled(bool on) { EventSystem::enabled(on); }
bool IsInputEnabled() { return EventSystem::enabled(); }

bool BackKeyReleasedThisFrame() { return Input::GetKeyUp(KeyCode::Escape); }

void InjectBackKeyRelease() {
  Input::InjectKeyDown(KeyCode::Escape);
  Input::InjectKeyUp(KeyCode::Escape);
}

SoundHandle PlayEffectClip(const std::string& clip, bool loop, float delay, float /*pitch*/, std::function<void()> onEnd) {
  G().played.push_back({clip, std::string(), loop, delay, false});
  return SoundHandle{Sound::PlayEffect(clip, loop, delay, std::move(onEnd))};
}

SoundHandle PlayCappedClip(const std::string& clip, const std::string& group) {
  G().played.push_back({clip, group, false, 0.f, true});
  // Without a group name the clip is capped among its own voices.
  const std::string g = group.empty() ? clip : group;
  // Set on each play, so a group needs no setup before its first clip.
  Sound::SetGroupCap(g, kCappedVoices);
  return SoundHandle{Sound::PlayEffect(clip, false, 0.f, {}, g)};
}

void StopAllSoundEffects() {
  ++G().stopAllCount;
  // The marker sits in the list among the clips, so the order of stops and plays can be read back.
  G().played.push_back({"<stop all>", std::string(), false, 0.f, false});
  Sound::StopAllEffects();
}

// Gives the list itself, which grows with each request; a caller may clear it.
std::vector<PlayedSound>& PlayedSounds() { return G().played; }

namespace {
std::function<void(const std::string&)>& UrlOpener() {
  static std::function<void(const std::string&)> opener;
  return opener;
}
}  // namespace

void SetUrlOpener(std::function<void(const std::string&)> opener) { UrlOpener() = std::move(opener); }

void OpenUrl(const std::string& url) {
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Debug::LogWarning("refused to open a link that is not http or https");
    return;
  }
  if (UrlOpener()) {
    UrlOpener()(url);
    return;
  }
  // No shell is involved: the link is one argument, so an & or a space in it splits nothing.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    Debug::LogWarning("no browser to open the link");
    return;
  }
  // Not waited for: the browser outlives the call; reap it without blocking.
  waitpid(pid, nullptr, WNOHANG);
}

// ---- tweens ----

void ScaleTo(Transform* t, Vector3 target, float duration, float delay, std::function<void()> onComplete) {
  // A null target returns without running onComplete.
  if (t == nullptr) return;
  Tween tw = DOScale(t, target, duration).SetEase(Ease::OutBack).SetDelay(delay);
  if (onComplete) tw.OnComplete(std::move(onComplete));
}

void SetObjectSize(GameObject* obj, float width, float height) {
  if (obj == nullptr) return;
  // Objects with a plain Transform have no size to set and are left as they are.
  if (auto* rt = dynamic_cast<RectTransform*>(obj->transform())) rt->sizeDelta(Vector2(width, height));
}

bool HasRestartableAnimation(GameObject*) { return false; }
void RestartAnimation(GameObject*) {}

}  // namespace zoble

#pragma once

// The few engine services the UI layer reaches in one place: template copies, destruction, scene loading,
// the input switch, the back key and sound effects.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace zoble {

/// A playing sound effect; empty when nothing plays.
struct SoundHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
};

/// A copy of the template registered under `name` (top level), or nullptr for an unknown name.
engine::GameObject* InstantiateTemplate(const std::string& name);
/// Destroys an object (at the end of the frame; it is hidden at once).
void DestroyObject(engine::GameObject* obj);

/// Adds the scene built under `name` on top of the loaded scenes, at once.
void AddSceneNow(const std::string& name);
/// Adds the scene and waits until it is loaded.
engine::Routine AddSceneAsync(const std::string& name);
/// Releases assets nothing references any more.
void ReleaseUnusedAssets();

/// Switches the input event system on or off.
void SetInputEnabled(bool on);
/// Whether the input event system is on.
bool IsInputEnabled();
/// The back key (Escape) was released in this frame.
bool BackKeyReleasedThisFrame();

/// Plays a clip as an effect after `delay` seconds.
SoundHandle PlayEffectClip(const std::string& clip, bool loop, float delay, float pitch, std::function<void()> onEnd);
/// Plays a clip as a capped effect of a group (the clip's own group when `group` is empty).
SoundHandle PlayCappedClip(const std::string& clip, const std::string& group);
/// Stops every playing effect.
void StopAllSoundEffects();


}  // namespace zoble

namespace zoble {

/// Opens an http or https address in the system browser (an argument list, no shell); others are refused.
void OpenUrl(const std::string& url);
/// Replaces the browser start of OpenUrl for the addresses it lets through (tests); none restores it.
void SetUrlOpener(std::function<void(const std::string&)> opener);

}  // namespace zoble

namespace zoble {

/// Registers a builder of a template by name (the content's contract with the UI layer).
void RegisterUiTemplate(const std::string& name, std::function<engine::GameObject*()> build);
/// Registers a builder of a scene by name.
void RegisterUiScene(const std::string& name, std::function<void()> build);
bool HasUiScene(const std::string& name);
/// Makes the next frame see a released back key (tests and scripted input).
void InjectBackKeyRelease();

/// A sound effect asked for, as the silent sound layer records it.
struct PlayedSound {
  std::string clip;
  std::string group;
  bool loop = false;
  float delay = 0;
  bool capped = false;
};
/// Every sound asked for so far (tests clear it).
std::vector<PlayedSound>& PlayedSounds();

}  // namespace zoble

/*
 * Keeps the effect voices, group caps, volumes and current music of the running engine, and passes
 * what should be heard to a backend. Sound's methods reach this shared state through System(),
 * which on first use also hooks StepSound to the end of the frame. A voice starts at once or when
 * its delay runs out in StepSound, which then polls the backend until the voice no longer plays.
 * Ended and stopped voices leave the list before their end call-back runs, so call-backs may call
 * Sound again. A silent backend is in use until SetBackend installs another.
 */
#include "engine/Sound.h"

#include <algorithm>
#include <exception>
#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace zoble::engine {

// ---- silent backend ---------------------------------------------------------------------------------

bool SilentSoundBackend::HasClip(const std::string& clip) {
  return knownClips.empty() || std::find(knownClips.begin(), knownClips.end(), clip) != knownClips.end();
}
void SilentSoundBackend::StartEffect(const SoundRequest& r) {
  calls.push_back({"effect", r.clip, r.id, r.volume, r.loop});
  float len = clipLength;
  // With duplicate entries for a clip the last one wins; without an entry the default length
  // stays.
  for (auto& [c, l] : clipLengths)
    if (c == r.clip) len = l;
  voices_.push_back({r.id, r.clip, r.loop, len});
}
void SilentSoundBackend::StopEffect(int id) {
  calls.push_back({"stop", "", id, 0, false});
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}
bool SilentSoundBackend::IsEffectPlaying(int id) {
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}
void SilentSoundBackend::SetEffectsVolume(float v) { calls.push_back({"effectsVolume", "", 0, v, false}); }
void SilentSoundBackend::PlayMusic(const std::string& clip, bool loop, float volume, float fade) {
  // The value recorded here is the fade, not the volume.
  calls.push_back({"music", clip, 0, fade, loop});
  currentMusic = clip;
  (void)volume;
}
void SilentSoundBackend::StopMusic(float fade) {
  // Recorded before the clear below, so the call still names the music that was stopped.
  calls.push_back({"stopMusic", currentMusic, 0, fade, false});
  currentMusic.clear();
}
void SilentSoundBackend::SetMusicVolume(float v) { calls.push_back({"musicVolume", "", 0, v, false}); }
void SilentSoundBackend::Step(float dt) {
  for (auto& v : voices_)
    if (!v.loop) v.left -= dt;
  // A 0.5 s one-shot stepped by 0.2 goes 0.3, 0.1, -0.1 and is dropped in the third step; loops
  // stay until stopped.
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.left <= 0; });
}
int SilentSoundBackend::CountEffects(const std::string& clip) const {
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == "effect" && c.clip == clip; }));
}

// ---- bookkeeping ------------------------------------------------------------------------------------

namespace {

struct Voice {
  int id;
  std::string clip;
  bool loop;
  float delayLeft;
  std::function<void()> onEnd;
  std::string group;
  float volume;
  bool started = false;
};

struct SoundSystem {
  std::unique_ptr<ISoundBackend> backend = std::make_unique<SilentSoundBackend>();
  std::vector<Voice> voices;
  std::map<std::string, int> caps;
  int nextId = 1;
  float musicVolume = 1, effectsVolume = 1;
  std::string music;
  int hook = 0;
};

void Ended(Voice& v) {
  if (!v.onEnd) return;
  // Moved out and cleared before the call, so it runs at most once per voice.
  auto fn = std::move(v.onEnd);
  v.onEnd = nullptr;
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogException(e.what(), "sound end call-back");
  }
}

void StepSound(SoundSystem& s, float dt) {
  // Advanced first, so a clip that runs out in this frame is noticed in the same pass below.
  s.backend->Step(dt);
  auto voices = std::move(s.voices);
  s.voices.clear();
  std::vector<Voice> ended;
  for (auto& v : voices) {
    if (!v.started) {
      v.delayLeft -= dt;
      if (v.delayLeft <= 0) {
        v.started = true;
        // The effects volume is read when the delay ends, so changes made during the wait count.
        s.backend->StartEffect({v.id, v.clip, v.loop, v.volume * s.effectsVolume, v.group});
      }
      s.voices.push_back(std::move(v));
    } else if (!s.backend->IsEffectPlaying(v.id)) {
      ended.push_back(std::move(v));
    } else {
      s.voices.push_back(std::move(v));
    }
  }
  // Run only once s.voices is complete again: a call-back that starts or stops effects then
  // changes the finished list, not one being walked.
  for (auto& v : ended) Ended(v);
}

SoundSystem& System() {
  Engine& e = Engine::Current();
  SoundSystem& s = e.Service<SoundSystem>();
  if (!s.hook)
    s.hook = e.AddFrameHook(FramePhase::EndOfFrame, [] {
      SoundSystem& sys = Engine::Current().Service<SoundSystem>();
      // Unscaled time keeps delays running while the time scale is 0.
      StepSound(sys, Time::unscaledDeltaTime());
    });
  return s;
}

}  // namespace

int Sound::PlayEffect(const std::string& clip, bool loop, float delay, std::function<void()> onEnd,
                      const std::string& group, float volume) {
  SoundSystem& s = System();
  // Refusals return 0 without running onEnd; real ids start at 1.
  if (clip.empty() || !s.backend->HasClip(clip)) return 0;
  if (!group.empty()) {
    auto cap = s.caps.find(group);
    // Voices still waiting for their delay count too: with a cap of 2, one playing and one waiting
    // refuse a third. A cap of 0 or less sets no limit.
    if (cap != s.caps.end() && cap->second > 0 && CountInGroup(group) >= cap->second) return 0;
  }
  Voice v{s.nextId++, clip, loop, delay, std::move(onEnd), group, volume};
  int id = v.id;
  if (delay <= 0) {
    v.started = true;
    s.backend->StartEffect({v.id, v.clip, v.loop, v.volume * s.effectsVolume, v.group});
  }
  s.voices.push_back(std::move(v));
  return id;
}

void Sound::StopEffect(int id) {
  SoundSystem& s = System();
  for (auto it = s.voices.begin(); it != s.voices.end(); ++it) {
    if (it->id != id) continue;
    // Taken out of the list before the call-back, which may change the list and invalidate the
    // iterator; hence also the return right after.
    Voice v = std::move(*it);
    s.voices.erase(it);
    // A voice still in its delay was never given to the backend, so only its call-back runs.
    if (v.started) s.backend->StopEffect(id);
    Ended(v);
    return;
  }
}

void Sound::StopAllEffects() {
  SoundSystem& s = System();
  // Emptying the list first lets effects started by the call-backs survive this stop.
  auto voices = std::move(s.voices);
  s.voices.clear();
  for (auto& v : voices) {
    if (v.started) s.backend->StopEffect(v.id);
    Ended(v);
  }
}

bool Sound::IsPlaying(int id) {
  for (auto& v : System().voices)
    if (v.id == id) return true;
  return false;
}

int Sound::CountInGroup(const std::string& group) {
  int n = 0;
  for (auto& v : System().voices)
    if (v.group == group) ++n;
  return n;
}

void Sound::SetGroupCap(const std::string& group, int maxVoices) { System().caps[group] = maxVoices; }

void Sound::PlayMusic(const std::string& clip, float fade, bool loop) {
  SoundSystem& s = System();
  // Compares the name only, so a different fade or loop for the current clip is ignored.
  if (clip == s.music) return;
  if (clip.empty()) {
    StopMusic(fade);
    return;
  }
  s.music = clip;
  s.backend->PlayMusic(clip, loop, s.musicVolume, fade);
}

void Sound::StopMusic(float fade) {
  SoundSystem& s = System();
  if (s.music.empty()) return;
  s.music.clear();
  s.backend->StopMusic(fade);
}

std::string Sound::currentMusic() { return System().music; }
float Sound::musicVolume() { return System().musicVolume; }
void Sound::musicVolume(float v) {
  SoundSystem& s = System();
  s.musicVolume = std::clamp(v, 0.f, 1.f);
  s.backend->SetMusicVolume(s.musicVolume);
}
float Sound::effectsVolume() { return System().effectsVolume; }
void Sound::effectsVolume(float v) {
  SoundSystem& s = System();
  s.effectsVolume = std::clamp(v, 0.f, 1.f);
  s.backend->SetEffectsVolume(s.effectsVolume);
}

void Sound::SetBackend(std::unique_ptr<ISoundBackend> backend) {
  SoundSystem& s = System();
  // Null becomes a silent backend, so the pointer is never empty and callers use it unchecked.
  s.backend = backend ? std::move(backend) : std::make_unique<SilentSoundBackend>();
}

ISoundBackend& Sound::backend() { return *System().backend; }

SilentSoundBackend* Sound::silent() { return dynamic_cast<SilentSoundBackend*>(System().backend.get()); }

}  // namespace zoble::engine

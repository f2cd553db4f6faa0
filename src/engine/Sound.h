#pragma once
// Sound: music with cross-fades, effects by clip name (loop, delay, end call-back, group voice caps),
// stop all, volumes. The engine keeps the bookkeeping; a backend makes the noise. Headless runs use the
// silent backend, which records what was asked of it for tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zoble::engine {

/// What a backend is asked to start.
struct SoundRequest {
  int id = 0;            ///< the voice id (positive)
  std::string clip;
  bool loop = false;
  float volume = 1;      ///< effect volume times the effects volume
  std::string group;
};

/// The device side of sound (SDL_mixer in the window build).
class ISoundBackend {
 public:
  virtual ~ISoundBackend() = default;
  /// Whether the clip exists.
  virtual bool HasClip(const std::string& clip) = 0;
  /// Starts an effect voice.
  virtual void StartEffect(const SoundRequest& r) = 0;
  /// Stops an effect voice.
  virtual void StopEffect(int id) = 0;
  /// Whether the voice still plays (a finished one-shot answers false).
  virtual bool IsEffectPlaying(int id) = 0;
  /// Changes the volume of every playing effect.
  virtual void SetEffectsVolume(float volume) = 0;
  /// Cross-fades from the current music (if any) to the clip over `fadeSeconds`.
  virtual void PlayMusic(const std::string& clip, bool loop, float volume, float fadeSeconds) = 0;
  /// Fades the music out over `fadeSeconds` (0: at once).
  virtual void StopMusic(float fadeSeconds) = 0;
  /// Sets the music volume.
  virtual void SetMusicVolume(float volume) = 0;
  /// Advances fades and voice ends by unscaled dt (once per frame).
  virtual void Step(float dt) = 0;
};

/// A backend that plays nothing and records every call. One-shot effects end after `clipLength` seconds
/// (per clip when set in clipLengths), so end call-backs fire in tests as they would with real clips.
class SilentSoundBackend final : public ISoundBackend {
 public:
  /// One recorded call.
  struct Call {
    std::string what;  ///< "effect", "stop", "music", "stopMusic", "musicVolume", "effectsVolume"
    std::string clip;
    int id = 0;
    float value = 0;   ///< volume or fade seconds
    bool loop = false;
  };
  /// Everything asked so far.
  std::vector<Call> calls;
  /// Default length of a clip in seconds.
  float clipLength = 0.5f;
  /// Lengths of particular clips.
  std::vector<std::pair<std::string, float>> clipLengths;
  /// Clips that exist (empty: every name exists).
  std::vector<std::string> knownClips;
  /// The music clip playing now (empty: none).
  std::string currentMusic;

  bool HasClip(const std::string& clip) override;
  void StartEffect(const SoundRequest& r) override;
  void StopEffect(int id) override;
  bool IsEffectPlaying(int id) override;
  void SetEffectsVolume(float volume) override;
  void PlayMusic(const std::string& clip, bool loop, float volume, float fadeSeconds) override;
  void StopMusic(float fadeSeconds) override;
  void SetMusicVolume(float volume) override;
  void Step(float dt) override;
  /// Number of effect starts of a clip.
  int CountEffects(const std::string& clip) const;

 private:
  struct Voice {
    int id;
    std::string clip;
    bool loop;
    float left;
  };
  std::vector<Voice> voices_;
};

/// The sound interface the game uses (of the running engine).
class Sound {
 public:
  /// Plays an effect after `delay` unscaled seconds; onEnd runs when it ends or is stopped. Returns the
  /// voice id, or 0 when the clip is unknown or the group is at its cap (nothing plays then).
  static int PlayEffect(const std::string& clip, bool loop = false, float delay = 0, std::function<void()> onEnd = {},
                        const std::string& group = "", float volume = 1);
  /// Stops one voice (also one still waiting for its delay).
  static void StopEffect(int id);
  /// Stops every effect voice.
  static void StopAllEffects();
  /// Whether a voice plays (or waits for its delay).
  static bool IsPlaying(int id);
  /// Number of voices of a group playing or waiting.
  static int CountInGroup(const std::string& group);
  /// Caps the voices of a group (0: no cap).
  static void SetGroupCap(const std::string& group, int maxVoices);
  /// Cross-fades to a music clip; the same clip again does nothing.
  static void PlayMusic(const std::string& clip, float crossFadeSeconds = 1, bool loop = true);
  /// Fades the music out.
  static void StopMusic(float fadeSeconds = 0);
  /// The music clip playing (empty: none).
  static std::string currentMusic();
  /// Music volume 0..1.
  static float musicVolume();
  static void musicVolume(float v);
  /// Effects volume 0..1.
  static float effectsVolume();
  static void effectsVolume(float v);
  /// Installs a backend (the engine owns it); null puts back a silent one.
  static void SetBackend(std::unique_ptr<ISoundBackend> backend);
  /// The backend in use.
  static ISoundBackend& backend();
  /// The silent backend when it is the one in use (tests), else nullptr.
  static SilentSoundBackend* silent();
};

}  // namespace zoble::engine

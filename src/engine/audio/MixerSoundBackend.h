#pragma once
// The engine's sound interface on SDL_mixer (clips synthesised from the clip sheet).
#include <map>
#include <memory>

#include "engine/Sound.h"
#include "engine/audio/MixerAudio.h"

namespace zoble::engine {

class MixerSoundBackend final : public ISoundBackend {
 public:
  explicit MixerSoundBackend(std::unique_ptr<MixerAudio> audio) : audio_(std::move(audio)) {}
  /// Opens the device and makes a backend; nullptr (after one log line) when there is no audio device.
  static std::unique_ptr<MixerSoundBackend> Open();
  /// Installs the mixer backend on the sound interface, or keeps the silent one when there is no device.
  /// True when real sound is on.
  static bool Install();

  bool HasClip(const std::string& clip) override { return audio_->HasClip(clip); }
  void StartEffect(const SoundRequest& r) override;
  void StopEffect(int id) override;
  bool IsEffectPlaying(int id) override;
  void SetEffectsVolume(float volume) override {
    effectsVolume_ = volume;
    audio_->SetEffectsVolume(volume);
  }
  void PlayMusic(const std::string& clip, bool loop, float volume, float fadeSeconds) override;
  void StopMusic(float fadeSeconds) override { audio_->StopMusic(fadeSeconds); }
  void SetMusicVolume(float volume) override { audio_->SetMusicVolume(volume); }
  void Step(float) override {}
  MixerAudio& audio() { return *audio_; }

 private:
  std::unique_ptr<MixerAudio> audio_;
  std::map<int, int> channelOf_;  // voice id -> channel
  std::map<int, int> idOn_;       // channel -> voice id now using it
  float effectsVolume_ = 1;
};

}  // namespace zoble::engine

#pragma once
// Sound on SDL2_mixer: clips synthesised from the clip sheet at start-up, music connections on two
// reserved channels so a change cross-fades, effects on the other channels with per-group voice caps.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace zoble::engine {

/// Keeps the mixed output under full scale: a peak that would pass the ceiling turns the gain down at
/// once, and the gain recovers over about a tenth of a second, so overlapping clips never clip.
class PeakLimiter {
 public:
  /// The highest sample value let through (about -1 dB of full scale).
  static constexpr int kCeiling = 29000;
  /// Scales interleaved 16-bit samples in place; `rate` in samples per second and channel.
  void Process(std::int16_t* samples, int count, int channels, int rate);
  float gain() const { return gain_; }

 private:
  float gain_ = 1;
};

class MixerAudio {
 public:
  /// Opens the audio device; nullptr (after one log line) when there is none.
  static std::unique_ptr<MixerAudio> Open();
  ~MixerAudio();
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  /// Synthesises every clip of the clip sheet not made yet.
  void PrepareAllClips();
  /// Whether a clip of that name exists (synthesising it on first use).
  bool HasClip(const std::string& name);
  /// Seconds a clip lasts (0 when unknown).
  float ClipLength(const std::string& name);

  /// Plays an effect; -1 when the clip is unknown, the group is at its cap, or no channel is free.
  /// loops: 0 once, -1 for ever. volume 0..1. group may be empty (no cap).
  int PlayEffect(const std::string& clip, int loops = 0, float volume = 1, const std::string& group = {});
  /// Voices allowed at once in a group (0: no limit).
  void SetGroupCap(const std::string& group, int cap);
  /// Number of effects of a group still sounding.
  int PlayingInGroup(const std::string& group);
  bool IsPlaying(int channel) const;
  void StopEffect(int channel);
  void StopAllEffects();
  /// Starts a music clip looping; the one playing fades out while it fades in over fadeSeconds.
  void PlayMusic(const std::string& clip, float fadeSeconds = 1, float volume = 1);
  void StopMusic(float fadeSeconds = 0.5f);
  const std::string& currentMusic() const { return music_; }
  void SetMusicVolume(float v);
  void SetEffectsVolume(float v);
  void PauseAll(bool paused);

 private:
  MixerAudio() = default;
  Mix_Chunk* Chunk(const std::string& name);
  std::map<std::string, Mix_Chunk*> chunks_;
  std::map<std::string, float> lengths_;
  std::map<std::string, int> caps_;
  std::vector<std::string> channelGroup_;
  std::vector<float> channelVolume_;
  int musicChannel_ = -1;  // 0 or 1 while music plays
  std::string music_;
  float musicVolume_ = 1, effectsVolume_ = 1, musicClipVolume_ = 1;
  int rate_ = 22050;
  int channels_ = 2;
  PeakLimiter limiter_;
};

}  // namespace zoble::engine

#pragma once
// Synthesised sound clips: a clip is a list of voices (tones, chirps, noise bursts), each with its own start,
// length, wave, volume, envelope and optional low-pass filter. Content registers clips by name; the sound
// backend synthesises them once at start-up.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zoble::engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

/// Attack, decay and release in seconds; sustain as a share of the peak.
struct Envelope {
  float attack = 0.005f, decay = 0.05f, sustain = 0.7f, release = 0.05f;
};

/// One sounding part of a clip. Its frequency glides from `freqFrom` to `freqTo` (a chirp) or stays (a tone).
struct Voice {
  Wave wave = Wave::Sine;
  float start = 0;      ///< seconds from the clip's start
  float duration = 0.1f;  ///< seconds, release included
  float freqFrom = 440, freqTo = 440;
  float volume = 0.5f;  ///< 0 to 1
  Envelope env;
  float cutoff = 0;       ///< one-pole low-pass in Hz; 0 leaves the voice unfiltered
  float vibratoHz = 0, vibratoDepth = 0;  ///< depth as a share of the frequency

  Voice& At(float t) { start = t; return *this; }
  Voice& Vol(float v) { volume = v; return *this; }
  Voice& Env(float a, float d, float s, float r) { env = {a, d, s, r}; return *this; }
  Voice& Shape(Wave w) { wave = w; return *this; }
  Voice& LowPass(float hz) { cutoff = hz; return *this; }
  Voice& Vibrato(float hz, float depth) { vibratoHz = hz; vibratoDepth = depth; return *this; }
};

namespace voice {
Voice Tone(float freq, float duration, Wave wave = Wave::Sine);
Voice Chirp(float from, float to, float duration, Wave wave = Wave::Sine);
Voice Noise(float duration, float cutoff = 0);
/// The frequency of a note name such as "C5", "F#4", "Bb3"; 0 for a rest ("-") or a bad name.
float Note(const std::string& name);
}  // namespace voice

/// A named clip. A looped clip (music) repeats seamlessly: its length is `length` when set, else the end of
/// its last voice.
struct ClipDesc {
  std::string name;
  std::vector<Voice> voices;
  float length = 0;
  bool loop = false;
  float gain = 1;

  ClipDesc() = default;
  explicit ClipDesc(std::string n) : name(std::move(n)) {}
  ClipDesc& Add(Voice v) { voices.push_back(v); return *this; }
  /// Adds a sequence of notes ("C5 E5 G5 - C6"), each `step` seconds apart, playing for `hold` seconds.
  ClipDesc& Melody(const std::string& notes, float start, float step, float hold, Wave wave, float volume,
                   Envelope env = {});
  ClipDesc& Length(float seconds) { length = seconds; return *this; }
  ClipDesc& Loop(bool on = true) { loop = on; return *this; }
  ClipDesc& Gain(float g) { gain = g; return *this; }
  /// Seconds the clip lasts.
  float Duration() const;
};

/// Mono 16-bit samples.
struct Pcm {
  int sampleRate = 22050;
  std::vector<std::int16_t> samples;
};

/// Synthesises a clip (deterministic: noise is seeded from the clip's name).
Pcm Synthesise(const ClipDesc& desc, int sampleRate = 22050);
/// The samples as a WAV file in memory.
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm);

/// The process-wide registry of clip descriptions; registering a name again replaces it.
class ClipSheet {
 public:
  static ClipSheet& Instance();
  void Register(ClipDesc desc);
  const ClipDesc* Find(const std::string& name) const;
  std::vector<std::string> Names() const;
  std::uint64_t Version() const { return version_; }

 private:
  std::map<std::string, ClipDesc> descs_;
  std::uint64_t version_ = 0;
};

}  // namespace zoble::engine

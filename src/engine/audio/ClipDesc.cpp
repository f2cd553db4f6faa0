/*
 * Turns clip descriptions into sound: builders make voices, Synthesise mixes them into 16-bit mono
 * samples, and EncodeWav wraps the samples in WAV bytes. Melody takes its pitches from Note, and
 * Synthesise takes its buffer size from Duration. The registry at the end holds descriptions by
 * name for the code that synthesises them.
 */
#include "engine/audio/ClipDesc.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace zoble::engine {

namespace voice {
Voice Tone(float f, float d, Wave w) {
  Voice v;
  v.freqFrom = v.freqTo = f;
  v.duration = d;
  v.wave = w;
  return v;
}
Voice Chirp(float a, float b, float d, Wave w) {
  Voice v = Tone(a, d, w);
  v.freqTo = b;
  return v;
}
Voice Noise(float d, float cutoff) {
  Voice v = Tone(0, d, Wave::Noise);
  v.cutoff = cutoff;
  v.env = {0.002f, 0.04f, 0.4f, 0.06f};
  return v;
}
// Counts semitones up from C, then measures from A4 (number 69, 440 Hz). Bb3 gives 11 - 1 = 10,
// then 4 * 12 + 10 = 58, about 233 Hz. The octave goes with the letter, so Cb4 is 59, the same as
// B3.
float Note(const std::string& n) {
  if (n.size() < 2) return 0;
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(n[0])));
  if (letter < 'A' || letter > 'G') return 0;
  int semis = base[letter - 'A'];
  size_t i = 1;
  if (n[i] == '#') { ++semis; ++i; }
  else if (n[i] == 'b') { --semis; ++i; }
  if (i >= n.size() || !std::isdigit(static_cast<unsigned char>(n[i]))) return 0;
  int octave = n[i] - '0';
  int midi = (octave + 1) * 12 + semis;
  return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}
}  // namespace voice

ClipDesc& ClipDesc::Melody(const std::string& notes, float start, float step, float hold, Wave wave, float volume,
                           Envelope env) {
  std::istringstream in(notes);
  std::string tok;
  float t = start;
  while (in >> tok) {
    float f = voice::Note(tok);
    if (f > 0) {
      Voice v = voice::Tone(f, hold, wave);
      v.start = t;
      v.volume = volume;
      v.env = env;
      voices.push_back(v);
    }
    // A rest adds no voice but still takes its step: with a step of 0.25, the E5 of "C5 - E5"
    // starts 0.5 s after the C5.
    t += step;
  }
  return *this;
}

float ClipDesc::Duration() const {
  // A set length wins even when voices run past it; Synthesise then cuts their tails, or wraps
  // them in a loop.
  if (length > 0) return length;
  float end = 0;
  for (auto& v : voices) end = std::max(end, v.start + v.duration);
  return end;
}

Pcm Synthesise(const ClipDesc& desc, int rate) {
  Pcm pcm;
  pcm.sampleRate = rate;
  const float dur = desc.Duration();
  // The extra sample keeps the buffer non-empty even for a clip of no length.
  const size_t n = static_cast<size_t>(std::max(0.f, dur) * rate) + 1;
  std::vector<float> mix(n, 0.f);
  // An FNV-1a hash of the name. The voices share this running state, so the order of noise voices
  // changes the samples.
  std::uint32_t seed = 2166136261u;
  for (char c : desc.name) seed = (seed ^ static_cast<std::uint8_t>(c)) * 16777619u;
  constexpr float kTwoPi = 6.28318530718f;
  for (const Voice& v : desc.voices) {
    const size_t s0 = static_cast<size_t>(std::max(0.f, v.start) * rate);
    const size_t len = static_cast<size_t>(std::max(0.f, v.duration) * rate);
    double phase = 0;
    float lp = 0;
    const float alpha = v.cutoff > 0 ? 1 - std::exp(-kTwoPi * v.cutoff / rate) : 1;
    const float rel = std::max(v.env.release, 1e-4f);
    const float holdEnd = std::max(0.f, v.duration - rel);
    for (size_t i = 0; i < len; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float k = v.duration > 0 ? t / v.duration : 0;
      // An exponential glide, even in pitch: halfway from 440 to 880 Hz it is at 622 Hz. The next
      // line makes it linear when an end is 0 or less, where a ratio has no meaning.
      float freq = v.freqFrom * std::pow(std::max(v.freqTo, 1.f) / std::max(v.freqFrom, 1.f), k);
      if (v.freqFrom <= 0 || v.freqTo <= 0) freq = v.freqFrom + (v.freqTo - v.freqFrom) * k;
      if (v.vibratoHz > 0) freq *= 1 + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t);
      // Summing the phase keeps the wave continuous while the frequency changes.
      phase += freq / rate;
      phase -= std::floor(phase);
      float p = static_cast<float>(phase);
      float x = 0;
      switch (v.wave) {
        case Wave::Sine: x = std::sin(kTwoPi * p); break;
        case Wave::Square: x = p < 0.5f ? 0.7f : -0.7f; break;
        case Wave::Triangle: x = 4 * std::fabs(p - 0.5f) - 1; break;
        case Wave::Saw: x = (2 * p - 1) * 0.7f; break;
        case Wave::Noise:
          seed = seed * 1664525u + 1013904223u;
          // The top 24 bits over 2^23 give 0 up to 2, hence -1 up to 1.
          x = static_cast<float>(seed >> 8) / 8388608.f - 1;
          break;
      }
      lp += alpha * (x - lp);
      x = lp;
      float e;
      if (t < v.env.attack) e = t / std::max(v.env.attack, 1e-4f);
      else if (t < v.env.attack + v.env.decay) e = 1 - (1 - v.env.sustain) * (t - v.env.attack) / std::max(v.env.decay, 1e-4f);
      else e = v.env.sustain;
      // Scales the level reached so far, so a release that begins during the decay starts without
      // a jump.
      if (t > holdEnd) e *= std::max(0.f, 1 - (t - holdEnd) / rel);
      size_t at = s0 + i;
      if (desc.loop && at >= n) at %= n;  // a looped clip wraps its tail onto its start
      if (at < n) mix[at] += x * e * v.volume;
    }
  }
  pcm.samples.resize(n);
  for (size_t i = 0; i < n; ++i) {
    float s = std::tanh(mix[i] * desc.gain);  // soft clip keeps chords from cracking
    // tanh stays within 1, so the result stays within 32000 and fits 16 bits.
    pcm.samples[i] = static_cast<std::int16_t>(std::lround(s * 32000.f));
  }
  return pcm;
}

// Writes low bytes first whatever the host order. The RIFF size leaves out the first 8 of the 44
// header bytes: 100 samples give 200 data bytes and a size of 236.
std::vector<std::uint8_t> EncodeWav(const Pcm& pcm) {
  std::vector<std::uint8_t> out;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { out.push_back(static_cast<std::uint8_t>(v)); out.push_back(static_cast<std::uint8_t>(v >> 8)); };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  u32(36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(pcm.sampleRate));
  u32(static_cast<std::uint32_t>(pcm.sampleRate * 2));
  u16(2);
  u16(16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  u32(dataBytes);
  for (std::int16_t s : pcm.samples) u16(static_cast<std::uint16_t>(s));
  return out;
}

ClipSheet& ClipSheet::Instance() {
  static ClipSheet sheet;
  return sheet;
}

void ClipSheet::Register(ClipDesc desc) {
  std::string n = desc.name;
  descs_[n] = std::move(desc);
  ++version_;
}

// The pointer survives later registrations, as map nodes do not move; registering the same name
// again changes the clip behind it.
const ClipDesc* ClipSheet::Find(const std::string& name) const {
  auto it = descs_.find(name);
  return it == descs_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClipSheet::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : descs_) out.push_back(k);
  return out;
}

}  // namespace zoble::engine

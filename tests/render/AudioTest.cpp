/*
 * Follows sound from description to output: clips are synthesised to samples and encoded as WAV,
 * played by name through the mixer and the engine's Sound interface, and loud mixes are held down
 * by the limiter. A clip has to be registered in the shared ClipSheet before it can be played by
 * name. The playback tests select SDL's dummy driver before the mixer opens, so they need no audio
 * device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/ClipDesc.h"
#include "engine/audio/MixerAudio.h"

using namespace zoble::engine;

namespace {
// Divides by the length asked for, even where the range runs past the last sample, so such a range
// reads quieter. An empty range gives 0; `from` must not exceed `to`, as the unsigned difference
// would wrap.
double Rms(const Pcm& p, size_t from, size_t to) {
  double s = 0;
  for (size_t i = from; i < to && i < p.samples.size(); ++i) s += double(p.samples[i]) * p.samples[i];
  return std::sqrt(s / std::max<size_t>(1, to - from));
}
}  // namespace

TEST(ClipSynth, EnvelopesShapeTheSoundAndClipsDiffer) {
  ClipDesc ping("ping");
  ping.Add(voice::Tone(880, 0.3f).Env(0.01f, 0.05f, 0.5f, 0.1f));
  Pcm p = Synthesise(ping, 22050);
  // 0.3 s at 22050 Hz is 6615 samples, and one more makes 6616.
  EXPECT_EQ(p.samples.size(), static_cast<size_t>(0.3f * 22050) + 1);
  // The first 50 samples span about 2 ms; 500 to 1500 is roughly 23 to 68 ms in, when the tone is
  // well under way.
  EXPECT_LT(Rms(p, 0, 50), Rms(p, 500, 1500)) << "attack rises from silence";
  EXPECT_LT(Rms(p, p.samples.size() - 100, p.samples.size()), Rms(p, 500, 1500)) << "release fades out";
  ClipDesc thump("thump");
  thump.Add(voice::Noise(0.3f, 300)).Add(voice::Chirp(120, 40, 0.3f));
  Pcm q = Synthesise(thump, 22050);
  // Two voices of 0.3 s give the length of one, so they sound together, not in turn. With equal
  // lengths, the next check can only pass on the samples themselves.
  ASSERT_EQ(q.samples.size(), p.samples.size());
  EXPECT_NE(q.samples, p.samples);
  EXPECT_EQ(Synthesise(thump, 22050).samples, q.samples) << "deterministic";
}

TEST(ClipSynth, NotesAndWavHeader) {
  EXPECT_NEAR(voice::Note("A4"), 440, 1e-3);
  // C5 lies three semitones above A4: 440 * 2^(3/12) = 523.25. F#3 lies fifteen below: 440 *
  // 2^(-15/12) = 185.0.
  EXPECT_NEAR(voice::Note("C5"), 523.25f, 0.01f);
  EXPECT_NEAR(voice::Note("F#3"), 185.0f, 0.01f);
  EXPECT_EQ(voice::Note("-"), 0);
  EXPECT_EQ(voice::Note("H2"), 0);
  Pcm p;
  p.samples = {1, -1, 2};
  std::vector<std::uint8_t> wav = EncodeWav(p);
  // A 44-byte header, then three samples of two bytes each.
  ASSERT_EQ(wav.size(), 44u + 6u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
}

TEST(MixerAudio, EffectsRespectGroupCapsAndUnknownClipsPlayNothing) {
  // Two seconds long, so the earlier voices are still sounding when the third asks for a place in
  // the group.
  ClipSheet::Instance().Register(ClipDesc("test-long").Add(voice::Tone(440, 2.0f)));
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // the same on every machine, device or not
  auto audio = MixerAudio::Open();
  // The dummy driver needs no device: a mixer that does not open on it is a fault, not a missing device.
  ASSERT_TRUE(audio) << "the mixer did not open on the dummy audio driver";
  EXPECT_EQ(audio->PlayEffect("no-such-clip"), -1);
  audio->SetGroupCap("coins", 2);
  int a = audio->PlayEffect("test-long", 0, 1, "coins");
  int b = audio->PlayEffect("test-long", 0, 1, "coins");
  int c = audio->PlayEffect("test-long", 0, 1, "coins");
  EXPECT_GE(a, 2);
  EXPECT_GE(b, 2);
  EXPECT_EQ(c, -1) << "third voice of a group capped at two";
  EXPECT_GE(audio->PlayEffect("test-long"), 2) << "no group, no cap";
  audio->StopAllEffects();
  EXPECT_EQ(audio->PlayingInGroup("coins"), 0);
  audio->PlayMusic("test-long", 0.5f);
  EXPECT_EQ(audio->currentMusic(), "test-long");
  // An unknown name does not leave the earlier track as the current one; the name becomes empty.
  audio->PlayMusic("missing-music", 0.5f);
  EXPECT_EQ(audio->currentMusic(), "");
}

#include "engine/Sound.h"
#include "engine/audio/MixerSoundBackend.h"
#include "support/Harness.h"

TEST(MixerSoundBackend, TheEngineSoundInterfacePlaysSynthesisedClips) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ClipSheet::Instance().Register(ClipDesc("test-ping").Add(voice::Tone(880, 1.5f)));
  zoble::test::Harness h;
  ASSERT_TRUE(MixerSoundBackend::Install()) << "the mixer did not open on the dummy audio driver";
  EXPECT_EQ(Sound::silent(), nullptr);
  int id = Sound::PlayEffect("test-ping");
  EXPECT_GT(id, 0);
  h.Step(1);
  EXPECT_TRUE(Sound::IsPlaying(id));
  // Here 0 means nothing was played, where MixerAudio itself returns -1.
  EXPECT_EQ(Sound::PlayEffect("no-such-clip"), 0);
  Sound::StopEffect(id);
  h.Step(1);
  EXPECT_FALSE(Sound::IsPlaying(id));
  Sound::PlayMusic("test-ping", 0.2f);
  EXPECT_EQ(Sound::currentMusic(), "test-ping");
  Sound::SetBackend(nullptr);  // closes the device before the engine goes
}

// The output limiter: a pile-up of loud voices never reaches full scale, the gain comes back after it,
// and a quiet signal passes untouched.
TEST(PeakLimiter, KeepsLoudMixesUnderTheCeilingAndLeavesQuietOnesAlone) {
  zoble::engine::PeakLimiter lim;
  std::vector<std::int16_t> quiet(2000);
  for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = static_cast<std::int16_t>(8000 * std::sin(0.05 * double(i)));
  const std::vector<std::int16_t> before = quiet;
  // The count is of single values over both channels: 2000 values are 1000 stereo frames.
  lim.Process(quiet.data(), static_cast<int>(quiet.size()), 2, 22050);
  EXPECT_EQ(quiet, before);

  std::vector<std::int16_t> loud(4410 * 2);
  // Every seventh value is the positive extreme; of the rest, odd places hold the negative extreme
  // and even ones 0.
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = static_cast<std::int16_t>(i % 7 == 0 ? 32767 : -32768 * (i % 2));
  lim.Process(loud.data(), static_cast<int>(loud.size()), 2, 22050);
  int peak = 0;
  for (std::int16_t v : loud) peak = std::max(peak, std::abs(int(v)));
  EXPECT_LE(peak, zoble::engine::PeakLimiter::kCeiling);
  EXPECT_GT(peak, zoble::engine::PeakLimiter::kCeiling - 200) << "the loudest sample sits at the ceiling";
  EXPECT_LT(lim.gain(), 1.f);

  std::vector<std::int16_t> silence(22050 * 2, 0);  // a second of silence lets the gain recover
  // The same limiter is used throughout because its gain carries over from one call to the next.
  lim.Process(silence.data(), static_cast<int>(silence.size()), 2, 22050);
  EXPECT_FLOAT_EQ(lim.gain(), 1.f);
}

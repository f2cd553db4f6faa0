/*
 * Plays synthesised clips through SDL_mixer, which is loaded at run time. Open binds the library,
 * opens the device and hooks the limiter into the mixer's output. Effects and music both get their
 * sound from Chunk, which builds a clip on first use and caches it by name. Effects share the
 * upper channels and are tracked by group and volume, while music alternates between the two
 * reserved ones.
 */
#include "engine/audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SharedLibrary.h"
#include "engine/audio/ClipDesc.h"

namespace zoble::engine {

namespace {

// SDL2_mixer, and the codec libraries behind it, are opened with the audio device rather than at
// program start: a headless run never loads them.
#define ZOBLE_MIXER_FUNCTIONS(X)                                                                                  \
  X(Mix_OpenAudio) X(Mix_QuerySpec) X(Mix_SetPostMix) X(Mix_AllocateChannels) X(Mix_ReserveChannels)             \
  X(Mix_HaltChannel) X(Mix_FreeChunk) X(Mix_CloseAudio) X(Mix_LoadWAV_RW) X(Mix_Playing) X(Mix_PlayChannelTimed) \
  X(Mix_Volume) X(Mix_FadeOutChannel) X(Mix_FadeInChannelTimed) X(Mix_Pause) X(Mix_Resume)

// One pointer per listed function, typed from the header's declaration; decltype alone creates no
// link-time need for the library. The pointers are null until LoadMixer binds them.
struct MixerLibrary {
#define ZOBLE_MIXER_FIELD(f) decltype(&::f) f = nullptr;
  ZOBLE_MIXER_FUNCTIONS(ZOBLE_MIXER_FIELD)
#undef ZOBLE_MIXER_FIELD
};

MixerLibrary mix;

// The static result means one attempt per process: a failure is remembered as well as a success.
bool LoadMixer() {
  static const bool loaded = [] {
    static SharedLibrary lib{"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"};
    if (!lib.Open()) return false;
    bool all = true;
// Bind stands left of the && so that it runs for every function, even after one has failed.
#define ZOBLE_MIXER_BIND(f) all = lib.Bind(mix.f, #f) && all;
    ZOBLE_MIXER_FUNCTIONS(ZOBLE_MIXER_BIND)
#undef ZOBLE_MIXER_BIND
    return all;
  }();
  return loaded;
}

// Leaves channels 2 to 31, thirty in all, for effects.
constexpr int kChannels = 32;
constexpr int kMusicChannels = 2;  // channels 0 and 1 take turns for cross-fades
// Every voice plays at half its level: clips are made close to full scale, so two at once stay clear of
// the mixer's clipping and the limiter only catches the rare pile-up.
constexpr float kHeadroom = 0.5f;
// Full volume, 1, becomes 64 of the mixer's 128; values above 2 are clamped to 128.
int Vol(float v) {
  return std::clamp(static_cast<int>(std::lround(v * kHeadroom * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
}  // namespace

// The gain carries over from one buffer to the next, so a recovery continues across calls.
void PeakLimiter::Process(std::int16_t* samples, int count, int channels, int rate) {
  channels = std::max(channels, 1);
  // Recovery to full gain over ~0.1 s, per frame of `channels` samples.
  const float release = 1.f / (0.1f * static_cast<float>(std::max(rate, 1)));
  for (int i = 0; i + channels <= count; i += channels) {
    int peak = 0;
    // Widening to int first lets -32768 have a positive counterpart. The loudest channel sets one
    // gain for the whole frame, which keeps the stereo balance.
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(static_cast<int>(samples[i + c])));
    // Drops at once, with no attack time: a peak of twice the ceiling sets the gain to 0.5, which
    // then takes about 0.05 s to climb back to 1.
    if (static_cast<float>(peak) * gain_ > kCeiling) gain_ = static_cast<float>(kCeiling) / static_cast<float>(peak);
    for (int c = 0; c < channels; ++c)
      samples[i + c] = static_cast<std::int16_t>(std::lround(static_cast<float>(samples[i + c]) * gain_));
    gain_ = std::min(1.f, gain_ + release);
  }
}

std::unique_ptr<MixerAudio> MixerAudio::Open() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(std::string("no audio device (") + SDL_GetError() + "): sound is silent");
    return nullptr;
  }
  // On failure the audio subsystem is left up, idle: shutting it down waits for SDL's device watcher
  // thread to wake from its tenth of a second sleep, a wait the first frame would have to sit out.
  if (!LoadMixer()) {
    Debug::LogWarning("no sound mixer library: sound is silent");
    return nullptr;
  }
  if (mix.Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
    Debug::LogWarning(std::string("no audio device (") + SDL_GetError() + "): sound is silent");
    return nullptr;
  }
  std::unique_ptr<MixerAudio> a(new MixerAudio());
  int freq = 22050, channels = 2;
  Uint16 format = 0;
  // The device may have opened with another rate or channel count than requested, and the limiter
  // needs the real ones. They are stored before the hook is set because the mixer's thread reads
  // them.
  mix.Mix_QuerySpec(&freq, &format, &channels);
  a->rate_ = freq;
  a->channels_ = channels;
  if (format == AUDIO_S16SYS) {
    // The limiter runs on the mixer's thread, after every voice is mixed.
    mix.Mix_SetPostMix(
        [](void* self, Uint8* stream, int bytes) {
          auto* m = static_cast<MixerAudio*>(self);
          m->limiter_.Process(reinterpret_cast<std::int16_t*>(stream), bytes / 2, m->channels_, m->rate_);
        },
        a.get());
  }
  mix.Mix_AllocateChannels(kChannels);
  // Keeps the automatic channel choice in PlayEffect off the music channels.
  mix.Mix_ReserveChannels(kMusicChannels);
  a->channelGroup_.assign(kChannels, {});
  a->channelVolume_.assign(kChannels, 1.f);
  return a;
}

MixerAudio::~MixerAudio() {
  // The hook holds a pointer to this object, so it goes first. Channels are halted before the
  // chunks they play are freed, and the device closes after that.
  mix.Mix_SetPostMix(nullptr, nullptr);
  mix.Mix_HaltChannel(-1);
  for (auto& [n, c] : chunks_)
    if (c) mix.Mix_FreeChunk(c);
  mix.Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Builds a clip on the first request and returns the cached result afterwards, so a clip must be
// registered before its name is first asked for.
Mix_Chunk* MixerAudio::Chunk(const std::string& name) {
  auto it = chunks_.find(name);
  if (it != chunks_.end()) return it->second;
  const ClipDesc* d = ClipSheet::Instance().Find(name);
  Mix_Chunk* c = nullptr;
  if (d) {
    Pcm pcm = Synthesise(*d, 22050);
    std::vector<std::uint8_t> wav = EncodeWav(pcm);
    // The loader makes its own copy in the device's format, so the local WAV bytes may go; the
    // final 1 closes the stream.
    c = mix.Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    lengths_[name] = static_cast<float>(pcm.samples.size()) / pcm.sampleRate;
  }
  chunks_[name] = c;  // a null entry remembers an unknown name
  return c;
}

void MixerAudio::PrepareAllClips() {
  for (const std::string& n : ClipSheet::Instance().Names()) Chunk(n);
}

bool MixerAudio::HasClip(const std::string& name) { return Chunk(name) != nullptr; }

float MixerAudio::ClipLength(const std::string& name) {
  // Called for its side effect of filling lengths_; an unknown clip has no entry and reports 0.
  Chunk(name);
  auto it = lengths_.find(name);
  return it == lengths_.end() ? 0 : it->second;
}

int MixerAudio::PlayingInGroup(const std::string& group) {
  int n = 0;
  // A channel keeps its group name after its sound ends, so the playing test is needed to leave
  // out old entries.
  for (int ch = kMusicChannels; ch < kChannels; ++ch)
    if (channelGroup_[ch] == group && mix.Mix_Playing(ch)) ++n;
  return n;
}

void MixerAudio::SetGroupCap(const std::string& group, int cap) { caps_[group] = cap; }

int MixerAudio::PlayEffect(const std::string& clip, int loops, float volume, const std::string& group) {
  Mix_Chunk* c = Chunk(clip);
  if (!c) return -1;
  if (!group.empty()) {
    auto cap = caps_.find(group);
    // With a cap of 3, a fourth effect is dropped while three still sound. A cap of 0 or less sets
    // no limit.
    if (cap != caps_.end() && cap->second > 0 && PlayingInGroup(group) >= cap->second) return -1;
  }
  // The first -1 picks a free unreserved channel and the last sets no time limit. The call fails
  // when all effect channels are busy.
  int ch = mix.Mix_PlayChannelTimed(-1, c, loops, -1);
  if (ch < 0) return -1;
  channelGroup_[ch] = group;
  // Kept without the master volume so that SetEffectsVolume can rescale a sound already playing.
  channelVolume_[ch] = volume;
  mix.Mix_Volume(ch, Vol(volume * effectsVolume_));
  return ch;
}

bool MixerAudio::IsPlaying(int channel) const {
  return channel >= kMusicChannels && channel < kChannels && mix.Mix_Playing(channel);
}

void MixerAudio::StopEffect(int channel) {
  // The range check also stops the -1 of a failed PlayEffect, which the mixer would take as every
  // channel, music included.
  if (channel >= kMusicChannels && channel < kChannels) mix.Mix_HaltChannel(channel);
}

void MixerAudio::StopAllEffects() {
  for (int ch = kMusicChannels; ch < kChannels; ++ch) mix.Mix_HaltChannel(ch);
}

void MixerAudio::PlayMusic(const std::string& clip, float fade, float volume) {
  // The same clip carries on undisturbed; the new fade and volume are not applied.
  if (clip == music_ && musicChannel_ >= 0 && mix.Mix_Playing(musicChannel_)) return;
  Mix_Chunk* c = Chunk(clip);
  const int ms = std::max(0, static_cast<int>(fade * 1000));
  if (musicChannel_ >= 0) {
    if (ms > 0) mix.Mix_FadeOutChannel(musicChannel_, ms);
    else mix.Mix_HaltChannel(musicChannel_);
  }
  music_ = c ? clip : std::string();
  if (!c) {
    musicChannel_ = -1;
    return;
  }
  // Channel 0 leads to 1, and both 1 and no music (-1) lead to 0. The halt below ends any older
  // fade still running there.
  int next = musicChannel_ == 0 ? 1 : 0;
  mix.Mix_HaltChannel(next);
  musicClipVolume_ = volume;
  // Set before playing, because a fade-in rises to the volume the channel has when it starts.
  mix.Mix_Volume(next, Vol(volume * musicVolume_));
  if (ms > 0) mix.Mix_FadeInChannelTimed(next, c, -1, ms, -1);
  else mix.Mix_PlayChannelTimed(next, c, -1, -1);
  musicChannel_ = next;
}

void MixerAudio::StopMusic(float fade) {
  if (musicChannel_ < 0) return;
  int ms = std::max(0, static_cast<int>(fade * 1000));
  if (ms > 0) mix.Mix_FadeOutChannel(musicChannel_, ms);
  else mix.Mix_HaltChannel(musicChannel_);
  // Forgotten at once, even while it fades out, so later volume changes leave the fading sound
  // alone.
  musicChannel_ = -1;
  music_.clear();
}

void MixerAudio::SetMusicVolume(float v) {
  musicVolume_ = std::clamp(v, 0.f, 1.f);
  if (musicChannel_ >= 0) mix.Mix_Volume(musicChannel_, Vol(musicClipVolume_ * musicVolume_));
}

void MixerAudio::SetEffectsVolume(float v) {
  effectsVolume_ = std::clamp(v, 0.f, 1.f);
  // Idle channels are set too, harmlessly, since PlayEffect sets the volume again for each new
  // sound.
  for (int ch = kMusicChannels; ch < kChannels; ++ch) mix.Mix_Volume(ch, Vol(channelVolume_[ch] * effectsVolume_));
}

void MixerAudio::PauseAll(bool paused) {
  if (paused) mix.Mix_Pause(-1);
  else mix.Mix_Resume(-1);
}

}  // namespace zoble::engine

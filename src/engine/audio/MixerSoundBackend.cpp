#include "engine/audio/MixerSoundBackend.h"

namespace zoble::engine {

std::unique_ptr<MixerSoundBackend> MixerSoundBackend::Open() {
  auto audio = MixerAudio::Open();
  if (!audio) return nullptr;
  audio->PrepareAllClips();
  return std::make_unique<MixerSoundBackend>(std::move(audio));
}

bool MixerSoundBackend::Install() {
  auto b = Open();
  if (!b) return false;
  Sound::SetBackend(std::move(b));
  return true;
}

void MixerSoundBackend::StartEffect(const SoundRequest& r) {
  // The request's volume already includes the effects volume, which the mixer applies per channel too.
  float base = effectsVolume_ > 1e-6f ? r.volume / effectsVolume_ : 0.f;
  int ch = audio_->PlayEffect(r.clip, r.loop ? -1 : 0, base);
  if (ch < 0) return;
  if (auto old = idOn_.find(ch); old != idOn_.end()) channelOf_.erase(old->second);
  channelOf_[r.id] = ch;
  idOn_[ch] = r.id;
}

void MixerSoundBackend::StopEffect(int id) {
  auto it = channelOf_.find(id);
  if (it == channelOf_.end()) return;
  audio_->StopEffect(it->second);
  idOn_.erase(it->second);
  channelOf_.erase(it);
}

bool MixerSoundBackend::IsEffectPlaying(int id) {
  auto it = channelOf_.find(id);
  if (it == channelOf_.end()) return false;
  if (audio_->IsPlaying(it->second)) return true;
  idOn_.erase(it->second);
  channelOf_.erase(it);
  return false;
}

void MixerSoundBackend::PlayMusic(const std::string& clip, bool loop, float volume, float fadeSeconds) {
  (void)loop;  // music connections loop; a one-shot music clip is rare enough to loop as well
  audio_->PlayMusic(clip, fadeSeconds, volume);
}

}  // namespace zoble::engine

#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "ui/EngineGlue.h"
#include "ui/SFXIndex.h"

namespace zoble {

/// Run when a played clip ends.
using SongCallBack = std::function<void()>;

/// The game's sound effects by index: the table from index to clip name and the calls that play them.
/// An index without a clip plays nothing and gives no sound.
class SoundSFX {
 public:
  /// Clip name of an index, or nullptr when the index has no clip.
  static const std::string* ClipName(SFXIndex index);
  /// Number of indexes that have a clip.
  static size_t ClipCount();

  static SoundHandle Play(SFXIndex index, bool loop = false, float delay = 0.f, SongCallBack endCallBack = nullptr);
  static SoundHandle Play(const std::string& clipName, bool loop = false, float delay = 0.f,
                          SongCallBack endCallBack = nullptr);
  static SoundHandle PlayPitch(SFXIndex index, bool loop, float delay, float pitch, SongCallBack endCallBack = nullptr);
  /// Plays the clip as a capped effect of `cappedId`, or of the clip's own group when that is empty.
  static SoundHandle PlayCap(SFXIndex index, const std::string& cappedId);
  /// Waits `delay` seconds on `owner` (a routine that ends with it), then `PlayCap`.
  static void PlayCapDelay(engine::Component* owner, float delay, SFXIndex index, const std::string& cappedId);
  /// Waits `delay` seconds on `owner`, then a plain `Play`.
  static void PlayDelay(engine::Component* owner, float delay, SFXIndex index);
  static void CheckMissingAudioFile() {}
  /// The index of an `SFXIndex` member's name ("BlockSwap"), or none.
  static std::optional<SFXIndex> IndexOf(std::string_view name);
};

/// Calls the (empty) missing-clip check when it starts.
class CheckMissingAudio : public engine::Component {
 protected:
  void Start() override { SoundSFX::CheckMissingAudioFile(); }
};

}  // namespace zoble

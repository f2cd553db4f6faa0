#pragma once

#include <cstddef>
#include <string>

#include "ui/SFXIndex.h"

namespace zoble {

/// The game's sound effects by index: the table from index to clip name and the calls that play them.
class SoundSFX {
 public:
  /// Clip name of an index, or nullptr when the index has no clip.
  static const std::string* ClipName(SFXIndex index);
  /// Number of indexes that have a clip.
  static size_t ClipCount();
};

}  // namespace zoble

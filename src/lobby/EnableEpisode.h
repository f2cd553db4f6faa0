#pragma once
// First episode from which each block, piece and goal kind may appear. Nothing consults these today; the
// tables are kept so level tools can ask.
#include <map>

namespace zoble {

/// Block kinds (IBlockType values) by first episode; every kind is allowed everywhere.
class EnableEpisodeBlockType {
 public:
  static const std::map<int, int>& dictEnableEpisode();
  /// Always true: the table is not consulted.
  static bool IsEnable(int blockType, int episodeNo);
};

/// Piece kinds (ChipType values) by first episode.
class EnableEpisodeChip {
 public:
  static const std::map<int, int>& dictEnableEpisode();
  /// True when the kind is in the table and `episodeNo` is at least its entry.
  static bool IsEnable(int chipType, int episodeNo);
};

/// Goal kinds (CollectBlockType values, -1 to 30) by first episode.
class EnableEpisodeCollect {
 public:
  static const std::map<int, int>& dictEnableEpisode();
  static bool IsEnable(int collectType, int episodeNo);
};

}  // namespace zoble

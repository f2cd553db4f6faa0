/*
 * Keeps three tables that map the number of a block, chip or collect kind to the first episode in
 * which it is enabled. The chip and collect checks look the kind up and compare episodes, while
 * the block check answers true without reading its table. Each table is built on first use and
 * handed out as a const reference that stays valid.
 */
#include "lobby/EnableEpisode.h"

namespace zoble {

namespace {
constexpr int kTreasureFirstEpisode = 45001;
}

const std::map<int, int>& EnableEpisodeBlockType::dictEnableEpisode() {
  static const std::map<int, int> table = [] {
    std::map<int, int> t;
    for (int v = 0; v <= 75; ++v) {
      if (v == 20 || v == 37 || v == 38) continue;  // digging base, slime child and blank are never placed
      // Values 42 to 50 are the blocks whose tokens end in "T1"; the other listed kinds start at
      // episode 0.
      t[v] = (v >= 42 && v <= 50) ? kTreasureFirstEpisode : 0;
    }
    return t;
  }();
  return table;
}

bool EnableEpisodeBlockType::IsEnable(int, int) { return true; }

const std::map<int, int>& EnableEpisodeChip::dictEnableEpisode() {
  // None, SimpleChip, BringDown, SimpleBomb, CrossBomb, RainbowBomb, HBomb, VBomb, DiagonalRBomb,
  // DiagonalLBomb, MouseChip, CandyChip, ChamelonChip, OreoCracker, NumberChocolate.
  static const std::map<int, int> table = [] {
    std::map<int, int> t;
    for (int v = 0; v < 15; ++v) t[v] = 0;
    return t;
  }();
  return table;
}

bool EnableEpisodeChip::IsEnable(int chipType, int episodeNo) {
  const auto& t = dictEnableEpisode();
  auto it = t.find(chipType);
  // A kind missing from the table, such as 15, is disabled in every episode. Listed kinds start at
  // 0, so any episode from 0 up passes.
  return it != t.end() && episodeNo >= it->second;
}

const std::map<int, int>& EnableEpisodeCollect::dictEnableEpisode() {
  static const std::map<int, int> table = [] {
    std::map<int, int> t;
    // The keys begin at -1, so that value counts as a listed kind too; 31 and above do not.
    for (int v = -1; v <= 30; ++v) t[v] = 0;
    return t;
  }();
  return table;
}

bool EnableEpisodeCollect::IsEnable(int collectType, int episodeNo) {
  const auto& t = dictEnableEpisode();
  auto it = t.find(collectType);
  return it != t.end() && episodeNo >= it->second;
}

}  // namespace zoble

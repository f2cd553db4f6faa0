/*
 * Works out rows, ball marks and scroll offsets by arithmetic on three values fixed at
 * construction, and picks the arrival popup from a plain state struct. A map built before the
 * current level changes goes on giving the old answers, so callers build a new one. Row numbers
 * count from 1 and row indexes from 0; callers convert between them.
 */
#include "lobby/EpisodeMap.h"

#include <algorithm>
#include <charconv>

namespace zoble {

EpisodeMap::EpisodeMap(int maxLevel, int currentLevelNo, bool allLevelCleared)
    : maxLevel_(std::max(0, maxLevel)), current_(currentLevelNo), allCleared_(allLevelCleared) {}

int EpisodeMap::RowCount() const {
  constexpr int n = EpisodeMapLayout::LevelsPerRow;
  // Rounded up without adding first, which would overflow near the largest count.
  return maxLevel_ / n + (maxLevel_ % n != 0 ? 1 : 0);
}

EpisodeRowInfo EpisodeMap::Row(int episodeNo) const {
  constexpr int n = EpisodeMapLayout::LevelsPerRow;
  EpisodeRowInfo r;
  r.episodeNo = episodeNo;
  // In 64 bits: the last row of the largest count ends past what an int holds.
  const long long last = static_cast<long long>(n) * episodeNo;
  r.firstLevel = static_cast<int>(last - (n - 1));
  // With 45 levels, row 3 has last = 60, firstLevel = 41 and lastLevel = 45. The inner max keeps a
  // row past the catalogue from ending before it starts: row 4 becomes 61 to 61.
  r.lastLevel = static_cast<int>(std::min<long long>(last, std::max(maxLevel_, r.firstLevel)));
  r.locked = current_ < r.firstLevel;
  return r;
}

int EpisodeMap::CurrentRowIndex() const {
  const int rows = RowCount();
  if (rows == 0) return -1;
  // Taking 1 off first keeps level 20 in row index 0 and puts level 21 in index 1.
  const int idx = std::max(0, current_ - 1) / EpisodeMapLayout::LevelsPerRow;
  return std::min(idx, rows - 1);
}

float EpisodeMap::ScrollYForRow(int rowIndex) {
  // The -1 that CurrentRowIndex gives for an empty map becomes 0 here; index 3 gives 516.
  return static_cast<float>(std::max(0, rowIndex)) * EpisodeMapLayout::ClosedRowPitch;
}

LevelBallMarks EpisodeMap::Ball(int level, int stars) const {
  LevelBallMarks m;
  m.cleared = level < current_;
  m.current = level == current_;
  m.disabled = level > current_;
  // While the current level is 10, ball 10 still shows its box; at 11 it is gone and ball 20 has
  // the next one.
  m.rewardBox = !allCleared_ && level >= current_ && level % EpisodeMapLayout::RewardBoxEvery == 0;
  m.stars = m.cleared ? std::clamp(stars, 0, 3) : 0;
  return m;
}

bool EpisodeMap::CanStart(int level) const { return level >= 1 && level <= current_; }

std::string EpisodeRangeText(const EpisodeRowInfo& row, const std::string& levelsWord) {
  return std::to_string(row.firstLevel) + "~" + std::to_string(row.lastLevel) + " " + levelsWord;
}

bool ParseLevelBallName(const std::string& name, int& level) {
  if (name.empty()) return false;
  int v = 0;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
  // Parsing stops at the first character that is not part of the number, so the end check rejects
  // "12a". On failure `level` keeps the caller's value.
  if (ec != std::errc() || p != name.data() + name.size()) return false;
  level = v;
  return true;
}

}  // namespace zoble

namespace zoble {

LobbyArrivalPopup DecideLobbyArrivalPopup(const LobbyArrivalState& s) {
  // The order is the priority: the first rule that holds hides the later ones, as one popup at
  // most may open.
  if (s.lastSpinOnEarlierDay && s.firstLobby) return LobbyArrivalPopup::DailySpin;
  if (s.calendarPackDue) return LobbyArrivalPopup::CalendarPack;
  if (s.payCount == 0 && s.currentLevelNo >= EpisodeMapLayout::StarterPackLevel && s.storeKnowsStarterPack)
    return LobbyArrivalPopup::StarterPack;
  return LobbyArrivalPopup::None;
}

}  // namespace zoble

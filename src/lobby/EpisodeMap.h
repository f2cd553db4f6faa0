#pragma once
// The lobby's episode map as plain numbers: which rows exist, what each row and ball shows, and where the
// list scrolls. The scene components read it so the rules stay testable without a scene.
#include <string>
#include <vector>

namespace zoble {

/// Fixed layout of the episode list.
struct EpisodeMapLayout {
  static constexpr int LevelsPerRow = 20;
  static constexpr float ClosedRowPitch = 172.f;  ///< scroll y that brings row index k to the top is k x pitch
  static constexpr float OpenRowHeight = 732.f;
  static constexpr float RowTweenTime = 0.5f;
  static constexpr float ArrowTurnTime = 0.4f;
  static constexpr float ArrowOpenAngle = -90.f;
  static constexpr float ScrollBottomWithBanner = 96.f;
  static constexpr int RewardBoxEvery = 10;
  static constexpr int StarterPackLevel = 50;
};

/// The marks of one level ball.
struct LevelBallMarks {
  bool current = false;
  bool disabled = false;
  bool cleared = false;
  bool rewardBox = false;
  int stars = 0;  ///< stars earned on a cleared level (0 when none recorded)
};

/// One episode row: its number (from 1) and the levels it holds.
struct EpisodeRowInfo {
  int episodeNo = 1;
  int firstLevel = 1;
  int lastLevel = 20;  ///< the last row of a catalogue that is not a multiple of 20 is shorter
  bool locked = false;
};

/// Pure rules of the episode map for one player state.
class EpisodeMap {
 public:
  EpisodeMap(int maxLevel, int currentLevelNo, bool allLevelCleared);

  /// Rows shown: every full row of 20 plus a last, shorter row when the catalogue ends inside one.
  int RowCount() const;
  EpisodeRowInfo Row(int episodeNo) const;
  /// Index (from 0) of the row that opens on arrival: the current level's row, or the last row when the
  /// current level lies beyond the rows shown; -1 when there are no rows.
  int CurrentRowIndex() const;
  /// Scroll content y that brings the row at `rowIndex` to the top.
  static float ScrollYForRow(int rowIndex);
  LevelBallMarks Ball(int level, int stars = 0) const;
  /// Only cleared levels and the current one can be started.
  bool CanStart(int level) const;

  int MaxLevel() const { return maxLevel_; }
  int CurrentLevel() const { return current_; }

 private:
  int maxLevel_;
  int current_;
  bool allCleared_;
};

/// "{0}~{1} {2}": the row's level range followed by the text of "LOBBY_LEVELS".
std::string EpisodeRangeText(const EpisodeRowInfo& row, const std::string& levelsWord);
/// Reads a ball name as a decimal level number; false when it is not one.
bool ParseLevelBallName(const std::string& name, int& level);

}  // namespace zoble

namespace zoble {

/// The one automatic popup arriving in the lobby may open.
enum class LobbyArrivalPopup { None, DailySpin, CalendarPack, StarterPack };

struct LobbyArrivalState {
  bool firstLobby = false;            ///< first lobby show of the process
  bool lastSpinOnEarlierDay = false;  ///< the last daily spin lies on an earlier local day
  bool calendarPackDue = false;       ///< in the window, not bought, product known to the store
  int payCount = 0;
  int currentLevelNo = 1;
  bool storeKnowsStarterPack = false;
};
LobbyArrivalPopup DecideLobbyArrivalPopup(const LobbyArrivalState& s);

}  // namespace zoble

#pragma once
// Decisions of the level-flow popups that do not need a scene: which game-over offers show, which goal
// rows it lists, the step-sale row of the clear popup, where "next" leads, and the start banner's phases.
#include <array>
#include <string>

namespace zoble {

/// Coins for five more moves after a loss; no server option changes it.
inline constexpr int PRICE_COIN_CONTINUE_GAME = 9;
inline constexpr int CONTINUE_MOVES_FOR_COINS = 5;
inline constexpr int CONTINUE_MOVES_FOR_VIDEO = 3;

/// The video continue shows only on the collect-info variant, once per attempt, for a player who never
/// paid, from level 300 on.
bool ShouldOfferVideoContinue(bool collectInfoVariant, bool alreadyGotMoveByAD, int payCount, int levelId);
/// The plain variant lists only goals still open; the collect-info variant lists every goal.
bool GameOverListsGoal(bool collectInfoVariant, int remaining);

/// One row of the clear popup's step-sale table.
struct StepSaleRow {
  const char* name;
  int coins;
  float price;
  int hammer, hBomb, vBomb, candyPack;
};
const std::array<StepSaleRow, 5>& StepSaleTable();
/// The row at the player's step-package index, clamped into the table.
const StepSaleRow& StepSaleRowFor(int stepPackageIndex);

/// Where the clear popup's "next" leads.
enum class WinNextStep { Lobby, RatingQuestion, StartPopup };
WinNextStep DecideWinNext(int clearedLevel, int maxLevel, int ratingKey);

/// Phases of a slide-in banner on its own clock; a close request is honoured only while showing.
class BannerTimeline {
 public:
  enum class Phase { Waiting, SlidingIn, Showing, SlidingOut, Over };
  BannerTimeline(bool waitForFade, float inTime = 2.f, float showTime = 2.f, float outTime = 1.4f,
                 float fadeWait = 0.8f);
  /// Advances the clock; returns true on the frame the slide-out ends.
  bool Step(float dt);
  /// A close request: in the showing phase it starts the slide-out now; otherwise it changes nothing.
  void RequestClose();
  Phase CurrentPhase() const { return phase_; }
  /// 0 at the off-screen start, 1 at rest on screen, following the in and out easings.
  float Position01() const;
  bool HideSoundDue() const { return hideSoundDue_; }
  float InTime() const { return inTime_; }
  float OutTime() const { return outTime_; }

 private:
  void Enter(Phase p);
  Phase phase_;
  float t_ = 0.f;  ///< time inside the current phase
  float inTime_, showTime_, outTime_, fadeWait_;
  bool stopShowDelay_ = false;
  bool hideSoundDue_ = false;
  bool hideSoundPlayed_ = false;
};

}  // namespace zoble

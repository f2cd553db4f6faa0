#pragma once
// Small rules of the in-game panel that need no scene: what a goal icon shows, the free line-bomb offer,
// which booster the hint shakes, the board mask's pixels, and the grant of a thrown purchase.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zoble {

/// Goal kinds the panel treats specially (values of CollectBlockType).
inline constexpr int kCollectRescueFriend = 10;
inline constexpr int kCollectTansymoorConnect = 23;

/// What a goal icon shows for a count.
struct GoalIconView {
  bool countVisible = true;
  std::string countText;
  bool check = false;
  bool pulse = false;
};
/// `boardRescueCount` is shown in place of the count on the rescue goal unless the level came from the editor.
GoalIconView GoalIconFor(int collectType, int count, bool roadConnected, int boardRescueCount, bool fromEditor);

/// The game-over goal row text: the remaining count in red before the required count.
std::string GameOverGoalRowText(int remaining, int required);

/// The free line-bomb offer of one panel: offered until used once.
class AdBoosterOffer {
 public:
  /// Returns whether the button is to be shown; `random01` draws the direction and the sprite.
  bool SetActive(bool active, bool inEditor, const std::function<float()>& random01);
  void MarkUsed() { pressed_ = true; visible_ = false; }
  bool Used() const { return pressed_; }
  bool Visible() const { return visible_; }
  bool Horizontal() const { return horizontal_; }
  int SpriteIndex() const { return sprite_; }
  /// The buff id handed to the play controller: 3 horizontal, 4 vertical.
  int BuffId() const { return horizontal_ ? 3 : 4; }

 private:
  bool pressed_ = false, visible_ = false, horizontal_ = true;
  int sprite_ = 0;
};

/// Booster types (Booster.BoosterType values) used by the hint.
inline constexpr int kBoosterHammer = 0, kBoosterCandyPack = 1, kBoosterShuffle = 2, kBoosterHBomb = 3,
                     kBoosterVBomb = 4;
/// The first of CandyPack, HBomb, VBomb with stock, else Hammer.
int HintBoosterType(const std::vector<int>& stockByType);
/// Bar index of the first bar entry of that type; -1 when none.
int BarIndexOf(const std::vector<int>& barTypes, int boosterType);

/// A pixel rectangle of the mask's clear hole; y counts up from the bottom like the viewport.
struct MaskRect {
  float left, right, bottom, top;
};
/// 8-bit alpha mask of w x h pixels: 0 inside the hole (edges included), 255 elsewhere. Row 0 is the bottom.
std::vector<std::uint8_t> BuildBoardMask(int w, int h, const MaskRect& hole);

/// The grant of one thrown purchase. It runs once: when the flight lands, or, for boosters the player paid
/// for, when the flight is cut short by the level scene going away.
class PurchaseGrant {
 public:
  PurchaseGrant() = default;
  PurchaseGrant(std::function<void()> grant, bool survivesSceneExit)
      : grant_(std::move(grant)), survives_(survivesSceneExit) {}
  PurchaseGrant(PurchaseGrant&& o) noexcept { *this = std::move(o); }
  PurchaseGrant& operator=(PurchaseGrant&& o) noexcept {
    grant_ = std::move(o.grant_);
    survives_ = o.survives_;
    o.grant_ = nullptr;
    return *this;
  }
  PurchaseGrant(const PurchaseGrant&) = delete;
  PurchaseGrant& operator=(const PurchaseGrant&) = delete;
  ~PurchaseGrant() { Abandon(); }
  /// The flight landed.
  void Land() { Run(); }
  /// The flight ended without landing; a booster still reaches the stock, moves do not.
  void Abandon() {
    if (survives_) Run();
    grant_ = nullptr;
  }
  bool Pending() const { return static_cast<bool>(grant_); }

 private:
  void Run() {
    auto g = std::move(grant_);
    grant_ = nullptr;
    if (g) g();
  }
  std::function<void()> grant_;
  bool survives_ = false;
};

}  // namespace zoble

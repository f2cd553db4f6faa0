#pragma once
// The in-game panel's numbers without the scene: the score roll, the three star gauges and the look of
// the move counter. CPanelGameUI drives these and copies the results onto its texts and sliders.
#include <array>
#include <cstdint>

namespace zoble {

/// Score shown while it rolls toward a target in a quarter second of game time.
class ScoreRoll {
 public:
  void Reset(int score);
  /// Starts a roll from the score shown now; a target not above it starts none.
  void SetTarget(int target);
  /// Advances by one frame of scaled time; returns true when the shown score was written this frame.
  bool Step(float scaledDeltaTime);
  int Shown() const { return shown_; }
  int Target() const { return target_; }
  bool Rolling() const { return old_ < target_; }

 private:
  int shown_ = 0;
  int target_ = 0;
  int old_ = 0;
  float lerp_ = 0.f;
};

/// Three star gauges; each star lights once per level.
class StarGauges {
 public:
  struct Gauge {
    float min = 0, max = 1, value = 0;
    bool lit = false;
  };
  void Reset(const std::array<int, 3>& starScores);
  /// Feeds the score into every gauge; returns the highest star newly lit (0 when none lit now).
  int Update(int score);
  const Gauge& At(int i) const { return gauges_[i]; }
  /// Highest star lit so far (0 to 3).
  int StarPoint() const { return starPoint_; }

 private:
  std::array<Gauge, 3> gauges_{};
  int starPoint_ = 0;
};

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

/// Colours and pulse of the move counter for a count.
struct MoveCounterLook {
  static constexpr Rgba Yellow{255, 255, 36, 255};
  static constexpr Rgba Orange{255, 164, 0, 255};
  static constexpr Rgba Red{255, 0, 0, 255};
  static constexpr int WarnAt = 5;
  Rgba top, bottom;
  bool pulse = false;
  static MoveCounterLook For(int moves, bool bonusTime);
};

/// Score count-up of the level-clear popup: 0 to the score at 0.8 of the way per second.
class ScoreCountUp {
 public:
  explicit ScoreCountUp(int score) : score_(score) {}
  /// One frame; returns true on the frame the count reaches the score (the count is then over).
  bool Step(float deltaTime);
  int Shown() const { return shown_; }
  bool Done() const { return done_; }
  bool TextWritten() const { return written_; }

 private:
  int score_;
  int shown_ = 0;
  float t_ = 0.f;
  bool done_ = false;
  bool written_ = false;
};

}  // namespace zoble

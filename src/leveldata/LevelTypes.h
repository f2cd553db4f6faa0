#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Side.h"

namespace zoble {

/// The goal of a level.
enum class GoalTarget : int {
  NotAssign = -1,
  Score = 0,
  BringDown = 1,
  Tansymoor = 2,
  RescueVS = 3,
  RescueMouse = 4,
  RescueGingerMan = 5,
  BonusRoulette = 6,
  BonusScore = 7,
  Jelly = 8,
  Digging = 9,
  CollectCracker = 10,
  Max = 11,
};

/// Piece kinds.
enum class ChipType : int {
  None = 0,
  SimpleChip = 1,
  BringDown = 2,
  SimpleBomb = 3,
  RainbowBomb = 4,
  CrossBomb = 5,
  HBomb = 6,
  VBomb = 7,
  DiagonalRBomb = 8,
  DiagonalLBomb = 9,
  MouseChip = 10,
  CandyChip = 11,
  ChamelonChip = 12,
  OreoCracker = 13,
  NumberChocolate = 14,
  Empty = 15,
};

/// The special power stored on a cell.
enum class Powerup : int {
  None = 0,
  SimpleBomb = 1,
  CrossBomb = 2,
  RainbowBomb = 3,
  ColorHBomb = 4,
  ColorVBomb = 5,
  ColorDiagonalRBomb = 6,
  ColorDiagonalLBomb = 7,
  ColorRandomLineBomb = 8,
  Plus5Move = 9,
  CandyChip = 10,
  BringDownObject = 11,
  Chameleon = 12,
  OreoCracker = 13,
};

/// Collect kinds: the index of the goal counters.
enum class CollectBlockType : int {
  Null = -1,
  NormalRed = 0,
  NormalOrange = 1,
  NormalYellow = 2,
  NormalGreen = 3,
  NormalBlue = 4,
  NormalPurple = 5,
  RescueGingerMan = 6,
  BringDown = 7,
  RockCandy = 8,
  Crow = 9,
  RescueFriend = 10,
  Crunky = 11,
  ChocolateJail = 12,
  Jelly = 13,
  Chameleon = 14,
  PastryBag = 15,
  MagicalCrow = 16,
  MakeSimpleBomb = 17,
  MakeHBomb = 18,
  MakeVBomb = 19,
  MakeCandyChip = 20,
  MakeRainbowChip = 21,
  DiggingCandy = 22,
  TansymoorConnect = 23,
  DiggingTreasure_G3 = 24,
  DiggingTreasure_G2 = 25,
  DiggingTreasure_G1 = 26,
  OreoCracker = 27,
  CarbonatedDrink = 28,
  PocketCandy = 29,
  NumberChocolate = 30,
  Max = 31,
};

/// The side through which a cell's piece leaves it.
enum class DropDirection : int { Down = 0, Right = 1, Left = 2, Up = 3 };

/// Obstacle and block kinds of a cell.
enum class IBlockType : int {
  None = 0,
  ChocolateJail = 1,
  FruitsBox = 2,
  CandyFactory_1 = 3,
  CandyFactory_2 = 4,
  CandyFactory_3 = 5,
  CandyFactory_4 = 6,
  CandyFactory_5 = 7,
  CandyFactory_6 = 8,
  Crunky_HP1 = 9,
  Crunky_HP2 = 10,
  Crunky_HP3 = 11,
  Mouse = 12,
  MouseBlockEnd = 13,
  Weed = 14,
  RescueFriend = 15,
  Crow = 16,
  MagicalCrow = 17,
  PastryBag = 18,
  Ribbon = 19,
  DiggingBlock = 20,
  Digging_HP1 = 21,
  Digging_HP2 = 22,
  Digging_HP3 = 23,
  Digging_HP1_Collect = 24,
  Digging_HP2_Collect = 25,
  Digging_HP3_Collect = 26,
  Digging_HP1_Bomb1 = 27,
  Digging_HP2_Bomb1 = 28,
  Digging_HP3_Bomb1 = 29,
  Digging_HP1_Bomb2 = 30,
  Digging_HP2_Bomb2 = 31,
  Digging_HP3_Bomb2 = 32,
  Digging_HP1_Bomb3 = 33,
  Digging_HP2_Bomb3 = 34,
  Digging_HP3_Bomb3 = 35,
  GreenSlime = 36,
  GreenSlimeChild = 37,
  DiggingBlank = 38,
  MilkCarton = 39,
  Pocket = 40,
  Yarn = 41,
  Digging_HP1_Treasure_G1 = 42,
  Digging_HP2_Treasure_G1 = 43,
  Digging_HP3_Treasure_G1 = 44,
  Digging_HP1_Treasure_G2 = 45,
  Digging_HP2_Treasure_G2 = 46,
  Digging_HP3_Treasure_G2 = 47,
  Digging_HP1_Treasure_G3 = 48,
  Digging_HP2_Treasure_G3 = 49,
  Digging_HP3_Treasure_G3 = 50,
  SpriteDrink_1_HP1 = 51,
  SpriteDrink_1_HP2 = 52,
  SpriteDrink_1_HP3 = 53,
  SpriteDrink_2_HP1 = 54,
  SpriteDrink_2_HP2 = 55,
  SpriteDrink_2_HP3 = 56,
  SpriteDrink_3_HP1 = 57,
  SpriteDrink_3_HP2 = 58,
  SpriteDrink_3_HP3 = 59,
  SpriteDrink_4_HP1 = 60,
  SpriteDrink_4_HP2 = 61,
  SpriteDrink_4_HP3 = 62,
  SpriteDrink_5_HP1 = 63,
  SpriteDrink_5_HP2 = 64,
  SpriteDrink_5_HP3 = 65,
  SpriteDrink_6_HP1 = 66,
  SpriteDrink_6_HP2 = 67,
  SpriteDrink_6_HP3 = 68,
  NumberChocolate = 69,
  NumberChocolate_1 = 70,
  NumberChocolate_2 = 71,
  NumberChocolate_3 = 72,
  NumberChocolate_4 = 73,
  NumberChocolate_5 = 74,
  NumberChocolate_6 = 75,
};

/// Number of block kinds (the last kind plus one).
inline constexpr int kBlockTypeCount = 76;

/// The direction of a new moving cell group in the level editor.
enum class MovingDirection : int { None = -1, Right = 0, Up = 1, Left = 2, Down = 3 };

/// A pair of integers.
struct int2 {
  int x = 0;
  int y = 0;
  friend bool operator==(const int2&, const int2&) = default;
};

/// A cell position used as a table key; fields y then x, made from (x, y).
struct BoardPosition {
  int y = 0;
  int x = 0;
  BoardPosition() = default;
  BoardPosition(int x_, int y_) : y(y_), x(x_) {}
  friend bool operator==(const BoardPosition&, const BoardPosition&) = default;
};

/// A grid of values indexed (x, y), x the column from the left, y the row from the bottom.
template <class T>
class Grid {
 public:
  Grid() = default;
  Grid(int width, int height, const T& fill = T{})
      : width_(std::max(width, 0)), height_(std::max(height, 0)),
        cells_(new T[static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)]) {
    Fill(fill);
  }
  Grid(const Grid& o) : Grid() { *this = o; }
  Grid(Grid&& o) noexcept : width_(o.width_), height_(o.height_), cells_(std::move(o.cells_)) {
    o.width_ = o.height_ = 0;
  }
  Grid& operator=(const Grid& o) {
    if (this == &o) return *this;
    if (Size() != o.Size()) cells_.reset(o.Size() ? new T[o.Size()] : nullptr);
    width_ = o.width_;
    height_ = o.height_;
    std::copy(o.cells_.get(), o.cells_.get() + o.Size(), cells_.get());
    return *this;
  }
  Grid& operator=(Grid&& o) noexcept {
    if (this != &o) {
      width_ = o.width_;
      height_ = o.height_;
      cells_ = std::move(o.cells_);
      o.width_ = o.height_ = 0;
    }
    return *this;
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return Size() == 0; }
  /// Whether (x, y) lies inside the grid.
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  T& operator()(int x, int y) {
    assert(Inside(x, y));
    return cells_[Index(x, y)];
  }
  const T& operator()(int x, int y) const {
    assert(Inside(x, y));
    return cells_[Index(x, y)];
  }
  /// The value at (x, y), or the fallback outside the grid.
  T Get(int x, int y, const T& fallback) const { return Inside(x, y) ? cells_[Index(x, y)] : fallback; }
  /// Sets (x, y) when it lies inside the grid; answers whether it did.
  bool Set(int x, int y, const T& v) {
    if (!Inside(x, y)) return false;
    cells_[Index(x, y)] = v;
    return true;
  }
  void Fill(const T& v) { std::fill(cells_.get(), cells_.get() + Size(), v); }

  friend bool operator==(const Grid& a, const Grid& b) {
    return a.width_ == b.width_ && a.height_ == b.height_ &&
           std::equal(a.cells_.get(), a.cells_.get() + a.Size(), b.cells_.get());
  }

 private:
  std::size_t Size() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y);
  }
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<T[]> cells_;
};

/// A table keyed by cell position that keeps the order in which its keys were added (boards write
/// their generators in that order).
template <class V>
class BoardPositionTable {
 public:
  using Entry = std::pair<BoardPosition, V>;

  bool ContainsKey(const BoardPosition& key) const { return IndexOf(key) >= 0; }
  V* Find(const BoardPosition& key) {
    int i = IndexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
  }
  const V* Find(const BoardPosition& key) const {
    int i = IndexOf(key);
    return i < 0 ? nullptr : &entries_[static_cast<std::size_t>(i)].second;
  }
  /// Adds the entry, or replaces the value of an existing key in place.
  void Set(const BoardPosition& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
    } else {
      entries_.emplace_back(key, std::move(value));
    }
  }
  /// Adds the entry when the key is new; answers whether it did.
  bool Add(const BoardPosition& key, V value) {
    if (ContainsKey(key)) return false;
    entries_.emplace_back(key, std::move(value));
    return true;
  }
  bool Remove(const BoardPosition& key) {
    int i = IndexOf(key);
    if (i < 0) return false;
    entries_.erase(entries_.begin() + i);
    return true;
  }
  void Clear() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  int IndexOf(const BoardPosition& key) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].first == key) return static_cast<int>(i);
    return -1;
  }
  std::vector<Entry> entries_;
};

}  // namespace zoble

template <>
struct std::hash<zoble::BoardPosition> {
  std::size_t operator()(const zoble::BoardPosition& p) const noexcept {
    return std::hash<long long>()((static_cast<long long>(p.x) << 32) ^ static_cast<unsigned int>(p.y));
  }
};

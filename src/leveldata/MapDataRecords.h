#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "leveldata/LevelTypes.h"

namespace zoble::engine {
class GameObject;
}

namespace zoble {

/// One collect target of a level: the collect token (empty = no target) and the count.
class MapDataCollectBlock {
 public:
  std::string blockType;
  int count = 0;

  MapDataCollectBlock() = default;
  MapDataCollectBlock(std::string type, int n) : blockType(std::move(type)), count(n) {}

  /// "token:count", or the empty text when the token is empty or the count is 0.
  std::string GetJsonFormat() const;
  /// The collect kind of this target's token.
  CollectBlockType GetCollectBlockType() const { return GetCollectBlockTypeFromString(blockType); }
  /// The collect kind of a token; Null for an unknown or empty token.
  static CollectBlockType GetCollectBlockTypeFromString(std::string_view token);
};

/// One entry of a generator drop list: colour 1 to 6 (0 = random) and piece kind.
class MapDataDropBlock {
 public:
  int chipColor = 0;
  ChipType chipType = ChipType::SimpleChip;

  MapDataDropBlock() = default;
  /// Takes a text and ignores it: the defaults stay.
  explicit MapDataDropBlock(std::string_view) {}
};

/// An entry of a weighted drop list: adds the weight.
class MapDataDropProbBlock : public MapDataDropBlock {
 public:
  int prob = 0;
};

/// A generator's plain drop list of seven entries.
class MapDataGeneratorDrop {
 public:
  static constexpr int kCount = 7;
  std::array<MapDataDropBlock, kCount> dropBlocks{};
  int generatorParseX = 0;
  int generatorParseY = 0;

  MapDataGeneratorDrop(int genX, int genY) : generatorParseX(genX), generatorParseY(genY) {}

  /// Every entry is a plain piece of random colour.
  bool IsAllRandomValue() const;
  /// "xy=" and the seven entries joined by ":" ("0" for a random plain piece); empty when all are random.
  std::string GetJsonFormat() const;
};

/// A generator's weighted drop list: one slot per token of kGeneratorSpecialSlotTokens.
class MapDataGeneratorSpecialDrop {
 public:
  static constexpr int kCount = 27;
  std::array<MapDataDropProbBlock, kCount> dropBlocks{};
  int generatorParseX = 0;
  int generatorParseY = 0;
  /// Sum of the weights; the model leaves it 0, board construction fills it.
  int totalProb = 0;

  MapDataGeneratorSpecialDrop(int genX, int genY) : generatorParseX(genX), generatorParseY(genY) {}

  /// "GS|xy=" and every slot of positive weight as "token-weight" joined by ":"; empty when none.
  std::string GetJsonFormat() const;
};

/// A moving cell group: its anchor (top-left cell) at each end of the move and its size. The group
/// covers x from anchor x to anchor x + width - 1 and y from anchor y - height + 1 to anchor y.
class MapDataMovingSlot {
 public:
  int startX = 0, startY = 0, targetX = 0, targetY = 0, width = 0, height = 0;

  MapDataMovingSlot() = default;
  MapDataMovingSlot(int sx, int sy, int tx, int ty, int w, int h)
      : startX(sx), startY(sy), targetX(tx), targetY(ty), width(w), height(h) {}

  /// The group stands at its target end.
  bool isMoveReverse() const { return isMoveReverse_; }
  void isMoveReverse(bool v) { isMoveReverse_ = v; }

  /// Effect objects shown on the group during play.
  std::vector<engine::Ref<engine::GameObject>> listEffects;

  /// "sxsytxty:wh".
  std::string GetJsonFormat() const;

  /// Returns every effect object that still exists to the "GamePlaying" pool and empties the list.
  void ClearEffects();
  /// Clears the trigger, the reverse mark and the effects.
  void InitForGamePlay();
  /// Clears the trigger at the opening of a turn.
  void TurnStartGamePlay() { isTrigger = false; }
  /// Marks the group when the crushed cell lies inside it (at the end it stands at).
  void CheckTriggerCrushSlot(int slotX, int slotY);
  bool IsTriggerOnGamePlay() const { return isTrigger; }
  /// The group moved: it now stands at its other end.
  void MoveEndGamePlay() { isMoveReverse_ = !isMoveReverse_; }

 private:
  bool isTrigger = false;
  bool isMoveReverse_ = false;
};

/// A rotating cell group: a square of `size` cells with x from centerX - size/2 and y from
/// centerY - size/2 upward.
class MapDataRotationSlot {
 public:
  int centerX = 0, centerY = 0, size = 0;
  /// True for an even size.
  bool isGrid = false;
  /// True = clockwise.
  bool isClockwork = true;

  MapDataRotationSlot() = default;
  MapDataRotationSlot(bool grid, int cx, int cy, int sz, bool clockwise)
      : centerX(cx), centerY(cy), size(sz), isGrid(grid), isClockwork(clockwise) {}

  /// Effect objects shown on the group during play.
  std::vector<engine::Ref<engine::GameObject>> listEffects;

  /// "cxcy:sizeC" or "cxcy:sizeR".
  std::string GetJsonFormat() const;

  /// Returns every effect object that still exists to the "GamePlaying" pool and empties the list.
  void ClearEffects();
  /// Clears the trigger and the effects.
  void InitForGamePlay();
  void TurnStartGamePlay() { isTrigger = false; }
  void CheckTriggerCrushSlot(int slotX, int slotY);
  bool IsTriggerOnGamePlay() const { return isTrigger; }
  /// Rotating groups keep no end state.
  void MoveEndGamePlay() {}

 private:
  bool isTrigger = false;
};

}  // namespace zoble

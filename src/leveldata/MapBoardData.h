#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/PacketGameMapData.h"
#include "leveldata/LevelTypes.h"
#include "leveldata/MapDataRecords.h"

namespace zoble {

/// One board (sub-map) of a level: parallel grids indexed (x, y), the generator and rail tables and
/// the moving and rotating cell groups.
class MapBoardData {
 public:
  int width = 9;
  int height = 9;

  Grid<IBlockType> blocks;
  Grid<bool> bringDownGenerator;
  Grid<bool> bringDownGoal;
  /// Number of colours in play (set when the board is prepared for play).
  int chipCount = 0;
  /// Piece colour: 1 to 6 as read, 0 random, -1 no piece; 0 to 5 after the first fill.
  Grid<int> chips;
  Grid<int> clothButton;
  BoardPositionTable<std::shared_ptr<MapDataGeneratorDrop>> dicGeneratorDropBlock;
  BoardPositionTable<std::shared_ptr<MapDataGeneratorSpecialDrop>> dicGeneratorSpecialDropBlock;
  BoardPositionTable<BoardPosition> dicRailNextPosition;
  /// Weight of each colour for random pieces (index = colour - 1).
  static constexpr std::array<int, 6> kDefaultDropBlockProb = {25, 25, 25, 25, 0, 0};
  /// Fewer drawable colours than this cannot be played.
  static constexpr int kMinDrawableColours = 3;
  std::array<int, 6> dropBlockProb = kDefaultDropBlockProb;
  Grid<DropDirection> dropDirection;
  Grid<bool> dropLock;
  /// Weighted colour list (0-based colours), built when the board is prepared for play.
  std::vector<int> dropRandomChipColor;
  Grid<bool> dropWallsH;
  Grid<bool> dropWallsV;
  int gateEnterX = -1, gateEnterY = -1, gateExitX = -1, gateExitY = -1;
  Grid<int> inOrder;
  /// The board is not yet stored in the catalogue (editor).
  bool isNewMap = false;
  Grid<bool> jellyTile;
  Grid<int> knot;
  std::vector<std::shared_ptr<MapDataMovingSlot>> listMovingSlot;
  std::vector<std::shared_ptr<MapDataRotationSlot>> listRotationSlot;
  Grid<bool> milkTile;
  Grid<int> param1;
  Grid<int> param2;
  Grid<Powerup> powerUps;
  Grid<bool> rail;
  Grid<int> railImage;
  Grid<RescueGingerManSize> rescueGinerManSize;
  Grid<int> rescueGingerManSubPosX;
  Grid<int> rescueGingerManSubPosY;
  Grid<int> ribbon;
  Grid<int> rockCandyTile;
  Grid<bool> safeObsSlot;
  Grid<bool> slots;
  Grid<int> teleport;
  Grid<int> tunnel;
  int tutorial1X = -1, tutorial1Y = -1, tutorial2X = -1, tutorial2Y = -1;
  Grid<bool> wallsH;
  Grid<bool> wallsV;
  Grid<bool> yarn;

  /// Copies the level editor keeps before a test play (empty until it fills them).
  Grid<bool> orgSlots;
  Grid<int> orgChips;
  Grid<IBlockType> orgBlocks;
  Grid<int> orgTunnel;
  Grid<RescueGingerManSize> orgRescueGingerManSize;

  /// A 9 by 9 board of defaults: every cell present with a random piece.
  MapBoardData();
  /// A board read from a board record (texts missing, empty or "NULL" are skipped).
  explicit MapBoardData(const PacketGameMapData& record);

  MapBoardData(MapBoardData&&) = default;
  MapBoardData& operator=(MapBoardData&&) = default;
  /// Boards share their generator and group records by reference; copy with Clone.
  MapBoardData(const MapBoardData&) = delete;
  MapBoardData& operator=(const MapBoardData&) = delete;
  /// A deep copy: grids, tables and groups with records of their own.
  MapBoardData Clone() const;

  // ---- Queries ----
  /// The cell exists; false outside the board.
  bool GetSlot(int x, int y) const;
  /// The piece value; 0 outside the board.
  int GetChip(int x, int y) const;
  bool IsExitPosition(int x, int y) const { return x == gateExitX && y == gateExitY; }

  // ---- Writers of the board record texts ----
  std::string GetRoadJsonFormat() const;
  std::string GetBoardJsonFormat(GoalTarget goalTarget) const;
  std::string GetSlotInfoJsonFormat(int x, int y, GoalTarget goalTarget) const;
  std::string GetMovingJsonFormat() const;
  /// (Name spelled so.)
  std::string GetRotaitonJsonFormat() const;
  std::string GetDropBlockProbJsonFormat() const;
  std::string GetGeneratorDropJsonFormat() const;
  std::string GetGeneratorSpecialDropJsonFormat() const;
  /// The whole `drop` text: plain lists, then "," and the weighted lists when there are plain ones.
  std::string GetDropJsonFormat() const;
  std::string GetMapParamJsonFormat() const;

  // ---- Editing operations (coordinates outside the board change nothing) ----
  void SetChip(int x, int y, ChipType chipType, int chipColor);
  void SetBlock(int x, int y, IBlockType blockType);
  void SetRescueBear(int x, int y, int w, int h);
  void RemoveRescueBear(int x, int y);
  void SetRailNextPosition(int x, int y, int nextX, int nextY);
  void RemoveRail(int x, int y);
  void AddGeneratorDropList(BoardPosition pos);
  void RemoveGeneratorDropList(BoardPosition pos);
  void SetGeneratorDropBlock(BoardPosition pos, int index, std::string_view token);
  void AddGeneratorSpecialDropList(BoardPosition pos);
  void RemoveGeneratorSpecialDropList(BoardPosition pos);
  void SetGeneratorSpecialDropBlock(BoardPosition pos, int index, std::string_view token, int prob);
  void AddRotationSlot(bool isGrid, int centerX, int centerY, int size, bool isClockwork);
  bool RemoveRotationSlot(int centerX, int centerY);
  void AddMovingSlot(int startX, int startY, MovingDirection direction, int w, int h, int moveCount);
  bool RemoveMovingSlot(int startX, int startY);

  // ---- Play time ----
  /// Builds the weighted lists, resets the cell groups and, on a digging level, the stacked grids.
  void InitForGamePlay();
  /// Number of colours of positive weight.
  int GetChipCount() const;
  /// The weighted list: index i repeated weight[i] times (weights of 0 or below add nothing).
  template <std::size_t N>
  static void GenerateRandomList(std::vector<int>* list, const std::array<int, N>& weights) {
    GenerateRandomList(list, weights.data(), N);
  }
  static void GenerateRandomList(std::vector<int>* list, const int* weights, std::size_t count);
  /// A 0-based colour drawn from the colour list (0 when the list is empty).
  int GetRandomChip() const;
  /// A bring-down kind drawn from the current level's list (0 when there is none).
  int GetRandomBringDown() const;
  /// Brings a colour that is not in play into the colour list and the weighted drop lists in use.
  void AddChipTypeInRandomList();
  /// The first fill: random cells get colours without lines of three or 2 by 2 squares, then
  /// every colour is shifted to 0 to 5.
  void FirstChipGeneration();
  void NewRandomChipFirstGeneration(int x, int y, bool unmatching);
  /// Where each cell stands once the opening step has slid every moving group once: for a place
  /// (x * height + y), the place whose piece arrives there, -1 for a place left without a cell.
  std::vector<int> OpeningLayout() const;
  /// The current level's stacked digging piece value; 0 outside the stacked grids.
  int GetChipDig(int x, int y) const;

 private:
  void AllocateGrids();
  void ReadRoad(const std::string& text, int gid, int mid);
  void ReadBoard(const std::string& text, int gid, int mid);
  void ReadMoving(const std::string& text, int gid, int mid);
  void ReadRotation(const std::string& text, int gid, int mid);
  void ReadDropBlockProb(const std::string& text, int gid, int mid);
  void ReadDrop(const std::string& text, int gid, int mid);
  void ReadMapParam(const std::string& text, int gid, int mid);
  void AppendSlotInfo(std::string& out, int x, int y, GoalTarget goalTarget) const;
 private:
  // The layout the first fill keeps free of lines (OpeningLayout), while it runs.
  const std::vector<int>* firstFillLayout_ = nullptr;
};

}  // namespace zoble

#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "leveldata/LevelTypes.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapDataHooks.h"
#include "leveldata/MapDataRecords.h"

namespace zoble {

/// A level's board records by position (map number - 1); a missing position is an empty one.
using ServerMapArray = std::map<int, PacketGameMapData>;

/// One level: goal, moves, star scores, collect targets, mode parameters and its boards. The static
/// part holds the level catalogue, the board limits and the current level `main`.
class MapData {
 public:
  // ---- Static state ----
  static constexpr int LEVEL_NORMAL_COUNT_PER_EPISODE = 45;
  static constexpr int MaxBlockColor = 6;
  static constexpr int MaxCollect = 4;
  static constexpr int MaxWidth = 9;
  static constexpr int MaxHeight = 9;
  static constexpr int MaxDropList = 7;
  static constexpr int MaxDropProbList = 27;
  static constexpr int MaxKindOfBringDown = 3;

  /// The current level, set by whoever builds the level to be played or edited.
  static inline std::shared_ptr<MapData> main;
  /// Level catalogue: level records by level id.
  static inline std::map<int, PacketGameLevelData> dicServerGameData;
  /// Level catalogue: board records by level id.
  static inline std::map<int, ServerMapArray> dicArrayServerMapData;
  /// Episode count of the catalogue.
  static inline int MaxEpisode = 1;
  /// Calls into the scenes, popups, tables and the editor.
  static inline MapDataHooks hooks;

  // ---- Instance fields ----
  const std::array<IBlockType, 6> bossThrowObsLists = {IBlockType::ChocolateJail, IBlockType::Crunky_HP1,
                                                        IBlockType::Crunky_HP2,    IBlockType::Crunky_HP3,
                                                        IBlockType::Crow,          IBlockType::MagicalCrow};
  Grid<IBlockType> blocksDig;
  /// Written to the level record's res_level.
  int bonusOpenConditionLevel = 0;
  int bonusOpenConditionStarCount = 0;
  std::array<int, 6> bossThrowObsProbs = {0, 0, 0, 0, 0, 0};
  Grid<int> chipsDig;
  std::array<MapDataCollectBlock, MaxCollect> collectBlocks;
  int currentBoardDataIndex = 0;
  int currentLineDataIndex = 0;
  int diggingScrollDirection = 1;
  std::array<int, MaxKindOfBringDown> dropBringDownProb = {33, 33, 34};
  Grid<DropDirection> dropDirectionDig;
  Grid<bool> dropLockDig;
  std::vector<int> dropRandomBringDown;
  int gid = 1;
  int heightDig = 0;
  bool isNewLevel = false;
  int keepShowBringDownObjectCount = 3;
  std::vector<std::shared_ptr<MapBoardData>> listBoardData;
  int moveCount = 30;
  int orgMoveCount = 30;
  Grid<int> param1Dig;
  Grid<int> param2Dig;
  Grid<Powerup> powerUpsDig;
  Grid<int> rockCandyTileDig;
  Grid<int> tunnelDig;
  int receivedServerMapCount = 0;
  int reducingMoveCount = 0;
  std::array<int, 3> scorePoint = {1000, 3000, 5000};
  GoalTarget target = GoalTarget::Score;
  int widthDig = 0;
  /// The res_level of the record this level was read from; written back while the bonus level is
  /// unset, so the hard-level mark survives an edit.
  int receivedResLevel = 0;

  // ---- Construction ----
  /// A level of defaults with one new board.
  MapData();
  /// A level built from the catalogue. A level that has a record but no board records keeps an
  /// empty board list (outside the editor); use Create to skip such levels.
  explicit MapData(int newGid);
  /// The level built from the catalogue, or nothing when the catalogue has the level's record but
  /// none of its boards (outside the editor).
  static std::shared_ptr<MapData> Create(int newGid);

  /// Back to the defaults with one new board.
  void Reset();
  /// The board at currentBoardDataIndex; board 0 when the index is out of range (a new board flagged
  /// isNewMap is added first when there is none).
  std::shared_ptr<MapBoardData> CurrentMapBoardData();
  int SubMapCount() const { return static_cast<int>(listBoardData.size()); }
  /// Number of level records in the catalogue.
  static int LevelCount() { return static_cast<int>(dicServerGameData.size()); }

  // ---- Catalogue ----
  static void ReceiveServerGameData(std::vector<PacketGameLevelData> records);
  static void ReceiveServerMapData(std::vector<PacketGameMapData> records);
  /// (Name spelled so.) Episode of a level id, 1 for levels 1 to 45 and for level 0.
  static int GetEpsidoeNoByLevel(int level);
  static GoalTarget GetGoalTarget(int level);
  static bool IsHardLevel(int level);
  /// Whether the catalogue holds board records for the level.
  static bool HasServerMapData(int level);
  /// Whether the level can be played: it is in the catalogue with its boards (any level without a catalogue).
  static bool CanBePlayed(int level);

  // ---- Queries ----
  int GetRescueGingerManCount() const;

  // ---- Writers of the level record texts ----
  std::string GetCollectJsonFormat() const;
  std::string GetParamJsonFormat() const;

  // ---- Tokens and kinds ----
  static ChipType GetChipTypeFromString(std::string_view token);
  static int GetChipColorFromString(std::string_view token);
  static std::string GetChipJsonFormat(ChipType chipType, int chipColor);
  static IBlockType GetBlockTypeFromString(std::string_view token);
  static std::string GetBlockJsonFormat(IBlockType blockType);
  static bool IsBlockTypeIncludingChip(IBlockType blockType);
  static int GetBlockLayerNo(IBlockType blockType);
  static bool IsNumberChocolate(IBlockType blockType);
  static ChipType GetChipTypeFromPower(Powerup power);
  static Powerup ChipTypeToPowerup(ChipType chipType);

  // ---- Editing ----
  void AddNewSubMap();
  void RemoveSubMap(int index);
  void SetCurrentOneMap();
  void MapToolReset();
  /// Adds a new level to the catalogue, written from `level`; false when the id is already there.
  static bool AddNewServerData(int newGid, const MapData& level);
  /// Replaces a level's record by the first record of an editor load reply.
  static void UpdateServerGameData(int level, const std::vector<PacketGameLevelData>& game);
  /// Replaces a level's board records by those of an editor load reply.
  static void UpdateServerMapData(int level, const std::vector<PacketGameMapData>& map);
  /// Loads the source level into the level being edited under the target's id, leaving the
  /// catalogue's records of the target as they were.
  static void CopyAndPasteGameData(int toGid, int fromGid);

  // ---- Digging (play calls these on the level being played) ----
  void InitForDiggingMode();
  void SetWidthDigAndHeightDig();
  int2 GetDiggingDirectionXYDelta() const;
  bool DigCheckLastLine(int x, int y) const;
  int2 TransformXYConsiderCurrentLineDataIndex(int x, int y) const;

 private:
  void ReadCollectData(const std::string& text);
  void ReadMapMode(const std::string& text);
};

}  // namespace zoble

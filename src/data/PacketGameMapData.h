#pragma once
#include <string>

#include "leveldata/LevelTypes.h"

namespace zoble {

class MapBoardData;

/// One board of a level in the level catalogue, kept in the local table file "MapData.txt".
/// Every text holds the level text format. Members carry the JSON names.
class PacketGameMapData {
 public:
  std::string board_data;
  std::string drop;
  std::string drop_block_prob;
  int gid = 0;
  std::string map_param;
  /// The board's number within its level, from 1.
  int mid = 0;
  std::string moving;
  std::string road;
  std::string rotation;

  PacketGameMapData() = default;
  /// The record written from a board of level `gid` with map number `mid` and the level's goal.
  PacketGameMapData(int gid, int mid, GoalTarget goalTarget, const MapBoardData& boardData);

  /// A record with every field copied.
  PacketGameMapData Clone() const { return *this; }

  friend bool operator==(const PacketGameMapData&, const PacketGameMapData&) = default;
};

}  // namespace zoble

#pragma once
#include <string>

namespace zoble {

class MapData;

/// One level's header in the level catalogue, as exchanged with the game server and kept in the
/// local table file "LevelData.txt". Members carry the JSON names.
class PacketGameLevelData {
 public:
  std::string ab_test;
  int arrival_time = 0;
  std::string collect_data;
  int game_mode = 0;
  int gid = 0;
  int map_count = 0;
  std::string map_mode;
  int move_count = 0;
  int res_level = 0;
  int res_star = 0;
  int star_point_1 = 0;
  int star_point_2 = 0;
  int star_point_3 = 0;

  PacketGameLevelData() = default;
  /// The record written from a level ("a" as test group, arrival time left 0).
  explicit PacketGameLevelData(const MapData& mapData);

  friend bool operator==(const PacketGameLevelData&, const PacketGameLevelData&) = default;
};

}  // namespace zoble

#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "leveldata/MapData.h"

namespace zoble::test {

/// Resets the catalogue, the current level and the hooks around each test, and counts the log
/// messages the model sends.
class LevelDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapData::dicServerGameData.clear();
    MapData::dicArrayServerMapData.clear();
    MapData::MaxEpisode = 1;
    MapData::main.reset();
    MapData::hooks = MapDataHooks{};
    MapData::hooks.log = [this](const std::string& m) { logs.push_back(m); };
  }
  void TearDown() override {
    MapData::dicServerGameData.clear();
    MapData::dicArrayServerMapData.clear();
    MapData::main.reset();
    MapData::hooks = MapDataHooks{};
  }

  /// A board record whose first cells are the given text.
  static PacketGameMapData Record(const std::string& boardData) {
    PacketGameMapData r;
    r.gid = 1;
    r.mid = 1;
    r.board_data = boardData;
    return r;
  }

  static PacketGameLevelData Level(int gid, int mapCount, GoalTarget goal = GoalTarget::Score) {
    PacketGameLevelData l;
    l.gid = gid;
    l.map_count = mapCount;
    l.game_mode = static_cast<int>(goal);
    l.move_count = 20;
    l.star_point_1 = 100;
    l.star_point_2 = 200;
    l.star_point_3 = 300;
    return l;
  }

  static PacketGameMapData Board(int gid, int mid, const std::string& boardData = "") {
    PacketGameMapData r;
    r.gid = gid;
    r.mid = mid;
    r.board_data = boardData;
    return r;
  }

  std::vector<std::string> logs;
};

}  // namespace zoble::test

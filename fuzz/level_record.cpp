// The level record's collect targets and mode parameters, read through the catalogue.
// The first byte picks the goal (0-based goal + 1, modulo 12) and the board number (1 + byte % 3),
// the second the level (1 + byte % 3) and its number of boards (byte % 4); a level whose board number
// is outside its boards is not built, so that input is rejected (it reaches no reader).
#include <utility>

#include "FuzzSupport.h"

using namespace zoble;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapData::hooks.log = [](const std::string&) {};
  if (size < 2) return fuzz::kReject;
  auto f = fuzz::Fields(data + 2, size - 2, 2);
  PacketGameLevelData l;
  l.gid = 1 + data[1] % 3;
  l.game_mode = data[0] % 12 - 1;
  l.map_count = data[1] % 4;
  l.collect_data = f[0];
  l.map_mode = f[1];
  PacketGameMapData b;
  b.gid = l.gid;
  b.mid = 1 + data[0] % 3;
  MapData::ReceiveServerGameData({l});
  MapData::ReceiveServerMapData({b});
  auto m = MapData::Create(l.gid);
  if (!m) return fuzz::kReject;
  // The collect targets: every kind one the game knows (or none), and the targets that are written
  // (a token and a count) are the ones read back, in their order.
  auto written = [](const MapData& level) {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& c : level.collectBlocks) {
      const int kind = static_cast<int>(c.GetCollectBlockType());
      fuzz::Require(kind >= -1 && kind < static_cast<int>(CollectBlockType::Max), "collect kind");
      if (!c.blockType.empty() && c.count != 0) out.emplace_back(c.blockType, c.count);
    }
    return out;
  };
  const auto targets = written(*m);
  for (int w : m->dropBringDownProb) fuzz::Require(w >= 0 && w <= leveltext::kMaxWeight, "bring-down weight");
  for (int w : m->bossThrowObsProbs) fuzz::Require(w >= 0 && w <= leveltext::kMaxWeight, "throw weight");
  PacketGameLevelData w1(*m);
  b.mid = 1;  // the written level counts its boards from 1
  MapData::ReceiveServerGameData({w1});
  MapData::ReceiveServerMapData({b});
  auto m2 = MapData::Create(l.gid);
  fuzz::Require(m2 != nullptr, "written level reads back");
  fuzz::Require(written(*m2) == targets, "collect targets read back");
  PacketGameLevelData w2(*m2);
  fuzz::Require(w1.collect_data == w2.collect_data && w1.map_mode == w2.map_mode, "level text is stable");
  MapData::main = m2;
  for (auto& board : m2->listBoardData) board->InitForGamePlay();
  MapData::main.reset();
  return 0;
}

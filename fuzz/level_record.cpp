// The level record's collect targets and mode parameters, read through the catalogue.
#include "FuzzSupport.h"

using namespace zoble;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapData::hooks.log = [](const std::string&) {};
  if (size < 2) return 0;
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
  if (!m) return 0;
  for (const auto& c : m->collectBlocks) (void)c.GetCollectBlockType();
  for (int w : m->dropBringDownProb) fuzz::Require(w >= 0 && w <= leveltext::kMaxWeight, "bring-down weight");
  for (int w : m->bossThrowObsProbs) fuzz::Require(w >= 0 && w <= leveltext::kMaxWeight, "throw weight");
  PacketGameLevelData w1(*m);
  b.mid = 1;  // the written level counts its boards from 1
  MapData::ReceiveServerGameData({w1});
  MapData::ReceiveServerMapData({b});
  auto m2 = MapData::Create(l.gid);
  fuzz::Require(m2 != nullptr, "written level reads back");
  PacketGameLevelData w2(*m2);
  fuzz::Require(w1.collect_data == w2.collect_data && w1.map_mode == w2.map_mode, "level text is stable");
  MapData::main = m2;
  for (auto& board : m2->listBoardData) board->InitForGamePlay();
  MapData::main.reset();
  return 0;
}

// The board record's groups, colour weights, drop lists and parameters, over a board whose cells
// come from the input too (so generators exist for the drop lists).
#include "FuzzSupport.h"

using namespace zoble;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapData::hooks.log = [](const std::string&) {};
  auto f = fuzz::Fields(data, size, 6);
  PacketGameMapData r;
  r.gid = 2;
  r.mid = 1;
  r.board_data = f[0].empty() ? "R:G,R:GS,R:G,R:GS,R:G,R:GS,R:G,R:GS,R:G" : f[0];
  r.moving = f[1];
  r.rotation = f[2];
  r.drop_block_prob = f[3];
  r.drop = f[4];
  r.map_param = f[5];
  MapBoardData b(r);
  fuzz::CheckBoard(b);
  PacketGameMapData w1(2, 1, GoalTarget::Score, b);
  MapBoardData b2(w1);
  fuzz::CheckBoard(b2);
  PacketGameMapData w2(2, 1, GoalTarget::Score, b2);
  MapBoardData b3(w2);
  PacketGameMapData w3(2, 1, GoalTarget::Score, b3);
  fuzz::Require(w2 == w3, "board text is stable after one rewrite");
  MapBoardData copy = b.Clone();
  fuzz::CheckBoard(copy);
  return 0;
}

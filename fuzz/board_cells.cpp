// The board record's road and cells: read, check, write, and read the written text again.
#include "FuzzSupport.h"

using namespace zoble;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapData::hooks.log = [](const std::string&) {};
  if (size == 0) return fuzz::kReject;
  const GoalTarget goal = static_cast<GoalTarget>(data[0] % 11);
  auto f = fuzz::Fields(data + 1, size - 1, 2);
  PacketGameMapData r;
  r.gid = 1;
  r.mid = 1;
  r.road = f[0];
  r.board_data = f[1];
  MapBoardData b(r);
  fuzz::CheckBoard(b);
  PacketGameMapData w1(1, 1, goal, b);
  MapBoardData b2(w1);
  fuzz::CheckBoard(b2);
  PacketGameMapData w2(1, 1, goal, b2);
  MapBoardData b3(w2);
  PacketGameMapData w3(1, 1, goal, b3);
  // Once written, the text is stable.
  fuzz::Require(w2 == w3, "board text is stable after one rewrite");
  return 0;
}

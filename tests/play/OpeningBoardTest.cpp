// The opening board holds no line: the first fill keeps the board free of lines as it stands after
// the opening step, which slides every moving group once before the first swap.
#include <gtest/gtest.h>

#include "board/BoardManager.h"
#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "data/Packets.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble {
namespace {

// A level as the editor makes it: random pieces everywhere, generators on the top row (one of them
// weighted), and a 2 x 2 area that moves right by 2 over filled cells.
void PutLevel() {
  MapBoardData b;
  for (int x = 0; x < 9; ++x) b.AddGeneratorDropList(BoardPosition(x, 8));
  b.AddMovingSlot(2, 5, MovingDirection::Right, 2, 2, 2);
  b.RemoveGeneratorDropList(BoardPosition(4, 8));
  b.AddGeneratorSpecialDropList(BoardPosition(4, 8));
  b.SetGeneratorSpecialDropBlock(BoardPosition(4, 8), 0, "N1", 50);
  b.SetGeneratorSpecialDropBlock(BoardPosition(4, 8), 1, "N2", 50);
  const ReqPacketSaveMapData rec(1, 1, 0, b);
  PacketGameLevelData l;
  l.gid = 1;
  l.map_count = 1;
  l.game_mode = 0;
  l.move_count = 20;
  l.star_point_1 = 1000;
  l.star_point_2 = 2000;
  l.star_point_3 = 3000;
  PacketGameMapData m;
  m.gid = 1;
  m.mid = 1;
  m.board_data = rec.board_data;
  m.drop = rec.drop;
  m.drop_block_prob = rec.drop_block_prob;
  m.moving = rec.moving;
  m.rotation = rec.rotation;
  m.road = rec.road;
  m.map_param = rec.map_param;
  MapData::ReceiveServerGameData({l});
  MapData::ReceiveServerMapData({m});
}

TEST(OpeningBoard, AMovingAreaLeavesNoLineAfterTheOpeningSlide) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    test::HarnessOptions o;
    o.seed = seed;
    test::Harness h(o);
    playtest::LevelRunner r(h);
    PutLevel();
    r.StartFromCatalogue(1);
    ASSERT_TRUE(r.WaitSettled(3000));
    const auto& groups = r.board().boardData->listMovingSlot;
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(groups[0]->isMoveReverse()) << "the opening step slid the area";
    EXPECT_EQ(r.Score(), 0) << "nothing cleared itself before the first swap";
    EXPECT_EQ(r.Moves(), 20);
  }
}

}  // namespace
}  // namespace zoble

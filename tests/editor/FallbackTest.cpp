// The editor's fallbacks: a remembered episode that is gone, and a level whose boards are lost.
#include "EditorFixture.h"

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

// Takes the editor through two loads of the catalogue. The first begins with a selection at
// episode index 7, the second after level 44 was stored with an empty board list. After each load
// the test compares the popup, the selection and MapData::main with the expected state.
TEST_F(EditorFixture, AMissingEpisodeFallsBackToTheFirstAndALevelWithoutBoardsOpensBlank) {
  M()->CurrentSelectEpisodeIndex = 7;
  M()->CurrentSelectLevelIndex = 3;
  M()->WaitLoadData();
  ASSERT_TRUE(WaitFor([] { return PopupManager::Instance()->CurrentPopupType == PopupType::PopupCommonInfo; }));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(M()->CurrentSelectEpisodeIndex, 0);
  EXPECT_EQ(MapData::main->gid, 1);
  PopupManager::Instance()->CloseAllPopup(false);
  harness->Step(30);

  server->PutLevel(R"({"gid":44,"game_mode":0,"map_count":1,"move_count":12,"collect_data":"N1:5",)"
                   R"("map_mode":"","star_point_1":1,"star_point_2":2,"star_point_3":3})",
                   "[]");
  M()->WaitLoadData();
  ASSERT_TRUE(WaitIdle());
  // The dropdown counts from 0, so value 43 picks the level with gid 44.
  M()->topMenu->DropDownLevel->value(43);
  EXPECT_EQ(PopupManager::Instance()->CurrentPopupType, PopupType::PopupCommonAlarm);
  ASSERT_NE(MapData::main, nullptr);
  EXPECT_EQ(MapData::main->gid, 44);
  ASSERT_EQ(MapData::main->SubMapCount(), 1);
  // The stored goal was N1:5, so O2.1 with 555 shows that the blank preset took its place.
  EXPECT_EQ(MapData::main->collectBlocks[0].blockType, "O2.1");
  EXPECT_EQ(MapData::main->collectBlocks[0].count, 555);
  const MapBoardData& b = *MapData::main->CurrentMapBoardData();
  for (int x = 0; x < 9; ++x) EXPECT_TRUE(b.dicGeneratorDropBlock.ContainsKey(BoardPosition(x, 8))) << x;
  EXPECT_EQ(M()->listGeneratorSlot.size(), 9u);
}

}  // namespace
}  // namespace zoble::test

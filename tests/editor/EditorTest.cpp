// The level editor against the local game server: catalogue load, level change, painting through
// the pointer path, save and reload, the designers' credential, test play, generator menus, areas,
// new episodes and level copies.
#include "EditorFixture.h"

#include "play/GameMain.h"

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

/// Everything of a level that a save writes: the level record and every board record, as text.
std::vector<std::string> Written(const MapData& level) {
  // Entry 0 is the level record and entry i + 1 is board i. Callers index by this order: the
  // refused save looks at entry 1 for the first board, and the copy test starts comparing there.
  std::vector<std::string> out;
  ReqPacketSaveGameData l(level);
  out.push_back(l.ToJson().dump());
  // The packets number the boards from 1 while the list counts from 0. They also get the level's
  // gid and goal, so a board's text can differ between two levels whose cells are the same.
  for (size_t i = 0; i < level.listBoardData.size(); ++i)
    out.push_back(ReqPacketSaveMapData(level.gid, static_cast<int>(i) + 1, static_cast<int>(level.target),
                                       *level.listBoardData[i])
                      .ToJson()
                      .dump());
  return out;
}

/// The level as a fresh load of the whole catalogue from the server builds it.
std::vector<std::string> Reloaded(EditorFixture& f, int gid) {
  // The level is opened only after the load is over, so that it is built from the fresh answers.
  // Unsaved edits are lost here, and callers must take their own Written text first.
  f.M()->WaitLoadData();
  // This has to be an EXPECT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_TRUE(f.WaitIdle());
  f.M()->topMenu->ChangeLevel(gid);
  return Written(*MapData::main);
}

TEST_F(EditorFixture, LoadsTheCatalogueAndChangesLevelFromTheLists) {
  MapToolTopMenu* top = M()->topMenu;
  const int levels = server->LevelCount();
  ASSERT_GT(levels, 0);
  // An episode holds 45 levels and a part-filled one still counts, so the division rounds up: 45
  // levels give 89 / 45 = 1 and 46 give 90 / 45 = 2.
  EXPECT_EQ(MapData::MaxEpisode, (levels + 44) / 45);
  ASSERT_EQ(top->DropDownEpisode->options.size(), static_cast<size_t>(MapData::MaxEpisode));
  EXPECT_EQ(top->DropDownEpisode->options[0].text, "1 (1~45)");
  ASSERT_EQ(top->DropDownLevel->options.size(), 45u);
  EXPECT_EQ(top->DropDownLevel->options[0].text, "LEVEL 1");
  EXPECT_EQ(MapData::main->gid, 1);
  // The goal list starts with an entry for no goal, so the goal's value is one less than its
  // index. The move list starts at 1 move, so there the index is one less than the count.
  EXPECT_EQ(top->DropDownGameMode->value(), static_cast<int>(MapData::main->target) + 1);
  EXPECT_EQ(top->DropDownMoveCount->value(), MapData::main->moveCount - 1);

  Click("TopMenu/ButtonPrevLevel");  // at the first entry: nothing
  EXPECT_EQ(MapData::main->gid, 1);
  Click("TopMenu/ButtonNextLevel");
  Click("TopMenu/ButtonNextLevel");
  EXPECT_EQ(MapData::main->gid, 3);
  Choose(top->DropDownLevel, 9);
  EXPECT_EQ(MapData::main->gid, 10);
  EXPECT_EQ(top->InputTextScore[0]->text(), std::to_string(MapData::dicServerGameData[10].star_point_1));
  // The board view follows the level: a cell without slot shows no cell.
  const MapBoardData& b = *MapData::main->CurrentMapBoardData();
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) EXPECT_EQ(M()->SlotAt(x, y)->IsNull, !b.slots(x, y)) << x << "," << y;
}

TEST_F(EditorFixture, PaintedLevelSavesBumpsTheVersionAndReloadsUnchanged) {
  // The version is read before any edit, so that the save further down can be seen to raise it.
  const int before = server->TableVersion("map");
  Pick("Pieces", "N3");
  // A drag paints every cell entered once.
  Input::InjectPointerDown(ScreenOf(Cell(0, 0)));
  // Every injected event gets a step of its own, so that the editor handles the drag cell by cell.
  harness->Step();
  for (int x = 1; x <= 3; ++x) {
    Input::InjectPointerMove(ScreenOf(Cell(x, 0)));
    harness->Step();
  }
  Input::InjectPointerUp(ScreenOf(Cell(3, 0)));
  harness->Step();
  Pick("Pieces", "N1H");
  ClickCell(4, 0);
  Pick("Obstacles", "O2.2");
  ClickCell(5, 0);
  Pick("Obstacles", "WH");
  ClickCell(6, 0);
  Pick("Cell", "J");
  ClickCell(7, 0);
  Pick("Cell", "SLOT");
  ClickCell(8, 8);
  // A right click clears what the cell holds; the first left click afterwards is not lost.
  Pick("Pieces", "N5");
  // The cell was painted 3 by the drag. It is emptied with the right button and painted 5 straight
  // away, so the row must read 3, 3, 5, 3.
  ClickCell(2, 0, 1);
  ClickCell(2, 0);
  const MapBoardData& b = *MapData::main->CurrentMapBoardData();
  for (int x = 0; x <= 3; ++x) EXPECT_EQ(b.chips(x, 0), x == 2 ? 5 : 3) << x;
  EXPECT_EQ(b.powerUps(4, 0), Powerup::ColorHBomb);
  EXPECT_EQ(b.blocks(5, 0), IBlockType::Crunky_HP2);
  EXPECT_TRUE(b.wallsH(6, 0));
  EXPECT_TRUE(b.jellyTile(7, 0));
  EXPECT_FALSE(b.slots(8, 8));
  // Going to the next level and back opens level 1 from the catalogue again, where the edits above
  // were never saved.
  Click("TopMenu/ButtonNextLevel");
  Click("TopMenu/ButtonPrevLevel");
  EXPECT_NE(MapData::main->CurrentMapBoardData()->chips(0, 0), 3) << "a level change drops unsaved edits";

  Pick("Pieces", "N3");
  ClickCell(0, 0);
  Pick("Obstacles", "O1");
  ClickCell(1, 1);
  // Entry 24 of the list is 25 moves, as the list starts at 1.
  Choose(M()->topMenu->DropDownMoveCount, 24);
  Type(M()->topMenu->InputTextScore[2], "77777");
  // The text is taken before the save, so the comparison at the end sets what the designer saw
  // against what the server gives back.
  const auto edited = Written(*MapData::main);
  ASSERT_TRUE(Save());
  EXPECT_EQ(M()->TextMessageLog->text(), "MapData Saved");
  EXPECT_GT(server->TableVersion("map"), before);
  EXPECT_EQ(MapData::main->moveCount, 25);
  EXPECT_EQ(MapData::main->scorePoint[2], 77777);
  EXPECT_EQ(Reloaded(*this, 1), edited);
}

TEST_F(EditorFixture, EveryPaletteItemSurvivesSaveAndLoad) {
  // Each case names a palette item and how to recognise it in the board data at the cell where it
  // was painted.
  struct Case {
    const char* tab;
    const char* item;
    std::function<bool(const MapBoardData&, int x, int y)> stored;
  };
  const std::vector<Case> cases = {
      {"Cell", "B2", [](auto& b, int x, int y) { return b.rockCandyTile(x, y) == 2; }},
      {"Cell", "MK", [](auto& b, int x, int y) { return b.milkTile(x, y); }},
      {"Direction", "GroupDirection/DR", [](auto& b, int x, int y) { return b.dropDirection(x, y) == DropDirection::Right; }},
      {"Direction", "GateEnter", [](auto& b, int x, int y) { return b.gateEnterX == x && b.gateEnterY == y; }},
      {"Direction", "BDS", [](auto& b, int x, int y) { return b.bringDownGenerator(x, y); }},
      {"Direction", "Tutorial", [](auto& b, int x, int y) { return b.tutorial1X == x && b.tutorial1Y == y; }},
      {"Direction", "Tutorial", [](auto& b, int x, int y) { return b.tutorial2X == x && b.tutorial2Y == y; }},
      {"Direction", "Safe", [](auto& b, int x, int y) { return b.safeObsSlot(x, y); }},
      {"Direction", "YARN", [](auto& b, int x, int y) { return b.yarn(x, y); }},
      {"Pieces", "N0W", [](auto& b, int x, int y) { return b.powerUps(x, y) == Powerup::RainbowBomb; }},
      {"Pieces", "N6B", [](auto& b, int x, int y) { return b.powerUps(x, y) == Powerup::SimpleBomb && b.chips(x, y) == 6; }},
      {"Obstacles", "O10", [](auto& b, int x, int y) { return b.blocks(x, y) == IBlockType::MilkCarton; }},
      {"Obstacles", "WV", [](auto& b, int x, int y) { return b.wallsV(x, y); }},
      {"Obstacles", "O4", [](auto& b, int x, int y) { return b.blocks(x, y) == IBlockType::Crow; }},
  };
  // Bring-down marks are kept by bring-down levels only.
  Choose(M()->topMenu->DropDownGameMode, static_cast<int>(GoalTarget::BringDown) + 1);
  // The index alone decides the cell: nine items fill row 2 from the left and the rest go on in
  // row 3, so item 9 lands on (0, 3). The order of the table matters for the two Tutorial entries,
  // as the first click sets the first mark and the second click the other.
  int i = 0;
  for (const auto& c : cases) {
    Pick(c.tab, c.item);
    // An item that could not be picked would paint nothing, and the saved and loaded texts would
    // still agree.
    ASSERT_FALSE(M()->SelectedSpriteKey.empty()) << c.item;
    ClickCell(i % 9, 2 + i / 9);
    ++i;
  }
  const auto edited = Written(*MapData::main);
  ASSERT_TRUE(Save());
  // Equal texts show that nothing was lost on the way, but they would also be equal if an item had
  // never been stored. The loop below closes that gap by asking for every item at its own cell.
  EXPECT_EQ(Reloaded(*this, 1), edited);
  // Counting again from 0 in the same order gives back the cells that were painted.
  i = 0;
  for (const auto& c : cases) {
    EXPECT_TRUE(c.stored(*MapData::main->CurrentMapBoardData(), i % 9, 2 + i / 9)) << c.tab << " " << c.item;
    ++i;
  }
}

TEST_F(EditorFixture, SecondWallClickAndClearRemoveWhatTheyHide) {
  Pick("Obstacles", "WH");
  ClickCell(3, 3);
  ClickCell(3, 4);
  ClickCell(3, 3);  // a second click on the same cell takes the wall away again
  // The reference follows the live board, so the clicks further down show through it too.
  const MapBoardData& b = *MapData::main->CurrentMapBoardData();
  EXPECT_FALSE(b.wallsH(3, 3));
  EXPECT_TRUE(b.wallsH(3, 4));
  Pick("Cell", "MK");
  ClickCell(5, 5);
  Pick("Direction", "GateExit");
  ClickCell(5, 5);
  // Milk and gate exit share this cell, and one right click has to remove both. The exit goes back
  // to -1, which stands for no gate, while the slot itself stays.
  ClickCell(5, 5, 1);
  EXPECT_FALSE(b.milkTile(5, 5));
  EXPECT_EQ(b.gateExitX, -1);
  EXPECT_TRUE(b.slots(5, 5));
}

TEST_F(EditorFixture, WritesWithoutTheCredentialAreRefusedAndTheCoverComesDown) {
  Pick("Pieces", "N2");
  ClickCell(0, 0);
  // The first save carries an empty credential and the second a wrong one, so both ways of being
  // refused are tried.
  designerKey.clear();
  Click("TopMenu/ButtonSave");
  ASSERT_TRUE(WaitIdle());
  EXPECT_NE(M()->TextMessageLog->text().find("The server refused save_game"), std::string::npos);
  designerKey = "wrong";
  Click("TopMenu/ButtonSave");
  ASSERT_TRUE(WaitIdle());
  bool written = false;
  // The empty credential marks the first of the two saves. Finding it among the server's requests
  // shows that the editor did send it and that the refusal came from the server.
  for (const auto& r : server->Requests()) {
    if (r.path == "save_game" && r.Field("signed_key").empty()) written = true;
  }
  EXPECT_TRUE(written) << "the refused save was sent";
  // Entry 1 is the first board, which must still come back with its data after the refused saves.
  EXPECT_NE(Reloaded(*this, 1)[1].find("\"board_data\""), std::string::npos);
  EXPECT_NE(MapData::main->CurrentMapBoardData()->chips(0, 0), 2) << "nothing reached the catalogue";
  // The key just tried is the word looked for here, so a log line that repeats the credential
  // fails the test.
  for (const auto& l : harness->logs()) EXPECT_EQ(l.message.find("wrong"), std::string::npos) << l.message;

  // A request that is lost on the way (the server is gone) takes the cover down after a bounded time.
  designerKey = kDesignerKey;
  server->Stop();
  Click("TopMenu/ButtonSave");
  EXPECT_TRUE(UIManager::Instance()->IsModalLoading);
  ASSERT_TRUE(WaitIdle());
  EXPECT_NE(M()->TextMessageLog->text().find("No answer to save_game"), std::string::npos);
}

TEST_F(EditorFixture, TestPlayRunsOnACopyAndReturnsWithTheLevelAsItWas) {
  Pick("Pieces", "N4");
  ClickCell(4, 4);
  // The level is held on to, so that it can be told apart from the copy during play and recognised
  // as the same object afterwards.
  auto edited = MapData::main;
  const auto before = Written(*edited);
  Click("TopMenu/ButtonPlay");
  // The scene type alone is not enough: loading must be over and play must be running before the
  // copy can be changed. The pointer is tested before isPlaying is read from it.
  ASSERT_TRUE(WaitFor([] {
    auto* scm = SceneControlManager::Instance();
    return scm->CurrentSceneType == SceneType::Game && !scm->IsLoadingScene && GameMain::main && GameMain::main->isPlaying;
  }));
  EXPECT_NE(MapData::main.get(), edited.get()) << "play has a copy of its own";
  // Play changes its copy: cells, pieces and the board index.
  MapData::main->CurrentMapBoardData()->slots(0, 0) = false;
  // The designer painted a 4 here, so a 1 seen after the return would have come from the played
  // copy.
  MapData::main->CurrentMapBoardData()->chips(4, 4) = 1;
  // The level was on board 0 when play began, so the index checked after the return tells whether
  // this 3 leaked back.
  MapData::main->currentBoardDataIndex = 3;
  GameMain::main->OnEventExitYes();
  ASSERT_TRUE(WaitFor([] {
    auto* scm = SceneControlManager::Instance();
    return scm->CurrentSceneType == SceneType::MapTool && !scm->IsLoadingScene;
  }));
  // The very same object must return, not an equal one. The text comparison after it shows that
  // its content was left alone as well.
  EXPECT_EQ(MapData::main.get(), edited.get());
  EXPECT_EQ(Written(*MapData::main), before);
  EXPECT_EQ(MapData::main->currentBoardDataIndex, 0);
  EXPECT_EQ(M()->SlotAt(4, 4)->chipID, 4);
}

TEST_F(EditorFixture, GeneratorDropMenusPlainAndWeightedRoundTrip) {
  Pick("Direction", "G");
  ClickCell(0, 7);
  ClickCell(1, 7);
  MapToolGeneratorMenu* gen = M()->generatorMenu;
  ASSERT_TRUE(gen->gameObject()->activeInHierarchy());
  // Level 1 has generators on its top row already; the new ones come last.
  const int rows = static_cast<int>(gen->listGeneratorDropList.size());
  ASSERT_GE(rows, 2);
  // New generators are added at the end, so the last row belongs to the cell clicked last, (1, 7).
  GeneratorDropList* last = gen->listGeneratorDropList.back();
  // A click on a frame chooses which entry of the row the next key or palette item fills. The 4
  // therefore goes to entry 2, and the bomb to entry 3.
  Click(last->ImageFrames[2]->gameObject());
  harness->PressKey(KeyCode::Alpha4);
  Click(last->ImageFrames[3]->gameObject());
  Click("TabArea/TabDirection/GeneratorMenu/N0W");
  // Entry 3 is still the chosen one, so the check for the bomb below also shows that this key left
  // it alone.
  harness->PressKey(KeyCode::Alpha7);  // not a colour: nothing
  const MapBoardData& b = *MapData::main->CurrentMapBoardData();
  const auto* list = b.dicGeneratorDropBlock.Find(BoardPosition(1, 7));
  // Find gives a pointer to the stored pointer, and both must be set before the drops can be read.
  ASSERT_TRUE(list && *list);
  EXPECT_EQ((*list)->dropBlocks[2].chipColor, 4);
  EXPECT_EQ((*list)->dropBlocks[3].chipType, ChipType::RainbowBomb);

  Pick("Direction", "GS");
  ClickCell(2, 7);
  MapToolGeneratorSpecialMenu* spec = M()->generatorSpecialMenu;
  ASSERT_EQ(spec->listGeneratorSpecialDropList.size(), 1u);
  GeneratorSpecialDropList* row = spec->listGeneratorSpecialDropList[0];
  Type(row->dicItems["N1"], "30");
  Type(row->dicItems["N2H"], "30");
  Type(row->dicItems["N0R"], "30");
  EXPECT_EQ(row->TextTotalProb->text(), "90");
  // Text that is no number adds nothing, so the total stays at 30 + 30 + 30 = 90 until a real 10
  // brings it to 100.
  Type(row->dicItems["N6"], "abc");
  EXPECT_EQ(row->TextTotalProb->text(), "90");
  Type(row->dicItems["N6"], "10");
  EXPECT_EQ(row->TextTotalProb->text(), "100");
  const auto* weighted = b.dicGeneratorSpecialDropBlock.Find(BoardPosition(2, 7));
  ASSERT_TRUE(weighted && *weighted);
  EXPECT_EQ((*weighted)->dropBlocks[26].prob, 30);

  const auto edited = Written(*MapData::main);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Reloaded(*this, 1), edited);
  // The reload has rebuilt the menu from the board, so the row and its typed weight must be there
  // again.
  ASSERT_EQ(M()->generatorSpecialMenu->listGeneratorSpecialDropList.size(), 1u);
  EXPECT_EQ(M()->generatorSpecialMenu->listGeneratorSpecialDropList[0]->dicItems["N0R"]->text(), "30");
}

TEST_F(EditorFixture, RemovingAGeneratorRenumbersTheRestAndACellHoldsOneKindOnly) {
  Pick("Direction", "G");
  // The level brings generators of its own, so the checks count from here instead of from 0.
  const int before = static_cast<int>(M()->listGeneratorSlot.size());
  for (int x = 0; x < 3; ++x) ClickCell(x, 7);
  ASSERT_EQ(static_cast<int>(M()->listGeneratorSlot.size()), before + 3);
  // Numbers start at 1 and follow the order of placing. With 2 generators before, the three new
  // ones are 3, 4 and 5.
  EXPECT_EQ(M()->SlotAt(2, 7)->generatorIndex(), before + 3);

  ClickCell(1, 7);  // pressing a generator again removes it
  EXPECT_FALSE(M()->SlotAt(1, 7)->isGenerator);
  ASSERT_EQ(static_cast<int>(M()->listGeneratorSlot.size()), before + 2);
  EXPECT_EQ(static_cast<int>(M()->generatorMenu->listGeneratorDropList.size()), before + 2);
  // The middle one is gone, so the first keeps its number and the last moves up to close the gap,
  // in the example from 5 to 4. The lookup by number has to agree with that.
  EXPECT_EQ(M()->SlotAt(0, 7)->generatorIndex(), before + 1);
  EXPECT_EQ(M()->SlotAt(2, 7)->generatorIndex(), before + 2);
  EXPECT_EQ(M()->GetSlotFromGeneratorNo(before + 2), M()->SlotAt(2, 7));

  // The special kind on a cell with an ordinary generator takes the ordinary one away, and only a
  // second press places the special one.
  Pick("Direction", "GS");
  ClickCell(0, 7);
  EXPECT_FALSE(M()->SlotAt(0, 7)->isGenerator);
  EXPECT_FALSE(M()->SlotAt(0, 7)->isGeneratorSpecial);
  // Losing the generator at (0, 7) moves this one up a second time.
  EXPECT_EQ(M()->SlotAt(2, 7)->generatorIndex(), before + 1);
  EXPECT_TRUE(M()->listGeneratorSpecialSlot.empty());
  ClickCell(0, 7);
  EXPECT_TRUE(M()->SlotAt(0, 7)->isGeneratorSpecial);
  // The special generators are numbered on their own from 1, however many ordinary ones there are.
  EXPECT_EQ(M()->SlotAt(0, 7)->generatorSpecialIndex(), 1);
  ASSERT_EQ(M()->generatorSpecialMenu->listGeneratorSpecialDropList.size(), 1u);
}

TEST_F(EditorFixture, MovingAndRotatingAreasAddRemoveAndOnlyFittingButtonsAreUsable) {
  Pick("Cell", "Moving");
  MapToolMainMenuSlotSubMenuMoving* mv = M()->slotMovingMenu;
  ASSERT_TRUE(mv->gameObject()->activeInHierarchy());
  Choose(mv->DropdownSizeWidth, 1);   // 2 wide
  Choose(mv->DropdownSizeHeight, 2);  // 3 high
  Choose(mv->DropdownMovingCount, 1); // 2 cells, to the right
  auto usable = [this](int x, int y) {
    return M()->dicCellMovingButton[MapToolManager::PosKey(x, y)]->button->interactable();
  };
  // The whole path must stay on the nine columns. From x = 5 the area covers 5 and 6 and ends on 7
  // and 8, which just fits; from x = 7 it would end on 9 and 10.
  EXPECT_FALSE(usable(7, 4));
  EXPECT_TRUE(usable(5, 4));
  Click(M()->dicCellMovingButton[MapToolManager::PosKey(5, 4)]->gameObject());
  const MapBoardData& b = *MapData::main->CurrentMapBoardData();
  ASSERT_EQ(b.listMovingSlot.size(), 1u);
  // The target is the anchor's column after the move, 5 + 2 = 7.
  EXPECT_EQ(b.listMovingSlot[0]->targetX, 7);
  EXPECT_FALSE(usable(5, 3)) << "a cell inside an area cannot anchor another";
  // A second press on the anchor removes the area, and the cells it had covered can be used again.
  Click(M()->dicCellMovingButton[MapToolManager::PosKey(5, 4)]->gameObject());
  EXPECT_TRUE(b.listMovingSlot.empty());
  EXPECT_TRUE(usable(5, 3));

  Pick("Cell", "Rotation");
  MapToolMainMenuSlotSubMenuRotation* ro = M()->slotRotationMenu;
  Choose(ro->DropdownSizeWidth, 1);  // size 3
  auto cellUsable = [this](int x, int y) {
    return M()->dicCellRotationButton[MapToolManager::PosKey(x, y)]->button->interactable();
  };
  auto gridUsable = [this](int x, int y) {
    return M()->dicGridRotationButton[MapToolManager::PosKey(x, y)]->button->interactable();
  };
  // Size 3 has a middle cell, so it is placed by the cell buttons and the grid buttons are off.
  // Around (1, 1) it covers 0 to 2 both ways and just fits into the corner.
  EXPECT_TRUE(cellUsable(1, 1));
  EXPECT_FALSE(gridUsable(2, 2));
  Click(M()->dicCellRotationButton[MapToolManager::PosKey(1, 1)]->gameObject());
  ASSERT_EQ(b.listRotationSlot.size(), 1u);
  // Around (3, 3) the area would cover 2 to 4 and share cell (2, 2) with the first one. Around (4,
  // 4) it covers 3 to 5 and is free.
  EXPECT_FALSE(cellUsable(3, 3));
  EXPECT_TRUE(cellUsable(4, 4));
  Choose(ro->DropdownSizeWidth, 0);  // size 2
  // Size 2 has no middle cell and turns about a grid point, so the two kinds of button change
  // places. The point (3, 3) is refused because its area would take cell (2, 2), while the one
  // about (4, 4) keeps to cells 3 and 4.
  EXPECT_TRUE(gridUsable(4, 4));
  EXPECT_FALSE(gridUsable(3, 3));
  EXPECT_FALSE(cellUsable(4, 4));
  const auto edited = Written(*MapData::main);
  ASSERT_TRUE(Save());
  EXPECT_EQ(Reloaded(*this, 1), edited);
  EXPECT_TRUE(M()->dicCellRotationButton[MapToolManager::PosKey(1, 1)]->IsSelected);
  // After the reload the sub-menu has to be opened again before the button takes a press. The
  // board is fetched anew below as well, since b belongs to the level before the reload.
  Pick("Cell", "Rotation");
  Click(M()->dicCellRotationButton[MapToolManager::PosKey(1, 1)]->gameObject());
  EXPECT_TRUE(MapData::main->CurrentMapBoardData()->listRotationSlot.empty());
}

TEST_F(EditorFixture, GoalsMovesAndModeMenus) {
  Click("MainMenu/ToggleGoals");
  MapToolMainMenuCollect* col = M()->mainMenuCollect;
  Click(col->ToggleCollectBlocks[1]->gameObject());
  Click("TabArea/TabGoals/ListSelectCollectBlock/J");
  Click("TabArea/TabGoals/Auto1");
  EXPECT_EQ(MapData::main->collectBlocks[1].blockType, "J");
  // The automatic count is worked out again by hand: a cell counts if it has a slot and no jelly
  // yet.
  int cells = 0;
  const MapBoardData& b = *MapData::main->CurrentMapBoardData();
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) cells += b.slots(x, y) && !b.jellyTile(x, y);
  EXPECT_EQ(MapData::main->collectBlocks[1].count, cells);
  Type(col->InputCollectCount[1], "0");
  EXPECT_EQ(MapData::main->collectBlocks[1].count, 0);
  EXPECT_EQ(col->InputCollectCount[1]->text(), "0");
  // The count is already 0, so one step down must leave it there instead of making it negative.
  // The step up that follows shows that the buttons do work.
  Click("TabArea/TabGoals/1L");
  EXPECT_EQ(MapData::main->collectBlocks[1].count, 0);
  Click("TabArea/TabGoals/1M");
  EXPECT_EQ(MapData::main->collectBlocks[1].count, 1);

  Click("MainMenu/ToggleDrop");
  MapToolMainMenuDrop* drop = M()->mainMenuDrop;
  // Four weights of 25 make 100. The bar's parts are running sums, so the third reaches 25 + 25 +
  // 25 = 75, a fill of 0.75.
  for (int i = 0; i < 6; ++i) Type(drop->InputBlockProb[i], i < 4 ? "25" : "0");
  EXPECT_EQ(drop->TextTotalProb->text(), "100%");
  EXPECT_FLOAT_EQ(drop->ImageGraphs[2]->fillAmount(), 0.75f);
  Click("TabArea/TabDrop/3L");
  EXPECT_EQ(drop->TextTotalProb->text(), "99%");

  Choose(M()->topMenu->DropDownGameMode, static_cast<int>(GoalTarget::Tansymoor) + 1);
  EXPECT_EQ(MapData::main->target, GoalTarget::Tansymoor);
  Click("MainMenu/ToggleMode");
  Click("TabArea/TabMode/ModeSubMenuTansymoor/ButtonNewSubLevel");
  EXPECT_EQ(MapData::main->SubMapCount(), 2);
  EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
  // The first press takes the level from two boards to one. The second must be turned down with a
  // message, as a level keeps at least one board.
  Click("TabArea/TabMode/ModeSubMenuTansymoor/ButtonRemoveSubLevel");
  Click("TabArea/TabMode/ModeSubMenuTansymoor/ButtonRemoveSubLevel");
  EXPECT_EQ(MapData::main->SubMapCount(), 1);
  EXPECT_NE(M()->TextMessageLog->text().find("last board"), std::string::npos);
  // Without a goal the level cannot be saved or played.
  Choose(M()->topMenu->DropDownGameMode, 0);
  // Entry 0 of the goal list means no goal, and both buttons are off while it is chosen.
  EXPECT_FALSE(M()->topMenu->ButtonSave->interactable());
  EXPECT_FALSE(M()->topMenu->ButtonPlay->interactable());
}

TEST_F(EditorFixture, NewEpisodeMakesFortyFiveLevelsAndCopyPastesALevel) {
  const int episodes = MapData::MaxEpisode;
  const int levels = server->LevelCount();
  Click("TopMenu/ButtonNewEpisode");
  ASSERT_EQ(PopupManager::Instance()->CurrentPopupType, PopupType::PopupCommonYesNo);
  // The button merely opens a question; the levels are made once it is answered with OK.
  PopupManager::Instance()->CurrentPopup->OnEventOK();
  // Both conditions are needed, because the server can have its last level before the editor has
  // got the answer to it.
  ASSERT_TRUE(WaitFor([this, levels] { return server->LevelCount() == levels + 45 && !M()->RequestPending(); }, 3000));
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(MapData::MaxEpisode, episodes + 1);
  // Episodes are full blocks of 45, so the next level follows directly: after 2 episodes the new
  // one starts at 2 * 45 + 1 = 91.
  const int first = 45 * episodes + 1;
  // A game mode of -1 is a level without a goal, which the level list marks with an X after the
  // number.
  EXPECT_EQ(MapData::dicServerGameData[first].game_mode, -1);
  Choose(M()->topMenu->DropDownEpisode, episodes);
  EXPECT_EQ(MapData::main->gid, first);
  EXPECT_EQ(M()->topMenu->DropDownLevel->options[0].text, "LEVEL " + std::to_string(first) + " X");

  // Copy level 2 onto the new level and save it with a goal: the " X" goes.
  Choose(M()->topMenu->DropDownEpisode, 0);
  Choose(M()->topMenu->DropDownLevel, 1);
  const auto source = Written(*MapData::main);
  Click("SidePanel/OptionMenu/ViewPanel/ButtonLevelCopy");
  Choose(M()->topMenu->DropDownEpisode, episodes);
  Click("SidePanel/OptionMenu/ViewPanel/ButtonLevelPaste");
  // Pasting brings in the content of level 2 but keeps the number of the level it is pasted onto.
  EXPECT_EQ(MapData::main->gid, first);
  Choose(M()->topMenu->DropDownGameMode, 1);
  ASSERT_TRUE(Save());
  EXPECT_EQ(M()->topMenu->DropDownLevel->options[0].text, "LEVEL " + std::to_string(first));
  const auto copy = Reloaded(*this, first);
  ASSERT_EQ(copy.size(), source.size());
  // The comparison starts at 1 to leave out the level record, and goes over the boards.
  for (size_t i = 1; i < copy.size(); ++i) {
    std::string s = source[i];
    // The comma belongs to the search text, so that a gid of 2 is not found at the start of a
    // longer number such as 21. Once the number is exchanged, the board texts have to be the same.
    const std::string from = "\"gid\":2,", to = "\"gid\":" + std::to_string(first) + ",";
    if (auto p = s.find(from); p != std::string::npos) s.replace(p, from.size(), to);
    EXPECT_EQ(copy[i], s) << "board " << i;
  }
}

TEST(EditorSearch, SearchPageEncodesTheTokenAndOpensOnlyWebAddresses) {
  // The override is shared by the whole program, so the last line of this test puts it back to
  // null for the tests that follow.
  MapToolSettings::searchHostOverride = [] { return std::string("https://designers.example/"); };
  // The token is cut at its dot, O2.1 becoming O2, and the slash that ends the host is not doubled
  // in the address.
  EXPECT_EQ(BlockTypeSearchURL("obs", "O2.1"),
            "https://designers.example/Publish/Tansymoor/MapToolSearcher/blockTypeSearch.php?searchType=obs"
            "&blockType=O2&isMobile=1");
  // Unescaped, the & and = of the token would be read as one more parameter of the query, so they
  // become %26 and %3D, and the space becomes %20.
  EXPECT_EQ(BlockTypeSearchURL("drop", "a&b=c d"),
            "https://designers.example/Publish/Tansymoor/MapToolSearcher/blockTypeSearch.php?searchType=drop"
            "&blockType=a%26b%3Dc%20d&isMobile=1");
  MapToolSettings::searchHostOverride = [] { return std::string("file:///etc/passwd"); };
  // A host that is no web address gives an empty string instead of a page to open.
  EXPECT_EQ(BlockTypeSearchURL("obs", "O1"), "");
  MapToolSettings::searchHostOverride = nullptr;
}

}  // namespace
}  // namespace zoble::test

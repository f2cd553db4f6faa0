// The editor's panels as a designer uses them: the mode tab follows the goal, the bring-down weights
// draw their bar, obstacle throws dim at 0, the pastry bag's parameters, the area layers, the sliding
// option panel, the star scores' panel and the debug console.
#include "EditorFixture.h"

#include <algorithm>

#include "editor/DebugConsole.h"
#include "engine/Log.h"

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

// A path that finds nothing counts as not shown, and so does an active object under a hidden
// parent. Only a true result therefore proves that the path exists.
bool Shown(const std::string& path) {
  GameObject* go = EditorFixture::UI(path);
  return go && go->activeInHierarchy();
}

TEST_F(EditorFixture, TheModeTabShowsOnlyTheSettingsOfTheChosenGoal) {
  Click("MainMenu/ToggleMode");
  // Each name the table below expects is in this list, so every goal is checked for the menu that
  // must appear and for the five that must stay hidden.
  const std::vector<std::string> menus = {"ModeSubMenuTansymoor", "ModeSubMenuDigging", "ModeSubMenuBringDown",
                                          "ModeSubMenuRescueVS", "ModeSubMenuBonus", "ModeSubMenuNone"};
  struct Case {
    GoalTarget goal;
    const char* shown;
  };
  // Several goals share a menu, so the table is no one-to-one map. Score and Jelly both end at
  // ModeSubMenuNone, and Jelly comes last to show that the tab gets back there after the other
  // menus were open.
  const Case cases[] = {{GoalTarget::Score, "ModeSubMenuNone"},         {GoalTarget::Tansymoor, "ModeSubMenuTansymoor"},
                        {GoalTarget::Digging, "ModeSubMenuDigging"},     {GoalTarget::BringDown, "ModeSubMenuBringDown"},
                        {GoalTarget::CollectCracker, "ModeSubMenuBringDown"}, {GoalTarget::RescueVS, "ModeSubMenuRescueVS"},
                        {GoalTarget::BonusRoulette, "ModeSubMenuBonus"}, {GoalTarget::BonusScore, "ModeSubMenuBonus"},
                        {GoalTarget::Jelly, "ModeSubMenuNone"}};
  for (const Case& c : cases) {
    // Entry 0 of the goal list means no goal, so a goal sits one place after its enum value.
    Choose(M()->topMenu->DropDownGameMode, static_cast<int>(c.goal) + 1);
    ASSERT_EQ(MapData::main->target, c.goal);
    for (const std::string& menu : menus)
      EXPECT_EQ(Shown("TabArea/TabMode/" + menu), menu == c.shown) << static_cast<int>(c.goal) << " " << menu;
  }
  // A level opened from the lists shows its own goal's settings: level 73 plays several boards.
  Choose(M()->topMenu->DropDownEpisode, 1);
  // The level list holds the 45 levels of the chosen episode and counts from 0. In the second
  // episode entry 0 is level 46, so 72 - 45 = 27 picks level 46 + 27 = 73. The later picks
  // subtract 46 from the level itself, which comes to the same.
  Choose(M()->topMenu->DropDownLevel, 72 - 45);
  ASSERT_EQ(MapData::main->gid, 73);
  ASSERT_EQ(MapData::main->target, GoalTarget::Tansymoor);
  EXPECT_TRUE(Shown("TabArea/TabMode/ModeSubMenuTansymoor"));
  EXPECT_FALSE(Shown("TabArea/TabMode/ModeSubMenuNone"));
  EXPECT_EQ(M()->mainMenuMode->DropDownSubLevel->options.size(), static_cast<size_t>(MapData::main->SubMapCount()));
  // A digging level lists its boards in the digging settings, whose buttons work on them.
  Choose(M()->topMenu->DropDownLevel, 78 - 46);
  ASSERT_EQ(MapData::main->target, GoalTarget::Digging);
  EXPECT_TRUE(Shown("TabArea/TabMode/ModeSubMenuDigging"));
  EXPECT_FALSE(Shown("TabArea/TabMode/ModeSubMenuTansymoor"));
  // Boards are indexed from 0, so the count before the click is also the index the new board gets.
  // With 2 boards the added one is index 2, and both the level and the list must move to it.
  const int boards = MapData::main->SubMapCount();
  EXPECT_EQ(M()->mainMenuMode->DropDownSubLevelDigging->options.size(), static_cast<size_t>(boards));
  Click("TabArea/TabMode/ModeSubMenuDigging/ButtonNewSubLevelDiggingMode");
  EXPECT_EQ(MapData::main->SubMapCount(), boards + 1);
  EXPECT_EQ(MapData::main->currentBoardDataIndex, boards);
  EXPECT_EQ(M()->mainMenuMode->DropDownSubLevelDigging->value(), boards);
  Click("TabArea/TabMode/ModeSubMenuDigging/ButtonPrevSubLevelDiggingMode");
  EXPECT_EQ(MapData::main->currentBoardDataIndex, boards - 1);
  // A single-board level of another goal offers no board to add.
  Choose(M()->topMenu->DropDownEpisode, 0);
  Choose(M()->topMenu->DropDownLevel, 2);
  ASSERT_EQ(MapData::main->target, GoalTarget::Score);
  // Shown asks for the whole parent chain, so a button counts as hidden whether it is inactive
  // itself or the sub-menu above it is.
  EXPECT_FALSE(Shown("TabArea/TabMode/ModeSubMenuTansymoor/ButtonNewSubLevel"));
  EXPECT_FALSE(Shown("TabArea/TabMode/ModeSubMenuDigging/ButtonNewSubLevelDiggingMode"));
}

TEST_F(EditorFixture, BringDownWeightsDrawAStackedBarThatDimsAndStaysWhenTheTotalIsNot100) {
  Choose(M()->topMenu->DropDownGameMode, static_cast<int>(GoalTarget::BringDown) + 1);
  Click("MainMenu/ToggleMode");
  MapToolMainMenuMode* mode = M()->mainMenuMode;
  // The weights go in one at a time and the total passes through other values on the way, so
  // nothing is checked until the third is typed.
  Type(mode->InputBringDownProb[0], "50");
  Type(mode->InputBringDownProb[1], "0");
  Type(mode->InputBringDownProb[2], "50");
  EXPECT_EQ(mode->TextTotalProb->text(), "100%");
  EXPECT_EQ(mode->TextTotalProb->color(), Color::white());
  EXPECT_FLOAT_EQ(mode->groupGraph->alpha(), 1.f);
  EXPECT_TRUE(mode->ImageGraphs[0]->gameObject()->activeSelf());
  EXPECT_FALSE(mode->ImageGraphs[1]->gameObject()->activeSelf()) << "a weight of 0 draws no bar";
  // The fills are running sums, not single shares: the first reaches 50 / 100 = 0.5 and the third
  // 50 + 0 + 50 = 100, hence 1.
  EXPECT_FLOAT_EQ(mode->ImageGraphs[0]->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(mode->ImageGraphs[2]->fillAmount(), 1.f);
  EXPECT_FLOAT_EQ(mode->ImageBringDownObjs[1]->color().a, 0.2f);
  EXPECT_FLOAT_EQ(mode->ImageBringDownObjs[0]->color().a, 1.f);

  // One click takes 1 from the weight with index 2, so 50 becomes 49 and the total 99, just below
  // the value at which the bar is drawn.
  Click("TabArea/TabMode/ModeSubMenuBringDown/2L");
  EXPECT_EQ(MapData::main->dropBringDownProb[2], 49);
  EXPECT_EQ(mode->TextTotalProb->text(), "99%");
  EXPECT_NE(mode->TextTotalProb->color(), Color::white());
  EXPECT_FLOAT_EQ(mode->groupGraph->alpha(), 0.2f);
  // Redrawn from the new sum this fill would be 0.99. A full 1 shows that the graph keeps its last
  // state that added up to 100 and is merely dimmed.
  EXPECT_FLOAT_EQ(mode->ImageGraphs[2]->fillAmount(), 1.f) << "the bar stays as it was";
  EXPECT_TRUE(mode->ImageGraphs[2]->gameObject()->activeSelf());
  // Two clicks up take the weight from 49 to 51 and the total to 101, so the other side of 100 is
  // tried as well.
  Click("TabArea/TabMode/ModeSubMenuBringDown/2M");
  Click("TabArea/TabMode/ModeSubMenuBringDown/2M");
  EXPECT_EQ(mode->TextTotalProb->text(), "101%");
  // The weight is put on its upper limit first, so one more click would store 101 if nothing held
  // it. The total is already 50 + 0 + 100 = 150, which shows that the limit belongs to the single
  // weight and not to the sum.
  Type(mode->InputBringDownProb[2], "100");
  Click("TabArea/TabMode/ModeSubMenuBringDown/2M");
  EXPECT_EQ(MapData::main->dropBringDownProb[2], 100) << "a weight stays within 0 to 100";
}

TEST_F(EditorFixture, ObstacleThrowIconsDimAtZero) {
  Choose(M()->topMenu->DropDownGameMode, static_cast<int>(GoalTarget::RescueVS) + 1);
  Click("MainMenu/ToggleMode");
  MapToolMainMenuMode* mode = M()->mainMenuMode;
  ASSERT_TRUE(mode->InputBossThrowObsProb[3]->gameObject()->activeInHierarchy());
  // Zero is typed first, so that the check after 15 sees the icon come back to full strength and
  // not just stay there.
  Type(mode->InputBossThrowObsProb[3], "0");
  EXPECT_FLOAT_EQ(mode->ImageBossThrowObsBlocks[3]->color().a, 0.2f);
  Type(mode->InputBossThrowObsProb[3], "15");
  EXPECT_EQ(MapData::main->bossThrowObsProbs[3], 15);
  EXPECT_FLOAT_EQ(mode->ImageBossThrowObsBlocks[3]->color().a, 1.f);
}

}  // namespace
}  // namespace zoble::test

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

TEST_F(EditorFixture, ThePastryBagTakesTheParametersOfItsListAndKeepsThemThroughASave) {
  Pick("Obstacles", "O6");
  MapToolSelectObject* pal = M()->obsMenu;
  ASSERT_NE(pal, nullptr);
  ASSERT_TRUE(Shown("TabArea/TabObstacles/MapToolSubParamList"));
  EXPECT_EQ(pal->TextTitleParams[0]->text(), "Turn Count");
  EXPECT_EQ(pal->TextTitleParams[1]->text(), "Num Count");
  Type(pal->InputFieldParams[0], "3");
  Type(pal->InputFieldParams[1], "2");
  // The centre must have a slot for the painting below, so a level with a hole there stops the
  // test here with a clear cause.
  ASSERT_FALSE(M()->SlotAt(4, 4)->IsNull);
  ClickCell(4, 4);
  // The pointer looks into the live board and so sees the later clicks. The reload further down
  // builds the level anew, which is why b is fetched again after it.
  const MapBoardData* b = MapData::main->CurrentMapBoardData().get();
  ASSERT_EQ(b->blocks(4, 4), IBlockType::PastryBag);
  EXPECT_EQ(b->param1(4, 4), 3);
  EXPECT_EQ(b->param2(4, 4), 2);
  ASSERT_NE(M()->SlotAt(4, 4)->TextPastryBagParams, nullptr);
  EXPECT_EQ(M()->SlotAt(4, 4)->TextPastryBagParams->text(), "3/2");
  // A click on the bag gives it the list's values of the moment.
  Type(pal->InputFieldParams[0], "5");
  // A click with the same obstacle must refresh the bag and not take it away, unlike a second
  // click with a wall. Just the first value was retyped, so 3 becomes 5 while the second has to
  // stay 2.
  ClickCell(4, 4);
  EXPECT_EQ(b->param1(4, 4), 5);
  EXPECT_EQ(b->param2(4, 4), 2);
  // A second bag with the values left at 0 is a plain bag.
  Type(pal->InputFieldParams[0], "0");
  Type(pal->InputFieldParams[1], "0");
  ClickCell(2, 4);
  EXPECT_EQ(b->blocks(2, 4), IBlockType::PastryBag);
  EXPECT_EQ(M()->SlotAt(2, 4)->TextPastryBagParams, nullptr);

  // Earlier requests are dropped, so that a match in the loop below can come only from this save.
  server->ClearRequests();
  ASSERT_TRUE(Save());
  bool sent = false;
  for (const auto& r : server->Requests())
    if (r.HasField("board_data") && r.Field("board_data").find("O6.5.2") != std::string::npos) sent = true;
  EXPECT_TRUE(sent) << "the saved board carries the bag's parameters";
  // The order matters: the catalogue is requested again, the wait lets the answers arrive, and
  // only then is level 1 opened from them. The values checked afterwards have thus been through
  // the server and back.
  M()->WaitLoadData();
  ASSERT_TRUE(WaitIdle());
  M()->topMenu->ChangeLevel(1);
  b = MapData::main->CurrentMapBoardData().get();
  EXPECT_EQ(b->blocks(4, 4), IBlockType::PastryBag);
  EXPECT_EQ(b->param1(4, 4), 5);
  EXPECT_EQ(b->param2(4, 4), 2);
  ASSERT_NE(M()->SlotAt(4, 4)->TextPastryBagParams, nullptr);
  EXPECT_EQ(M()->SlotAt(4, 4)->TextPastryBagParams->text(), "5/2");

  // Clearing the cell takes the parameters with the bag.
  ClickCell(4, 4, 1);
  EXPECT_EQ(b->blocks(4, 4), IBlockType::None);
  EXPECT_EQ(b->param1(4, 4), 0);
  EXPECT_EQ(b->param2(4, 4), 0);
  // Selecting the bag again hides its list, once more shows it; another obstacle hides it.
  EXPECT_TRUE(Shown("TabArea/TabObstacles/MapToolSubParamList"));
  Click("TabArea/TabObstacles/O6");
  EXPECT_FALSE(Shown("TabArea/TabObstacles/MapToolSubParamList"));
  Click("TabArea/TabObstacles/O6");
  EXPECT_TRUE(Shown("TabArea/TabObstacles/MapToolSubParamList"));
  // The list is open again at this point, so its closing is the work of the other obstacle.
  Click("TabArea/TabObstacles/O1");
  EXPECT_FALSE(Shown("TabArea/TabObstacles/MapToolSubParamList"));
}

}  // namespace
}  // namespace zoble::test

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

TEST_F(EditorFixture, ALevelsAreasShowWithTheirLayersAndTheCellsUnderThemStillTakeClicks) {
  Choose(M()->topMenu->DropDownEpisode, 1);
  Choose(M()->topMenu->DropDownLevel, 68 - 46);
  ASSERT_EQ(MapData::main->gid, 68);
  ASSERT_EQ(MapData::main->CurrentMapBoardData()->listMovingSlot.size(), 2u);
  // No sub-menu is open: the areas show, and no area button can be used.
  ASSERT_FALSE(M()->slotMovingMenu->gameObject()->activeInHierarchy());
  // The buttons are kept by cell position, and an area is marked on the button of its anchor cell.
  // The two areas of this level are anchored at (1, 4) and (6, 4).
  MapToolMovingButton* anchor = M()->dicCellMovingButton[MapToolManager::PosKey(1, 4)];
  EXPECT_TRUE(anchor->IsSelected);
  EXPECT_TRUE(anchor->RectTSelectedGroup->activeInHierarchy());
  // Being shown and being usable are separate states: the selected group stays visible while the
  // button itself takes no press.
  EXPECT_FALSE(anchor->button->interactable());
  EXPECT_TRUE(M()->dicCellMovingButton[MapToolManager::PosKey(6, 4)]->RectTSelectedGroup->activeInHierarchy());

  // The centre of the anchor cell paints the cell, on any tab.
  Pick("Pieces", "N3");
  // The area's button lies over this cell, and a press on it would remove the area. The painted
  // piece and the unchanged count of 2 together show that the click went past the button to the
  // cell.
  ClickCell(1, 4);
  EXPECT_EQ(MapData::main->CurrentMapBoardData()->chips(1, 4), 3);
  ASSERT_EQ(MapData::main->CurrentMapBoardData()->listMovingSlot.size(), 2u) << "the area stays";

  // The layer toggle hides and shows them.
  Toggle* movingLayer = M()->layerToggles[1];
  Click(movingLayer->gameObject());
  EXPECT_FALSE(anchor->RectTSelectedGroup->activeInHierarchy());
  Click(movingLayer->gameObject());
  EXPECT_TRUE(anchor->RectTSelectedGroup->activeInHierarchy());

  // Opened and closed again, the sub-menu leaves the buttons unusable and the areas shown.
  Pick("Cell", "Moving");
  EXPECT_TRUE(anchor->button->interactable());
  Click("TabArea/TabCell/SLOT");
  ASSERT_FALSE(M()->slotMovingMenu->gameObject()->activeInHierarchy());
  EXPECT_FALSE(anchor->button->interactable());
  EXPECT_TRUE(anchor->RectTSelectedGroup->activeInHierarchy());
  // Another piece than before is used, since the cell still holds the 3 and painting that again
  // would prove nothing.
  Pick("Pieces", "N5");
  ClickCell(1, 4);
  EXPECT_EQ(MapData::main->CurrentMapBoardData()->chips(1, 4), 5);

  // Rotating areas likewise.
  Choose(M()->topMenu->DropDownLevel, 70 - 46);
  ASSERT_EQ(MapData::main->gid, 70);
  // An area that turns about a cell is found in the map of cell buttons. Areas of size 2 turn
  // about a point between cells and have a map of their own.
  MapToolRotationButton* centre = M()->dicCellRotationButton[MapToolManager::PosKey(4, 4)];
  EXPECT_TRUE(centre->IsSelected);
  EXPECT_TRUE(centre->RectTSelectedGroup->activeInHierarchy());
  EXPECT_FALSE(centre->button->interactable());
  Pick("Pieces", "N2");
  ClickCell(4, 4);
  EXPECT_EQ(MapData::main->CurrentMapBoardData()->chips(4, 4), 2);
  Click(M()->layerToggles[2]->gameObject());
  EXPECT_FALSE(centre->RectTSelectedGroup->activeInHierarchy());
}

}  // namespace
}  // namespace zoble::test

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

TEST_F(EditorFixture, TheOptionPanelSlidesAwayAndBackAndTheStarsPanelFollowsItsToggle) {
  MapToolOptionMenu* om = M()->optionMenu;
  ASSERT_TRUE(om->ToggleShowButton->isOn());
  // The panel's local x is -159 when it is out and 34 when it is put away.
  EXPECT_FLOAT_EQ(om->ViewPanel->localPosition().x, -159.f);
  GameObject* copy = UI("SidePanel/OptionMenu/ViewPanel/ButtonLevelCopy");
  // The place is noted before the panel moves, because a later lookup would give the button's new
  // position.
  const Vector2 shownAt = ScreenOf(copy);
  Click(om->ToggleShowButton->gameObject());
  // Ten steps catch the panel on its way and forty more let it arrive, so its x must lie strictly
  // between both ends first and exactly on 34 afterwards.
  harness->Step(10);
  const float mid = om->ViewPanel->localPosition().x;
  EXPECT_GT(mid, -159.f) << "it slides, not jumps";
  EXPECT_LT(mid, 34.f);
  harness->Step(40);
  EXPECT_FLOAT_EQ(om->ViewPanel->localPosition().x, 34.f);
  EXPECT_GT(ScreenOf(copy).x, 720.f) << "slid out of the screen";
  // Where the copy button was, a click copies nothing now.
  Input::InjectPointerDown(shownAt, 0);
  // The pointer is injected by hand, as a click on the button object would follow it off the
  // screen. Press and release get a step each so that both are handled.
  harness->Step();
  Input::InjectPointerUp(shownAt, 0);
  harness->Step();
  EXPECT_EQ(om->clipBoardCopyLevel, 0);
  Click(om->ToggleShowButton->gameObject());
  harness->Step(50);
  EXPECT_FLOAT_EQ(om->ViewPanel->localPosition().x, -159.f);
  // The same button copies again once the panel is back, so the 0 above came from its having moved
  // and not from a dead button.
  Click(copy);
  EXPECT_EQ(om->clipBoardCopyLevel, MapData::main->gid);

  MapToolTopMenu* top = M()->topMenu;
  ASSERT_TRUE(top->ObjScorePanel->activeInHierarchy());
  Click("TopMenu/ToggleScorePanel");
  EXPECT_FALSE(top->ObjScorePanel->activeInHierarchy());
  EXPECT_FALSE(top->InputTextScore[0]->gameObject()->activeInHierarchy());
  Click("TopMenu/ToggleScorePanel");
  EXPECT_TRUE(top->ObjScorePanel->activeInHierarchy());
  Type(top->InputTextScore[1], "4321");
  EXPECT_EQ(MapData::main->scorePoint[1], 4321);
}

}  // namespace
}  // namespace zoble::test

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

TEST_F(EditorFixture, TheDebugConsoleStartsWithTheEditorAndShowsTheLogsLatestLines) {
  DebugConsole* console = M()->debugConsole;
  ASSERT_NE(console, nullptr);
  EXPECT_TRUE(console->Started()) << "the editor's start starts it";
  EXPECT_FALSE(console->Shown());
  // This line is logged while the console is hidden, so finding it after the first opening shows
  // that lines are kept before anyone looks.
  Debug::LogWarning("console probe 1");
  harness->PressKey(KeyCode::F12);
  ASSERT_TRUE(console->Shown());
  EXPECT_NE(console->text->text().find("Warning: console probe 1"), std::string::npos);
  // Lines logged while it is shown come in at the bottom; the oldest scroll away.
  for (int i = 0; i < console->visibleLines + 5; ++i) Debug::Log("console line " + std::to_string(i));
  harness->Step();
  const std::string shown = console->text->text();
  // More lines were logged than the view can hold, five more, so the earlier warning must be gone.
  // With 20 visible lines the new ones run from 0 to 24, and the last is visibleLines + 4.
  EXPECT_EQ(shown.find("console probe 1"), std::string::npos);
  EXPECT_NE(shown.find("console line " + std::to_string(console->visibleLines + 4)), std::string::npos);
  // Newlines stand between the lines and not after the last, so 20 lines hold 19 of them.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), console->visibleLines - 1);
  harness->PressKey(KeyCode::F12);
  EXPECT_FALSE(console->Shown());
  // Key and button act on the same state: the console closed by F12 is opened by the button's
  // first press and closed by its second.
  Click("TopMenu/ButtonDebugConsole");
  EXPECT_TRUE(console->Shown());
  Click("TopMenu/ButtonDebugConsole");
  EXPECT_FALSE(console->Shown());
}

}  // namespace
}  // namespace zoble::test

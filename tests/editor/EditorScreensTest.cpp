// What a designer sees: area buttons that are hidden take no click, rescue figures that do not fit are
// refused, the drop weights follow the board shown after a test play, a test play comes back with its
// result, and a level change clears the palette's highlight.
#include "EditorFixture.h"

#include "play/GameMain.h"

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

bool Shown(const std::string& path) {
  GameObject* go = EditorFixture::UI(path);
  return go && go->activeInHierarchy();
}

// Once the Moving or Turn item was opened, the area buttons lie over the cell centres; hidden, they
// must leave every click to the cell, on every tab.
TEST_F(EditorFixture, HiddenAreaButtonsLeaveTheCellsTheirClicks) {
  for (const char* item : {"Moving", "Rotation"}) {
    SCOPED_TRACE(item);
    Pick("Cell", item);
    Pick("Pieces", "N3");
    ClickCell(4, 4);
    EXPECT_EQ(MapData::main->CurrentMapBoardData()->chips(4, 4), 3);
    Pick("Obstacles", "O1");
    ClickCell(5, 5);
    EXPECT_EQ(MapData::main->CurrentMapBoardData()->blocks(5, 5), IBlockType::ChocolateJail);
    // Back on the Cell tab with another item: the cell toggles, no area is made.
    Pick("Cell", "J");
    ClickCell(3, 3);
    EXPECT_TRUE(MapData::main->CurrentMapBoardData()->jellyTile(3, 3));
    EXPECT_TRUE(MapData::main->CurrentMapBoardData()->listMovingSlot.empty());
    EXPECT_TRUE(MapData::main->CurrentMapBoardData()->listRotationSlot.empty());
    Click("TopMenu/ButtonNextLevel");
    Click("TopMenu/ButtonPrevLevel");
  }
}

// A figure covers its size from the cell rightwards and downwards; one that would leave the board is
// refused with a message and nothing is stored.
TEST_F(EditorFixture, ARescueFigureThatDoesNotFitIsRefused) {
  Click("MainMenu/ToggleGoals");
  Click(M()->mainMenuCollect->ToggleCollectBlocks[1]->gameObject());
  Click("TabArea/TabGoals/ListSelectCollectBlock/RB");
  ASSERT_TRUE(Shown("TabArea/TabGoals/ListSelectRescueBear"));
  struct Case {
    const char* size;
    int x, y;
    bool fits;
  };
  const Case cases[] = {{"RB84", 0, 8, true},  {"RB84", 2, 8, false}, {"RB84", 0, 2, false},
                        {"RB12", 8, 1, true},  {"RB12", 8, 0, false}, {"RB21", 8, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    M()->SetMessageLog("");
    Click(std::string("TabArea/TabGoals/ListSelectRescueBear/") + c.size);
    ClickCell(c.x, c.y);
    const MapBoardData& b = *MapData::main->CurrentMapBoardData();
    EXPECT_EQ(b.rescueGinerManSize(c.x, c.y) != RescueGingerManSize::Null, c.fits);
    EXPECT_EQ(static_cast<bool>(M()->SlotAt(c.x, c.y)->objRescueGingerMan), c.fits);
    EXPECT_EQ(M()->TextMessageLog->text().find("does not fit") != std::string::npos, !c.fits);
    // Cleared for the next case.
    ClickCell(c.x, c.y, 1);
  }
}

// After a test play started on the second board, the weights shown are those of the board shown.
TEST_F(EditorFixture, AfterATestPlayTheWeightsAreThoseOfTheBoardShown) {
  M()->topMenu->ChangeLevel(73);
  ASSERT_EQ(MapData::main->SubMapCount(), 2);
  Click("MainMenu/ToggleMode");
  Click("TabArea/TabMode/ModeSubMenuTansymoor/ButtonNextSubLevel");
  ASSERT_EQ(MapData::main->currentBoardDataIndex, 1);
  Click("MainMenu/ToggleDrop");
  Type(M()->mainMenuDrop->InputBlockProb[0], "7");
  ASSERT_EQ(MapData::main->listBoardData[1]->dropBlockProb[0], 7);
  ASSERT_NE(MapData::main->listBoardData[0]->dropBlockProb[0], 7);
  Click("TopMenu/ButtonPlay");
  ASSERT_TRUE(WaitFor([] {
    auto* scm = SceneControlManager::Instance();
    return scm->CurrentSceneType == SceneType::Game && !scm->IsLoadingScene && GameMain::main && GameMain::main->isPlaying;
  }));
  GameMain::main->OnEventExitYes();
  ASSERT_TRUE(WaitFor([] {
    auto* scm = SceneControlManager::Instance();
    return scm->CurrentSceneType == SceneType::MapTool && !scm->IsLoadingScene;
  }));
  const MapBoardData& shown = *MapData::main->CurrentMapBoardData();
  for (int i = 0; i < MapData::MaxBlockColor; ++i)
    EXPECT_EQ(M()->mainMenuDrop->InputBlockProb[i]->text(), std::to_string(shown.dropBlockProb[i])) << i;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) EXPECT_EQ(M()->SlotAt(x, y)->IsNull, !shown.slots(x, y)) << x << "," << y;
}

// A test play that ends comes back with how it ended, its score and the moves left, shown until
// dismissed.
TEST_F(EditorFixture, ATestPlayComesBackWithItsResult) {
  struct Case {
    const char* shows;
    std::function<void(GameMain&)> end;
  };
  const Case cases[] = {
      {"Test play quit", [](GameMain& g) { g.OnEventExitYes(); }},
      {"Test play won", [](GameMain& g) { g.ResultGameWin(); }},
      {"Test play lost", [](GameMain& g) { g.ResultGameLose(GameFailResultReason::MissionFailed); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    Click("TopMenu/ButtonPlay");
    ASSERT_TRUE(WaitFor([] {
      auto* scm = SceneControlManager::Instance();
      return scm->CurrentSceneType == SceneType::Game && !scm->IsLoadingScene && GameMain::main &&
             GameMain::main->isPlaying;
    }));
    GameMain& g = *GameMain::main;
    g.score = 1234;
    const int moves = g.MoveCount();
    c.end(g);
    ASSERT_TRUE(WaitFor([] {
      auto* scm = SceneControlManager::Instance();
      return scm->CurrentSceneType == SceneType::MapTool && !scm->IsLoadingScene;
    }));
    harness->Step(400);  // far longer than any fade
    const std::string& text = M()->TextMessageLog->text();
    EXPECT_EQ(text.rfind(c.shows, 0), 0u) << text;
    EXPECT_NE(text.find("score 1234, " + std::to_string(moves) + " moves left"), std::string::npos) << text;
    EXPECT_TRUE(Shown("MessageLine/ButtonDismiss"));
    Click("MessageLine/ButtonDismiss");
    EXPECT_FALSE(Shown("MessageLine"));
  }
}

// A refused save stays on the message line, whole, until the designer dismisses it; an ordinary
// message fades once it had time to be read.
TEST_F(EditorFixture, ARefusedSaveStaysUntilDismissed) {
  designerKey.clear();
  Click("TopMenu/ButtonSave");
  ASSERT_TRUE(WaitIdle());
  harness->Step(1000);  // twenty seconds
  EXPECT_TRUE(Shown("MessageLine"));
  EXPECT_NE(M()->TextMessageLog->text().find("The server refused save_game"), std::string::npos);
  EXPECT_FLOAT_EQ(M()->TextMessageLog->color().a, 1.f);
  Click("MessageLine/ButtonDismiss");
  EXPECT_FALSE(Shown("MessageLine"));

  Click("SidePanel/OptionMenu/ViewPanel/ButtonLevelCopy");
  ASSERT_TRUE(Shown("MessageLine"));
  EXPECT_FALSE(Shown("MessageLine/ButtonDismiss"));
  harness->Step(1000);
  EXPECT_FALSE(Shown("MessageLine"));
}

// A level change empties the selection: no palette item stays highlighted as if it still painted.
TEST_F(EditorFixture, ALevelChangeClearsThePaletteHighlight) {
  Pick("Pieces", "N3");
  ASSERT_TRUE(Shown("TabArea/TabPieces/SelectedFrame"));
  Click("TopMenu/ButtonNextLevel");
  EXPECT_TRUE(M()->SelectedSpriteKey.empty());
  EXPECT_FALSE(Shown("TabArea/TabPieces/SelectedFrame"));
  ClickCell(4, 4);
  EXPECT_NE(MapData::main->CurrentMapBoardData()->chips(4, 4), 3);
}

}  // namespace
}  // namespace zoble::test

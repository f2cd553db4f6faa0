// Saves that must leave on the server exactly what the editor showed: boards added and removed, saves
// without a catalogue, lost requests in a chain, and the same input drawn or not.
#include "EditorFixture.h"

#include <nlohmann/json.hpp>

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

// Level 3, Mode tab, Add board, a piece painted on the new board, Save: canvas pixels as read off a
// screenshot of the editor.
constexpr const char* kAddBoardScript =
    "f60 click 320 48\n"
    "f70 click 320 120\n"
    "f90 click 564 672\n"
    "f100 click 330 780\n"
    "f120 click 360 672\n"
    "f130 click 300 740\n"
    "f140 click 260 404\n"
    "f160 click 380 92\n";

/// The level as a fresh load of the whole catalogue from the server builds it, as a save writes it.
std::vector<std::string> Reloaded(EditorFixture& f, int gid) {
  f.M()->WaitLoadData();
  EXPECT_TRUE(f.WaitIdle());
  f.M()->topMenu->ChangeLevel(gid);
  return WrittenRecords(*MapData::main);
}

/// Board edits of the Mode tab that change how many boards a level has, then a piece painted on the
/// board shown and a save: afterwards the editor shows exactly what a fresh load from the server
/// gives, the painted piece included, and the server keeps no board beyond the level's count.
TEST_F(EditorFixture, BoardsAddedOrRemovedSaveAsShown) {
  auto goal = [this](GoalTarget g) { Choose(M()->topMenu->DropDownGameMode, static_cast<int>(g) + 1); };
  auto boards = [this](std::initializer_list<const char*> buttons) {
    Click("MainMenu/ToggleMode");
    for (const char* b : buttons) Click(std::string("TabArea/TabMode/ModeSubMenuTansymoor/") + b);
  };
  struct Case {
    const char* what;
    int gid;
    std::function<void()> edit;
    int boardsAfter;
  };
  const Case cases[] = {
      {"one-board level, a board added, then a goal of one board: the new board is kept", 3,
       [&] {
         goal(GoalTarget::Tansymoor);
         boards({"ButtonNewSubLevel"});
         goal(GoalTarget::Score);
       },
       1},
      {"two-board level, second board removed and one added", 73,
       [&] { boards({"ButtonNextSubLevel", "ButtonRemoveSubLevel", "ButtonNewSubLevel"}); }, 2},
      {"two-board level, first board removed and one added", 73,
       [&] { boards({"ButtonRemoveSubLevel", "ButtonNewSubLevel"}); }, 2},
      {"two-board level, a board added at the end", 73, [&] { boards({"ButtonNewSubLevel"}); }, 3},
      {"the three boards saved before, one removed", 73, [&] { boards({"ButtonRemoveSubLevel"}); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PopupManager::Instance()->CloseAllPopup(false);
    M()->topMenu->ChangeLevel(c.gid);
    c.edit();
    Pick("Pieces", "N5");
    ClickCell(4, 4);
    const int shownBoard = MapData::main->currentBoardDataIndex;
    ASSERT_TRUE(Save());
    EXPECT_EQ(M()->TextMessageLog->text(), "MapData Saved");
    EXPECT_EQ(MapData::main->SubMapCount(), c.boardsAfter);
    const auto shown = WrittenRecords(*MapData::main);
    const int boardAfterSave = MapData::main->SubMapCount() == 1 ? 0 : shownBoard;
    EXPECT_EQ(Reloaded(*this, c.gid), shown);
    EXPECT_EQ(MapData::main->listBoardData[static_cast<size_t>(boardAfterSave)]->chips(4, 4), 5);
    const auto stored = nlohmann::json::parse(server->StoredLevel(c.gid));
    EXPECT_EQ(stored["map"].size(), static_cast<size_t>(c.boardsAfter));
    EXPECT_EQ(stored["game"][0]["map_count"], c.boardsAfter);
  }
}

bool Usable(Button* b) { return b && b->interactable(); }

class EditorWithoutServer : public EditorFixture {
 public:
  void SetUp() override {}
};

// The editor starts while its server is not up yet: nothing that writes to the catalogue can be
// used, the editor says so and offers to load again, and nothing reaches the server once it is up
// until the catalogue has loaded.
TEST_F(EditorWithoutServer, NothingWritesBeforeTheCatalogueLoadedAndLoadingAgainWorks) {
  StartServer();
  tools::GameServer::Options o;
  o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
  o.designerKey = kDesignerKey;
  o.port = server->Port();
  server->Stop();
  harness = std::make_unique<Harness>();
  BootEditor();
  ASSERT_TRUE(WaitFor([] { return PopupManager::Instance()->CurrentPopupType == PopupType::PopupCommonYesNo; }));
  ASSERT_TRUE(WaitIdle());
  EXPECT_NE(M()->TextMessageLog->text().find("could not be loaded"), std::string::npos);
  PopupManager::Instance()->CurrentPopup->OnEventClose();
  harness->Step(30);
  MapToolTopMenu* top = M()->topMenu;
  EXPECT_FALSE(Usable(top->ButtonNewEpisode.get()));
  EXPECT_FALSE(Usable(top->ButtonSave.get()));
  EXPECT_FALSE(Usable(M()->optionMenu->ButtonLevelCopy.get()));
  EXPECT_FALSE(Usable(M()->optionMenu->ButtonLevelPaste.get()));

  server = std::make_unique<tools::GameServer>(o);
  ASSERT_EQ(server->Start(), o.port);
  // The designer presses New episode and Yes anyway: nothing is asked, nothing is sent.
  Click("TopMenu/ButtonNewEpisode");
  if (PopupManager::Instance()->CurrentPopupType == PopupType::PopupCommonYesNo)
    PopupManager::Instance()->CurrentPopup->OnEventOK();
  WaitFor([] { return false; }, 60);
  for (const auto& r : server->Requests()) EXPECT_NE(r.path.rfind("save_", 0), 0u) << r.path;
  EXPECT_EQ(MapData::MaxEpisode, 0);

  // The message line keeps the way to load again until a load succeeds.
  Click("MessageLine/ButtonLoadAgain");
  ASSERT_TRUE(WaitLoaded());
  EXPECT_GT(MapData::MaxEpisode, 0);
  EXPECT_TRUE(Usable(top->ButtonNewEpisode.get()));
  EXPECT_TRUE(Usable(top->ButtonSave.get()));
  EXPECT_TRUE(Usable(M()->optionMenu->ButtonLevelCopy.get()));
  EXPECT_FALSE(UI("MessageLine/ButtonLoadAgain")->activeInHierarchy()) << "the failure message went with the load";
}

// A request lost while a new episode is made: the editor then shows the catalogue as the server has
// it, never the blank preset under a real level's number.
TEST_F(EditorFixture, ALostRequestDuringANewEpisodeLeavesNoPresetUnderALevelNumber) {
  server->SetFailFilter([](const tools::RecordedRequest& r) { return r.path == "save_map"; }, 500);
  Click("TopMenu/ButtonNewEpisode");
  ASSERT_EQ(PopupManager::Instance()->CurrentPopupType, PopupType::PopupCommonYesNo);
  PopupManager::Instance()->CurrentPopup->OnEventOK();
  ASSERT_TRUE(WaitFor([this] {
    for (const auto& r : server->Requests())
      if (r.path == "save_map") return true;
    return false;
  }, 3000));
  ASSERT_TRUE(WaitIdle());
  harness->Step(5);
  ASSERT_TRUE(WaitIdle());
  ASSERT_TRUE(MapToolManager::HasLevel());
  const int gid = MapData::main->gid;
  const auto shown = WrittenRecords(*MapData::main);
  server->SetFailFilter(nullptr);
  EXPECT_EQ(Reloaded(*this, gid), shown);
  EXPECT_NE(MapData::main->collectBlocks[0].count, 555) << "the blank preset";
}

// A level of a new episode has no goal yet (-1): it opens as such, and can be neither saved nor played
// until it has one.
TEST_F(EditorFixture, ALevelWithoutAGoalOpensAsNoGoal) {
  auto boards = nlohmann::json::parse(server->StoredLevel(1))["map"];
  for (auto& m : boards) m["gid"] = 44;
  server->PutLevel(R"({"gid":44,"game_mode":-1,"map_count":1,"move_count":30,"collect_data":"O2.1:555",)"
                   R"("map_mode":"","star_point_1":1000,"star_point_2":3000,"star_point_3":5000})",
                   boards.dump());
  M()->WaitLoadData();
  ASSERT_TRUE(WaitIdle());
  Choose(M()->topMenu->DropDownLevel, 43);
  ASSERT_EQ(MapData::main->gid, 44);
  EXPECT_EQ(MapData::main->target, GoalTarget::NotAssign);
  EXPECT_EQ(M()->topMenu->DropDownGameMode->value(), 0);
  EXPECT_EQ(M()->topMenu->DropDownLevel->options[43].text, "LEVEL 44 X");
  EXPECT_FALSE(Usable(M()->topMenu->ButtonSave.get()));
  EXPECT_FALSE(Usable(M()->topMenu->ButtonPlay.get()));
  Choose(M()->topMenu->DropDownGameMode, static_cast<int>(GoalTarget::Score) + 1);
  EXPECT_TRUE(Usable(M()->topMenu->ButtonSave.get()));
}

class EditorScript : public EditorFixture {
 public:
  void SetUp() override {}
  /// What the server holds of level 3 after the script played on a fresh server.
  std::string Run(bool drawn) {
    StartServer();
    EXPECT_TRUE(PlayScriptFromStart(kAddBoardScript, drawn));
    EXPECT_EQ(M()->TextMessageLog->text(), "MapData Saved") << (drawn ? "drawn" : "undrawn");
    const std::string stored = server->StoredLevel(3);
    harness.reset();
    server->Stop();
    return stored;
  }
};

// Drawing never changes what input does, in the editor as in the game.
TEST_F(EditorScript, TheSameScriptSavesTheSameLevelDrawnOrNot) {
  const std::string undrawn = Run(false);
  const std::string drawn = Run(true);
  EXPECT_EQ(undrawn, drawn);
  // The new board, with its piece, is the level's one board now.
  const auto stored = nlohmann::json::parse(undrawn);
  ASSERT_EQ(stored["map"].size(), 1u);
  EXPECT_NE(stored["map"][0]["board_data"].get<std::string>().find("N5"), std::string::npos);
}

}  // namespace
}  // namespace zoble::test

// The batch level test's start screen as the program starts it, against the local game server: the
// inputs are checked, and a valid start loads the game tables behind the loading cover.
#include "EditorFixture.h"
#include "editor/LevelTestTool.h"
#include "net/GameDataLoadManager.h"

namespace zoble::test {
namespace {

using namespace zoble::engine;
using namespace zoble::maptool;

// Boots the level test start screen against a game server of its own and drives it with simulated
// clicks and key presses. SetUp sets the scene's static start values before booting, then points
// the network at the server and keeps the screen component for the tests. The tests press
// ButtonTestStart and read the outcome from the loading cover, the status text, the static values
// and the server's request list, waiting on Loading() where a load has to end.
class LevelTestToolFixture : public EditorFixture {
 public:
  void SetUp() override {
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    server = std::make_unique<tools::GameServer>(o);
    ASSERT_GT(server->Start(), 0);
    // Static values outlive a test, so they are set again here; otherwise the 5, 100 and 2.5 typed
    // by one test would be the next one's start values.
    SceneLevelTestToolStart::TestStartLevel = 1;
    SceneLevelTestToolStart::TestEndLevel = 100;
    SceneLevelTestToolStart::TestTimeScale = 3;
    SceneLevelTestToolStart::TestStartUnixTime = 0;
    harness = std::make_unique<Harness>();
    DataHooks::Reset();
    content::RegisterGameContent();
    content::BootLevelTestScene();
    ASSERT_TRUE(NetworkManager::Instance()->SetBaseURL(server->BaseUrl()));
    harness->Step(5);
    screen = Find("SceneLevelTestToolStart")->GetComponent<SceneLevelTestToolStart>();
    ASSERT_NE(screen, nullptr);
  }
  static GameObject* At(const std::string& path) { return Find("SceneLevelTestToolStart/LevelTestCanvas/Panel/" + path); }
  /// Requests of the table load (the version check and the download share their sub-path).
  int TableRequests() const {
    int n = 0;
    for (const auto& r : server->Requests()) n += r.path.find("game_data") != std::string::npos;
    return n;
  }
  bool CoverUp() const { return UIManager::Instance()->IsModalLoading; }
  /// Types into a field as a designer does: erase what is there key by key, type, Return.
  void Retype(InputField* f, const std::string& text) {
    Click(f->gameObject());
    // Eight presses empty a field of up to eight characters; a longer value would not be fully
    // erased before the new text is typed.
    for (int i = 0; i < 8; ++i) harness->PressKey(KeyCode::Backspace);
    if (!text.empty()) {
      Input::InjectText(text);
      harness->Step();
    }
    harness->PressKey(KeyCode::Return);
  }
  void Fill(const std::string& first, const std::string& last, const std::string& scale) {
    Retype(screen->InputStartLevel, first);
    Retype(screen->InputEndLevel, last);
    Retype(screen->InputTimeScale, scale);
  }
  SceneLevelTestToolStart* screen = nullptr;
};

TEST_F(LevelTestToolFixture, AStartOutsideTheRulesDoesNothing) {
  EXPECT_EQ(screen->InputStartLevel->text(), "1");
  EXPECT_EQ(screen->InputEndLevel->text(), "100");
  EXPECT_EQ(screen->InputTimeScale->text(), "3");
  EXPECT_EQ(SceneLevelTestToolStart::TestPlayCount, 1);
  EXPECT_EQ(SceneLevelTestToolStart::PrefabDoingLevelTestText.get(), screen->ObjDoingLevelTestText.get());
  struct Case {
    const char *first, *last, *scale;
  };
  // In order: a first level below 1, a last level before the first, a time scale of 0, a blank
  // first level and a blank time scale.
  const Case cases[] = {{"0", "100", "3"}, {"5", "4", "3"}, {"1", "100", "0"}, {"", "100", "3"}, {"3", "3", ""}};
  server->ClearRequests();
  for (const Case& c : cases) {
    Fill(c.first, c.last, c.scale);
    Click(At("ButtonTestStart"));
    harness->Step(3);
    EXPECT_FALSE(CoverUp()) << c.first << " " << c.last << " " << c.scale;
    EXPECT_FALSE(screen->Loading());
    EXPECT_EQ(SceneLevelTestToolStart::TestStartUnixTime, 0);
    EXPECT_NE(screen->TextStatus->text().find("Not started"), std::string::npos);
  }
  EXPECT_EQ(TableRequests(), 0);
  EXPECT_FALSE(screen->ObjDoingLevelTestText->activeSelf());
}

TEST_F(LevelTestToolFixture, AValidStartLoadsTheTablesBehindTheCoverAndNamesTheRun) {
  Fill("5", "100", "2.5");
  EXPECT_EQ(SceneLevelTestToolStart::TestStartLevel, 5);
  EXPECT_EQ(SceneLevelTestToolStart::TestEndLevel, 100);
  EXPECT_FLOAT_EQ(SceneLevelTestToolStart::TestTimeScale, 2.5f);
  server->ClearRequests();
  // The counter sits on a shared instance and may already be above zero, so the test compares with
  // its value before the click.
  const int checks = GameDataLoadManager::Instance()->versionChecksAnswered;
  Click(At("ButtonTestStart"));
  EXPECT_TRUE(CoverUp());
  // 1.6e9 seconds after 1970 falls in September 2020, so a value left at 0 or counted from program
  // start fails here.
  EXPECT_GT(SceneLevelTestToolStart::TestStartUnixTime, 1.6e9);
  ASSERT_TRUE(WaitFor([this] { return !screen->Loading(); }));
  EXPECT_FALSE(CoverUp());
  EXPECT_GE(TableRequests(), 1);
  EXPECT_EQ(GameDataLoadManager::Instance()->versionChecksAnswered, checks + 1);
  EXPECT_NE(screen->TextStatus->text().find("Game tables"), std::string::npos) << screen->TextStatus->text();
  ASSERT_TRUE(screen->ObjDoingLevelTestText->activeInHierarchy());
  EXPECT_EQ(screen->ObjDoingLevelTestText->GetComponentInChildren<Text>()->text(), "Levels 5 to 100 at time scale 2.5");
}

TEST_F(LevelTestToolFixture, ALoadTheServerRefusesBringsTheCoverDownAndSaysSo) {
  server->SetFailStatus(500);
  // The fields are not filled first: the 1, 100 and 3 from SetUp already make a valid start, so
  // the load gets as far as the server.
  Click(At("ButtonTestStart"));
  EXPECT_TRUE(CoverUp());
  ASSERT_TRUE(WaitFor([this] { return !screen->Loading(); }));
  EXPECT_FALSE(CoverUp());
  EXPECT_NE(screen->TextStatus->text().find("did not answer"), std::string::npos) << screen->TextStatus->text();
}

}  // namespace
}  // namespace zoble::test

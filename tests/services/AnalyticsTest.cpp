// Analytics delivery: the two event files of the persistent folder (typed parameter lines, appended
// across runs), the gate of app events (cheater, level editor, SDK not started) and what a dropped
// event still changes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/Files.h"
#include "engine/Time.h"
#include "services/AppEventManager.h"
#include "services/Attribution.h"
#include "services/FacebookManager.h"
#include "support/Harness.h"

namespace zoble {
namespace {

using Json = nlohmann::ordered_json;

// What the file holds once the frame has ended.
std::vector<Json> Lines(const std::string& path) {
  // What the sink still holds must reach the disk before the read. A missing file then counts as
  // one without lines.
  AnalyticsSink::FlushAll();
  std::vector<Json> out;
  std::istringstream in(engine::File::ReadAllText(path).value_or(""));
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

// Unlike a fixture that owns a harness, this one lets each test build its own, so a test can start
// several in a row or choose the data folder. Only the shared static state is reset here.
class Analytics : public ::testing::Test {
 protected:
  void SetUp() override {
    // A null hook means that the level editor is not running.
    AppEventManager::isLevelEditor = nullptr;
    events()->isCheater = false;
    AppEventManager::m_TempBox = {};
    // Has to follow the reset above, which would overwrite it.
    AppEventManager::m_TempBox.stageClearedPopupClosedAction = AppEventManager::StageClearPopupClosedAction::Close;
  }
  void TearDown() override {
    AppEventManager::isLevelEditor = nullptr;
    events()->isCheater = false;
  }
  static AppEventManager* events() { return AppEventManager::Instance(); }
  // A social-network manager whose SDK finishes its start on a later frame.
  void StartSdk(test::Harness& h) {
    // Creating the component only begins the start of the SDK; the harness must step frames before
    // events are let through.
    engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    h.Step(2);
    ASSERT_TRUE(FacebookManager::SdkInitialized());
  }
  static std::string AppFile(const test::Harness& h) { return h.dataDir() + "/analytics_app_events.jsonl"; }
  static std::string AttributionFile(const test::Harness& h) {
    return h.dataDir() + "/analytics_attribution_events.jsonl";
  }
};

TEST_F(Analytics, AnAppEventLineHoldsNameTypedParametersInOrderValueAndTime) {
  test::Harness h;
  StartSdk(h);
  // The configuration is global, so the test puts the default back below; 1.0.7 differs from "old"
  // to make the replacement visible.
  GlobalSetting::ConfigData.AppContentVersion = "1.0.7";
  AppEventParams p;
  p.Set("VERSION_MOBILE_CLIENT", std::string("old"));  // replaced in place by the content version
  p.Set("LEVEL_NUMBER", int32_t{12});
  // The type written follows the value that was set, not the key: this one is an int here although
  // the same parameter can also be a float.
  p.Set("PLAYER_AVERAGE_PRICE_PER_PURCHASE", int32_t{0});
  p.Set("PRICE", 3.5f);
  p.Set("WHERE", std::string("Lobby"));
  p.Set("LEVEL_NUMBER", int32_t{13});  // a key set twice keeps its place and the last value
  EXPECT_TRUE(events()->SendAppEvent("SOME_EVENT", 2.5f, &p));
  // Neither a value nor a table is given, so the line holds just the time and the name.
  EXPECT_TRUE(events()->SendAppEvent("BARE_EVENT", std::nullopt, nullptr));
  GlobalSetting::ConfigData.AppContentVersion = ConfigJson{}.AppContentVersion;

  auto lines = Lines(AppFile(h));
  ASSERT_EQ(lines.size(), 2u);
  // The time is the UTC wall clock (the harness's fake one) to the millisecond.
  for (auto& l : lines) {
    // The fake clock starts at 12:00:00 and the SDK start takes a few frames, so the last digit of
    // the seconds is left open. The time is then replaced by a fixed text to allow a comparison of
    // whole lines.
    const std::string t = l["time"];
    EXPECT_TRUE(std::regex_match(t, std::regex(R"(2026-03-02T12:00:0\d\.\d{3}Z)"))) << t;
    l["time"] = "T";
  }
  const Json expected = Json::parse(R"({"time":"T","event":"SOME_EVENT","valueToSum":2.5,
    "params":{"VERSION_MOBILE_CLIENT":{"type":"text","value":"1.0.7"},"LEVEL_NUMBER":{"type":"int","value":13},
              "PLAYER_AVERAGE_PRICE_PER_PURCHASE":{"type":"int","value":0},"PRICE":{"type":"float","value":3.5},
              "WHERE":{"type":"text","value":"Lobby"}}})");
  // Comparing the dumped text checks the order of the keys and the form of the numbers along with
  // the values.
  EXPECT_EQ(lines[0].dump(), expected.dump());
  // Without a table nothing is added, not even the version.
  EXPECT_EQ(lines[1].dump(), R"({"time":"T","event":"BARE_EVENT"})");
  // The file is for a person too: one event per line, nothing else.
  const auto text = engine::File::ReadAllText(AppFile(h)).value_or("");
  // Two newlines for two lines: the last line is closed as well, so a later run can append without
  // joining onto it.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

TEST_F(Analytics, GateDropsAppEventsButNotTheirContextChangesNorAttributionEvents) {
  struct Case {
    const char* name;
    bool startSdk, cheater, editor;
    bool delivered;
  };
  // One case passes the gate and each of the others closes it for a single reason, so a failure
  // points to the condition at fault.
  const Case cases[] = {
      {"sdk started", true, false, false, true},
      {"sdk not started", false, false, false, false},
      {"cheater", true, true, false, false},
      {"level editor", true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case; the file counts below expect nothing left over from the case
    // before.
    test::Harness h;
    if (c.startSdk) StartSdk(h);
    events()->isCheater = c.cheater;
    if (c.editor) AppEventManager::isLevelEditor = [] { return true; };
    // Moves the time stamp away from now. Without this it might already equal the current time,
    // and the check below would pass even if the sender never touched it.
    AppEventManager::m_TempBox.PurchaseFunnelStepElapsedTime -= std::chrono::seconds(100);
    events()->sent.clear();

    events()->SendAppEventPurchaseFunnelPopupShown(AppEventManager::PurchaseTypeOfPopup::Regual_Coin_Store);
    events()->SendAppsFlyerEventRewardADRequest();

    // The sender's context change happens whether or not the event goes out.
    EXPECT_EQ(AppEventManager::m_TempBox.PurchaseFunnelStepElapsedTime, engine::WallClock::LocalNow());
    // The list of sent names is filled before the gate, so it holds both events in all four cases;
    // only the file shows what was delivered.
    EXPECT_EQ(events()->sent, (std::vector<std::string>{"PURCHASE_FUNNEL_POPUP_SHOWN_M_1", "ca_ad_rv_requested"}));
    const auto app = Lines(AppFile(h));
    ASSERT_EQ(app.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(app[0]["event"], "PURCHASE_FUNNEL_POPUP_SHOWN_M_1");
    }
    // Attribution events are never gated.
    const auto attribution = Lines(AttributionFile(h));
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["event"], "ca_ad_rv_requested");
    EXPECT_EQ(attribution[0]["params"], Json::parse(R"({"ca_scene":"GameClear"})"));
    // TearDown runs once, after the whole loop, so the gate has to be opened again here for the
    // next case.
    AppEventManager::isLevelEditor = nullptr;
    events()->isCheater = false;
  }
}

TEST_F(Analytics, TheSessionStartDecidesWhoIsACheaterUntilTheNextOne) {
  test::Harness h;
  StartSdk(h);
  auto* pd = PlayerDataManager::Instance();
  const auto sessionStart = [&] {
    events()->SendAppEventPlayerSessionStart(3, AppEventManager::SessionStartedAs::Resumed);
  };
  // 999 of each booster is still allowed, while 1000 of a single one, set below, is enough to be
  // marked.
  for (int& c : pd->BoosterCount) c = 999;
  sessionStart();
  EXPECT_FALSE(events()->isCheater);
  pd->BoosterCount[7] = 1000;
  events()->SendAppEventPopupLevelCleared();  // still sent: the flag follows the last session start
  sessionStart();                             // now a cheater: dropped, and so is what follows
  EXPECT_TRUE(events()->isCheater);
  events()->SendAppEventPopupLevelCleared();
  pd->BoosterCount[7] = 5;
  // The flag is worked out again before the event is sent, so this session start already goes
  // through.
  sessionStart();
  EXPECT_FALSE(events()->isCheater);

  std::vector<std::string> names;
  for (const auto& l : Lines(AppFile(h))) names.push_back(l["event"]);
  // Five events were sent and three arrive: the session start that found the 1000 boosters and the
  // popup event after it are missing.
  EXPECT_EQ(names, (std::vector<std::string>{"PLAYER_SESSION_START_M", "POPUP_LEVEL_CLEARED",
                                             "PLAYER_SESSION_START_M"}));
  const auto first = Lines(AppFile(h))[0]["params"];
  EXPECT_EQ(first["IS_PUSH_ALLOWED"]["value"], "N/A");
  EXPECT_EQ(first["PLAYER_HOURS_SINCE_LAST_SESSION_END"]["type"], "int");
  // The hours are the 3 handed to the sender by the lambda above.
  EXPECT_EQ(first["PLAYER_HOURS_SINCE_LAST_SESSION_END"]["value"], 3);
  EXPECT_EQ(first["SESSION_STARTED_AS"]["value"], "Resumed");
  // The player data is a singleton; counts left at 999 would be carried into later tests.
  for (int& c : pd->BoosterCount) c = 1;
}

TEST_F(Analytics, ARestartAppendsToBothFiles) {
  const std::string dir = testing::TempDir() + "zoble-analytics-restart";
  // Clears leftovers of an aborted earlier run, which would raise the line counts.
  std::filesystem::remove_all(dir);
  // Each round builds and destroys a whole harness on the same folder, which stands for closing
  // the game and starting it again. A file opened for overwriting would keep only the second run's
  // line.
  for (int run = 0; run < 2; ++run) {
    test::HarnessOptions o;
    o.dataDir = dir;
    test::Harness h(o);
    StartSdk(h);
    events()->SendAppEventPopupLevelCleared();
    // The run number serves as revenue, so the two lines can be told apart and their order
    // checked.
    Attribution::SendEvent("af_purchase", {{"af_revenue", std::to_string(run)}});
  }
  const auto app = Lines(dir + "/analytics_app_events.jsonl");
  const auto attribution = Lines(dir + "/analytics_attribution_events.jsonl");
  EXPECT_EQ(app.size(), 2u);
  ASSERT_EQ(attribution.size(), 2u);
  EXPECT_EQ(attribution[0]["params"]["af_revenue"], "0");
  EXPECT_EQ(attribution[1]["params"]["af_revenue"], "1");
  std::filesystem::remove_all(dir);
}

TEST_F(Analytics, EnumerationNamesBecomeAnalyticsText) {
  // "__x__" becomes " : ", "__y__" becomes " - " and "__z_" becomes " +"; each remaining
  // underscore becomes a space. The markers contain underscores themselves, so they have to be
  // replaced before the single ones: "Free__z_5_Moves" gives "Free +5 Moves". The name NULL as a
  // whole stands for "N/A".
  const std::pair<const char*, const char*> cases[] = {
      {"NULL", "N/A"},
      {"Lobby", "Lobby"},
      {"Game_Start_HV_Booster", "Game Start HV Booster"},
      {"Push__x__1_More_Expensive_Proposal", "Push : 1 More Expensive Proposal"},
      {"Friend_Help__y__Normal", "Friend Help - Normal"},
      {"Free__z_5_Moves_for_First_Time_Failure", "Free +5 Moves for First Time Failure"},
      {"Timed_Replenish__x__While_Gone", "Timed Replenish : While Gone"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(AppEventManager::GetLogTypeString(in), out) << in;
}

}  // namespace
}  // namespace zoble

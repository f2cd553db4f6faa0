// The analytics parameters: the common parameters and their boundaries, the day counts, the one
// context with its stored keys, and the names, key order and value types of the catalogue's events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "data/Store.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "services/AppEventCommonParameters.h"
#include "services/AppEventManager.h"
#include "services/Attribution.h"
#include "services/FacebookManager.h"
#include "support/Harness.h"

namespace zoble {
namespace {

using Json = nlohmann::ordered_json;
using P = AppEventCommonParam::ParamType;
using G = AppEventCommonParam::ParamTypeIncGID;
using CP = AppEventCommonParameters;
using M = AppEventManager;
using namespace std::chrono_literals;

// What the file holds once the frame has ended.
std::vector<Json> Lines(const std::string& path) {
  // Flushing first brings out lines the sink may still hold, so a test can read them straight
  // after sending, without stepping a frame.
  AnalyticsSink::FlushAll();
  std::vector<Json> out;
  // A file that was never written reads as empty text and gives an empty vector, which is what
  // tests of dropped events count on.
  std::istringstream in(engine::File::ReadAllText(path).value_or(""));
  // Json::parse throws on a malformed line, so a broken file fails the test here. The ordered Json
  // type keeps the keys in file order.
  for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
  return out;
}

// The one value of a single common parameter, with its type.
std::pair<std::string, std::string> One(P t) {
  // A fresh table holds just what this one call sets, so the first entry is the parameter under
  // test.
  AppEventParams p;
  CP::SetParam(p, t);
  // A parameter that sets nothing is reported as "none", which is different from one that sets the
  // text "N/A" or an empty text.
  if (p.empty()) return {"none", ""};
  const auto& v = p.Entries().front().second;
  if (const auto* s = std::get_if<std::string>(&v)) return {"text", *s};
  if (const auto* i = std::get_if<int32_t>(&v)) return {"int", std::to_string(*i)};
  char buf[32];
  // %g drops trailing zeros, so 3.5f reads "3.5" and 1.0f reads "1". std::get throws if the value
  // is not a float, the one type left after the two checks above.
  std::snprintf(buf, sizeof buf, "%g", std::get<float>(v));
  return {"float", buf};
}
std::pair<std::string, std::string> One(G t, int gid) {
  AppEventParams p;
  // The variant for parameters that also depend on a level number. It knows no float:
  // std::get<int32_t> below throws if one turns up.
  CP::SetParamIncGID(p, t, gid);
  if (p.empty()) return {"none", ""};
  const auto& v = p.Entries().front().second;
  if (const auto* s = std::get_if<std::string>(&v)) return {"text", *s};
  return {"int", std::to_string(std::get<int32_t>(v))};
}
using TV = std::pair<std::string, std::string>;

// Runs each test on a fresh harness with an empty event context and loaded player data. The
// managers and the context are shared by all tests in the process, so what a test changes there
// must be reset here or put back in TearDown.
class AnalyticsParameters : public ::testing::Test {
 protected:
  void SetUp() override {
    // The harness comes first: the lines after it use the managers, and the player data is loaded
    // in the environment the harness sets up.
    h = std::make_unique<test::Harness>();
    AppEventManager::m_TempBox = {};
    events()->isCheater = false;
    events()->sent.clear();
    // Loading the player data is what counts as a start of the game here; the install date test
    // reads the WDate key that is present after it.
    pd()->LoadPlayerData();
  }
  void TearDown() override {
    // These values live in statics and singletons that outlast the fixture, so they go back to
    // their usual values before the harness is destroyed. Otherwise a payment or a level limit
    // from one test would change the numbers in the next.
    ServerDataTable::MAX_LEVEL = ServerDataTable::DefaultMaxLevel;
    pd()->CurrentLevelNo = 1;
    pd()->PayCount = 0;
    pd()->PayTotalDollar = 0;
    for (int& c : pd()->BoosterCount) c = 1;
    h.reset();
  }
  static M* events() { return M::Instance(); }
  static PlayerDataManager* pd() { return PlayerDataManager::Instance(); }
  // App events are dropped until the SDK has started, so tests that expect lines in the file call
  // this first. The start completes on a later frame, hence the two steps before the check.
  void StartSdk() {
    engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    h->Step(2);
    ASSERT_TRUE(FacebookManager::SdkInitialized());
  }
  // Returns every app event written so far in this test, not just the new ones; callers compare
  // sizes or index by sending order.
  std::vector<Json> AppLines() { return Lines(h->dataDir() + "/analytics_app_events.jsonl"); }
  // Keys of one event line in order, each with its type.
  static std::vector<std::string> KeysAndTypes(const Json& line) {
    // Yields entries such as "LEVEL_NUMBER:int". Comparing the whole list checks presence, order
    // and type at once, and an added or missing key shows up as a difference.
    std::vector<std::string> out;
    for (const auto& [k, v] : line["params"].items()) out.push_back(k + ":" + v["type"].get<std::string>());
    return out;
  }
  std::unique_ptr<test::Harness> h;
};

TEST_F(AnalyticsParameters, SessionTimeRoundsUpToTensAndMinutesDivideTheRoundedValue) {
  // Seconds round up to the next ten and minutes are cut down from that result. 51 becomes 60 and
  // so 1 minute, where dividing the raw 51 would give 0; 599 becomes 600 and so 10 minutes instead
  // of 9. An exact ten such as 50 stays as it is.
  const struct {
    int elapsed, seconds, minutes;
  } cases[] = {{0, 0, 0}, {1, 10, 0}, {10, 10, 0}, {11, 20, 0}, {50, 50, 0}, {51, 60, 1}, {599, 600, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elapsed);
    // The session is made old by moving its start back, not by advancing the clock, so the cases
    // do not build on each other.
    M::startTimeAfterLogin = CP::UtcSecondsNow() - c.elapsed;
    EXPECT_EQ(One(P::SESSION_TIME_IN_SECONDS), (TV{"int", std::to_string(c.seconds)}));
    EXPECT_EQ(One(P::SESSION_TIME_IN_MINUTES), (TV{"int", std::to_string(c.minutes)}));
  }
}

TEST_F(AnalyticsParameters, TheTimeOfDayHasHalfHoursOnlyAndTheDayIsTheLocalWeekday) {
  const auto base = std::chrono::system_clock::time_point{std::chrono::seconds{1772452800}};  // Mon 12:00 UTC
  // Minutes are cut down to :00 or :30, never rounded up: 14:47 gives 14:30, and 12:29:59 still
  // gives 12:00. The last two rows keep the UTC moment and move only the offset: 12:00 plus 13
  // hours is 01:00 on Tuesday, minus 13 hours is 23:00 on Sunday.
  const struct {
    std::chrono::seconds at;
    int offset;
    const char *time, *day;
  } cases[] = {{2h + 47min, 0, "14:30", "MON"}, {-3h + 5min, 0, "09:00", "MON"}, {29min + 59s, 0, "12:00", "MON"},
               {30min, 0, "12:30", "MON"},      {11h + 59min, 0, "23:30", "MON"}, {12h, 0, "00:00", "TUE"},
               {0s, 13 * 3600, "01:00", "TUE"}, {0s, -13 * 3600, "23:00", "SUN"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.time);
    // Both the clock and the offset are set in every round, so no case inherits the offset of the
    // one before.
    engine::WallClock::Set(base + c.at);
    engine::WallClock::SetUtcOffset(c.offset);
    EXPECT_EQ(One(P::TIME_STAMP_TIME_IN_A_DAY), (TV{"text", c.time}));
    EXPECT_EQ(One(P::TIME_STAMP_DAY), (TV{"text", c.day}));
  }
}

TEST_F(AnalyticsParameters, PurchaseParametersKeepTheirTypes) {
  // The average is an int 0 when there is no purchase and a float rounded to one decimal
  // otherwise: 10 / 3 gives 3.3, and 0.99 / 1 gives 1.0, which prints as "1". The type changes
  // with the value, so the pairs compare both.
  const struct {
    int count;
    float total;
    TV average, everPay, lastPurchase;
  } cases[] = {
      {0, 0.f, {"int", "0"}, {"text", "NO"}, {"int", "-1"}},
      {2, 7.f, {"float", "3.5"}, {"text", "YES"}, {"int", "0"}},
      {3, 10.f, {"float", "3.3"}, {"text", "YES"}, {"int", "0"}},
      {1, 0.99f, {"float", "1"}, {"text", "YES"}, {"int", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    pd()->PayCount = c.count;
    pd()->PayTotalDollar = c.total;
    // The timestamp is "now" in every case, even with no purchase. The -1 of the first row
    // therefore cannot come from the timestamp, since the same one gives 0 days in the other rows.
    pd()->LastPayUnixTimeStamp = static_cast<int>(CP::UtcSecondsNow());
    EXPECT_EQ(One(P::PLAYER_AVERAGE_PRICE_PER_PURCHASE), c.average);
    EXPECT_EQ(One(P::DID_PLAYER_EVER_PAY), c.everPay);
    EXPECT_EQ(One(P::PLAYER_DAYS_SINCE_LAST_PURCHASE), c.lastPurchase);
    EXPECT_EQ(One(P::PLAYER_TOTAL_PURCHASE_COUNT), (TV{"int", std::to_string(c.count)}));
  }
}

TEST_F(AnalyticsParameters, TheLastLevelMakesTheHighestPlayableOneMore) {
  // A level below the highest playable one has been cleared, and the one equal to it is being
  // cleared for the first time: with 12 playable, 12 gives YES/NO and 11 gives NO/YES. When the
  // current level is the maximum, 40 of 40, the highest playable is 41, so level 40 already counts
  // as cleared. A level of -1 is no level: never a first clear, and "N/A" for the other.
  const struct {
    int current, maxLevel, gid;
    const char *highest, *firstClear, *everCleared;
  } cases[] = {{40, 40, 40, "41", "NO", "YES"}, {12, 40, 12, "12", "YES", "NO"}, {12, 40, 11, "12", "NO", "YES"},
               {12, 40, -1, "12", "NO", "N/A"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gid);
    pd()->CurrentLevelNo = c.current;
    // MAX_LEVEL is a static that TearDown restores; a limit of 40 left behind would reach later
    // tests.
    ServerDataTable::MAX_LEVEL = c.maxLevel;
    EXPECT_EQ(One(P::PLAYER_LEVEL_HIGHEST_PLAYABLE), (TV{"int", c.highest}));
    EXPECT_EQ(One(G::IS_FIRST_CLEAR, c.gid), (TV{"text", c.firstClear}));
    EXPECT_EQ(One(G::IS_THIS_LEVEL_EVER_CLEARED, c.gid), (TV{"text", c.everCleared}));
  }
  // Out-of-range level numbers do not share one fallback: the number itself passes through as -1,
  // the play type of level 0 is "N/A", and the game mode of -1 is "Score".
  EXPECT_EQ(One(G::LEVEL_NUMBER, -1), (TV{"int", "-1"}));
  EXPECT_EQ(One(G::LEVEL_PLAY_TYPE, 0), (TV{"text", "N/A"}));
  EXPECT_EQ(One(G::LEVEL_PLAY_TYPE, 3), (TV{"text", "Normal"}));
  EXPECT_EQ(One(G::LEVEL_GAME_MODE, -1), (TV{"text", "Score"}));
  // STAGE_NUMBER adds no entry even for a valid level, so the event would lack the key instead of
  // carrying a placeholder.
  EXPECT_EQ(One(G::STAGE_NUMBER, 3), (TV{"none", ""}));
}

TEST_F(AnalyticsParameters, DayCountsCompareCalendarDates) {
  const auto midnight = std::chrono::system_clock::time_point{std::chrono::seconds{1772496000}};  // Tue 00:00
  // One minute past midnight puts the date boundary close by, so small differences in time show
  // whether dates or elapsed hours are compared.
  engine::WallClock::Set(midnight + 1min);
  const auto now = CP::LocalNow();
  // From 00:01, two minutes back is 23:59 of the previous date and counts as 1 day, while one
  // minute back is 00:00 of the same date and counts as 0. 24 hours and 2 minutes back crosses two
  // midnights and gives 2, where elapsed hours would give 1. A negative value is a time in the
  // future, here later on the same date.
  const struct {
    std::chrono::seconds before;
    bool different;
    int days;
  } cases[] = {{2min, true, 1}, {1min, false, 0}, {-1h, false, 0}, {24h + 2min, true, 2}, {0s, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before.count());
    EXPECT_EQ(CP::IsDifferentDay(now - c.before), c.different);
    EXPECT_EQ(CP::GetDurationLocalDays(now - c.before), c.days);
  }
  // The UTC count of a Unix time: yesterday evening is one day ago, a future time none.
  const int utcNow = static_cast<int>(CP::UtcSecondsNow());
  // 120 seconds back is 23:59 of the day before, though far less than 24 hours have passed.
  EXPECT_EQ(CP::GetDurationDays(utcNow - 120), 1);
  EXPECT_EQ(CP::GetDurationDays(utcNow + 3600), 0);
  // 30 seconds back is 00:00:30, still the same date.
  EXPECT_EQ(CP::GetDurationDays(utcNow - 30), 0);
}

TEST_F(AnalyticsParameters, TheInstallDateIsWrittenOnceAndCountsDays) {
  // The default of 0 would not match the clock, so the next check also proves that the key exists.
  const int installed = store::GetInt("WDate", 0);
  EXPECT_EQ(static_cast<long long>(installed), CP::UtcSecondsNow()) << "the first start writes the install time";
  // At the moment of install the count is 0, not 1; the plus one described below does not apply
  // yet.
  EXPECT_EQ(One(P::PLAYER_DAYS_SINCE_INSTALL), (TV{"int", "0"}));
  EXPECT_EQ(One(P::PLAYER_DATE_OF_INSTALL), (TV{"text", "20260302"}));
  // A later start keeps it; a day and a half later the count is the elapsed days plus one, truncated.
  engine::WallClock::Advance(36h);
  // Loading again stands for the later start. If it wrote the key anew, the install date would
  // move and the day count would fall back to 0.
  pd()->LoadPlayerData();
  EXPECT_EQ(store::GetInt("WDate", 0), installed);
  // 36 hours are 1.5 days; plus one is 2.5, cut to 2.
  EXPECT_EQ(One(P::PLAYER_DAYS_SINCE_INSTALL), (TV{"int", "2"}));
  EXPECT_EQ(One(P::PLAYER_DATE_OF_INSTALL), (TV{"text", "20260302"}));
  // Without a stored install time the count is -1, so an unknown date is not mistaken for day 0 or
  // counted from the start of Unix time.
  store::DeleteKey("WDate");
  EXPECT_EQ(One(P::PLAYER_DAYS_SINCE_INSTALL), (TV{"int", "-1"}));
}

TEST_F(AnalyticsParameters, SessionEndTimesAreReadOnTheLocalClock) {
  // Nine hours ahead of UTC: a session that ended three local hours ago is three hours old, not twelve.
  engine::WallClock::SetUtcOffset(9 * 3600);
  // Nothing has been stored yet, and both parameters report -1 for "no earlier session".
  EXPECT_EQ(One(P::PLAYER_HOURS_SINCE_LAST_SESSION_END).second, "-1");
  EXPECT_EQ(One(P::PLAYER_DAYS_SINCE_LAST_SESSION_END).second, "-1");
  // The end time is stored as local date text, so it has to be compared with the local clock. 3
  // hours 59 minutes are cut to 3 hours, and the days stay 0 because 17:01 and 21:00 fall on the
  // same local date.
  store::SetString("SessionEndDateTime", PlayerDataManager::FormatDateText(CP::LocalNow() - 3h - 59min));
  EXPECT_EQ(One(P::PLAYER_HOURS_SINCE_LAST_SESSION_END), (TV{"int", "3"}));
  EXPECT_EQ(One(P::PLAYER_DAYS_SINCE_LAST_SESSION_END), (TV{"int", "0"}));
  // An end time in the future, as after the clock was set back, gives its own markers, -100 for
  // hours and -101 for days. They differ from the -1 of a missing time, and they appear even
  // though 23:00 is still the same local date.
  store::SetString("SessionEndDateTime", PlayerDataManager::FormatDateText(CP::LocalNow() + 2h));
  EXPECT_EQ(One(P::PLAYER_HOURS_SINCE_LAST_SESSION_END), (TV{"int", "-100"}));
  EXPECT_EQ(One(P::PLAYER_DAYS_SINCE_LAST_SESSION_END), (TV{"int", "-101"}));
}

TEST_F(AnalyticsParameters, FixedAndContextParameters) {
  // The context is taken by reference: the senders and CP read this same static object, so a copy
  // would have no effect on them.
  auto& box = M::m_TempBox;
  box.sessionGamePlayCount = 4;
  box.coinCategory = M::CoinCategory::BonusBox;
  box.listUsedBoosterOrder = {BoosterType::Hammer, BoosterType::Move5};
  // Some parameters come from the context filled above: SESSION_COUNT_PLAY repeats the 4, and
  // NUMBER_OF_ITEMS_USED is the length of the booster list, 2. Two add no entry at all, and the
  // others give fixed or default values in this setup.
  const std::pair<P, TV> cases[] = {
      {P::PLAYER_UID, {"none", ""}},
      {P::PLAYER_LIFE_REMAINS, {"int", "0"}},
      {P::PLAYER_ITEM_REMAINS_CANDYCRANE, {"none", ""}},
      {P::SESSION_COUNT_PLAY, {"int", "4"}},
      {P::NEEDED_COINS_FOR_WHAT, {"text", "N/A"}},
      {P::NUMBER_OF_ITEMS_USED, {"int", "2"}},
      {P::IS_ORGANIC_PRESUMABLY, {"text", "YES"}},
      {P::AD_NETWORK, {"text", "N/A"}},
      {P::DYNAMIC_BALANCING, {"text", "NORMAL"}},
      {P::PLATFORM, {"text", "Mobile Android"}},
      {P::PLAYER_STARCANDY_REMAINS_BEFORE_EVNET, {"int", "0"}},
  };
  for (const auto& [t, want] : cases) EXPECT_EQ(One(t), want) << AppEventCommonParam::Name(t);
  // The coin category decides the text: BonusBox gave "N/A" in the table above, while this one has
  // a wording of its own.
  box.coinCategory = M::CoinCategory::DailyBonusLevel;
  EXPECT_EQ(One(P::NEEDED_COINS_FOR_WHAT), (TV{"text", "Daily Bonus Level Game"}));
}

TEST_F(AnalyticsParameters, EventsCarryTheirKeysInOrderWithTheirTypes) {
  StartSdk();
  auto& box = M::m_TempBox;
  // Three boosters for five item slots: the first three slots are filled in the order of use and
  // the other two must read "NONE", so the event keeps the same keys however many were used.
  box.listUsedBoosterOrder = {BoosterType::Hammer, BoosterType::CandyPack, BoosterType::Shuffle};
  // The clock does not move between here and the send, so the play time is exactly 42 seconds.
  box.dateTimeGameStart = CP::LocalNow() - 42s;
  box.didAreaTutorialPlay = -1;
  events()->SendAppEventLevelClear(7, 3, 1500, 4);
  // The level fail value is the share of the goal that was reached: with 10 to collect and 4 left
  // it is (10 - 4) / 10 = 0.6.
  box.totalCollectCount = 10;
  events()->SendAppEventLevelFail(7, 0, 200, 0, 4);
  box.coinProductType = M::CoinPurchasedProductType::Push__x__1_Regular_Coin_Pack;
  events()->SendAppEventCoinPurchased(-1, 100, 500, 2, 4.99f);
  events()->SendAppEventPurchaseFunnelConversionRate(M::PurchaseTypeOfPopup::Regual_Coin_Store,
                                                     M::PurchaseReachedStep::Purchased, 100, 1, 4.99f, 12);
  events()->SendAppEventAdCompleted(0, 80, M::AdRewardType::ViralTime, 1, M::AdAccessedBy::Level_Result_Popup);
  const auto lines = AppLines();
  // An ASSERT, because the checks below index the lines by sending order and must not run past the
  // end.
  ASSERT_EQ(lines.size(), 5u);

  EXPECT_EQ(lines[0]["event"], "LEVEL_CLEARED_M");
  // The value to sum of a level clear is the number of stars, the 3 passed above.
  EXPECT_EQ(lines[0]["valueToSum"], 3.0);
  EXPECT_EQ(KeysAndTypes(lines[0]),
            (std::vector<std::string>{"LEVEL_NUMBER:int", "LEVEL_GAME_MODE:text", "IS_FIRST_CLEAR:text",
                                      "LEVEL_PLAY_TYPE:text", "GAME_RESULT_NUMBER_OF_STARS:int",
                                      "GAME_RESULT_SCORE:int", "PREVIOUSLY_PLAYED_COUNT:int",
                                      "PREVIOUSLY_FAIL_COUNT:int", "PREVIOUS_RECORD_NUMBER_OF_STARS:int",
                                      "PLAYTIME_IN_SECONDS:int", "NUMBER_OF_MOVES_LEFT:int", "NUMBER_OF_ITEMS_USED:int",
                                      "ITEM_TYPE_USED_1:text", "ITEM_TYPE_USED_2:text", "ITEM_TYPE_USED_3:text",
                                      "ITEM_TYPE_USED_4:text", "ITEM_TYPE_USED_5:text", "PLAYER_LIFE_REMAINS:int",
                                      "TIME_STAMP_DAY:text", "TIME_STAMP_TIME_IN_A_DAY:text", "AREA_TUTORIAL:text",
                                      "VERSION_MOBILE_CLIENT:text"}));
  const auto& clear = lines[0]["params"];
  EXPECT_EQ(clear["PLAYTIME_IN_SECONDS"]["value"], 42);
  EXPECT_EQ(clear["ITEM_TYPE_USED_3"]["value"], "Sweet Shuffle");
  EXPECT_EQ(clear["ITEM_TYPE_USED_4"]["value"], "NONE");
  // The context holds -1 for the tutorial, which is sent as "NO".
  EXPECT_EQ(clear["AREA_TUTORIAL"]["value"], "NO");

  EXPECT_EQ(lines[1]["event"], "LEVEL_FAILED_M");
  // The value passes through a float and 0.6 has no exact binary form, so the comparison needs a
  // tolerance.
  EXPECT_NEAR(lines[1]["valueToSum"].get<double>(), 0.6, 1e-6);
  EXPECT_EQ(lines[1]["params"]["LEVEL_OBJECTIVE_LEFT"]["value"], 4);
  EXPECT_EQ(lines[1]["params"]["DID_PLAYER_QUIT"]["value"], "NO");

  EXPECT_EQ(lines[2]["event"], "COIN_PURCHASED_M");
  EXPECT_EQ(KeysAndTypes(lines[2]),
            (std::vector<std::string>{"TIME_STAMP_DAY:text", "TIME_STAMP_TIME_IN_A_DAY:text",
                                      "PLAYER_COIN_BALANCE_BEFORE_EVENT:int", "PLAYER_LIFE_REMAINS:int",
                                      "PLAYER_TOTAL_SPENT_IN_DOLLAR:float", "PLAYER_TOTAL_PURCHASE_COUNT:int",
                                      "PLAYER_DAYS_SINCE_LAST_LOGIN:int", "PLAYER_DAYS_SINCE_LAST_PURCHASE:int",
                                      "PLAYER_LEVEL_HIGHEST_PLAYABLE:int", "LEVEL_NUMBER:int", "HOW_MANY_COINS:int",
                                      "PRICE_IN_DOLLAR:float", "NEEDED_COINS_FOR_WHAT:text", "WHERE:text",
                                      "POSITION_IN_THE_LIST:int", "PRODUCT_TYPE:text", "IS_FIRST_TIME_PURCHASE:text",
                                      "SESSION_TIME_IN_SECONDS:int", "SESSION_COUNT_CLEAR:int",
                                      "SESSION_COUNT_FAIL:int", "VERSION_MOBILE_CLIENT:text"}));
  // The text is made from the enumerator's name: "__x__" turns into " : " and the other
  // underscores into spaces.
  EXPECT_EQ(lines[2]["params"]["PRODUCT_TYPE"]["value"], "Push : 1 Regular Coin Pack");
  EXPECT_EQ(lines[2]["params"]["IS_FIRST_TIME_PURCHASE"]["value"], "YES");

  EXPECT_EQ(lines[3]["event"], "PURCHASE_FUNNEL_CONVERSION_RATE_M_1");
  EXPECT_EQ(lines[3]["valueToSum"], 1.0);
  EXPECT_EQ(lines[3]["params"]["PURCHASE_STEP_REACHED"]["value"], "3. Purchased");
  EXPECT_EQ(lines[3]["params"]["TYPE_OF_POPUP"]["value"], "Regual Coin Store");

  EXPECT_EQ(lines[4]["event"], "REWARD_AD_WATCHING_COMPLETED_M_7");
  // An event without a value leaves the key out instead of writing 0 or null.
  EXPECT_FALSE(lines[4].contains("valueToSum"));
  EXPECT_EQ(lines[4]["params"]["AD_REWARD_TYPE"]["value"], "Time");
  // The trailing space is part of the text and has to match.
  EXPECT_EQ(lines[4]["params"]["AD_REWARD_TYPE_SPECIFIC"]["value"], "Time -10:00 ");
  EXPECT_EQ(lines[4]["params"]["ACCESSED_BY"]["value"], "Level Result Popup");
  // A parameter that does not apply to this reward is missing from the table, not sent as "N/A".
  EXPECT_FALSE(lines[4]["params"].contains("SHOWN_TO_WHOM"));
}

TEST_F(AnalyticsParameters, EveryEventNameIsTheCataloguesSpelling) {
  StartSdk();
  auto* ev = events();
  // The senders read this context, and the cases below run in order on the same one, so what an
  // earlier sender changes is still there for the later ones.
  auto& box = M::m_TempBox;
  box.GameUnMatchedMoveBlockCount = 1;
  box.stageClearedPopupClosedAction = M::StageClearPopupClosedAction::Close;
  // Pairs each sender with the exact name it must write. The names are identifiers for whoever
  // reads the events, so odd spellings and suffixes such as _M_2 or _M_7 are part of the contract.
  // A new sender needs a row here.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { ev->SendAppEventDailyPlayerStatus(); }, "DAILY_PLAYER_STATUS_M_2"},
      {[&] { ev->SendAppEventPlayerSessionStart(1, M::SessionStartedAs::Relaunched); }, "PLAYER_SESSION_START_M"},
      {[&] { ev->SendAppEventPlayerADSource(); }, "SEGMENT_UA_SOURCE_M"},
      {[&] { ev->SendAppEventTimeSpent(2, -1); }, "TIME_SPENT_M_2"},
      {[&] { ev->SendAppEventLevelStart(1, 0, 0, 0, 0, 0); }, "LEVEL_STARTED_M"},
      {[&] { ev->SendAppEventLevelClearScore(1, 1, 10, 0); }, "LEVEL_CLEAR_SCORE_M"},
      {[&] { ev->SendAppEventFirstTimeLevelFailed(1); }, "FIRST_TIME_LEVEL_FAILED_M"},
      {[&] { ev->SendAppEventLevelResetWithoutUsingMove(1); }, "LEVEL_RESET_WITHOUT_USING_MOVE_M"},
      {[&] { ev->SendAppEventPopupLevelCleared(); }, "POPUP_LEVEL_CLEARED"},
      {[&] { ev->SendAppEventMISCUnMatchedMove(2, 1); }, "MISC_PERFORM_UNMATCHED_MOVE_M"},
      {[&] { ev->SendAppEventShuffleOccurred(1, false, 0); }, "MISC_SHUFFLE_OCCURRED_M"},
      {[&] { ev->SendAppEventPreBoosterUsed(1, 0); }, "PREBOOSTER_USED"},
      {[&] { ev->SendAppEventShowIntetstitialAD(M::AdAccessedBy::Game_Start); }, "INTERSTITIAL_AD_WATCHING_M"},
      {[&] { ev->SendAppEventAdCompleteSimple(M::AdAccessedBy::Game_Continue); }, "REWARD_AD_WATCHING_COMPLETED_SIMPLE"},
      {[&] { ev->SendAppEventAgeGateStart(); }, "PLAYER_AGE_GATE_START"},
      {[&] { ev->SendAppEventAgeGateResponse(200); }, "PLAYER_AGE"},
      {[&] { ev->SendAppEventGetPermissionPublish(M::GetPermissionActionType::Impression); }, "FB_API_POPUP_POSTING_M"},
      {[&] { ev->SendAppEventLoginWithFacebook(); }, "LOGGED_IN_WITH_FACEBOOK_ACCOUNT_M"},
      {[&] { ev->SendAppEventFreeMovePackPurchased(1, 5, 0, M::FreeMovePackPurchasedBy{}); }, "FREE_MOVE_PACK_PURCHASED_M"},
      {[&] { ev->SendAppEventFirstTimeNoMoreLives(1); }, "FIRST_TIME_NO_MORE_LIVES_M"},
      {[&] { ev->SendAppEventLifeEarned(1, M::ItemEarnedBy::Free_Replenish); }, "LIFE_EARNED_M"},
      {[&] { ev->SendAppEventLifeConsumed(M::PlayerAction::Game_Over, 1); }, "LIFE_CONSUMED_M"},
      {[&] { ev->SendAppEventLifePurchased(5, 0, 10, 1); }, "LIFE_PURCHASED_M"},
      {[&] { ev->SendAppEventLifeNoMoreLives(1); }, "LIFE_NO_MORE_LIVES_M"},
      {[&] { ev->SendAppEventLifeRequestToFriends(1, 2, 0, false); }, "LIFE_REQUEST_SENT_M"},
      {[&] { ev->SendAppEventLifeSendSent(1, 2, 1); }, "LIFE_SEND_SENT_M"},
      {[&] { ev->SendAppEventMISCWorldMapObjectClicked(1, "tree"); }, "MISC_WORLD_MAP_OBJECT_CLICKED_M"},
      {[&] { ev->SendAppEventMISCUseIOSShortcutItemMenu(1); }, "MISC_IOS_SHORTCUT_MENU_START_M"},
      {[&] { ev->SendAppEventMISCExceptionGretelsTreeTutorial(); }, "MISC_TREE_TUTORIAL_PROBLEM_M"},
      {[&] { ev->SendAppEventMISCUpdatePopup(true); }, "MISC_UPDATE_POPUP_M"},
      {[&] { ev->SendAppEventMISCUnexpectedRewardItem(3, M::ItemEarnedBy::League); }, "MISC_UNEXPECTED_REWARD_M"},
      {[&] { ev->SendAppEventMISCOfflinePlayOccured(2); }, "MISC_OFFLINE_PLAY_OCCURED_M"},
      {[&] { ev->SendAppEventQuorvaneCrossPromotionConversionRate(true, "x"); }, "CROSS_PROMOTION_CONVERSION_RATE_M"},
      {[&] { ev->SendAppEventMISCUpdateSlideConversionRate(false, "1.2"); }, "MISC_UPDATE_SLIDE_CONVERSION_RATE_M"},
      {[&] { ev->SendAppEventMISCTryToQuitByBackButton(); }, "MISC_TRY_TO_QUIT_BY_BACK_BUTTON_M"},
      {[&] { ev->SendAppEventMISCPlayerRespondToQuitPopup("Quit"); }, "MISC_PLAYER_RESPOND_TO_QUIT_POPUP_M"},
      {[&] { ev->SendAppEventPushRemoteNoti("", "t", "m", {{"k", "v"}}); }, "PUSH_NOTI_GLOBAL_OPENED_M"},
      {[&] { ev->SendAppEventPushNoti(104, "m"); }, "PUSH_NOTI_LOCAL_OPENED_M"},
      {[&] { ev->SendAppEventPreBoosterBuyAndStock(); }, "PREBOOSTER_BUY_AND_STOCK"},
      {[&] { ev->SendAppEventLevelRatingAnswer(1, true, 3); }, "LEVEL_RATING_ANSWER_M"},
      {[&] { ev->SendAppEventLevelRatingConversionRate(1, false, 3); }, "LEVEL_RATING_CONVERSION_RATE_M"},
      {[&] { ev->SendAppEventRandomBoxClosedByX(); }, "RANDOMBOX_CLOSED_BY_X"},
      {[&] {
         ev->SendAppEventAdWatchingFunnel(M::AdCompletedStepReached::Completed, 3, 0, 0, M::AdRewardType::Help, 1,
                                          M::AdAccessedBy::Etc);
       },
       "REWARD_AD_CONVERSION_RATE_M_7"},
      {[&] { ev->SendAppEventPurchased(1, 0, 10, 0, 0.99f); }, "PURCHASES_M"},
      {[&] { ev->SendAppEventCoinEarned(1, 0, 10, 10, M::ItemEarnedBy::Daily_Bonus); }, "COIN_EARNED_M"},
      {[&] { ev->SendAppEventCoinConsumed(5, 1, 10, 5, M::CoinCategory::BonusBox, "", 0); }, "COIN_CONSUMED_M"},
      {[&] { ev->SendAppEventFirstTimePurchase(1, 0, 10, 0, 0.99f, 0); }, "FIRST_TIME_PURCHASE_M"},
      {[&] { ev->SendAppEventMovePackPurchased(BoosterType::Move5, 1, 9, 0, 10, 1, 3); }, "MOVE_PACK_PURCHASED_M"},
      {[&] { ev->SendAppEventInGameItemUsed(1, 5, 2, BoosterType::Hammer, 20, 10, 3); }, "ITEM_INGAME_USED_M"},
      {[&] { ev->SendAppEventFreeInGameItemUsed(1, 2, BoosterType::Hammer, 20, 10, 3); }, "FREE_INGAME_ITEM_USED_M"},
      {[&] { ev->SendAppEventInGameItemEarned(BoosterType::VBomb, M::ItemEarnedBy::Daily_Bonus, 1, 0, 2); },
       "INGAME_ITEM_EARNED_M"},
      {[&] { ev->SendAppEventPreBoosterPurchased(1, "Plus Move"); }, "PREBOOSTER_PURCHASED"},
      {[&] { ev->SendAppEventDailySpinBonusCollected(false, 1, 1, 10, false); }, "DAILY_SPIN_COLLECTED"},
      {[&] { ev->SendAppEventRandomBoxResult(2, 1, true, 10, 7, 2); }, "RANDOMBOX_CONVERSION_M"},
      {[&] { ev->SendAppEventPurchaseFunnelPopupShown(M::PurchaseTypeOfPopup::Others); }, "PURCHASE_FUNNEL_POPUP_SHOWN_M_1"},
      {[&] { ev->SendAppEventPurchaseFunnelButtonClicked(M::PurchaseTypeOfPopup::Others, 0, 1.f); },
       "PURCHASE_FUNNEL_BUTTON_CLICKED_M_1"},
      {[&] { ev->SendAppEventPurchaseFunnelCanceled(M::PurchaseTypeOfPopup::Others, 0, 1.f); },
       "PURCHASE_FUNNEL_CANCELED_M_1"},
      {[&] { ev->SendAppEventPurchaseFunnelConfirmed(M::PurchaseTypeOfPopup::Others, 0, 0, 1.f); },
       "PURCHASE_FUNNEL_CONFIRMED_M_1"},
  };
  for (const auto& [send, name] : cases) {
    // The file grows through the whole loop, so each case is judged by the one line it adds. Zero
    // lines means the event was dropped, two that the sender sent something extra.
    const std::size_t before = AppLines().size();
    send();
    const auto lines = AppLines();
    // Stops at the first sender with a wrong count, since the last line would then belong to
    // another event.
    ASSERT_EQ(lines.size(), before + 1) << name;
    EXPECT_EQ(lines.back()["event"], name);
  }
  // Two builders assemble their parameters and send nothing; a shortcut outside the menu neither.
  const std::size_t before = AppLines().size();
  ev->SendAppEventCreateSpecialBlock(1, true);
  ev->SendAppEventGetPermissionFriendList(M::GetPermissionActionType::Impression);
  // Shortcut 1 sent an event in the table above; 4 lies outside the menu and sends none.
  ev->SendAppEventMISCUseIOSShortcutItemMenu(4);
  EXPECT_EQ(AppLines().size(), before);
  // The table-less event has no version key either.
  for (const auto& l : AppLines())
    if (l["event"] == "PREBOOSTER_BUY_AND_STOCK") {
      // The version is added to an existing parameter table only, so an event sent without one has
      // no "params" at all.
      EXPECT_FALSE(l.contains("params"));
    }
}

TEST_F(AnalyticsParameters, DroppedEventsStillChangeTheContext) {
  // No social-network SDK yet: every app event is dropped.
  auto& box = M::m_TempBox;
  // StartSdk is left out on purpose. The senders update the context on their own account, so the
  // totals stay right for later events even when this one never reaches the file.
  events()->SendAppEventCoinConsumed(30, -1, 100, 70, M::CoinCategory::DailySpin, "", 0);
  events()->SendAppEventInGameItemUsed(1, 5, 2, BoosterType::Hammer, 20, 10, 3);
  events()->SendAppEventFirstTimeLevelFailed(3);
  // 700 seconds is beyond the limit for sending as well, and the start time must still be reset.
  box.dateTimeSpendStart = CP::LocalNow() - 700s;
  events()->SendAppEventTimeSpent(2, -1);
  EXPECT_EQ(box.TotalSpentCoin, 30);
  EXPECT_EQ(box.TotalSpendInGameItemsCount, 1);
  EXPECT_EQ(box.NumOfItemsAlreadyUsedInLevel, 1);
  EXPECT_EQ(box.itemTypeUsedRightBefore, BoosterType::Hammer);
  EXPECT_TRUE(box.IsFirstLevelFail);
  // The flag goes to the store as well as the context, so that Start can load it again in a later
  // run.
  EXPECT_EQ(store::GetInt("FirstLevelFail", 0), 1);
  EXPECT_EQ(box.dateTimeSpendStart, CP::LocalNow());
  // The file may not even exist here; that also reads as no lines.
  EXPECT_TRUE(AppLines().empty());
}

TEST_F(AnalyticsParameters, TimeSpentIsSentUpToTenMinutesAndAlwaysRestarts) {
  StartSdk();
  auto& box = M::m_TempBox;
  // The limit itself is excluded: 599 is sent, 600 is dropped, and 0 is sent as a valid time. That
  // leaves two lines for three calls.
  for (int secs : {599, 600, 0}) {
    box.dateTimeSpendStart = CP::LocalNow() - std::chrono::seconds(secs);
    events()->SendAppEventTimeSpent(3, 5);
    // The restart is checked in each round, including the dropped one; otherwise the next
    // measurement would include the time already spent. The clock stands still, so exact equality
    // holds.
    EXPECT_EQ(box.dateTimeSpendStart, CP::LocalNow());
  }
  const auto lines = AppLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["params"]["TIME_SPENT_IN_SECOND"]["value"], 599);
  EXPECT_EQ(lines[0]["params"]["WHERE"]["value"], "In-game");
  EXPECT_EQ(lines[0]["valueToSum"], 599.0);
  EXPECT_EQ(lines[1]["params"]["TIME_SPENT_IN_SECOND"]["value"], 0);
}

TEST_F(AnalyticsParameters, TheContextLoadsItsStoredKeysAndStartsPerLevelPartsAgain) {
  store::SetInt("CountFailStreak", 3);
  store::SetInt("FirstLevelFail", 1);
  // With this key removed, Start must fall back to its default, which is 1 and not 0.
  store::DeleteKey("OCC_LevelCountForTokenTime");
  // Start reads the stored keys into the context, so they have to be in place before this call.
  events()->Start();
  auto& box = M::m_TempBox;
  EXPECT_EQ(box.countFailStreak, 3);
  EXPECT_TRUE(box.IsFirstLevelFail);
  EXPECT_FALSE(box.IsFirstLifeZero);
  EXPECT_EQ(box.LevelCountForTokenTime, 1);
  // Each field gets a value different from its reset state, so the checks after InitGamePlay show
  // which ones it clears and which it leaves alone.
  box.listUsedBoosterOrder = {BoosterType::Hammer};
  box.sessionGamePlayCount = 2;
  box.didAreaTutorialPlay = 1;
  box.gameContinueCount = 2;
  box.itemTypeUsedRightBefore = BoosterType::VBomb;
  box.InitGamePlay();
  EXPECT_TRUE(box.listUsedBoosterOrder.empty());
  EXPECT_EQ(box.gameContinueCount, 0);
  EXPECT_EQ(box.itemTypeUsedRightBefore, BoosterType::NONE);
  EXPECT_EQ(box.sessionGamePlayCount, 2) << "session counters run across levels";
  EXPECT_EQ(box.didAreaTutorialPlay, 1) << "the tutorial flag is not reset at a level start";
}

TEST_F(AnalyticsParameters, TextConversions) {
  // Retention pushes have ids of 100 plus the day, written with two digits: 104 is D04 and 128 is
  // D28. An id that belongs to no known push, such as 5, gives an empty text.
  EXPECT_EQ(M::GetLocalNotiPushID(104), "RETENTION_D04");
  EXPECT_EQ(M::GetLocalNotiPushID(128), "RETENTION_D28");
  EXPECT_EQ(M::GetLocalNotiPushID(5), "");
  EXPECT_EQ(M::GetLocalNotiPushID(250), "ENGAGEMENT_LUNCH_TIME");
  // The amount is added to the booster's display name, so Hammer with 2 becomes "Magic Hammer +2".
  EXPECT_EQ(CP::GetServerItemRewardTypeSpecific(ServerItemIndex::BoosterHammer, 2), "Magic Hammer +2");
  EXPECT_EQ(CP::GetServerItemRewardType(ServerItemIndex::None, true), "Feature : Coin Spin");
  EXPECT_EQ(CP::GetServerItemRewardType(ServerItemIndex::BoosterShuffle, true), "ETC");
  // Max is the end marker of the enumeration, not a booster, and falls back to "NONE".
  EXPECT_EQ(CP::GetBoosterName(BoosterType::Max), "NONE");
  EXPECT_EQ(CP::GetBoosterName(BoosterType::PreSimpleBomb), "Pre Booster : 3X3block+2");
  // A name that ends in "Cleared_Level_" gets the last cleared level appended, one below the
  // current level: 13 - 1 = 12. TearDown puts the level back to 1.
  pd()->CurrentLevelNo = 13;
  EXPECT_EQ(M::GetLogTypeString("Auto_Popup__x__Cleared_Level_"), "Auto Popup : Cleared Level 12");
}

}  // namespace
}  // namespace zoble

/*
 * Fills an event's parameter table with values that many events share, taken from player data,
 * session counters, the clock, the screen and the device. SetCommonParamList walks two key lists,
 * one for general keys and one for keys about a given level, and SetParam or SetParamIncGID
 * computes each value at that moment. Callers therefore have to ask before they change a balance
 * or a level number they want reported as it was. Local times are handled as time points with the
 * UTC offset already added, so they are split with gmtime_r and must not be mixed with UTC ones.
 */
#include "services/AppEventCommonParameters.h"

#include <sys/utsname.h>

#include <cmath>
#include <cstdio>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "data/Store.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"

namespace zoble {

namespace {
using Clock = std::chrono::system_clock;
using P = AppEventCommonParam::ParamType;
using G = AppEventCommonParam::ParamTypeIncGID;
using Box = AppEventManager;

constexpr long long kDay = 86400;

long long Seconds(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
// Rounds toward minus infinity, where plain division rounds toward zero: second -1 falls on day
// -1, not on day 0 together with the first day of 1970.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
// Calendar day number of a date-time whose fields are read as they stand (local or UTC alike).
long long DayNumber(Clock::time_point t) { return FloorDiv(Seconds(t), kDay); }

// Days between two calendar dates, counting 0 for "now or later" and for the same date.
int CalendarDaysBetween(Clock::time_point old, Clock::time_point now) {
  // Dates are compared, not elapsed time: 23:59 to 00:01 of the next day is 1, and 00:01 to 23:59
  // of the same day is 0.
  if (old >= now) return 0;
  const long long d = DayNumber(now) - DayNumber(old);
  return d > 0 ? static_cast<int>(d) : 0;
}

// Takes a time whose fields are already the wanted ones; localtime_r would add the zone offset a
// second time.
std::string DateText(Clock::time_point t, bool compact) {
  const long long s = Seconds(t);
  const time_t secs = static_cast<time_t>(s);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[48];
  // The compact form is a date such as 20240305. The other is a time of day with the minutes cut
  // to the half hour: 14:47 gives 47 / 30 * 30 = 30, so "14:30".
  if (compact)
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  else
    std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min / 30 * 30);
  return buf;
}

// Gives the system name and release, or the machine name; "N/A" when the call fails.
std::string Uname(bool os) {
  utsname u{};
  if (uname(&u) != 0) return "N/A";
  return os ? std::string(u.sysname) + " " + u.release : std::string(u.machine);
}

// Indexed by goal target + 1, so that a target of -1 finds the first entry. The bound of 12 in
// SetParamIncGID has to follow this table's length.
const char* const kGoalNames[] = {"NotAssign", "Score",        "BringDown", "Tansymoor", "RescueVS",      "RescueMouse",
                                  "RescueGingerMan", "BonusRoulette", "BonusScore", "Jelly", "Digging", "CollectCracker"};

// Empty when no session end is stored, which the two session-end keys report as -1. The text holds
// local time, so the result may only be compared with LocalNow.
std::optional<Clock::time_point> StoredSessionEnd() {
  const std::string text = PlayerDataManager::GetSessionEndDateTimeString();
  if (text.empty()) return std::nullopt;
  return PlayerDataManager::ParseDateText(text);
}
}  // namespace

// The enum value is the index into the table, so both must keep the same order; a key inserted in
// one alone shifts the names after it. The texts are the keys that get reported, so correcting a
// spelling here would start a new key for whoever reads the events.
const char* AppEventCommonParam::Name(ParamType t) {
  static const char* const names[] = {
      "TIME_STAMP_DAY", "TIME_STAMP_TIME_IN_A_DAY", "PLATFORM", "PLAYER_UID", "PLAYER_LOGGED_IN_AS",
      "PLAYER_LIFE_REMAINS", "PLAYER_ITEM_REMAINS_MAGICHAMMER", "PLAYER_ITEM_REMAINS_CANDYCRANE",
      "PLAYER_ITEM_REMAINS_CANDYBOMB", "PLAYER_TOTAL_SPENT_IN_DOLLAR", "PLAYER_TOTAL_PURCHASE_COUNT",
      "PLAYER_AVERAGE_PRICE_PER_PURCHASE", "PLAYER_DAYS_SINCE_INSTALL", "PLAYER_DAYS_SINCE_LAST_PURCHASE",
      "PLAYER_DAYS_SINCE_LAST_LOGIN", "PLAYER_DATE_OF_INSTALL", "PLAYER_LEVEL_HIGHEST_PLAYABLE",
      "PLAYER_STAGE_HIGHEST_PLAYABLE", "PLAYER_NUMBER_OF_GAME_FRIENDS", "DID_PLAYER_EVER_PAY", "IS_FIRST_SESSION",
      "SESSION_TIME_IN_SECONDS", "SESSION_COUNT_PLAY", "SESSION_COUNT_CLEAR", "SESSION_COUNT_FAIL",
      "SESSION_SPENT_COIN", "SESSION_SPENT_INGAME_ITEMS", "BUFFS_APPLIED", "ORIENTATION", "NEEDED_COINS_FOR_WHAT",
      "WHERE", "OS_VERSION", "DEVICE_MODEL", "SCREEN_RESOLUTION", "PLAYER_HOURS_SINCE_LAST_SESSION_END",
      "PLAYER_DAYS_SINCE_LAST_SESSION_END", "VERSION_MOBILE_CLIENT", "AVERAGE_STARS_EARNED",
      "PREVIOUSLY_CLEARED_COUNT", "PREVIOUSLY_FAIL_COUNT", "IS_ORGANIC_PRESUMABLY", "AD_NETWORK", "AD_CAMPAIGN_NAME",
      "PLAYER_COIN_BALANCE_BEFORE_EVENT", "PLAYER_WATER_REMAINS_BEFORE_EVENT", "PLAYER_STARCANDY_REMAINS_BEFORE_EVNET",
      "PLAYER_RESOURCE_REMAINS_WATER", "PLAYER_RESOURCE_REMAINS_STARCANDY", "DYNAMIC_BALANCING",
      "NUMBER_OF_ITEMS_USED", "SESSION_TIME_IN_MINUTES", "Max"};
  // A value outside the table gives an empty name instead of reading past its ends.
  const int i = static_cast<int>(t);
  return i >= 0 && i <= static_cast<int>(P::Max) ? names[i] : "";
}

// The same lookup for the keys that need a level, with the same need to keep table and enum in
// step.
const char* AppEventCommonParam::Name(ParamTypeIncGID t) {
  static const char* const names[] = {"STAGE_NUMBER",    "LEVEL_NUMBER",   "STAGE_NUMBER_LAST_PLAYED",
                                      "LEVEL_NUMBER_LAST_PLAYED", "LEVEL_GAME_MODE", "LEVEL_PLAY_TYPE",
                                      "IS_FIRST_CLEAR",  "IS_THIS_LEVEL_EVER_CLEARED", "Max"};
  const int i = static_cast<int>(t);
  return i >= 0 && i <= static_cast<int>(G::Max) ? names[i] : "";
}

AppEventCommonParameters::DateTime AppEventCommonParameters::LocalNow() { return engine::WallClock::LocalNow(); }
long long AppEventCommonParameters::UtcSecondsNow() { return Seconds(engine::WallClock::UtcNow()); }

// A player standing at the level limit is reported one level further: with a limit of 500, 500
// becomes 501 while 499 stays 499. The level comparisons in SetParamIncGID use this number too.
int AppEventCommonParameters::HighestPlayableLevel() {
  const int current = PlayerDataManager::Instance()->CurrentLevelNo;
  return current == ServerDataTable::GetLimitLevel() ? current + 1 : current;
}

// Rounds up to full tens of seconds: 41 gives 50, 40 stays 40 and 0 stays 0. The start time is
// subtracted from UTC seconds, so it has to be kept in UTC as well.
int AppEventCommonParameters::SessionSeconds() {
  const long long elapsed = UtcSecondsNow() - AppEventManager::startTimeAfterLogin;
  return static_cast<int>(std::ceil(static_cast<float>(elapsed) / 10.f)) * 10;
}

// Writes the value for one key, or nothing when the key has no case. The type passed to Set is
// part of the report, so changing an int to a float or a text changes what readers see, even for
// an equal number.
void AppEventCommonParameters::SetParam(AppEventParams& d, ParamType t) {
  auto* pd = PlayerDataManager::Instance();
  const auto& box = AppEventManager::m_TempBox;
  const std::string key = AppEventCommonParam::Name(t);
  switch (t) {
    case P::TIME_STAMP_DAY: {
      // Day 0, 1 January 1970, was a Thursday, hence the order. The double modulo keeps earlier
      // days in range: day -1 gives 6, "WED".
      static const char* const days[] = {"THU", "FRI", "SAT", "SUN", "MON", "TUE", "WED"};
      const long long n = DayNumber(LocalNow());
      d.Set(key, std::string(days[((n % 7) + 7) % 7]));
      break;
    }
    case P::TIME_STAMP_TIME_IN_A_DAY: d.Set(key, DateText(LocalNow(), false)); break;
    case P::PLATFORM: d.Set(key, GetPlatformName()); break;
    // These keys report a plain integer 0, whatever the player's state.
    case P::PLAYER_LIFE_REMAINS:
    case P::PLAYER_NUMBER_OF_GAME_FRIENDS:
    case P::PLAYER_WATER_REMAINS_BEFORE_EVENT:
    case P::PLAYER_STARCANDY_REMAINS_BEFORE_EVNET:
    case P::PLAYER_RESOURCE_REMAINS_WATER:
    case P::PLAYER_RESOURCE_REMAINS_STARCANDY: d.Set(key, int32_t{0}); break;
    case P::PLAYER_ITEM_REMAINS_MAGICHAMMER: d.Set(key, int32_t{pd->BoosterCount[0]}); break;
    case P::PLAYER_ITEM_REMAINS_CANDYBOMB: d.Set(key, int32_t{pd->BoosterCount[1]}); break;
    case P::PLAYER_TOTAL_SPENT_IN_DOLLAR: d.Set(key, pd->PayTotalDollar); break;
    case P::PLAYER_TOTAL_PURCHASE_COUNT: d.Set(key, int32_t{pd->PayCount}); break;
    // Rounded to one decimal: 10 dollars over 3 purchases is 3.33, times 10 is 33.3, rounded 33,
    // so 3.3. With no purchase there is nothing to divide by, and the value is an integer 0 rather
    // than a float.
    case P::PLAYER_AVERAGE_PRICE_PER_PURCHASE:
      if (pd->PayCount >= 1)
        d.Set(key, static_cast<float>(std::round(static_cast<double>(pd->PayTotalDollar) / pd->PayCount * 10.0) / 10.0));
      else
        d.Set(key, int32_t{0});
      break;
    case P::PLAYER_DAYS_SINCE_INSTALL: d.Set(key, int32_t{GetDurationAfterAccountCreated()}); break;
    case P::PLAYER_DAYS_SINCE_LAST_PURCHASE:
      // No stamped purchase yet (the first one is still being granted): no day to count from.
      d.Set(key, int32_t{pd->PayCount == 0 || pd->LastPayUnixTimeStamp <= 0 ? -1
                                                                         : GetDurationDays(pd->LastPayUnixTimeStamp)});
      break;
    // The order of the tests matters: a clock that stands before the last login gives -101 even on
    // a first install, and only then does a first install give -1.
    case P::PLAYER_DAYS_SINCE_LAST_LOGIN:
      if (LocalNow() < pd->lastLoginDateTime)
        d.Set(key, int32_t{-101});
      else if (pd->IsFirstAppInstall)
        d.Set(key, int32_t{-1});
      else
        d.Set(key, int32_t{GetDurationLocalDays(pd->lastLoginDateTime)});
      break;
    case P::PLAYER_DATE_OF_INSTALL: {
      // The install time is stored in UTC seconds, so the offset is added to get the local date. A
      // missing value counts as 0 and yields a date around the start of 1970.
      const long long installUtc = store::GetInt("WDate", 0);
      const auto local = Clock::time_point(std::chrono::seconds(installUtc + engine::WallClock::UtcOffsetSeconds()));
      d.Set(key, DateText(local, true));
      break;
    }
    case P::PLAYER_LEVEL_HIGHEST_PLAYABLE: d.Set(key, int32_t{HighestPlayableLevel()}); break;
    case P::DID_PLAYER_EVER_PAY: d.Set(key, GetYesOrNo(pd->PayCount >= 1)); break;
    case P::IS_FIRST_SESSION: d.Set(key, GetYesOrNo(pd->IsFirstSession)); break;
    case P::SESSION_TIME_IN_SECONDS: d.Set(key, int32_t{SessionSeconds()}); break;
    // Whole minutes of the time already rounded up to tens: 55 seconds count as 60 and give 1,
    // while 110 also give 1.
    case P::SESSION_TIME_IN_MINUTES: d.Set(key, int32_t{SessionSeconds() / 60}); break;
    case P::SESSION_COUNT_PLAY: d.Set(key, int32_t{box.sessionGamePlayCount}); break;
    case P::SESSION_COUNT_CLEAR: d.Set(key, int32_t{box.sessionGameClearCount}); break;
    case P::SESSION_COUNT_FAIL: d.Set(key, int32_t{box.sessionGameFailCount}); break;
    case P::SESSION_SPENT_COIN: d.Set(key, int32_t{box.TotalSpentCoin}); break;
    case P::SESSION_SPENT_INGAME_ITEMS: d.Set(key, int32_t{box.TotalSpendInGameItemsCount}); break;
    case P::ORIENTATION:
      // A square screen counts as portrait.
      d.Set(key, std::string(engine::Screen::width() > engine::Screen::height() ? "Landscape" : "Portrait"));
      break;
    case P::NEEDED_COINS_FOR_WHAT: d.Set(key, GetCoinCategroyString(box.coinCategory)); break;
    case P::WHERE:
      // The scene comes through a hook that may be unset; -1 then ends up as "Etc".
      d.Set(key, GetWhereSceneType(PlayerDataManager::hooks.currentSceneType ? PlayerDataManager::hooks.currentSceneType()
                                                                              : -1));
      break;
    case P::OS_VERSION: d.Set(key, Uname(true)); break;
    case P::DEVICE_MODEL: d.Set(key, Uname(false)); break;
    case P::SCREEN_RESOLUTION:
      d.Set(key, std::to_string(engine::Screen::width()) + "x" + std::to_string(engine::Screen::height()));
      break;
    case P::PLAYER_HOURS_SINCE_LAST_SESSION_END: {
      // The stored end is a local date text, so it is measured against the local clock.
      const auto end = StoredSessionEnd();
      // Tested first, since the value is dereferenced below.
      if (!end) {
        d.Set(key, int32_t{-1});
        break;
      }
      const long long hours = (Seconds(LocalNow()) - Seconds(*end)) / 3600;
      // Full hours only, so 5399 seconds give 1. A clock set back before the stored end gives
      // -100, which keeps it apart from the -1 for no stored end.
      d.Set(key, int32_t{Seconds(LocalNow()) < Seconds(*end) ? -100 : static_cast<int32_t>(hours)});
      break;
    }
    // Counts calendar dates where the key above counts hours: an end at 23:00 read at 01:00 is 1
    // day but 2 hours. Here a clock set back gives -101.
    case P::PLAYER_DAYS_SINCE_LAST_SESSION_END: {
      const auto end = StoredSessionEnd();
      if (!end)
        d.Set(key, int32_t{-1});
      else if (*end > LocalNow())
        d.Set(key, int32_t{-101});
      else
        d.Set(key, int32_t{GetDurationLocalDays(*end)});
      break;
    }
    case P::VERSION_MOBILE_CLIENT:
      d.Set(key, GlobalSetting::ConfigData.AppVersion + "." + BuildNumber::GetJenkinsBuildVersion());
      break;
    case P::PREVIOUSLY_CLEARED_COUNT: d.Set(key, int32_t{box.prevGameClearCount}); break;
    case P::PREVIOUSLY_FAIL_COUNT: d.Set(key, int32_t{box.prevGameFailCount}); break;
    // An empty network name is taken to mean an install without an ad, so this key says YES just
    // when AD_NETWORK says "N/A".
    case P::IS_ORGANIC_PRESUMABLY: d.Set(key, GetYesOrNo(adNetworkName.empty())); break;
    case P::AD_NETWORK: d.Set(key, adNetworkName.empty() ? std::string("N/A") : adNetworkName); break;
    case P::AD_CAMPAIGN_NAME: d.Set(key, adCampaignName.empty() ? std::string("N/A") : adCampaignName); break;
    // The coins at the moment of the call; it is the balance before the event only if the
    // parameters are built before the coins change.
    case P::PLAYER_COIN_BALANCE_BEFORE_EVENT: d.Set(key, int32_t{pd->Coin()}); break;
    case P::DYNAMIC_BALANCING: d.Set(key, std::string("NORMAL")); break;
    case P::NUMBER_OF_ITEMS_USED: d.Set(key, static_cast<int32_t>(box.listUsedBoosterOrder.size())); break;
    default: break;  // keys without a rule add nothing
  }
}

// Same scheme as SetParam for keys that describe the level gid.
void AppEventCommonParameters::SetParamIncGID(AppEventParams& d, ParamTypeIncGID t, int gid) {
  const std::string key = AppEventCommonParam::Name(t);
  switch (t) {
    case G::LEVEL_NUMBER:
    case G::LEVEL_NUMBER_LAST_PLAYED: d.Set(key, int32_t{gid}); break;
    case G::LEVEL_GAME_MODE: {
      // Shifted by one to match kGoalNames: -1 gives "NotAssign", 0 gives "Score" and 10 gives
      // "CollectCracker". A target outside the table is reported as "Score".
      const int goal = static_cast<int>(MapData::GetGoalTarget(gid)) + 1;
      d.Set(key, std::string(goal >= 0 && goal < 12 ? kGoalNames[goal] : "Score"));
      break;
    }
    case G::LEVEL_PLAY_TYPE: d.Set(key, AppEventManager::GetLevelPlayType(gid)); break;
    // YES while the level is still the highest playable one. Once CurrentLevelNo has moved from 12
    // to 13, level 12 reads NO, so a win has to be reported before the player is moved on.
    case G::IS_FIRST_CLEAR: d.Set(key, GetYesOrNo(gid == HighestPlayableLevel())); break;
    case G::IS_THIS_LEVEL_EVER_CLEARED:
      // A gid of -1 stands for no level. Otherwise each level below the highest playable one
      // counts as cleared: with 13 playable, 12 is YES and 13 is NO.
      d.Set(key, gid == -1 ? std::string("N/A") : GetYesOrNo(HighestPlayableLevel() > gid));
      break;
    default: break;
  }
}

void AppEventCommonParameters::SetCommonParamList(AppEventParams& d, std::initializer_list<ParamType> paramList,
                                                  std::initializer_list<ParamTypeIncGID> paramGidList, int gid) {
  // General keys come first, then level keys, each in list order, which is also their order in the
  // written line. A key already in the table keeps its place and has its value replaced.
  for (ParamType t : paramList) SetParam(d, t);
  for (ParamTypeIncGID t : paramGidList) SetParamIncGID(d, t, gid);
}

bool AppEventCommonParameters::IsDifferentDay(DateTime old) {
  const DateTime now = LocalNow();
  // A date in the future is not a different day, so setting the clock back does not count as a new
  // one.
  if (old >= now) return false;
  return DayNumber(old) != DayNumber(now);
}

// Expects a local time; a UTC one would move the day boundary by the zone offset.
int AppEventCommonParameters::GetDurationLocalDays(DateTime old) { return CalendarDaysBetween(old, LocalNow()); }

// The counterpart for UTC stamps: both sides are in UTC here, so the day changes at UTC midnight
// and not at the player's.
int AppEventCommonParameters::GetDurationDays(int oldUnixTimeStamp) {
  return CalendarDaysBetween(Clock::time_point(std::chrono::seconds(oldUnixTimeStamp)), engine::WallClock::UtcNow());
}

int AppEventCommonParameters::GetDurationAfterAccountCreated() {
  const long long install = store::GetInt("WDate", 0);
  // No stored install time: -1, to tell it from 0 for the day of the install.
  if (install < 1) return -1;
  const long long local = install + engine::WallClock::UtcOffsetSeconds();
  const long long now = Seconds(LocalNow());
  if (local >= now || FloorDiv(local, kDay) == FloorDiv(now, kDay)) return 0;
  // Elapsed time in days plus one, cut to a whole number, so this is not the calendar count used
  // elsewhere. Two hours across midnight give 1.08, so 1; 25 hours give 2.04, so 2, although only
  // one date has passed.
  const long long days = static_cast<long long>(static_cast<double>(now - local) / kDay + 1.0);
  return days > 0 ? static_cast<int>(days) : 0;
}

std::string AppEventCommonParameters::GetPlatformName() {
  switch (GlobalSetting::storeMarket) {
    case StoreMarket::GooglePlay: return "Mobile Android";
    case StoreMarket::AppStore: return "Mobile iOS";
    case StoreMarket::AmazonStore: return "Mobile Amazon";
    case StoreMarket::OneStore: return "Mobile OneStore";
    default: return "N/A";
  }
}

std::string AppEventCommonParameters::GetCoinCategroyString(AppEventManager::CoinCategory byWhere) {
  static const char* const texts[] = {"N/A",        "In-Game Item", "Life",           "Move+",
                                      "Daily Spin", "Play Bonus Game", "Event Popup", "Automatic Popup",
                                      "Pre Booster", "Daily Bonus Level Game"};
  // The category number is the index, so the table must follow the enum's order. Zero and numbers
  // above 9 give "N/A".
  const int i = static_cast<int>(byWhere);
  return i >= 1 && i <= 9 ? texts[i] : "N/A";
}

// Only scene types 3 and 2 have names of their own; any other number, including the -1 for an
// unset hook, is "Etc".
std::string AppEventCommonParameters::GetWhereSceneType(int sceneType) {
  if (sceneType == 3) return "In-game";
  if (sceneType == 2) return "Lobby";
  return "Etc";
}

// These texts are reported values, not labels for the screen; a booster without a case is reported
// as "NONE".
std::string AppEventCommonParameters::GetBoosterName(BoosterType t) {
  switch (t) {
    case BoosterType::Hammer: return "Magic Hammer";
    case BoosterType::CandyPack: return "Candy Bomb";
    case BoosterType::Shuffle: return "Sweet Shuffle";
    case BoosterType::HBomb: return "H Bomb";
    case BoosterType::VBomb: return "V Bomb";
    case BoosterType::PrePlusMove: return "Pre Booster : Move+3";
    case BoosterType::PreHBomb: return "Pre Booster : 4x1block+2";
    case BoosterType::PreSimpleBomb: return "Pre Booster : 3X3block+2";
    case BoosterType::Move5: return "Move+5";
    case BoosterType::Move1: return "Move+1";
    default: return "NONE";
  }
}

std::string AppEventCommonParameters::GetServerItemIndexName(ServerItemIndex i) {
  // Without a default case a compiler can warn about an item left out. A number that matches no
  // case falls through to its decimal text, so an item 42 would be reported as "42".
  switch (i) {
    case ServerItemIndex::None: return "None";
    case ServerItemIndex::Coin: return "Coin";
    case ServerItemIndex::BoosterHammer: return "BoosterHammer";
    case ServerItemIndex::BoosterCandyPack: return "BoosterCandyPack";
    case ServerItemIndex::BoosterShuffle: return "BoosterShuffle";
    case ServerItemIndex::BoosterHBomb: return "BoosterHBomb";
    case ServerItemIndex::BoosterVBomb: return "BoosterVBomb";
    case ServerItemIndex::PreBoosterPlusMove: return "PreBoosterPlusMove";
    case ServerItemIndex::PreBoosterHBomb: return "PreBoosterHBomb";
    case ServerItemIndex::PreBoosterSimpleBomb: return "PreBoosterSimpleBomb";
  }
  return std::to_string(static_cast<int>(i));
}

std::string AppEventCommonParameters::GetServerItemRewardType(ServerItemIndex i, bool forStepSpin) {
  switch (i) {
    // No item means a coin spin when the reward comes from the step spin, and plain "None"
    // otherwise.
    case ServerItemIndex::None: return forStepSpin ? "Feature : Coin Spin" : "None";
    case ServerItemIndex::Coin:
    case ServerItemIndex::BoosterHammer:
    case ServerItemIndex::BoosterCandyPack:
    case ServerItemIndex::BoosterHBomb:
    case ServerItemIndex::BoosterVBomb:
    case ServerItemIndex::PreBoosterPlusMove:
    case ServerItemIndex::PreBoosterHBomb:
    case ServerItemIndex::PreBoosterSimpleBomb: return GetServerItemIndexName(i);
    // BoosterShuffle has no case above, so it is reported as "ETC" here although
    // GetServerItemIndexName has a name for it.
    default: return "ETC";
  }
}

// Spelled-out names, unlike the identifiers from GetServerItemIndexName; None is reported as a
// coin spin without any flag.
std::string AppEventCommonParameters::GerServerItemNameForAppEvent(ServerItemIndex i) {
  switch (i) {
    case ServerItemIndex::None: return "Feature : Coin Spin";
    case ServerItemIndex::Coin: return "Coin";
    case ServerItemIndex::BoosterHammer: return "Magic Hammer";
    case ServerItemIndex::BoosterCandyPack: return "Candy Pack";
    case ServerItemIndex::BoosterHBomb: return "Horizontal Bomb";
    case ServerItemIndex::BoosterVBomb: return "Vertical Bomb";
    case ServerItemIndex::PreBoosterPlusMove: return "PreBooster PlusMove";
    case ServerItemIndex::PreBoosterHBomb: return "PreBooster 4x1 Pack";
    case ServerItemIndex::PreBoosterSimpleBomb: return "PreBooster 3x3 Pack";
    default: return "ETC";
  }
}

std::string AppEventCommonParameters::GetServerItemRewardTypeSpecific(ServerItemIndex i, int rewardCount, int) {
  // Coin with a count of 50 gives "Coin +50".
  return GerServerItemNameForAppEvent(i) + " +" + std::to_string(rewardCount);
}

std::string AppEventCommonParameters::GetServerItemRewardTypeSpecificV2(ServerItemIndex i, int rewardCount) {
  return GetServerItemRewardTypeSpecific(i, rewardCount);
}

// Written as text because AppEventValue has no boolean type.
std::string AppEventCommonParameters::GetYesOrNo(bool value) { return value ? "YES" : "NO"; }

}  // namespace zoble

/*
 * Builds the game's analytics events and hands them to two outlets: the app-event queue and the
 * attribution service. A typical sender fills an AppEventParams with shared keys through Common
 * and Level, adds its own keys from its arguments and from m_TempBox, and passes the result to
 * Send, which notes the name and lets SendAppEvent decide whether it goes out. The ad attribution
 * senders go through Attribute instead. m_TempBox is the shared context: game code and some
 * senders write to it, later senders read it, so its timers and counters have to be set before the
 * event that reports them. Start loads the stored part of that context, and InitGamePlay clears
 * the part that belongs to one level.
 */
#include "services/AppEventManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "leveldata/MapData.h"
#include "services/AnalyticsUploader.h"
#include "services/AppEventCommonParameters.h"
#include "services/Attribution.h"
#include "services/FacebookManager.h"

namespace zoble {

// This single context is static, so it is constructed during static initialization, and its
// constructor reads CP::LocalNow(). That function therefore has to work without any earlier
// set-up. The stored fields are filled later, by Start.
AppEventTempBox AppEventManager::m_TempBox;

namespace {
using CP = AppEventCommonParameters;
using P = AppEventCommonParam::ParamType;
using G = AppEventCommonParam::ParamTypeIncGID;
using M = AppEventManager;
using Clock = std::chrono::system_clock;

// Sets the keys in the order of the list. The values are computed at the moment of the call, so a
// sender that changes shared state, such as TotalSpentCoin, has to decide whether the change comes
// before or after this.
void Common(AppEventParams& p, std::initializer_list<P> list) {
  for (P t : list) CP::SetParam(p, t);
}
// Does the same for the keys that depend on a level. The one gid is used for the whole list, so a
// "last played" key describes whatever level the caller passes in, not one looked up here.
void Level(AppEventParams& p, std::initializer_list<G> list, int gid) {
  for (G t : list) CP::SetParamIncGID(p, t, gid);
}
// Fixes the integer type stored in the parameters at int32_t. SendAppEventFirstTimePurchase reads
// a stored value back with std::get<int32_t>, so the stored type matters and not just the number.
int32_t I(int v) { return static_cast<int32_t>(v); }
// Turns a literal into a std::string, so that both arms of a conditional have the same type and
// Set receives a string rather than a character pointer.
std::string T(std::string v) { return v; }
std::string YesNo(bool v) { return v ? "YES" : "NO"; }

// Names of enumeration members by value; a value outside the table has no name.
template <std::size_t N>
std::string Pick(const char* const (&names)[N], int i) {
  // The bounds are tested before the table is touched, so a value cast from an unexpected integer
  // yields "NULL" instead of reading past the end. GetLogTypeString later turns that text into
  // "N/A"; senders that use Name directly pass on "NULL" itself.
  return i >= 0 && i < static_cast<int>(N) ? names[i] : "NULL";
}
// Gives the readable form of an enumeration name: Text(Name(v)) is the usual pair, where Name
// finds the member's identifier and this replaces its underscores and markers.
std::string Text(const std::string& enumName) { return M::GetLogTypeString(enumName); }

// Seconds from a local date-time to now, whole and truncated.
long long SecondsSince(Clock::time_point t) {
  // The cast drops the fraction toward zero, so 59.9 seconds gives 59 and half a second into the
  // future gives 0. The argument has to come from CP::LocalNow() as well; a UTC time point would
  // shift the result by the time zone's offset.
  return std::chrono::duration_cast<std::chrono::seconds>(CP::LocalNow() - t).count();
}

// The level's play time: whole seconds since the level started, never negative.
int PlayTime() {
  // The start time is the one InitGamePlay stored. If that was not called for this level, the time
  // runs on from an earlier level or from the construction of the context.
  const double secs = std::chrono::duration<double>(CP::LocalNow() - M::m_TempBox.dateTimeGameStart).count();
  // Dividing and multiplying by ten cancel out, so the rounding works on whole seconds: 12.6
  // seconds rounds to 13, becomes 1.3 here and 13 again on the next line. This differs from
  // SecondsSince, which would give 12.
  const double tenths = std::round(secs / 10.0 * 10.0) / 10.0;
  const int v = static_cast<int>(tenths * 10.0);
  // A clock that was set back during the level makes the difference negative; it is then reported
  // as 0.
  return std::max(v, 0);
}

// didAreaTutorialPlay has three states: 0 means not applicable, 1 means played, and any other
// value is reported as "NO".
std::string AreaTutorial() {
  const int v = M::m_TempBox.didAreaTutorialPlay;
  return v == 0 ? "N/A" : v == 1 ? "YES" : "NO";
}

// Reports the boosters used in this level, in order of use. The count covers the whole list, while
// five numbered slots carry names: after seven boosters the count is 7 and slots 1 to 5 hold the
// first five; after two, slots 3 to 5 hold "NONE". The slots are always written, so the set of
// keys does not vary with the list.
void UsedItems(AppEventParams& p) {
  const auto& list = M::m_TempBox.listUsedBoosterOrder;
  p.Set("NUMBER_OF_ITEMS_USED", static_cast<int32_t>(list.size()));
  for (std::size_t i = 0; i < 5; ++i)
    p.Set("ITEM_TYPE_USED_" + std::to_string(i + 1), i < list.size() ? CP::GetBoosterName(list[i]) : T("NONE"));
}

// Shared by the ad events sent to the app-event queue, so a key added here appears in the
// interstitial, simple, completed and funnel events alike. The list is a namespace-scope object,
// which keeps its backing array alive for the whole run; a list of this type returned from a
// function would be left dangling.
const std::initializer_list<P> kAdList = {
    P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::SESSION_COUNT_PLAY, P::PLAYER_DAYS_SINCE_INSTALL, P::TIME_STAMP_DAY,
    P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE,
    P::PLAYER_HOURS_SINCE_LAST_SESSION_END, P::PLAYER_DAYS_SINCE_LAST_SESSION_END, P::WHERE, P::PLATFORM,
    P::PLAYER_LOGGED_IN_AS};

// Returns the general reward text first and the specific one second. The count is used for lives,
// keys and coins: Coin with 50 gives "Coin" and "Coin +50". The other cases have fixed texts and
// ignore it, so a change in those rewards has to be repeated here by hand.
std::pair<std::string, std::string> RewardTexts(M::AdRewardType t, int count) {
  using R = M::AdRewardType;
  const std::string n = std::to_string(count);
  switch (t) {
    case R::Life:
    case R::MessageLife: return {"Life", "Life +" + n};
    case R::BonusLevelKey: return {"BounsKey", "BounsKey +" + n};
    case R::Coin: return {"Coin", "Coin +" + n};
    case R::ViralTime: return {"Time", "Time -10:00 "};
    case R::OneCoin: return {"OneCoinRetry", "OneCoinRetry"};
    case R::Help: return {"None", "None"};
    case R::Star: return {"Star, Cookie", "Star +1, Cookie +10"};
    case R::SpecificTime: return {"Time", "Time +5:00:00"};
    // Reward types without a case of their own, Package among them, end here with an empty
    // specific text.
    default: return {"Etc", ""};
  }
}

// Decides whether the ad events carry SHOWN_TO_WHOM. For other reward types the key is left out
// altogether rather than set to an empty text.
bool ShownToEtc(M::AdRewardType t) {
  return t == M::AdRewardType::Package || t == M::AdRewardType::OneCoin || t == M::AdRewardType::Help;
}

// Used by both quit events, the back-button attempt and the answer to the popup, so the two can be
// compared key by key.
const std::initializer_list<P> kQuitList = {
    P::PLAYER_UID, P::PLAYER_LOGGED_IN_AS, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_HOURS_SINCE_LAST_SESSION_END,
    P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
    P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::SESSION_TIME_IN_MINUTES, P::SESSION_COUNT_PLAY,
    P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY};

// Used by both age-gate events, the start and the answer, which keeps their shared keys the same.
const std::initializer_list<P> kAgeGateList = {P::DEVICE_MODEL, P::DID_PLAYER_EVER_PAY, P::IS_FIRST_SESSION,
                                               P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::OS_VERSION, P::PLATFORM};
}  // namespace

// ---- the context ----------------------------------------------------------------------------------

AppEventTempBox::AppEventTempBox() {
  // One reading of the clock is given to the four timers, so they start out equal. A duration
  // asked for before any timer has been restarted is then measured from the construction of this
  // object instead of from a default time point.
  const auto now = CP::LocalNow();
  dateTimeGameStart = dateTimeSpendStart = PurchaseFunnelStepElapsedTime = dateTimeLoadGame = now;
}

// Has to run at the start of a level, before anything is counted: PlayTime, UsedItems and the item
// counters in the events depend on it. It leaves the prevGame fields, didPlayerQuit,
// countFailStreak and the running totals such as TotalSpentCoin as they are, because those
// describe earlier games or more than one level.
void AppEventTempBox::InitGamePlay() {
  dateTimeGameStart = CP::LocalNow();
  listUsedBoosterOrder.clear();
  totalCollectCount = gameContinueCount = NumOfItemsAlreadyUsedInLevel = howManyMakeBlock5x1 = 0;
  GameUnMatchedMoveBlockCount = howManyMakeBlock2x2 = howManyMakeBlock3x3 = howManyMakeBlock4x1 = 0;
  UsedMoveCount = GetTokenCountInLevel = 0;
  CompleteToGetToken = false;
  // With NONE here, the first paid item of a level does not report an item from the previous level
  // as the one used right before it.
  itemTypeUsedRightBefore = BoosterType::NONE;
}

// Copies the stored values into memory and overwrites whatever the fields held. Flags are stored
// as integers, and exactly 1 counts as true. A key that was never written gives the default in the
// call.
void AppEventTempBox::LoadStored() {
  IsFirstLevelFail = store::GetInt("FirstLevelFail", 0) == 1;
  IsFirstLifeZero = store::GetInt("FirstLifeZero", 0) == 1;
  countFailStreak = store::GetInt("CountFailStreak", 0);
  DungeonOpenCount = store::GetInt("OCC_DungeonOpenCount", 0);
  FirstGetTokenTime = store::GetInt("OCC_FirstGetTokenTime", 0);
  TokenCountSwitch = store::GetInt("OCC_TokenCountSwitch", 0) == 1;
  // This counter starts at 1 when nothing is stored, unlike the others here, which start at 0.
  LevelCountForTokenTime = store::GetInt("OCC_LevelCountForTokenTime", 1);
  DungeonLevelPlayCount = store::GetInt("OCC_DungeonLevelPlayCount", 0);
  DungeonLevelFailCount = store::GetInt("OCC_DungeonLevelFailCount", 0);
  MidRewardCountInDungeon = store::GetInt("OCC_MidRewardCountInDungeon", 0);
  MidRewardCountInEvent = store::GetInt("OCC_MidRewardCountInEvent", 0);
  MidRewardFailedCount = store::GetInt("OCC_MidRewardFailedCount", 0);
}

// ---- the manager ----------------------------------------------------------------------------------

AppEventManager* AppEventManager::Instance() {
  // The object is created on the first call, and the language guarantees that this happens once
  // even with several threads. The pointer is never null, and the caller does not own it.
  static AppEventManager instance;
  return &instance;
}

// Sets the start of the session, from which the session seconds are counted, and loads the stored
// flags. It should run before senders that report session time or depend on a stored flag. Calling
// it again restarts the session time and replaces the loaded fields with their stored values.
void AppEventManager::Start() {
  startTimeAfterLogin = CP::UtcSecondsNow();
  m_TempBox.LoadStored();
}

// The common way out for app events. The value is optional and is passed on as given, and params
// may be null for an event without parameters.
void AppEventManager::Send(const std::string& name, std::optional<float> value, AppEventParams* params) {
  // The name is noted before SendAppEvent makes its checks, and the result of that call is not
  // used. An entry in `sent` therefore shows that a sender ran, not that the event was queued.
  sent.push_back(name);
  SendAppEvent(name, value, params);
}

// The counterpart of Send for attribution events. It writes to the same `sent` list, but the
// events do not pass through SendAppEvent, so neither its checks nor its version key apply to
// them.
void AppEventManager::Attribute(const std::string& name,
                                const std::vector<std::pair<std::string, std::string>>& values) {
  sent.push_back(name);
  AppsFlyerAppEvent(name, values);
}

// Returns false without queuing anything when the player is flagged as a cheater, the level editor
// is active or the Facebook SDK is not initialized. A dropped event is not kept for later. True
// means that the event was handed to the uploader, not that it has arrived.
bool AppEventManager::SendAppEvent(const std::string& appEventName, std::optional<float> valueToSum,
                                   AppEventParams* parameters) {
  if (isCheater) return false;
  // The callback is optional. It is tested for being set before it is called, and an unset one
  // counts as not being in the editor.
  if (isLevelEditor && isLevelEditor()) return false;
  if (!FacebookManager::SdkInitialized()) return false;
  // The version is added here, so the senders need not include it. This changes the caller's own
  // parameter object, and it happens only after the checks have passed.
  if (parameters) parameters->Set("VERSION_MOBILE_CLIENT", GlobalSetting::ConfigData.AppContentVersion);
  // The sink records the event and returns what the uploader then queues under "app". Both steps
  // belong together: without the second, the event would not reach the upload queue from here.
  AnalyticsUploader::Enqueue("app", AnalyticsSink::AppEvents().AppendAppEvent(appEventName, valueToSum, parameters));
  return true;
}

void AppEventManager::AppsFlyerAppEvent(const std::string& eventName,
                                        const std::vector<std::pair<std::string, std::string>>& eventValue) {
  Attribution::SendEvent(eventName, eventValue);
}

// Works the flag out afresh, so a player whose counts have dropped is cleared again. A single
// booster count of 1000 or more sets it; 999 does not. It runs at the start of a session, which
// means a count that passes the limit later has no effect until the next one.
void AppEventManager::CheckCheater() {
  isCheater = false;
  for (int count : PlayerDataManager::Instance()->BoosterCount)
    if (count >= 1000) isCheater = true;
}

// Makes an enumeration name readable. Identifiers cannot contain signs, so the names use x, y and
// z between underscores as markers. "Timed_Replenish__x__While_Gone" first becomes "Timed
// Replenish  x  While Gone", and replacing " x " then leaves "Timed Replenish : While Gone". The
// marker takes one space on either side with it, and the second underscore of a pair provides the
// space that remains.
std::string AppEventManager::GetLogTypeString(const std::string& enumString) {
  // "NULL" is what Pick returns for a value outside its table.
  if (enumString == "NULL") return "N/A";
  std::string s = enumString;
  for (char& c : s)
    if (c == '_') c = ' ';
  // The search goes on behind the inserted text, so a replacement is not scanned again and the
  // loop ends whatever the replacement contains.
  const auto replaceAll = [&s](const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
  };
  // This has to follow the change of underscores to spaces, because the markers are recognised by
  // the spaces around them.
  replaceAll(" x ", ":");
  replaceAll(" y ", "-");
  // An example is "Free__z_5_Moves_for_First_Time_Failure", which becomes "Free +5 Moves for First
  // Time Failure": the doubled underscore leaves a space before the plus, the single one leaves
  // none after it.
  replaceAll(" z ", "+");
  // This one name ends in an open "Level " and gets its number here. The number is one below the
  // current level: with CurrentLevelNo at 12 the text is "Auto Popup : Cleared Level 11". The
  // comparison uses the untouched argument, since s has already been rewritten.
  if (enumString == Name(FacebookLoginFromWhere::Auto_Popup__x__Cleared_Level_))
    s += std::to_string(PlayerDataManager::Instance()->CurrentLevelNo - 1);
  return s;
}

// Ids of zero or below stand for no level, which is what events outside a level can pass.
std::string AppEventManager::GetLevelPlayType(int gid) { return gid <= 0 ? "N/A" : "Normal"; }

std::string AppEventManager::GetLevelPlayTypeWithoutMapDataMain(int gid) {
  // The level record built here only to be dropped has no effect; the play type needs no record.
  return GetLevelPlayType(gid);
}

// Maps the number of a local notification to the id reported when it is opened. Numbers 1 to 4 and
// 104 to 128 form one series of retention days, from D00 to D28; three ranges of a hundred share
// one id each. Numbers outside these cases, such as 5 or 100, give an empty string. The numbers
// have to match those used when the notifications are scheduled.
std::string AppEventManager::GetLocalNotiPushID(int index) {
  switch (index) {
    case 1: return "RETENTION_D00";
    case 2: return "RETENTION_D01";
    case 3: return "RETENTION_D02";
    case 4: return "RETENTION_D03";
    case 6: return "LIFE_RESTORED_1";
    case 7: return "LIFE_LEFT_INBOX";
    case 8: return "LIFE_RESTORED_FULL";
    default: break;
  }
  // The day is the number less 100, so 104 gives "RETENTION_D04" and 128 gives "RETENTION_D28".
  // That carries on from case 4 above, which is D03. The longest result has 13 characters and fits
  // the buffer easily.
  if (index >= 104 && index <= 128) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "RETENTION_D%02d", index - 100);
    return buf;
  }
  if (index >= 200 && index <= 299) return "ENGAGEMENT_LUNCH_TIME";
  if (index >= 300 && index <= 399) return "ENGAGEMENT_DINNER_TIME";
  if (index >= 400 && index <= 499) return "ENGAGEMENT_BED_TIME";
  return "";
}

// ---- enumeration names ----------------------------------------------------------------------------

std::string AppEventManager::Name(SessionStartedAs v) {
  static const char* const n[] = {"Resumed", "Relaunched", "First_Launch"};
  return Pick(n, static_cast<int>(v));
}
std::string AppEventManager::Name(CoinCategory v) {
  static const char* const n[] = {"Null",          "InGameItem",     "Life",       "Move",
                                  "DailySpin",     "PlayBonusGame",  "EventPopup", "AutomaticPopup",
                                  "PreBooster",    "DailyBonusLevel", "RandomBox", "BonusBox"};
  return Pick(n, static_cast<int>(v));
}
// The underscores become spaces when the name passes through Text, so "Coin_Store_Popup" is
// reported as "Coin Store Popup".
std::string AppEventManager::Name(AdAccessedBy v) {
  static const char* const n[] = {
      "Life_Icon_from_Lobby", "No_more_life_Popup", "No_more_life_Automatic_Popup", "BounsLevelBall_from_Lobby",
      "BounsLevelBall_Automatic_Popup", "Levelball_from_Lobby", "GameStart_Automatic_Popup", "Coin_Store_Popup",
      "Coin_Store_Automatic_Popup", "Coin_ADReward_Popup", "AD_Booster_Icon_from_Ingame", "AD_Package_Popup",
      "AlienMessage", "OneCoin_RewardAD_Retry_popup", "AD_Help_Popup", "Level_Result_Popup", "LevelReward_Popup",
      "Guest_GameStartPopup_RankingUI", "LifeMessage", "StepSpinPopup", "StepSpinTutorialPopup",
      "Level_Clear_Click_Next_Button", "Game_Continue", "Game_Start_HV_Booster", "Game_Retry", "Game_Exit",
      "Game_Start", "Game_Fail", "Game_Clear", "DailySpin", "DailyFreeCoin", "Etc"};
  return Pick(n, static_cast<int>(v));
}
// Several of these names carry the x marker that GetLogTypeString turns into a colon.
// SendAppEventMISCUnexpectedRewardItem uses the raw name, in which the marker stays visible.
std::string AppEventManager::Name(ItemEarnedBy v) {
  static const char* const n[] = {
      "Initial_Coin_for_New_Player", "Timed_Replenish__x__While_Gone", "Timed_Replenish__x__While_Playing",
      "Free_Replenish__x__First_Time_No_More_Lives", "Free_Lives_for_New_Player", "Free_Replenish",
      "Initial_Water_for_New_Player", "Initial_Items_When_Unlocked", "Initial_Star_Candy_for_New_Player",
      "Level_Clear_Reward", "Viral_Alien", "Daily_Bonus_Level_Reward", "Purchased_with_Real_Money",
      "Purchased_with_Coins", "Bonus_Level_Reward", "Daily_Bonus", "Daily_Bonus_Double_Watch_AD", "Event_Reward",
      "CS_Reward", "Fanpange_Reward", "Welcome_Back_Bonus", "Become_a_Hero_Reward", "Facebook_Login_Reward",
      "Daily_Spin_Bonus", "AD_Watching_Reward", "Package_Product", "Fast_Level_Achievement_Reward", "Friends_Help",
      "Hard_Level_Reward", "Metagame__x__Tree_Reward", "Rating_Reward", "OneCoin", "Step_Spin_Bonus",
      "Reward_Life_Message", "Guest_Bonus", "Random_Box", "League", "Second_Level_Clear_Reward", "Quest_Reward",
      "Quest_All_Clear_Reward", "Step_Spin_Tutorial", "BonusBox", "Free_Coin", "Other_Reward"};
  return Pick(n, static_cast<int>(v));
}
std::string AppEventManager::Name(StageClearPopupClosedAction v) {
  static const char* const n[] = {"None", "Next", "Invite", "Close"};
  return Pick(n, static_cast<int>(v));
}
// The position also appears in the event, as the number in front of the text: Completed is at
// position 3 and is sent as "3. Completed".
std::string AppEventManager::Name(AdCompletedStepReached v) {
  static const char* const n[] = {"None", "Popup_Opened", "Clicked_ADWatching_Button", "Completed"};
  return Pick(n, static_cast<int>(v));
}
// The kind of popup shown, as opposed to the kind of product bought. The table for
// CoinPurchasedProductType has similar entries at different positions, so a number from one
// enumeration must not be used with the other.
std::string AppEventManager::Name(PurchaseTypeOfPopup v) {
  static const char* const n[] = {
      "Regual_Coin_Store", "Starter_Pack_Popup", "Cohort_Sale_Popup__x__2nd_Purchase", "Unlimited_Life_Pack",
      "Buyback_Pack", "Ingame_Item_Pack", "Push__x__1_More_Expensive_Proposal", "Push__x__1_More_Ingame_Item_Pack",
      "Push__x__1_Regular_Coin_Store", "Double_Coin_Store", "Step_Double_Coin_Store", "BoosterPackBomb",
      "BoosterPackHammer", "BoosterPackHBomb", "BoosterPackVBomb", "BoosterPackBomb2", "PeriodEventChristmasPack",
      "StepSalePackage", "Others"};
  return Pick(n, static_cast<int>(v));
}
// These positions start at 0, while SendAppEventPurchaseFunnelConversionRate numbers the steps
// from 1 and adds one.
std::string AppEventManager::Name(PurchaseReachedStep v) {
  static const char* const n[] = {"PopupOpened", "ClickedPurchaseButton", "Purchased"};
  return Pick(n, static_cast<int>(v));
}
std::string AppEventManager::Name(CoinPurchasedProductType v) {
  static const char* const n[] = {
      "Regular_Coin_Pack", "Starter_Pack_1", "Cohort_Sale_Pack", "Cohort_Bonus_Item_Pack", "Unlimited_Life_Pack",
      "Buyback_Pack", "Ingame_Item_Pack", "Push__x__1_More_Expensive_Proposal", "Push__x__1_More_Ingame_Item_Pack",
      "Push__x__1_Regular_Coin_Pack", "Double_Coin_Pack", "Step_Double_Coin_Pack", "Super_Sale_Coin_Pack",
      "BoosterPackBomb", "BoosterPackHammer", "BoosterPackHBomb", "BoosterPackVBomb", "BoosterPackBomb2",
      "PeriodEventChristmasPack", "Candy_Bundle", "Zoble_Bundle", "Sweet_Bundle", "VIP_Bundle", "VVIP_Bundle",
      "StepSalePack_1", "StepSalePack_2", "StepSalePack_3", "StepSalePack_4", "StepSalePack_5", "Etc"};
  return Pick(n, static_cast<int>(v));
}
std::string AppEventManager::Name(LifeAccessedBy v) {
  static const char* const n[] = {"Life_Icon_from_Lobby", "No_more_life_Automatic_Popup", "Message_Center",
                                  "Friends_Ranking_UI", "Etc"};
  return Pick(n, static_cast<int>(v));
}
std::string AppEventManager::Name(PlayerAction v) {
  static const char* const n[] = {"Game_Over", "Player_Did_Quit", "Terminated_Unfinished"};
  return Pick(n, static_cast<int>(v));
}
// The first name ends in an underscore on purpose of its use: GetLogTypeString compares against
// exactly this text and appends the level number. A change to the entry carries over there,
// because that method asks this table for it.
std::string AppEventManager::Name(FacebookLoginFromWhere v) {
  static const char* const n[] = {"Auto_Popup__x__Cleared_Level_", "Auto_Popup__x__No_More_Lives", "Title_Screen",
                                  "Message_Center", "Heart_Request_Popup", "Bonus_Level_Popup",
                                  "Leader_Board__x__Game_Start_Popup", "Leader_Board__x__Game_Result_Popup",
                                  "Leader_Board__x__Lobby_Popup", "Option_Popup", "Get_Help_Request_Popup", "ETC"};
  return Pick(n, static_cast<int>(v));
}
std::string AppEventManager::Name(GetPermissionActionType v) {
  static const char* const n[] = {"Impression", "Response_Confirm", "Response_Later"};
  return Pick(n, static_cast<int>(v));
}
std::string AppEventManager::Name(GetPermissionAccessedBy v) {
  static const char* const n[] = {"AcceptDialog",         "AutomaticPopup",        "InvitePopup", "LeaderBoard_GameStart",
                                  "LeaderBoard_GameEnd",  "LeaderBoard_LobbyIcon", "GetHelp",     "AskForLives",
                                  "MessageCenter",        "ETC"};
  return Pick(n, static_cast<int>(v));
}
// With a single entry, any value other than 0 gives "NULL".
std::string AppEventManager::Name(FreeMovePackPurchasedBy v) {
  static const char* const n[] = {"Free__z_5_Moves_for_First_Time_Failure"};
  return Pick(n, static_cast<int>(v));
}
std::string AppEventManager::Name(AdPlacement v) {
  static const char* const n[] = {"GameClear", "ETC"};
  return Pick(n, static_cast<int>(v));
}
// Boosters have their names outside this class, so this overload just forwards. It lets Name be
// used for them as for the other enumerations.
std::string AppEventManager::Name(BoosterType v) { return BoosterTypeName(v); }

// ---- session and player ---------------------------------------------------------------------------

void AppEventManager::SendAppEventDailyPlayerStatus() {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLAYER_LOGGED_IN_AS, P::PLATFORM});
  // The balance is read once and used for both the parameter and the event's value, so the two
  // agree.
  const int coin = PlayerDataManager::Instance()->Coin();
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(coin));
  Common(p, {P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_AVERAGE_PRICE_PER_PURCHASE,
             P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
             P::PLAYER_DATE_OF_INSTALL, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
             P::PLAYER_ITEM_REMAINS_MAGICHAMMER, P::PLAYER_ITEM_REMAINS_CANDYCRANE, P::PLAYER_ITEM_REMAINS_CANDYBOMB,
             P::PLAYER_NUMBER_OF_GAME_FRIENDS, P::PLAYER_DAYS_SINCE_LAST_SESSION_END, P::PLAYER_RESOURCE_REMAINS_WATER,
             P::PLAYER_RESOURCE_REMAINS_STARCANDY});
  Send("DAILY_PLAYER_STATUS_M_2", static_cast<float>(coin), &p);
}

// Begins the reporting of a session. The cheater check comes first, so its result already applies
// to this event. The two fields after it are updated whether or not the event is queued. The hours
// since the last session come from the caller and are not worked out here.
void AppEventManager::SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs) {
  CheckCheater();
  ++sessionStartSent;
  lastSessionStartHours = durationHour;
  AppEventParams p;
  Common(p, {P::PLATFORM, P::OS_VERSION, P::DEVICE_MODEL, P::SCREEN_RESOLUTION, P::PLAYER_UID, P::PLAYER_LOGGED_IN_AS,
             P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_DAYS_SINCE_INSTALL,
             P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
             P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::IS_FIRST_SESSION, P::DID_PLAYER_EVER_PAY, P::TIME_STAMP_DAY,
             P::TIME_STAMP_TIME_IN_A_DAY});
  p.Set("IS_PUSH_ALLOWED", T("N/A"));
  p.Set("PLAYER_HOURS_SINCE_LAST_SESSION_END", I(durationHour));
  p.Set("SESSION_STARTED_AS", Text(Name(sessionStartedAs)));
  const int ads = PlayerDataManager::Instance()->adsCount;
  p.Set("PLAYER_TOTAL_ADS_COUNT", I(ads));
  const int d = CP::GetDurationAfterAccountCreated();
  // A signed ratio of ads to days since install. More ads than days gives ads per day: 30 ads in
  // 10 days is 3. Otherwise it is the negative number of days per ad: 10 ads in 30 days is -3, and
  // equal numbers give -1. Both divisions are whole-number divisions. The tests for zero days and
  // zero ads have to stay in front, since they prevent a division by zero; no ads at all is marked
  // by -1000.
  const int loyalty = d == 0 ? 0 : ads == 0 ? -1000 : ads > d ? ads / d : -(d / ads);
  p.Set("ADS_LOYALTY", I(loyalty));
  Send("PLAYER_SESSION_START_M", std::nullopt, &p);
}

// The counter goes up with each call, even when SendAppEvent drops the event.
void AppEventManager::SendAppEventPlayerADSource() {
  ++adSourceSent;
  AppEventParams p;
  Common(p, {P::IS_ORGANIC_PRESUMABLY, P::AD_NETWORK, P::AD_CAMPAIGN_NAME, P::PLATFORM, P::PLAYER_UID,
             P::PLAYER_LOGGED_IN_AS, P::PLAYER_DATE_OF_INSTALL, P::DID_PLAYER_EVER_PAY});
  Send("SEGMENT_UA_SOURCE_M", std::nullopt, &p);
}

// Reports how long the player stayed in a scene and starts the measurement for the next one, so it
// belongs at the moment of leaving a scene.
void AppEventManager::SendAppEventTimeSpent(int sceneTypeWhere, int gid) {
  const long long secs = SecondsSince(m_TempBox.dateTimeSpendStart);
  // The timer restarts before the range check. If it did so only after a successful send, one
  // overlong stay would be added to the next scene and get that dropped as well.
  m_TempBox.dateTimeSpendStart = CP::LocalNow();
  // Stays of 0 to 599 whole seconds are sent. Longer ones, and negative ones after the clock was
  // set back, are dropped without a trace in `sent`.
  if (secs < 0 || secs >= 600) return;
  AppEventParams p;
  p.Set("TIME_SPENT_IN_SECOND", I(static_cast<int>(secs)));
  p.Set("WHERE", CP::GetWhereSceneType(sceneTypeWhere));
  Common(p, {P::ORIENTATION});
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_PLAY_TYPE}, gid);
  Common(p, {P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_PURCHASE,
             P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLATFORM});
  Send("TIME_SPENT_M_2", static_cast<float>(secs), &p);
}

// ---- levels ---------------------------------------------------------------------------------------

void AppEventManager::SendAppEventLevelStart(int gid, int prevPlayCount, int prevClearCount, int prevFailCount,
                                             int prevStar, int prevHighScore) {
  AppEventParams p;
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::LEVEL_PLAY_TYPE}, gid);
  Common(p, {P::PLATFORM});
  p.Set("PREVIOUSLY_PLAYED_COUNT", I(prevPlayCount));
  p.Set("PREVIOUSLY_CLEARED_COUNT", I(prevClearCount));
  p.Set("PREVIOUSLY_FAIL_COUNT", I(prevFailCount));
  p.Set("PREVIOUS_RECORD_NUMBER_OF_STARS", I(prevStar));
  p.Set("PREVIOUS_RECORD_HIGH_SCORE", I(prevHighScore));
  Common(p, {P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::PLAYER_DAYS_SINCE_INSTALL, P::BUFFS_APPLIED, P::TIME_STAMP_DAY,
             P::TIME_STAMP_TIME_IN_A_DAY});
  // The balance is read live, so it is the balance before the event only if the caller has not yet
  // changed the coins.
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(PlayerDataManager::Instance()->Coin()));
  Send("LEVEL_STARTED_M", std::nullopt, &p);
}

// Reports a cleared level, with the stars as the event's value. The earlier counts and stars come
// from m_TempBox and have to be the ones from before this clear; InitGamePlay does not set them.
void AppEventManager::SendAppEventLevelClear(int gid, int getStarCount, int getScore, int remainMoveCount) {
  const auto& box = m_TempBox;
  AppEventParams p;
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::IS_FIRST_CLEAR, G::LEVEL_PLAY_TYPE}, gid);
  p.Set("GAME_RESULT_NUMBER_OF_STARS", I(getStarCount));
  p.Set("GAME_RESULT_SCORE", I(getScore));
  p.Set("PREVIOUSLY_PLAYED_COUNT", I(box.prevGamePlayCount));
  p.Set("PREVIOUSLY_FAIL_COUNT", I(box.prevGameFailCount));
  p.Set("PREVIOUS_RECORD_NUMBER_OF_STARS", I(box.prevGameStar));
  p.Set("PLAYTIME_IN_SECONDS", I(PlayTime()));
  p.Set("NUMBER_OF_MOVES_LEFT", I(remainMoveCount));
  UsedItems(p);
  Common(p, {P::BUFFS_APPLIED, P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  p.Set("AREA_TUTORIAL", AreaTutorial());
  Send("LEVEL_CLEARED_M", static_cast<float>(getStarCount), &p);
}

// A second event for the same clear. It has the score as its value and reports whether the score
// is a record, but leaves out the play time and the area tutorial.
void AppEventManager::SendAppEventLevelClearScore(int gid, int getStarCount, int getScore, int remainMoveCount) {
  const auto& box = m_TempBox;
  AppEventParams p;
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE, G::IS_FIRST_CLEAR}, gid);
  p.Set("GAME_RESULT_NUMBER_OF_STARS", I(getStarCount));
  p.Set("GAME_RESULT_SCORE", I(getScore));
  p.Set("PREVIOUSLY_PLAYED_COUNT", I(box.prevGamePlayCount));
  p.Set("PREVIOUSLY_FAIL_COUNT", I(box.prevGameFailCount));
  p.Set("PREVIOUS_RECORD_NUMBER_OF_STARS", I(box.prevGameStar));
  // An earlier best of 0 counts as no record to beat and gives "N/A". Otherwise the new score has
  // to be higher: with a best of 5000, a score of 5001 gives "YES" and 5000 gives "NO". The field
  // must still hold the old best at this point.
  p.Set("IS_HIGH_SCORE", box.prevGameBestScore == 0 ? T("N/A") : YesNo(box.prevGameBestScore < getScore));
  p.Set("NUMBER_OF_MOVES_LEFT", I(remainMoveCount));
  UsedItems(p);
  Common(p, {P::BUFFS_APPLIED, P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  Send("LEVEL_CLEAR_SCORE_M", static_cast<float>(getScore), &p);
}

// Reports a failed level. The second argument is ignored. Unlike the clear events, this one sends
// the number of boosters used but not their names.
void AppEventManager::SendAppEventLevelFail(int gid, int, int getScore, int remainMoveCount, int remainingGoals) {
  const auto& box = m_TempBox;
  AppEventParams p;
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::LEVEL_PLAY_TYPE}, gid);
  p.Set("LEVEL_OBJECTIVE_LEFT", I(remainingGoals));
  p.Set("NUMBER_OF_ITEMS_USED", static_cast<int32_t>(box.listUsedBoosterOrder.size()));
  p.Set("GAME_RESULT_SCORE", I(getScore));
  p.Set("PLAYTIME_IN_SECONDS", I(PlayTime()));
  p.Set("NUMBER_OF_MOVES_LEFT", I(remainMoveCount));
  // -1 means the player quit and 0 means the player did not; any other value means quitting in
  // order to retry. The test for -1 has to come first, because the second test would match it too.
  p.Set("DID_PLAYER_QUIT", box.didPlayerQuit == -1 ? T("YES") : box.didPlayerQuit != 0 ? T("YES-retry") : T("NO"));
  p.Set("AREA_TUTORIAL", AreaTutorial());
  Common(p, {P::BUFFS_APPLIED, P::PLAYER_LIFE_REMAINS, P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  // The value is the share of the goals that was reached: 3 left of 12 gives 0.75. The casts keep
  // the division from being a whole-number one, which would give 0 for 3 of 12. Without a positive
  // total there is nothing to divide by, and 100 is sent.
  const float value = box.totalCollectCount <= 0
                          ? 100.f
                          : 1.f - static_cast<float>(remainingGoals) / static_cast<float>(box.totalCollectCount);
  Send("LEVEL_FAILED_M", value, &p);
}

// Sets the flag in the store and in memory before sending, so it stays set even if SendAppEvent
// drops the event. Whether this really is the first failure is not tested here; the caller has to
// look at IsFirstLevelFail first. The event's value is the level id.
void AppEventManager::SendAppEventFirstTimeLevelFailed(int gid) {
  store::SetInt("FirstLevelFail", 1);
  m_TempBox.IsFirstLevelFail = true;
  AppEventParams p;
  Common(p, {P::PLAYER_LOGGED_IN_AS, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_LOGIN,
             P::PLAYER_LEVEL_HIGHEST_PLAYABLE});
  Level(p, {G::LEVEL_NUMBER, G::STAGE_NUMBER}, gid);
  Common(p, {P::DID_PLAYER_EVER_PAY, P::IS_FIRST_SESSION, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY});
  Send("FIRST_TIME_LEVEL_FAILED_M", static_cast<float>(gid), &p);
}

void AppEventManager::SendAppEventLevelResetWithoutUsingMove(int gid) {
  AppEventParams p;
  Common(p, {P::PLATFORM, P::PLAYER_LIFE_REMAINS, P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL,
             P::PLAYER_DAYS_SINCE_LAST_SESSION_END, P::PLAYER_LOGGED_IN_AS});
  Level(p, {G::LEVEL_NUMBER, G::STAGE_NUMBER, G::LEVEL_GAME_MODE}, gid);
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(PlayerDataManager::Instance()->Coin()));
  Send("LEVEL_RESET_WITHOUT_USING_MOVE_M", std::nullopt, &p);
}

// Reports how the result popup was closed. The action has to be put into m_TempBox beforehand;
// with None there is nothing to report and no event is sent. Closing is reported as "X".
void AppEventManager::SendAppEventPopupLevelCleared() {
  const auto action = m_TempBox.stageClearedPopupClosedAction;
  if (action == StageClearPopupClosedAction::None) return;
  AppEventParams p;
  p.Set("PLAYER_ACTION", action == StageClearPopupClosedAction::Next     ? T("Next")
                         : action == StageClearPopupClosedAction::Invite ? T("Invite")
                                                                         : T("X"));
  p.Set("PREVIOUSLY_PLAYED_COUNT", I(m_TempBox.prevGamePlayCount));
  Send("POPUP_LEVEL_CLEARED", 0.f, &p);
}

// Sums up the moves without a match over one level. A level without such moves sends nothing, so
// this event cannot be used to count levels. The counters come from m_TempBox and must be read
// before InitGamePlay clears them for the next level.
void AppEventManager::SendAppEventMISCUnMatchedMove(int resultReason, int gid) {
  const int count = m_TempBox.GameUnMatchedMoveBlockCount;
  if (count == 0) return;
  AppEventParams p;
  p.Set("HOW_MANY_TIMES", I(count));
  // The reason is 2 for a dropped level and 1 for a cleared one; any other number is taken as a
  // failure.
  p.Set("FINISHED_LEVEL_AS", resultReason == 2 ? T("Dropped") : resultReason == 1 ? T("Cleared") : T("Failed"));
  Common(p, {P::PLAYER_UID});
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER}, gid);
  Common(p, {P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  p.Set("USED_HOW_MANY_MOVES", I(m_TempBox.UsedMoveCount));
  Common(p, {P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT});
  Send("MISC_PERFORM_UNMATCHED_MOVE_M", static_cast<float>(count), &p);
}

// Sent with the number of shuffles as its value. It does not test for zero, so a caller that wants
// no event for a level without shuffles has to check that itself.
void AppEventManager::SendAppEventShuffleOccurred(int gid, bool isClearStage, int shuffleCount) {
  AppEventParams p;
  Common(p, {P::BUFFS_APPLIED, P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE, G::IS_THIS_LEVEL_EVER_CLEARED},
        gid);
  p.Set("HOW_MANY_TIMES", I(shuffleCount));
  p.Set("DID_CLEAR", YesNo(isClearStage));
  p.Set("NUMBER_OF_ITEMS_USED", static_cast<int32_t>(m_TempBox.listUsedBoosterOrder.size()));
  Send("MISC_SHUFFLE_OCCURRED_M", static_cast<float>(shuffleCount), &p);
}

void AppEventManager::SendAppEventCreateSpecialBlock(int gid, bool isClearStage) {
  AppEventParams p;
  Common(p, {P::BUFFS_APPLIED, P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE, G::IS_THIS_LEVEL_EVER_CLEARED},
        gid);
  p.Set("DID_CLEAR", YesNo(isClearStage));
  p.Set("NUMBER_OF_ITEMS_USED", static_cast<int32_t>(m_TempBox.listUsedBoosterOrder.size()));
}

void AppEventManager::SendAppEventPreBoosterUsed(int gid, int boosterTypeIndex) {
  AppEventParams p;
  Common(p, {P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL, P::DID_PLAYER_EVER_PAY,
             P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::BUFFS_APPLIED});
  // The index selects one of three fixed texts. An index outside 0 to 2 still sends the event,
  // with an empty type.
  p.Set("BOOSTER_TYPE", boosterTypeIndex == 0   ? T("+3 MOVE")
                        : boosterTypeIndex == 1 ? T("2*2 block +2")
                        : boosterTypeIndex == 2 ? T("3*3 block +2")
                                                : T(""));
  Level(p, {G::LEVEL_NUMBER}, gid);
  Send("PREBOOSTER_USED", std::nullopt, &p);
}

// ---- ads ------------------------------------------------------------------------------------------

void AppEventManager::SendAppEventShowIntetstitialAD(AdAccessedBy adAccessedBy) {
  AppEventParams p;
  Common(p, kAdList);
  p.Set("ACCESSED_BY", Text(Name(adAccessedBy)));
  Send("INTERSTITIAL_AD_WATCHING_M", std::nullopt, &p);
}

void AppEventManager::SendAppEventAdCompleteSimple(AdAccessedBy adAccessedBy) {
  AppEventParams p;
  // The loop is written out here so that the coin balance can be set directly after WHERE, in the
  // middle of the shared list. The balance is the computed one, while the two larger ad events
  // take it from an argument.
  for (P t : kAdList) {
    CP::SetParam(p, t);
    if (t == P::WHERE) CP::SetParam(p, P::PLAYER_COIN_BALANCE_BEFORE_EVENT);
  }
  p.Set("ACCESSED_BY", Text(Name(adAccessedBy)));
  Send("REWARD_AD_WATCHING_COMPLETED_SIMPLE", std::nullopt, &p);
}

// Reports a finished reward ad. The first two arguments are ignored. The balance comes from the
// caller, so the event can be sent after the reward has been credited and still show the amount
// from before.
void AppEventManager::SendAppEventAdCompleted(int, int beforeCoin, AdRewardType adRewardType, int rewardCount,
                                              AdAccessedBy adAccessedBy) {
  AppEventParams p;
  Common(p, kAdList);
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(beforeCoin));
  if (ShownToEtc(adRewardType)) p.Set("SHOWN_TO_WHOM", T("ETC"));
  p.Set("ACCESSED_BY", Text(Name(adAccessedBy)));
  // Reads a stored flag that this method does not set. If the first ad is to be reported with
  // "NO", the flag has to be written after this call.
  p.Set("DID_PLAYER_EVER_WATCH_AD", YesNo(store::GetInt("DID_PLAYER_EVER_WATCH_AD", 0) != 0));
  const auto [type, specific] = RewardTexts(adRewardType, rewardCount);
  p.Set("AD_REWARD_TYPE", type);
  p.Set("AD_REWARD_TYPE_SPECIFIC", specific);
  Send("REWARD_AD_WATCHING_COMPLETED_M_7", std::nullopt, &p);
}

// Reports how far the player got with an offer to watch an ad. The value is 1 for a completed ad
// and 0 for an earlier step, so its average over the events is the conversion rate. That holds if
// one event is sent per offer, with the last step reached.
void AppEventManager::SendAppEventAdWatchingFunnel(AdCompletedStepReached step, int popupOpenDurationTimeSec, int,
                                                   int beforeCoin, AdRewardType adRewardType, int rewardCount,
                                                   AdAccessedBy adAccessedBy) {
  AppEventParams p;
  Common(p, kAdList);
  if (ShownToEtc(adRewardType)) p.Set("SHOWN_TO_WHOM", T("ETC"));
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(beforeCoin));
  p.Set("TIME_ELAPSED_SINCE_POPUP_OPENED", I(popupOpenDurationTimeSec));
  p.Set("DID_PLAYER_EVER_WATCH_AD", YesNo(store::GetInt("DID_PLAYER_EVER_WATCH_AD", 0) != 0));
  p.Set("ACCESSED_BY", Text(Name(adAccessedBy)));
  const auto [type, specific] = RewardTexts(adRewardType, rewardCount);
  p.Set("AD_REWARD_TYPE", type);
  p.Set("AD_REWARD_TYPE_SPECIFIC", specific);
  // The step's own number goes in front of its name, as in "2. Clicked ADWatching Button", which
  // makes the texts sort in the order of the steps.
  p.Set("AD_COMPLETED_STEP_REACHED", std::to_string(static_cast<int>(step)) + ". " + Text(Name(step)));
  Send("REWARD_AD_CONVERSION_RATE_M_7", step == AdCompletedStepReached::Completed ? 1.f : 0.f, &p);
}

void AppEventManager::SendAppsFlyerEventRewardADRequest(AdPlacement a) {
  Attribute("ca_ad_rv_requested", {{"ca_scene", Name(a)}});
}
// Sends two attribution events: the start of the rewarded ad and a general impression of the type
// "Rewarded". The impression is therefore counted at the start of the ad, not at its completion.
void AppEventManager::SendAppsFlyerEventRewardADInitiated(AdPlacement a) {
  Attribute("ca_ad_rv_initiated", {{"ca_scene", Name(a)}});
  SendAppsFlyerADImpression("Rewarded");
}
void AppEventManager::SendAppsFlyerADImpression(const std::string& adType) {
  Attribute("af_ad_impression", {{"af_ad_type", adType}});
}
void AppEventManager::SendAppsFlyerEventRewardADCompleted(AdPlacement a) {
  Attribute("ca_ad_rv_completed", {{"ca_scene", Name(a)}});
}
void AppEventManager::SendAppsFlyerEventRewardADPrompt(AdPlacement a) {
  Attribute("ca_ad_rv_prompt", {{"ca_scene", Name(a)}});
}
void AppEventManager::SendAppsFlyerEventInterstitalADReqeust(AdPlacement a) {
  Attribute("ca_ad_interstitial_requested", {{"ca_scene", Name(a)}});
}
// Sends the impression event for the scene and the general one with the type "Interstitial".
// Callers should not add a call of SendAppsFlyerADImpression, or the ad is counted twice.
void AppEventManager::SendAppsFlyerEventInterstitalADCompleted(AdPlacement a) {
  Attribute("ca_ad_interstitial_impression", {{"ca_scene", Name(a)}});
  SendAppsFlyerADImpression("Interstitial");
}
void AppEventManager::SendAppsFlyerEventInterstitalADExit(AdPlacement a) {
  Attribute("ca_ad_interstitial_exit", {{"ca_scene", Name(a)}});
}

// ---- age gate, social -----------------------------------------------------------------------------

void AppEventManager::SendAppEventAgeGateStart() {
  AppEventParams p;
  Common(p, kAgeGateList);
  Send("PLAYER_AGE_GATE_START", std::nullopt, &p);
}

void AppEventManager::SendAppEventAgeGateResponse(int age) {
  AppEventParams p;
  Common(p, kAgeGateList);
  // The age is limited to 0 to 100, so an entry of 130 is reported as 100 and a negative one as 0.
  // The unlimited number does not reach the event.
  p.Set("PLAYER_AGE", I(std::clamp(age, 0, 100)));
  Send("PLAYER_AGE", std::nullopt, &p);
}

void AppEventManager::SendAppEventGetPermissionFriendList(GetPermissionActionType actionType) {
  AppEventParams p;
  p.Set("ACTION_TYPE", Name(actionType));
  p.Set("ACCESSED_BY", Name(m_TempBox.permissionAccessedBy));
  Common(p, {P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
             P::PLAYER_DAYS_SINCE_INSTALL, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_UID,
             P::SESSION_TIME_IN_SECONDS});
  // No event carries these parameters; the step is only noted for whoever reads `sent`.
  sent.push_back("GetPermissionFriendList:" + Name(actionType));
}

void AppEventManager::SendAppEventGetPermissionPublish(GetPermissionActionType actionType) {
  AppEventParams p;
  p.Set("ACTION_TYPE", Name(actionType));
  Common(p, {P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
             P::PLAYER_DAYS_SINCE_INSTALL, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_UID,
             P::SESSION_TIME_IN_SECONDS});
  // Showing the popup gives 1, and both answers, confirm and later, give -1. ACTION_TYPE is needed
  // to tell the answers apart.
  Send("FB_API_POPUP_POSTING_M", actionType == GetPermissionActionType::Impression ? 1.f : -1.f, &p);
}

// Describes a Facebook login from fields in m_TempBox that have to be filled in during the login:
// the type, the two account flags and the place it was started from.
void AppEventManager::SendAppEventLoginWithFacebook() {
  const auto& box = m_TempBox;
  static const char* const types[] = {"Played as Guest", "Never Played Before", "Synced with Other FB ID",
                                      "Existing Account"};
  AppEventParams p;
  // The range is tested before the table is read, so an unset or unknown type gives "N/A".
  p.Set("LOGGED_IN_TYPE", box.loggedInType >= 0 && box.loggedInType < 4 ? T(types[box.loggedInType]) : T("N/A"));
  // An account counts as existing only if the flag is exactly 1. Any other value, including one
  // that stands for unknown, is reported as new; the next line works the same way.
  p.Set("IS_FACEBOOK_ACCOUNT_NEW", YesNo(box.isExistFacebookAcount != 1));
  p.Set("IS_PLAYER_ACCOUNT_NEW", YesNo(box.isExistPlayerAccount != 1));
  p.Set("FROM_WHERE", Text(Name(box.fbLoginWhere)));
  Common(p, {P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY});
  Send("LOGGED_IN_WITH_FACEBOOK_ACCOUNT_M", std::nullopt, &p);
}

// ---- lives, misc, push, rating --------------------------------------------------------------------

void AppEventManager::SendAppEventFreeMovePackPurchased(int gid, int moveCount, int userCoinBefore,
                                                        FreeMovePackPurchasedBy by) {
  AppEventParams p;
  Common(p, {P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL,
             P::DID_PLAYER_EVER_PAY, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
             P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::PLAYER_UID});
  Level(p, {G::LEVEL_NUMBER, G::STAGE_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE}, gid);
  p.Set("NUMBER_OF_MOVES_GIVEN", I(moveCount));
  p.Set("PURCHASED_BY", Text(Name(by)));
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  Send("FREE_MOVE_PACK_PURCHASED_M", std::nullopt, &p);
}

// Follows the same pattern as SendAppEventFirstTimeLevelFailed: the flag is stored before sending,
// and the caller has to test IsFirstLifeZero. The level keys describe the gid passed in, while the
// event's value is the player's current level, and the two can differ.
void AppEventManager::SendAppEventFirstTimeNoMoreLives(int gid) {
  store::SetInt("FirstLifeZero", 1);
  m_TempBox.IsFirstLifeZero = true;
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLAYER_LOGGED_IN_AS, P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL,
             P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  Level(p, {G::LEVEL_NUMBER_LAST_PLAYED, G::STAGE_NUMBER_LAST_PLAYED}, gid);
  p.Set("COUNT_FAIL_STREAK", I(m_TempBox.countFailStreak));
  Common(p, {P::IS_FIRST_SESSION, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY, P::SESSION_COUNT_CLEAR,
             P::SESSION_COUNT_FAIL});
  Send("FIRST_TIME_NO_MORE_LIVES_M", static_cast<float>(PlayerDataManager::Instance()->CurrentLevelNo), &p);
}

// The value is the number of lives received. SendAppEventLifeConsumed sends -1, so the two events
// can be added up to a balance.
void AppEventManager::SendAppEventLifeEarned(int getLife, ItemEarnedBy earnedBy) {
  AppEventParams p;
  p.Set("EARNED_BY", Text(Name(earnedBy)));
  p.Set("HOW_MANY_LIVES", I(getLife));
  Common(p, {P::PLAYER_DAYS_SINCE_INSTALL, P::SESSION_COUNT_PLAY, P::PLAYER_UID, P::TIME_STAMP_DAY,
             P::TIME_STAMP_TIME_IN_A_DAY});
  Send("LIFE_EARNED_M", static_cast<float>(getLife), &p);
}

// One call stands for one lost life, whatever the action was; the value is fixed at -1.
void AppEventManager::SendAppEventLifeConsumed(PlayerAction playerAction, int gid) {
  AppEventParams p;
  p.Set("PLAYER_ACTION", Text(Name(playerAction)));
  Level(p, {G::LEVEL_NUMBER, G::STAGE_NUMBER}, gid);
  Common(p, {P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_TOTAL_PURCHASE_COUNT});
  Send("LIFE_CONSUMED_M", -1.f, &p);
}

void AppEventManager::SendAppEventLifePurchased(int getLife, int userCoinBefore, int price, int lastPlayedLevel) {
  // Has three states: 0 is a failed last level, 1 a cleared one, and anything else is reported as
  // "N/A".
  const int clear = m_TempBox.didClearLastPlayedLevel;
  AppEventParams p;
  p.Set("HOW_MANY_LIVES", I(getLife));
  p.Set("PRICE_IN_COIN", I(price));
  p.Set("DID_CLEAR_LAST_PLAYED_LEVEL", clear == 0 ? T("NO") : clear == 1 ? T("YES") : T("N/A"));
  Level(p, {G::STAGE_NUMBER_LAST_PLAYED, G::LEVEL_NUMBER_LAST_PLAYED}, lastPlayedLevel);
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  Common(p, {P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
             P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
             P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  Send("LIFE_PURCHASED_M", static_cast<float>(getLife), &p);
}

// The streak of failures comes from m_TempBox and is not changed here. To report the full streak,
// the last failure has to be counted before this call.
void AppEventManager::SendAppEventLifeNoMoreLives(int lastPlayedLevel) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
             P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_DAYS_SINCE_LAST_LOGIN,
             P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  Level(p, {G::STAGE_NUMBER_LAST_PLAYED, G::LEVEL_NUMBER_LAST_PLAYED}, lastPlayedLevel);
  p.Set("COUNT_FAIL_STREAK", I(m_TempBox.countFailStreak));
  Common(p, {P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY, P::SESSION_COUNT_CLEAR, P::SESSION_COUNT_FAIL});
  Send("LIFE_NO_MORE_LIVES_M", std::nullopt, &p);
}

// Reports a request for lives. The place it came from is read from askLifeAccessedBy, which has to
// be set when the dialog opens. The value is the number of friends asked.
void AppEventManager::SendAppEventLifeRequestToFriends(int requestCount, int requestAvailableCount, int isAll,
                                                       bool isManualSelect) {
  AppEventParams p;
  Common(p, {P::PLAYER_DAYS_SINCE_INSTALL, P::WHERE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::SESSION_COUNT_PLAY,
             P::DID_PLAYER_EVER_PAY, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_UID});
  p.Set("ACCESSED_BY", Text(Name(m_TempBox.askLifeAccessedBy)));
  // isAll is 1 or 0 for a chosen option and -1 if there was no such option. In the last case the
  // manual selection on the next line is "N/A" too, whatever isManualSelect says.
  p.Set("IS_ALL_OPTION_SELECTED", isAll == 1 ? T("YES") : isAll == 0 ? T("NO") : T("N/A"));
  p.Set("DID_SELECTED_FRIENDS_MANUALY", isAll == -1 ? T("N/A") : YesNo(isManualSelect));
  p.Set("NUMBER_OF_FRIENDS_TO_SEND", I(requestCount));
  p.Set("NUMBER_OF_FRIENDS_AVAILABLE_TO_SEND", I(requestAvailableCount));
  Send("LIFE_REQUEST_SENT_M", static_cast<float>(requestCount), &p);
}

void AppEventManager::SendAppEventLifeSendSent(int sentCount, int sentAvailableCount, int isCheckAll) {
  AppEventParams p;
  Common(p, {P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY, P::TIME_STAMP_DAY,
             P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_UID});
  p.Set("ACCESSED_BY", Text(Name(m_TempBox.sendLifeAccessedBy)));
  p.Set("IS_ALL_OPTION_SELECTED", isCheckAll == 1 ? T("YES") : isCheckAll == 0 ? T("NO") : T("N/A"));
  // There is no separate argument for a manual selection here, so it is derived as the opposite of
  // the "all" option: 0 gives "YES" and 1 gives "NO".
  p.Set("DID_SELECTED_FRIENDS_MANUALY", isCheckAll == 0 ? T("YES") : isCheckAll == 1 ? T("NO") : T("N/A"));
  p.Set("NUMBER_OF_FRIENDS_TO_SEND", I(sentCount));
  p.Set("NUMBER_OF_FRIENDS_AVAILABLE_TO_SEND", I(sentAvailableCount));
  Send("LIFE_SEND_SENT_M", static_cast<float>(sentCount), &p);
}

void AppEventManager::SendAppEventMISCWorldMapObjectClicked(int episodeNo, const std::string& clickedObjectName) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  p.Set("EPISODE_NUMBER", I(episodeNo));
  p.Set("OBJECT_NUMBER", clickedObjectName);
  Common(p, {P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY, P::SESSION_COUNT_FAIL, P::PLAYER_LIFE_REMAINS});
  Send("MISC_WORLD_MAP_OBJECT_CLICKED_M", std::nullopt, &p);
}

void AppEventManager::SendAppEventMISCUseIOSShortcutItemMenu(int shortCutIndex) {
  // The empty first entry lets the shortcut's number, which starts at 1, be used as the index. The
  // check below has to stay in front of the access, because it is what keeps the index within the
  // table.
  static const char* const names[] = {"", "Play Now", "Message Center", "Star Ranking"};
  if (shortCutIndex < 1 || shortCutIndex > 3) return;
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY,
             P::SESSION_COUNT_FAIL, P::PLAYER_LIFE_REMAINS});
  p.Set("SHORT_CUT_MENU_NAME", T(names[shortCutIndex]));
  Send("MISC_IOS_SHORTCUT_MENU_START_M", std::nullopt, &p);
}

void AppEventManager::SendAppEventMISCExceptionGretelsTreeTutorial() {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_COIN_BALANCE_BEFORE_EVENT,
             P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::SESSION_COUNT_PLAY,
             P::PLAYER_RESOURCE_REMAINS_WATER, P::PLAYER_RESOURCE_REMAINS_STARCANDY});
  Send("MISC_TREE_TUTORIAL_PROBLEM_M", std::nullopt, &p);
}

// Reports the player's answer to the update popup, with the value 1 if the button was pushed. It
// also clears isOpenedUpdatePopup, even if the event is dropped, so the popup counts as closed
// afterwards.
void AppEventManager::SendAppEventMISCUpdatePopup(bool DidPushUpdateButton) {
  AppEventParams p;
  Common(p, {P::PLAYER_LOGGED_IN_AS, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLATFORM});
  p.Set("IS_FORCED_UPDATE", YesNo(m_TempBox.forceUpdate));
  p.Set("DID_PUSH_UPDATE_BUTTON", YesNo(DidPushUpdateButton));
  m_TempBox.isOpenedUpdatePopup = false;
  Send("MISC_UPDATE_POPUP_M", DidPushUpdateButton ? 1.f : 0.f, &p);
}

void AppEventManager::SendAppEventMISCUnexpectedRewardItem(int rewardItemIndex, ItemEarnedBy earnedBy) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LOGGED_IN_AS, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
             P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY, P::PLATFORM});
  // Uses the raw name without Text, so the value keeps its underscores, as in "Daily_Bonus", and
  // does not equal the EARNED_BY text of other events for the same source.
  p.Set("WHAT_FEATURE", Name(earnedBy));
  p.Set("INDEX", std::to_string(rewardItemIndex));
  p.Set("SPECIFIC_APP_VERSION", GlobalSetting::ConfigData.AppVersion);
  Send("MISC_UNEXPECTED_REWARD_M", std::nullopt, &p);
}

// The value repeats the count of offline plays, and nothing is reset here. Clearing the count
// after a report is up to the caller.
void AppEventManager::SendAppEventMISCOfflinePlayOccured(int playOfflineCount) {
  AppEventParams p;
  Common(p, {P::PLAYER_LOGGED_IN_AS, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE,
             P::DID_PLAYER_EVER_PAY, P::PLAYER_UID, P::PLATFORM});
  p.Set("HOW_MANY_PLAYS_OFFINE", I(playOfflineCount));
  Send("MISC_OFFLINE_PLAY_OCCURED_M", static_cast<float>(playOfflineCount), &p);
}

// Closing the popup is step 1 with the value 0; otherwise the download button was clicked, which
// is step 2 with the value 1. One event per popup makes the average the conversion rate.
void AppEventManager::SendAppEventQuorvaneCrossPromotionConversionRate(bool isClose, const std::string& accessBy) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::SESSION_COUNT_PLAY, P::PLAYER_DAYS_SINCE_INSTALL,
             P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::PLAYER_HOURS_SINCE_LAST_SESSION_END,
             P::PLAYER_DAYS_SINCE_LAST_SESSION_END, P::DID_PLAYER_EVER_PAY, P::PLATFORM, P::PLAYER_LOGGED_IN_AS});
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(PlayerDataManager::Instance()->Coin()));
  // The legacy cross-promotion never opens, so it names no promoted game.
  p.Set("GAME_NAME", T(""));
  p.Set("ACCESSED_BY", accessBy);
  p.Set("CROSSPROMOTION_STEP_REACHED", isClose ? T("1. Popup Opened") : T("2.Clicked Download Button"));
  Send("CROSS_PROMOTION_CONVERSION_RATE_M", isClose ? 0.f : 1.f, &p);
}

// Works like the other conversion events: 1 if the update button was pushed, 0 if the slide was
// merely shown. The latest version is the one the caller got from the store.
void AppEventManager::SendAppEventMISCUpdateSlideConversionRate(bool DidUpdate, const std::string& storeVersion) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
             P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::PLATFORM, P::PLAYER_LOGGED_IN_AS, P::DID_PLAYER_EVER_PAY});
  p.Set("UPDATED_COMPLETED_STEP_REACHED", DidUpdate ? T("2. Push Update Button") : T("1. Update Slide Shown"));
  p.Set("VERSION_MOBILE_LATEST", storeVersion);
  Send("MISC_UPDATE_SLIDE_CONVERSION_RATE_M", DidUpdate ? 1.f : 0.f, &p);
}

void AppEventManager::SendAppEventMISCTryToQuitByBackButton() {
  AppEventParams p;
  Common(p, kQuitList);
  Send("MISC_TRY_TO_QUIT_BY_BACK_BUTTON_M", std::nullopt, &p);
}

void AppEventManager::SendAppEventMISCPlayerRespondToQuitPopup(const std::string& respond) {
  AppEventParams p;
  Common(p, kQuitList);
  p.Set("PLAYER_RESPONSE", respond);
  // Two answers count as leaving the game. The comparison is exact, so the caller has to pass
  // these very texts; a different spelling or a translated label gives 0.
  Send("MISC_PLAYER_RESPOND_TO_QUIT_POPUP_M", respond == "Quit" || respond == "Back Button" ? 1.f : 0.f, &p);
}

// Reports a remote notification that was opened, including the extra data it carried. remotePushAs
// has to be set before, since it decides which player keys are added.
void AppEventManager::SendAppEventPushRemoteNoti(const std::string& pushId, const std::string& title,
                                                 const std::string& message,
                                                 const std::vector<std::pair<std::string, std::string>>& dict) {
  AppEventParams p;
  p.Set("PUSH_ID", pushId.empty() ? T("N/A") : pushId);
  p.Set("PUSH_TITLE", title);
  p.Set("PUSH_MESSAGE", message);
  // A pair such as "campaign" and "a" becomes PUSH_JSON_PARAM_CAMPAIGN with the value "a". Two
  // keys that differ only in case end up under the same name.
  for (const auto& [k, v] : dict) {
    std::string upper = k;
    // The cast to unsigned char is required: std::toupper is undefined for negative values, which
    // a plain char can have for bytes outside ASCII.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    p.Set("PUSH_JSON_PARAM_" + upper, v);
  }
  p.Set("SESSION_STARTED_AS", Text(Name(m_TempBox.remotePushAs)));
  // The keys about level, payments and account are added only if the game was resumed. For a
  // relaunch or a first launch they are missing from the event, so a reader of the data has to
  // expect both forms.
  if (m_TempBox.remotePushAs == SessionStartedAs::Resumed)
    Common(p, {P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
               P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_UID, P::PLAYER_LOGGED_IN_AS,
               P::PLAYER_DAYS_SINCE_LAST_PURCHASE});
  Common(p, {P::PLAYER_DAYS_SINCE_INSTALL, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLATFORM,
             P::PLAYER_HOURS_SINCE_LAST_SESSION_END, P::PLAYER_DAYS_SINCE_LAST_SESSION_END});
  Send("PUSH_NOTI_GLOBAL_OPENED_M", std::nullopt, &p);
}

void AppEventManager::SendAppEventPushNoti(int index, const std::string& message) {
  AppEventParams p;
  // An index that GetLocalNotiPushID does not know gives an empty id here, while the remote event
  // above replaces an empty id by "N/A".
  p.Set("PUSH_ID", GetLocalNotiPushID(index));
  p.Set("PUSH_MESSAGE", message);
  Common(p, {P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY,
             P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_TOTAL_SPENT_IN_DOLLAR,
             P::PLAYER_TOTAL_PURCHASE_COUNT, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_UID,
             P::PLAYER_LOGGED_IN_AS, P::PLATFORM, P::PLAYER_HOURS_SINCE_LAST_SESSION_END,
             P::PLAYER_DAYS_SINCE_LAST_SESSION_END});
  Send("PUSH_NOTI_LOCAL_OPENED_M", std::nullopt, &p);
}

// Has no parameters at all, which is why Send and SendAppEvent have to accept a null pointer. The
// version key is missing from this event for the same reason.
void AppEventManager::SendAppEventPreBoosterBuyAndStock() { Send("PREBOOSTER_BUY_AND_STOCK", 1.f, nullptr); }

// Sent when the player has answered the question about a level; the value is 1 for good and 0 for
// bad. The companion event below covers whether there was an answer at all.
void AppEventManager::SendAppEventLevelRatingAnswer(int gid, bool isGood, int getStar) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL, P::PREVIOUSLY_FAIL_COUNT});
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER}, gid);
  p.Set("HOW_MANY_STARS", I(getStar));
  p.Set("WHAT_BUTTON_CLICKED", isGood ? T("GOOD") : T("BAD"));
  Send("LEVEL_RATING_ANSWER_M", isGood ? 1.f : 0.f, &p);
}

void AppEventManager::SendAppEventLevelRatingConversionRate(int gid, bool isRespond, int getStar) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::PLAYER_DAYS_SINCE_INSTALL, P::PREVIOUSLY_FAIL_COUNT});
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER}, gid);
  p.Set("DID_PLAYER_RESPOND", YesNo(isRespond));
  p.Set("HOW_MANY_STARS", I(getStar));
  Send("LEVEL_RATING_CONVERSION_RATE_M", isRespond ? 1.f : 0.f, &p);
}

void AppEventManager::SendAppEventRandomBoxClosedByX() {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::PLATFORM, P::SESSION_TIME_IN_MINUTES, P::PLAYER_LOGGED_IN_AS,
             P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
             P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  Send("RANDOMBOX_CLOSED_BY_X", std::nullopt, &p);
}

// ---- coins, items, purchases ----------------------------------------------------------------------

namespace {
// The first purchase is recognised by a pay count that is still 0. The purchase events therefore
// have to be sent before the current payment is added to PayCount; afterwards the answer would be
// "NO" for a first purchase too.
std::string FirstTimeText() { return PlayerDataManager::Instance()->PayCount == 0 ? "YES" : "NO"; }
// The product type is not an argument of the purchase events but is taken from m_TempBox, so it
// has to be set before any of them. The marker is resolved as well: "Push__x__1_Regular_Coin_Pack"
// is sent as "Push : 1 Regular Coin Pack".
std::string ProductText() { return M::GetLogTypeString(M::Name(M::m_TempBox.coinProductType)); }
}  // namespace

// Reports coins bought with real money and has the number of coins as its value.
// SendAppEventPurchased describes the same kind of purchase with the price as its value, so one
// can be summed for coins and the other for revenue.
void AppEventManager::SendAppEventCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                                float priceDollar) {
  AppEventParams p;
  Common(p, {P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  Common(p, {P::PLAYER_LIFE_REMAINS, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
             P::PLAYER_DAYS_SINCE_LAST_LOGIN, P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
             P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  Level(p, {G::LEVEL_NUMBER, G::STAGE_NUMBER}, gid);
  p.Set("HOW_MANY_COINS", I(getCoin));
  p.Set("PRICE_IN_DOLLAR", priceDollar);
  Common(p, {P::NEEDED_COINS_FOR_WHAT, P::WHERE});
  p.Set("POSITION_IN_THE_LIST", I(listIndexByPosition));
  p.Set("PRODUCT_TYPE", ProductText());
  p.Set("IS_FIRST_TIME_PURCHASE", FirstTimeText());
  Common(p, {P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_CLEAR, P::SESSION_COUNT_FAIL, P::PLAYER_UID});
  Send("COIN_PURCHASED_M", static_cast<float>(getCoin), &p);
}

// The first argument, the level, is ignored: this event has no level keys.
void AppEventManager::SendAppEventPurchased(int, int userCoinBefore, int getCoin, int listIndexByPosition,
                                            float priceDollar) {
  AppEventParams p;
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  Common(p, {P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_DAYS_SINCE_LAST_SESSION_END,
             P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  p.Set("HOW_MANY_COINS", I(getCoin));
  p.Set("PRICE_IN_DOLLAR", priceDollar);
  Common(p, {P::NEEDED_COINS_FOR_WHAT, P::WHERE});
  p.Set("POSITION_IN_THE_LIST", I(listIndexByPosition));
  p.Set("PRODUCT_TYPE", ProductText());
  p.Set("IS_FIRST_TIME_PURCHASE", FirstTimeText());
  Common(p, {P::PLAYER_UID, P::PLATFORM});
  Send("PURCHASES_M", priceDollar, &p);
}

// Both balances come from the caller and are sent as given; they are not checked against the
// number of coins earned.
void AppEventManager::SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter,
                                             ItemEarnedBy rewardEarnedBy) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID});
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  p.Set("PLAYER_COIN_BALANCE_AFTER_EVENT", I(userCoinAfter));
  Common(p, {P::PLAYER_LIFE_REMAINS, P::PLAYER_TOTAL_SPENT_IN_DOLLAR, P::PLAYER_TOTAL_PURCHASE_COUNT,
             P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_LOGIN});
  Level(p, {G::IS_THIS_LEVEL_EVER_CLEARED}, gid);
  Common(p, {P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  p.Set("HOW_MANY_COINS", I(getCoin));
  p.Set("EARNED_BY", Text(Name(rewardEarnedBy)));
  Send("COIN_EARNED_M", static_cast<float>(getCoin), &p);
}

void AppEventManager::SendAppEventCoinConsumed(int usedCoin, int gid, int userCoinBefore, int userCoinAfter,
                                               CoinCategory byWhere, const std::string& specific_type, int iid) {
  // The total is raised before the parameters are built, and it is raised even if the event is
  // dropped afterwards. InitGamePlay does not clear it, so it runs on across levels.
  m_TempBox.TotalSpentCoin += usedCoin;
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_TOTAL_SPENT_IN_DOLLAR,
             P::PLAYER_TOTAL_PURCHASE_COUNT});
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER}, gid);
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  p.Set("PLAYER_COIN_BALANCE_AFTER_EVENT", I(userCoinAfter));
  Common(p, {P::PLAYER_LIFE_REMAINS});
  Level(p, {G::IS_THIS_LEVEL_EVER_CLEARED}, gid);
  p.Set("CATEGORY", CP::GetCoinCategroyString(byWhere));
  // The item's id is added to the type in brackets: "Hammer" with the id 12 gives "Hammer (12)".
  p.Set("SPECIFIC_TYPE", specific_type + " (" + std::to_string(iid) + ")");
  p.Set("HOW_MANY_COINS", I(usedCoin));
  Common(p, {P::WHERE, P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY, P::SESSION_COUNT_CLEAR,
             P::SESSION_COUNT_FAIL});
  p.Set("LEVEL_PLAY_TYPE", GetLevelPlayTypeWithoutMapDataMain(gid));
  Send("COIN_CONSUMED_M", static_cast<float>(usedCoin), &p);
}

void AppEventManager::SendAppEventFirstTimePurchase(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                                    float priceDollar, int iid) {
  AppEventParams p;
  Common(p, {P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  Common(p, {P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_LOGIN,
             P::PLAYER_DATE_OF_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  Level(p, {G::LEVEL_NUMBER, G::STAGE_NUMBER}, gid);
  p.Set("HOW_MANY_COINS", I(getCoin));
  p.Set("PRICE_IN_DOLLAR", priceDollar);
  Common(p, {P::NEEDED_COINS_FOR_WHAT, P::WHERE});
  p.Set("POSITION_IN_THE_LIST", I(listIndexByPosition));
  p.Set("PRODUCT_TYPE", ProductText());
  p.Set("PRODUCT_ID_INTERNAL", std::to_string(iid));
  Common(p, {P::SESSION_TIME_IN_SECONDS, P::SESSION_COUNT_PLAY, P::SESSION_COUNT_CLEAR, P::SESSION_COUNT_FAIL,
             P::PLAYER_UID});
  // The event's value is read back from the parameters, so it agrees with
  // PLAYER_DAYS_SINCE_INSTALL without computing that a second time. The key has to be set before
  // this, and as an int32_t, because std::get throws for any other type. A missing key gives 0.
  const auto* days = p.Find("PLAYER_DAYS_SINCE_INSTALL");
  const float value = days ? static_cast<float>(std::get<int32_t>(*days)) : 0.f;
  Send("FIRST_TIME_PURCHASE_M", value, &p);
}

// Reports moves bought with coins, with the price as the value. It relies on m_TempBox for the
// boosters used in this level and for whether the purchase was made on the game-over screen.
void AppEventManager::SendAppEventMovePackPurchased(BoosterType type, int gid, int movePackPriceCoin, int continueCount,
                                                    int userCoinBefore, int userCoinAfter, int remainingGoals) {
  const auto& box = m_TempBox;
  AppEventParams p;
  // The text depends on Move1 alone; any other type is described as five moves. Move5 at a price
  // of 90 gives "5 Moves for 90 Coins".
  p.Set("SPECIFIC_TYPE", std::string(type == BoosterType::Move1 ? "1 Moves for " : "5 Moves for ") +
                             std::to_string(movePackPriceCoin) + " Coins");
  p.Set("PRICE_IN_COINS", I(movePackPriceCoin));
  // continueCount is the number of earlier purchases, so the first one is reported as 1.
  p.Set("PURCHASE_COUNT_INCLUDING_THIS", I(continueCount + 1));
  Common(p, {P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  p.Set("PLAYER_COIN_BALANCE_AFTER_EVENT", I(userCoinAfter));
  Common(p, {P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_TOTAL_SPENT_IN_DOLLAR,
             P::PLAYER_TOTAL_PURCHASE_COUNT, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  Level(p, {G::STAGE_NUMBER, G::LEVEL_NUMBER, G::LEVEL_GAME_MODE, G::LEVEL_PLAY_TYPE}, gid);
  p.Set("LEVEL_OBJECTIVE_LEFT", I(remainingGoals));
  // Counts the boosters used in this level without the move packs: a list of five entries, two of
  // them Move1 or Move5, gives 3.
  int spent = 0;
  for (BoosterType t : box.listUsedBoosterOrder)
    if (t != BoosterType::Move5 && t != BoosterType::Move1) ++spent;
  p.Set("COUNT_ALREADY_SPENT_INGAME_ITEM", I(spent));
  Common(p, {P::BUFFS_APPLIED});
  // The callback is tested before it is called, because it may not be set; without it the
  // game-over popup counts as not being on top.
  const bool gameOverOnTop = currentPopupType && currentPopupType() == kPopupGameOver;
  // The in-game icon has precedence: unless the purchase was made in game over, the popup on top
  // does not matter for this key. MOVE_PACK_PURCHASED_POPUP_TYPE below looks at the popup alone.
  p.Set("THROUGH_WHERE", !box.isPurchaseInGameOver ? T("Ingame Icon")
                         : gameOverOnTop          ? T("Game Over Screen - Only 1 left")
                                                  : T("Game Over Screen - Normal"));
  Common(p, {P::PLAYER_UID});
  p.Set("MOVE_PACK_PURCHASED_POPUP_TYPE", gameOverOnTop ? T("Just One") : T("More than one"));
  Send("MOVE_PACK_PURCHASED_M", static_cast<float>(movePackPriceCoin), &p);
}

// Reports a paid item and keeps the per-level item counters, so the order of its steps matters. It
// does not add the item to listUsedBoosterOrder; that list is maintained elsewhere and is what
// UsedItems reports.
void AppEventManager::SendAppEventInGameItemUsed(int gid, int price, int prevNumOfItem, BoosterType itemType,
                                                 int givenMoveCount, int remainMoveCount, int remainingGoals) {
  auto& box = m_TempBox;
  box.TotalSpendInGameItemsCount += 1;
  AppEventParams p;
  p.Set("ITEM_TYPE", CP::GetBoosterName(itemType));
  p.Set("ITEM_PRICE_IN_COIN", I(price));
  Level(p, {G::LEVEL_NUMBER, G::STAGE_NUMBER}, gid);
  Common(p, {P::DYNAMIC_BALANCING});
  Level(p, {G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE}, gid);
  p.Set("NUMBER_OF_THIS_ITEM_IN_STOCK", I(prevNumOfItem));
  // The count is sent before it is raised, so it leaves out the current item: the third item of a
  // level reports 2.
  p.Set("NUMBER_OF_ITEMS_ALREADY_USED", I(box.NumOfItemsAlreadyUsedInLevel));
  box.NumOfItemsAlreadyUsedInLevel += 1;
  p.Set("ITEM_TYPE_USED_RIGHT_BEFORE", Name(box.itemTypeUsedRightBefore));
  p.Set("LEVEL_OBJECTIVE_LEFT", I(remainingGoals));
  p.Set("NUMBER_OF_MOVES_GIVEN", I(givenMoveCount));
  p.Set("NUMBER_OF_MOVES_LEFT", I(remainMoveCount));
  Common(p, {P::PLAYER_LIFE_REMAINS, P::BUFFS_APPLIED, P::PLAYER_UID, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  Send("ITEM_INGAME_USED_M", static_cast<float>(price), &p);
  // This comes last, because the event needs the item before this one. Set any earlier, the field
  // would make each item name itself as its predecessor.
  box.itemTypeUsedRightBefore = itemType;
}

// The free counterpart leaves the counters and the previous item in m_TempBox alone. A free item
// is therefore not included in NUMBER_OF_ITEMS_ALREADY_USED of a later paid one.
void AppEventManager::SendAppEventFreeInGameItemUsed(int gid, int prevNumOfItem, BoosterType itemType,
                                                     int givenMoveCount, int remainMoveCount, int remainingGoals) {
  AppEventParams p;
  p.Set("ITEM_TYPE", CP::GetBoosterName(itemType));
  Level(p, {G::LEVEL_NUMBER, G::STAGE_NUMBER, G::LEVEL_PLAY_TYPE, G::LEVEL_GAME_MODE}, gid);
  p.Set("NUMBER_OF_THIS_ITEM_IN_STOCK", I(prevNumOfItem));
  p.Set("LEVEL_OBJECTIVE_LEFT", I(remainingGoals));
  p.Set("NUMBER_OF_MOVES_GIVEN", I(givenMoveCount));
  p.Set("NUMBER_OF_MOVES_LEFT", I(remainMoveCount));
  Common(p, {P::PLAYER_LIFE_REMAINS});
  Send("FREE_INGAME_ITEM_USED_M", std::nullopt, &p);
}

// The fourth argument is ignored. The stock is the number before the items were added, as passed
// by the caller.
void AppEventManager::SendAppEventInGameItemEarned(BoosterType itemType, ItemEarnedBy earnedBy, int NumOfEarnedItem,
                                                   int, int prevNumOfItem) {
  AppEventParams p;
  p.Set("ITEM_TYPE", CP::GetBoosterName(itemType));
  p.Set("HOW_MANY_ITEMS", I(NumOfEarnedItem));
  p.Set("EARNED_BY", Text(Name(earnedBy)));
  p.Set("NUMBER_OF_THIS_ITEM_IN_STOCK", I(prevNumOfItem));
  Common(p, {P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE,
             P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  Send("INGAME_ITEM_EARNED_M", static_cast<float>(NumOfEarnedItem), &p);
}

void AppEventManager::SendAppEventPreBoosterPurchased(int gid, const std::string& boosterType) {
  AppEventParams p;
  Common(p, {P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL, P::DID_PLAYER_EVER_PAY,
             P::PLAYER_TOTAL_SPENT_IN_DOLLAR});
  p.Set("BOOSTER_TYPE", boosterType);
  Level(p, {G::LEVEL_NUMBER}, gid);
  Send("PREBOOSTER_PURCHASED", std::nullopt, &p);
}

// Reports a collected spin reward. Both the time of the last bonus and the coin balance are read
// live from the player data, so the call has to come before the new time is stored and before won
// coins are credited.
void AppEventManager::SendAppEventDailySpinBonusCollected(bool isAutoPopup, int spinIndex, int iid, int,
                                                          bool spinByCoin) {
  auto* pd = PlayerDataManager::Instance();
  const double hours = std::chrono::duration<double>(CP::LocalNow() - pd->lastRecvDailyBonusDateTime).count() / 3600.0;
  AppEventParams p;
  // The parameter holds whole days and the event's value keeps the fraction: after 60 hours the
  // parameter is 2 and the value 2.5.
  p.Set("DAYS_SINCE_LAST_BONUS_COLLECTED", I(static_cast<int>(hours / 24.0)));
  p.Set("REWARD_INDEX", I(spinIndex));
  p.Set("REWARD_TYPE", CP::GetServerItemRewardType(static_cast<ServerItemIndex>(iid), true));
  Common(p, {P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::DID_PLAYER_EVER_PAY});
  p.Set("ACCESSED_BY", isAutoPopup ? T("Automatic Popup") : T("Icon in Lobby"));
  Common(p, {P::PLAYER_DAYS_SINCE_INSTALL, P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_UID});
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(pd->Coin()));
  Common(p, {P::SESSION_TIME_IN_SECONDS});
  p.Set("SPIN_TYPE", spinByCoin ? T("Coin") : T("Free"));
  Send("DAILY_SPIN_COLLECTED", static_cast<float>(hours / 24.0), &p);
}

// Several arguments are ignored; the event needs the number of boxes, the item and the amount. The
// value is 1 for exactly two opened boxes and 0 for any other number.
void AppEventManager::SendAppEventRandomBoxResult(int howManyBoxesOpened, int, bool, int, int iid, int rewardValue) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::DID_PLAYER_EVER_PAY, P::PLATFORM, P::SESSION_TIME_IN_MINUTES, P::PLAYER_LOGGED_IN_AS,
             P::TIME_STAMP_DAY, P::TIME_STAMP_TIME_IN_A_DAY});
  p.Set("HOW_MANY_BOXES_OPENED", I(howManyBoxesOpened));
  p.Set("REWARD_TYPE", CP::GetServerItemRewardType(static_cast<ServerItemIndex>(iid), true));
  p.Set("REWARD_TYPE_SPECIFIC", CP::GetServerItemRewardTypeSpecific(static_cast<ServerItemIndex>(iid), rewardValue));
  Send("RANDOMBOX_CONVERSION_M", howManyBoxesOpened == 2 ? 1.f : 0.f, &p);
}

// The time since the last funnel step. It only reads the timer, so a caller that starts a new step
// has to restart it afterwards.
int AppEventManager::FunnelSeconds() {
  return static_cast<int>(SecondsSince(m_TempBox.PurchaseFunnelStepElapsedTime));
}

namespace {
// Sets the keys shared by the funnel events, in two forms: with the day, the popup event gets the
// date and time stamps; without it, the later steps get the session time instead. A key meant for
// the whole funnel has to be added to both lists.
void FunnelHead(AppEventParams& p, bool withDay) {
  if (withDay)
    Common(p, {P::WHERE, P::NEEDED_COINS_FOR_WHAT, P::PLAYER_UID, P::PLATFORM, P::TIME_STAMP_DAY,
               P::TIME_STAMP_TIME_IN_A_DAY, P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL,
               P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE});
  else
    Common(p, {P::WHERE, P::NEEDED_COINS_FOR_WHAT, P::PLAYER_UID, P::PLATFORM, P::PLAYER_LIFE_REMAINS,
               P::PLAYER_DAYS_SINCE_INSTALL, P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_LEVEL_HIGHEST_PLAYABLE,
               P::PLAYER_STAGE_HIGHEST_PLAYABLE, P::SESSION_TIME_IN_SECONDS});
}
// Fills in a step after the popup. The elapsed seconds are an argument, because by now the caller
// has already restarted the timer.
void FunnelStep(AppEventParams& p, M::PurchaseTypeOfPopup type, int coinBefore, int position, float price, int secs) {
  FunnelHead(p, false);
  p.Set("TYPE_OF_POPUP", M::GetLogTypeString(M::Name(type)));
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(coinBefore));
  p.Set("POSITION_IN_THE_LIST", I(position));
  p.Set("PRICE_IN_DOLLAR", price);
  p.Set("TIME_ELAPSED_SINCE_LAST_STEP_IN_SEC", I(secs));
}
}  // namespace

// Common to the click, the cancellation and the confirmation. The times form a chain: a popup
// shown at second 0, a click at 8 and a confirmation at 20 report 8 and then 12, not 20.
void AppEventManager::SendFunnelStep(const char* name, PurchaseTypeOfPopup popupType, int coinBefore,
                                     int listIndexByPosition, float priceDollar) {
  // The elapsed time has to be read before the next line restarts the timer; the other way round,
  // each step would report about 0 seconds.
  const int secs = FunnelSeconds();
  m_TempBox.PurchaseFunnelStepElapsedTime = CP::LocalNow();
  AppEventParams p;
  FunnelStep(p, popupType, coinBefore, listIndexByPosition, priceDollar, secs);
  Send(name, std::nullopt, &p);
}

// The first step of the funnel. It starts the timer that the later steps measure against, so
// without this call their times would run from an older popup. It reports no elapsed time itself.
void AppEventManager::SendAppEventPurchaseFunnelPopupShown(PurchaseTypeOfPopup popupType) {
  m_TempBox.PurchaseFunnelStepElapsedTime = CP::LocalNow();
  AppEventParams p;
  FunnelHead(p, true);
  p.Set("TYPE_OF_POPUP", Text(Name(popupType)));
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(PlayerDataManager::Instance()->Coin()));
  Send("PURCHASE_FUNNEL_POPUP_SHOWN_M_1", std::nullopt, &p);
}

// The coin balance is read live here and on cancellation, since no coins have been credited by
// those steps.
void AppEventManager::SendAppEventPurchaseFunnelButtonClicked(PurchaseTypeOfPopup popupType, int listIndexByPosition,
                                                              float priceDollar) {
  SendFunnelStep("PURCHASE_FUNNEL_BUTTON_CLICKED_M_1", popupType, PlayerDataManager::Instance()->Coin(),
                 listIndexByPosition, priceDollar);
}

void AppEventManager::SendAppEventPurchaseFunnelCanceled(PurchaseTypeOfPopup popupType, int listIndexByPosition,
                                                         float priceDollar) {
  SendFunnelStep("PURCHASE_FUNNEL_CANCELED_M_1", popupType, PlayerDataManager::Instance()->Coin(),
                 listIndexByPosition, priceDollar);
}

// The balance comes from the caller, because a live reading at this point could already include
// the purchased coins.
void AppEventManager::SendAppEventPurchaseFunnelConfirmed(PurchaseTypeOfPopup popupType, int userCoinBefore,
                                                          int listIndexByPosition, float priceDollar) {
  SendFunnelStep("PURCHASE_FUNNEL_CONFIRMED_M_1", popupType, userCoinBefore, listIndexByPosition, priceDollar);
}

// One summary for a purchase popup, apart from the chain of steps: it neither reads nor restarts
// the step timer, and the time since opening comes from the caller. The value is 1 only for a
// completed purchase.
void AppEventManager::SendAppEventPurchaseFunnelConversionRate(PurchaseTypeOfPopup popupType, PurchaseReachedStep step,
                                                               int userCoinBefore, int listIndexByPosition,
                                                               float priceDollar, int popupOpenDurationTimeSec) {
  AppEventParams p;
  Common(p, {P::PLAYER_UID, P::PLATFORM, P::PLAYER_LIFE_REMAINS, P::PLAYER_DAYS_SINCE_INSTALL,
             P::PLAYER_DAYS_SINCE_LAST_PURCHASE, P::PLAYER_LEVEL_HIGHEST_PLAYABLE, P::PLAYER_STAGE_HIGHEST_PLAYABLE,
             P::SESSION_TIME_IN_SECONDS});
  // The enumeration starts at 0 and the reported steps at 1, so PopupOpened is sent as "1.
  // PopupOpened" and Purchased as "3. Purchased".
  p.Set("PURCHASE_STEP_REACHED", std::to_string(static_cast<int>(step) + 1) + ". " + Text(Name(step)));
  p.Set("TYPE_OF_POPUP", Text(Name(popupType)));
  Common(p, {P::WHERE, P::NEEDED_COINS_FOR_WHAT});
  p.Set("PLAYER_COIN_BALANCE_BEFORE_EVENT", I(userCoinBefore));
  p.Set("POSITION_IN_THE_LIST", I(listIndexByPosition));
  p.Set("PRICE_IN_DOLLAR", priceDollar);
  p.Set("TIME_ELAPSED_SINCE_POPUP_OPENED", I(popupOpenDurationTimeSec));
  Send("PURCHASE_FUNNEL_CONVERSION_RATE_M_1", step == PurchaseReachedStep::Purchased ? 1.f : 0.f, &p);
}

}  // namespace zoble

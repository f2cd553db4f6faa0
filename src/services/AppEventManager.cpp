#include <algorithm>
#include "services/AppEventManager.h"

#include <cstdio>

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "engine/Time.h"
#include "services/Attribution.h"
#include "services/FacebookManager.h"

namespace zoble {

AppEventManager::AppEventTempBox AppEventManager::m_TempBox;

// Records a sender's event in `sent` and sends it without a parameter table.
#define Record(NAME)                           \
  do {                                         \
    sent.emplace_back(NAME);                   \
    SendAppEvent(NAME, std::nullopt, nullptr); \
  } while (0)

AppEventManager* AppEventManager::Instance() {
  static AppEventManager instance;
  return &instance;
}

void AppEventManager::SendAppEventGetPermissionFriendList(GetPermissionActionType actionType) {
  static const char* const names[] = {"Impression", "Response_Confirm", "Response_Later"};
  const int i = static_cast<int>(actionType);
  sent.push_back(std::string("GetPermissionFriendList:") + (i >= 0 && i < 3 ? names[i] : "?"));
}

void AppEventManager::SendAppEventQuorvaneCrossPromotionConversionRate(bool, const std::string&) {
  sent.push_back("CROSS_PROMOTION_CONVERSION_RATE_M");
}

void AppEventManager::SendAppEventAgeGateStart() {
  sent.push_back("PLAYER_AGE_GATE_START");
  SendAppEvent("PLAYER_AGE_GATE_START", std::nullopt, nullptr);
}

void AppEventManager::SendAppEventAgeGateResponse(int age) {
  sent.push_back("PLAYER_AGE");
  sentDetail.push_back(std::to_string(std::clamp(age, 0, 100)));
  SendAppEvent("PLAYER_AGE", std::nullopt, nullptr);
}

bool AppEventManager::SendAppEvent(const std::string& appEventName, std::optional<float> valueToSum,
                                   AppEventParams* parameters) {
  if (isCheater) return false;
  if (isLevelEditor && isLevelEditor()) return false;
  if (!FacebookManager::SdkInitialized()) return false;
  if (parameters) parameters->Set("VERSION_MOBILE_CLIENT", GlobalSetting::ConfigData.AppContentVersion);
  AnalyticsSink::AppEvents().AppendAppEvent(appEventName, valueToSum, parameters);
  return true;
}

void AppEventManager::AppsFlyerAppEvent(const std::string& eventName,
                                        const std::vector<std::pair<std::string, std::string>>& eventValue) {
  Attribution::SendEvent(eventName, eventValue);
}

void AppEventManager::CheckCheater() {
  isCheater = false;
  for (int count : PlayerDataManager::Instance()->BoosterCount)
    if (count >= 1000) isCheater = true;
}

std::string AppEventManager::GetLogTypeString(const std::string& enumString) {
  if (enumString == "NULL") return "N/A";
  std::string s = enumString;
  for (char& c : s)
    if (c == '_') c = ' ';
  const auto replaceAll = [&s](const std::string& from, const std::string& to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
      s.replace(at, from.size(), to);
  };
  replaceAll(" x ", ":");
  replaceAll(" y ", "-");
  replaceAll(" z ", "+");
  return s;
}

void AppEventManager::SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs) {
  CheckCheater();
  ++sessionStartSent;
  lastSessionStartHours = durationHour;
  static const char* const as[] = {"Resumed", "Relaunched", "First_Launch"};
  const int i = static_cast<int>(sessionStartedAs);
  AppEventParams p;
  p.Set("IS_PUSH_ALLOWED", std::string("N/A"));
  p.Set("PLAYER_HOURS_SINCE_LAST_SESSION_END", static_cast<int32_t>(durationHour));
  p.Set("SESSION_STARTED_AS", GetLogTypeString(i >= 0 && i < 3 ? as[i] : "NULL"));
  SendAppEvent("PLAYER_SESSION_START_M", std::nullopt, &p);
}

void AppEventManager::SendAppEventPlayerADSource() { ++adSourceSent; }

void AppEventManager::SendAppEventAdCompleteSimple(AdAccessedBy) { Record("AD_COMPLETED_SIMPLE"); }

void AppEventManager::SendAppEventAdWatchingFunnel(AdCompletedStepReached, int, const std::string&, int, AdAccessedBy) {
  Record("AD_WATCHING_FUNNEL");
}

void AppEventManager::SendAppEventPopupLevelCleared() { Record("POPUP_LEVEL_CLEARED"); }

void AppEventManager::SendAppEventContinueForCoins(int, int, int, int) {
  Record("MOVE_PACK_PURCHASED");
  Record("COIN_CONSUMED");
  Record("INGAME_ITEM_USED");
}

void AppEventManager::SendAppEventInGameItemUsed(int, int, int, const std::string&, int, int) {
  Record("INGAME_ITEM_USED");
}

void AppEventManager::SendAppEventFreeInGameItemUsed(int, int, const std::string&, int, int) {
  Record("FREE_INGAME_ITEM_USED");
}

void AppEventManager::SendAppEventPreBoosterPurchased(int, const std::string&) {
  Record("PRE_BOOSTER_PURCHASED");
}

void AppEventManager::SendAppEventRandomBoxResult(int, int, bool, int, int, int) {
  Record("RANDOM_BOX_RESULT");
}
namespace {
std::string Detail(const char* name, std::initializer_list<double> values) {
  std::string out = name;
  for (double v : values) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %g", v);
    out += buf;
  }
  return out;
}
}  // namespace

int AppEventManager::FunnelSecondsAndRestart() {
  const float now = engine::Time::realtimeSinceStartup();
  const int secs = static_cast<int>(now - m_TempBox.purchaseFunnelTime);
  m_TempBox.purchaseFunnelTime = now;
  return secs;
}

#define ZOBLE_RECORD(NAME, ...)                        \
  do {                                                 \
    sent.emplace_back(NAME);                           \
    sentDetail.push_back(Detail(NAME, {__VA_ARGS__})); \
    SendAppEvent(NAME, std::nullopt, nullptr);         \
  } while (0)
// Attribution events: recorded the same way, sent ungated to the attribution service.
#define ZOBLE_RECORD_ATTRIBUTION(NAME)   \
  do {                                   \
    sent.emplace_back(NAME);             \
    sentDetail.push_back(Detail(NAME, {})); \
    AppsFlyerAppEvent(NAME, {});         \
  } while (0)

void AppEventManager::SendAppsFlyerEventRewardADRequest() { ZOBLE_RECORD_ATTRIBUTION("ca_ad_rv_requested"); }
void AppEventManager::SendAppsFlyerEventRewardADInitiated() { ZOBLE_RECORD_ATTRIBUTION("ca_ad_rv_initiated"); }
void AppEventManager::SendAppsFlyerEventRewardADCompleted() { ZOBLE_RECORD_ATTRIBUTION("ca_ad_rv_completed"); }
void AppEventManager::SendAppEventShowIntetstitialAD(AdAccessedBy by) {
  ZOBLE_RECORD("INTERSTITIAL_AD_WATCHING_M", static_cast<double>(by));
}
void AppEventManager::SendAppEventPurchaseFunnelPopupShown(PurchaseTypeOfPopup type) {
  m_TempBox.purchaseFunnelTime = engine::Time::realtimeSinceStartup();
  ZOBLE_RECORD("PURCHASE_FUNNEL_POPUP_SHOWN", static_cast<double>(type));
}
void AppEventManager::SendAppEventPurchaseFunnelButtonClicked(PurchaseTypeOfPopup type, int pos, float price) {
  const int secs = FunnelSecondsAndRestart();
  ZOBLE_RECORD("PURCHASE_FUNNEL_BUTTON_CLICKED", static_cast<double>(type), static_cast<double>(pos), price,
               static_cast<double>(secs));
}
void AppEventManager::SendAppEventCoinPurchased(int gid, int before, int gained, int pos, float price) {
  ZOBLE_RECORD("COIN_PURCHASED", static_cast<double>(gid), static_cast<double>(before), static_cast<double>(gained),
               static_cast<double>(pos), price);
}
void AppEventManager::SendAppEventPurchased(int gid, int before, int gained, int pos, float price) {
  ZOBLE_RECORD("PURCHASES", static_cast<double>(gid), static_cast<double>(before), static_cast<double>(gained),
               static_cast<double>(pos), price);
}
void AppEventManager::SendAppEventCoinEarned(int gid, int before, int gained, int after, ItemEarnedBy by) {
  ZOBLE_RECORD("COIN_EARNED", static_cast<double>(gid), static_cast<double>(before), static_cast<double>(gained),
               static_cast<double>(after), static_cast<double>(by));
}
void AppEventManager::SendAppEventFirstTimePurchase(int gid, int before, int gained, int pos, float price, int itemId) {
  ZOBLE_RECORD("FIRST_TIME_PURCHASE", static_cast<double>(gid), static_cast<double>(before),
               static_cast<double>(gained), static_cast<double>(pos), price, static_cast<double>(itemId));
}
void AppEventManager::SendAppEventPurchaseFunnelConfirmed(PurchaseTypeOfPopup type, int before, int pos, float price) {
  const int secs = FunnelSecondsAndRestart();
  ZOBLE_RECORD("PURCHASE_FUNNEL_CONFIRMED", static_cast<double>(type), static_cast<double>(before),
               static_cast<double>(pos), price, static_cast<double>(secs));
}
void AppEventManager::SendAppEventPurchaseFunnelCanceled(PurchaseTypeOfPopup type, int pos, float price) {
  const int secs = FunnelSecondsAndRestart();
  ZOBLE_RECORD("PURCHASE_FUNNEL_CANCELED", static_cast<double>(type), static_cast<double>(pos), price,
               static_cast<double>(secs));
}
void AppEventManager::SendAppEventPurchaseFunnelConversionRate(PurchaseTypeOfPopup type, PurchaseReachedStep step,
                                                               int before, int pos, float price, int secondsOpen) {
  FunnelSecondsAndRestart();
  ZOBLE_RECORD("PURCHASE_FUNNEL_CONVERSION_RATE", static_cast<double>(type), static_cast<double>(step),
               static_cast<double>(before), static_cast<double>(pos), price, static_cast<double>(secondsOpen));
}
void AppEventManager::SendAppEventCoinConsumed(int amount, int gid, int before, int after, CoinCategory category,
                                               const std::string&, int itemId) {
  ZOBLE_RECORD("COIN_CONSUMED", static_cast<double>(amount), static_cast<double>(gid), static_cast<double>(before),
               static_cast<double>(after), static_cast<double>(category), static_cast<double>(itemId));
}
void AppEventManager::SendAppEventDailySpinBonusCollected(bool automatic, int slotNo, int item, int count, bool paid) {
  ZOBLE_RECORD("DAILY_SPIN_BONUS_COLLECTED", automatic ? 1.0 : 0.0, static_cast<double>(slotNo),
               static_cast<double>(item), static_cast<double>(count), paid ? 1.0 : 0.0);
}

#undef ZOBLE_RECORD
#undef ZOBLE_RECORD_ATTRIBUTION
#undef Record

}  // namespace zoble

#include <algorithm>
#include "services/AppEventManager.h"

#include <cstdio>

#include "engine/Time.h"

namespace zoble {

AppEventManager::AppEventTempBox AppEventManager::m_TempBox;

AppEventManager* AppEventManager::Instance() {
  static AppEventManager instance;
  return &instance;
}

void AppEventManager::SendAppEventGetPermissionFriendList(GetPermissionActionType actionType) {
  static const char* const names[] = {"Impression", "Response_Confirm", "Response_Later"};
  const int i = static_cast<int>(actionType);
  sent.push_back(std::string("GetPermissionFriendList:") + (i >= 0 && i < 3 ? names[i] : "?"));
}

void AppEventManager::SendAppEventAgeGateStart() { sent.push_back("PLAYER_AGE_GATE_START"); }

void AppEventManager::SendAppEventAgeGateResponse(int age) {
  sent.push_back("PLAYER_AGE");
  sentDetail.push_back(std::to_string(std::clamp(age, 0, 100)));
}

void AppEventManager::SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs) {
  ++sessionStartSent;
  lastSessionStartHours = durationHour;
}

void AppEventManager::SendAppEventPlayerADSource() { ++adSourceSent; }

void AppEventManager::SendAppEventAdCompleteSimple(AdAccessedBy) { sent.emplace_back("AD_COMPLETED_SIMPLE"); }

void AppEventManager::SendAppEventAdWatchingFunnel(AdCompletedStepReached, int, const std::string&, int, AdAccessedBy) {
  sent.emplace_back("AD_WATCHING_FUNNEL");
}

void AppEventManager::SendAppEventPopupLevelCleared() { sent.emplace_back("POPUP_LEVEL_CLEARED"); }

void AppEventManager::SendAppEventContinueForCoins(int, int, int, int) {
  sent.emplace_back("MOVE_PACK_PURCHASED");
  sent.emplace_back("COIN_CONSUMED");
  sent.emplace_back("INGAME_ITEM_USED");
}

void AppEventManager::SendAppEventInGameItemUsed(int, int, int, const std::string&, int, int) {
  sent.emplace_back("INGAME_ITEM_USED");
}

void AppEventManager::SendAppEventFreeInGameItemUsed(int, int, const std::string&, int, int) {
  sent.emplace_back("FREE_INGAME_ITEM_USED");
}

void AppEventManager::SendAppEventPreBoosterPurchased(int, const std::string&) {
  sent.emplace_back("PRE_BOOSTER_PURCHASED");
}

void AppEventManager::SendAppEventRandomBoxResult(int, int, bool, int, int, int) {
  sent.emplace_back("RANDOM_BOX_RESULT");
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

#define ZOBLE_RECORD(NAME, ...)        \
  do {                                 \
    sent.emplace_back(NAME);           \
    sentDetail.push_back(Detail(NAME, {__VA_ARGS__})); \
  } while (0)

void AppEventManager::SendAppsFlyerEventRewardADRequest() { ZOBLE_RECORD("ca_ad_rv_requested"); }
void AppEventManager::SendAppsFlyerEventRewardADInitiated() { ZOBLE_RECORD("ca_ad_rv_initiated"); }
void AppEventManager::SendAppsFlyerEventRewardADCompleted() { ZOBLE_RECORD("ca_ad_rv_completed"); }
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

}  // namespace zoble

#include "services/AppEventManager.h"

namespace zoble {

AppEventManager::AppEventTempBox AppEventManager::m_TempBox;

AppEventManager* AppEventManager::Instance() {
  static AppEventManager instance;
  return &instance;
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

void AppEventManager::SendAppEventCoinConsumed(int, int, int, int, CoinCategory, const std::string&, int) {
  sent.emplace_back("COIN_CONSUMED");
}

void AppEventManager::SendAppEventRandomBoxResult(int, int, bool, int, int, int) {
  sent.emplace_back("RANDOM_BOX_RESULT");
}

}  // namespace zoble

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

}  // namespace zoble

/*
 * Decides from the player's local clock whether the calendar pack is on offer, and remembers its
 * purchase in PlayerPrefs. CheckAndOpenPopup joins the tests: the date window, then the bought
 * flag, then the store's product, and it opens the popup only when all three pass.
 */
#include "ui/popups/shop/PeriodEventData.h"

#include "data/PlayerDataManager.h"
#include "engine/PlayerPrefs.h"
#include "services/IAPManager.h"
#include "ui/PopupManager.h"

namespace zoble {

using namespace std::chrono;
using engine::PlayerPrefs;

namespace {
int CurrentLocalYear() {
  const auto now = PlayerDataManager::LocalNow();
  return static_cast<int>(year_month_day(floor<days>(now)).year());
}
}  // namespace

// The text becomes part of the saved key, BuyPackageChristmas, so changing it would lose track of
// purchases already recorded.
std::string PeriodEventData::Name(PeriodEvent e) { return e == PeriodEvent::Christmas ? "Christmas" : "None"; }

PeriodEventData::DateTime PeriodEventData::GetPeriodStartDateTime(PeriodEvent e) {
  if (e != PeriodEvent::Christmas) return PlayerDataManager::LocalNow();
  return sys_days(year{CurrentLocalYear()} / December / 20);
}

PeriodEventData::DateTime PeriodEventData::GetPeriodEndDateTime(PeriodEvent e) {
  if (e != PeriodEvent::Christmas) return PlayerDataManager::LocalNow();
  // The end is exclusive, so the added day keeps all of December 30 inside: 23:59 that day still
  // counts, midnight after it does not.
  return sys_days(year{CurrentLocalYear()} / December / 30) + days(1);
}

PeriodEvent PeriodEventData::GetCurrentPeriodEvent() {
  const auto now = PlayerDataManager::LocalNow();
  if (now >= GetPeriodStartDateTime(PeriodEvent::Christmas) && now < GetPeriodEndDateTime(PeriodEvent::Christmas))
    return PeriodEvent::Christmas;
  return PeriodEvent::None;
}

bool PeriodEventData::AlreadyBuyPeriodEventPack(PeriodEvent e) {
  return PlayerPrefs::GetInt("BuyPackage" + Name(e), 0) == 1;
}

void PeriodEventData::SetBuyPeriodEventPack(PeriodEvent e) {
  PlayerPrefs::SetInt("BuyPackage" + Name(e), 1);
  // Written out at once, so the purchase does not depend on a later save.
  PlayerPrefs::Save();
}

bool PeriodEventData::CheckAndOpenPopup() {
  if (GetCurrentPeriodEvent() != PeriodEvent::Christmas) return false;
  if (AlreadyBuyPeriodEventPack(PeriodEvent::Christmas)) return false;
  if (!IAPManager::Instance()->GetProduct(static_cast<int>(IAPManager::StoreProductType::PeriodEventChristmasPack)))
    return false;
  return PopupManager::Instance()->Open(PopupType::PopupPeriodEventChristmasPack, true) != nullptr;
}

void PeriodEventData::OnEventClosePeriodEventPopup() {
  auto* pd = PlayerDataManager::Instance();
  // PopupDailySpinReward::OnEventClose makes the same test; a new level limit belongs in both.
  if (pd->PayCount == 0 && pd->CurrentLevelNo >= 50) PopupManager::Instance()->Open(PopupType::PopupStarterPack, true);
}

}  // namespace zoble

/*
 * Sells the fixed catalogue through a store controller that answers by way of Listener. BuyProduct
 * records the index and the caller's actions, then hands the request over; the answer comes back
 * to ProcessPurchase or OnPurchaseFailed, which frees the slot and runs the matching action. A
 * completed purchase also updates the spend record, sends an attribution event and resets the ad
 * time. Initialize must have led to OnInitialized before products can be looked up or bought.
 */
#include "services/IAPManager.h"

#include <charconv>
#include <cstdio>

#include "data/PlayerDataManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "services/AdNetworkManager.h"
#include "services/Attribution.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// This table, the prices and the titles share one order, that of StoreProductType: index 10 is the
// Christmas pack in all three, at "999" cents. A new product needs its entry at the same place in
// each; a missing one would leave a null pointer at the end, which the constructor cannot turn
// into a string.
constexpr const char* kProductIds[IAPManager::ProductCount] = {
    "jewelstore_coin_1_kvl", "jewelstore_coin_2_kvl", "jewelstore_coin_3_kvl", "jewelstore_coin_4_kvl",
    "jewelstore_coin_5_kvl", "pack_starter_kvl",      "pack_bomb_kvl",         "pack_hammer_kvl",
    "pack_column_kvl",       "pack_row_kvl",          "christmas_pack_kvl",    "sale_bundle_kvl",
    "special_bundle_kvl",    "booster_bundle_kvl",    "vip_bundle_kvl",        "vvip_bundle_kvl",
    "step_package_1_kvl",    "step_package_2_kvl",    "step_package_3_kvl",    "step_package_4_kvl",
    "step_package_5_kvl",
};
constexpr const char* kPriceCents[IAPManager::ProductCount] = {
    "599", "1299", "1899", "2599", "4999", "299", "1200", "480", "660", "660", "999",
    "999", "1999", "4999", "6999", "9999", "299", "499", "999", "1299", "1999",
};
constexpr const char* kTitles[IAPManager::ProductCount] = {
    "Coin pack 1",     "Coin pack 2",     "Coin pack 3",     "Coin pack 4",      "Coin pack 5",
    "Starter pack",    "Candy bomb pack", "Hammer pack",     "Line bomb pack",   "Line bomb pack",
    "Christmas pack",  "Sale bundle",     "Special bundle",  "Booster bundle",   "VIP bundle",
    "VVIP bundle",     "Step sale pack 1", "Step sale pack 2", "Step sale pack 3", "Step sale pack 4",
    "Step sale pack 5",
};

// Accepts a number only when it fills the whole text: "599" gives 599, while "5,99" stops at the
// comma and fails. from_chars ignores the locale, so a player's decimal comma changes nothing.
bool ParseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && !s.empty();
}

}  // namespace

// Keeps the store callbacks out of the manager's public interface. Without an owner a purchase is
// answered Pending, so it is not consumed with nobody to grant it.
class IAPManager::Listener : public IStoreListener {
 public:
  explicit Listener(IAPManager* owner) : owner_(owner) {}
  void OnInitialized() override {
    if (owner_) owner_->OnInitialized();
  }
  void OnInitializeFailed(const std::string& error) override {
    if (owner_) owner_->OnInitializeFailed(error);
  }
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e) override {
    return owner_ ? owner_->ProcessPurchase(e) : PurchaseProcessingResult::Pending;
  }
  void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason r) override {
    if (owner_) owner_->OnPurchaseFailed(product, r);
  }

 private:
  Ref<IAPManager> owner_;
};

IAPManager::IAPManager() {
  for (int i = 0; i < ProductCount; ++i) {
    productIds[static_cast<size_t>(i)] = kProductIds[i];
    priceDollar[static_cast<size_t>(i)] = kPriceCents[i];
  }
}

void IAPManager::Awake() {
  MonoSingleton<IAPManager>::Awake();
  // Must exist before Initialize, which gives the controller a raw pointer to it; the manager
  // keeps ownership.
  listener_ = std::make_unique<Listener>(this);
  Initialize();
}

// May be called repeatedly: a started store is left alone, and a retry after a failure reuses the
// controller already made.
void IAPManager::Initialize() {
  if (!controllerFactory || IsStoreInitialized) return;
  if (!m_Controller) m_Controller = controllerFactory();
  if (!m_Controller) return;
  m_Controller->Initialize(std::vector<std::string>(productIds.begin(), productIds.end()), listener_.get());
}

void IAPManager::Update() {
  if (m_Controller) m_Controller->Step();
}

void IAPManager::OnInitialized() {
  IsStoreInitialized = true;
  IsStoreInitFailed = false;
  for (const auto& id : productIds)
    if (m_Controller && m_Controller->GetProduct(id)) {
      // Selects the first entry once the store knows at least one catalogue product; otherwise the
      // index keeps its earlier value.
      m_SelectedItemIndex = 0;
      break;
    }
}

void IAPManager::OnInitializeFailed(const std::string& error) {
  IsStoreInitialized = false;
  IsStoreInitFailed = true;
  Debug::LogWarning("store failed to start: " + error);
}

const StoreProduct* IAPManager::GetProduct(int storeIdIndex) const {
  if (!m_Controller || !IsStoreInitialized || storeIdIndex < 0 || storeIdIndex >= ProductCount) return nullptr;
  return m_Controller->GetProduct(productIds[static_cast<size_t>(storeIdIndex)]);
}

std::string IAPManager::GetPrettyLocalizedPriceString(const std::string& s) {
  if (s.size() < 2) return s;
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // The first character is a code point, not a byte: a currency sign such as the euro's takes three.
  size_t first = 1;
  // The lead byte of a UTF-8 character tells its length. For "€0.99" it is 0xE2, so `first` is 3,
  // the byte there is '0', and the result is "€ 0.99".
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead >= 0xF0)
    first = 4;
  else if (lead >= 0xE0)
    first = 3;
  else if (lead >= 0xC0)
    first = 2;
  // Leaves other forms as they are: "0.99 €" starts with a digit, and in "US$0.99" no digit
  // follows the first character. The size test also covers text cut off inside a character.
  if (first >= s.size() || isDigit(s[0]) || !isDigit(s[first])) return s;
  return s.substr(0, first) + " " + s.substr(first);
}

bool IAPManager::BuyProduct(int storeIdIndex, SuccessAction success, FailAction fail) {
  if (!m_Controller || !IsStoreInitialized || storeIdIndex < 0 || storeIdIndex >= ProductCount) return false;
  // One purchase at a time: a second request would take over the first one's actions and index, so
  // the first answer would run the wrong grant.
  if (m_PurchaseInProgress) return false;
  // All of this is set before the request goes out, because the store may answer from inside
  // InitiatePurchase. True means the request was made, not that the purchase succeeded.
  m_SelectedItemIndex = storeIdIndex;
  m_PurchaseInProgress = true;
  actionPurchaseSuccess = std::move(success);
  actionPurchaseFail = std::move(fail);
  m_Controller->InitiatePurchase(productIds[static_cast<size_t>(storeIdIndex)]);
  return true;
}

bool IAPManager::BuyProduct(const std::string& productId, SuccessAction success, FailAction fail) {
  const int index = IndexOfProductId(productId);
  if (index < 0) return false;
  return BuyProduct(index, std::move(success), std::move(fail));
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const PurchaseEventArgs& e) {
  const int bought = IndexOfProductId(e.purchasedProduct.id);
  // The bought product must be the one asked for; another product arriving while a request waits
  // is left pending, and the request goes on waiting.
  const bool ours = m_PurchaseInProgress && bought >= 0 && bought == m_SelectedItemIndex;
  if (!ours) {
    // A purchase nobody asked for in this run (left by an earlier run, or bought outside the game):
    // no seller is waiting to grant it, so it stays with the store rather than being consumed unpaid.
    Debug::LogWarning("store purchase left pending, no request waits for it: " + e.purchasedProduct.id);
    return PurchaseProcessingResult::Pending;
  }
  // The slot is freed and the actions are cleared before the grant runs, so a success action may
  // start another purchase without having its new state wiped afterwards. From here on the local
  // `bought` is used, not the selected index.
  m_PurchaseInProgress = false;
  SuccessAction success = std::move(actionPurchaseSuccess);
  actionPurchaseSuccess = nullptr;
  actionPurchaseFail = nullptr;
  // The grant and the pay record are one save: a game killed right after a purchase keeps both or,
  // with the purchase not yet taken from the store, neither. Saves asked for on the way are gathered.
  PlayerPrefs::Transaction purchase;
  if (success) success(e);

  auto* pd = PlayerDataManager::Instance();
  float cents = 0;
  // Spend is counted from the catalogue's list price, not the localized one: "299" adds 2.99.
  if (ParseFloat(priceDollar[static_cast<size_t>(bought)], cents)) pd->PayTotalDollar += cents / 100.f;
  // Every purchase stamps its time, so the days since the last purchase count from it.
  pd->LastPayUnixTimeStamp = static_cast<int>(
      std::chrono::duration_cast<std::chrono::seconds>(WallClock::UtcNow().time_since_epoch()).count());
  pd->SavePayInfo();
  char revenue[32];
  // %g writes at most six significant digits, so the text fits the buffer: 4.99 becomes "4.99".
  std::snprintf(revenue, sizeof revenue, "%g", e.purchasedProduct.localizedPrice);
  Attribution::SendEvent("af_purchase", {{"af_currency", e.purchasedProduct.isoCurrencyCode},
                                          {"af_revenue", revenue},
                                          {"af_quantity", "1"},
                                          {"af_content_id", e.purchasedProduct.id},
                                          {"af_description", e.purchasedProduct.localizedDescription}});
  AdNetworkManager::Instance()->ResetAdTime();
  return PurchaseProcessingResult::Complete;
}

void IAPManager::OnPurchaseFailed(const StoreProduct&, PurchaseFailureReason r) {
  // A failure with no request waiting is ignored. Otherwise the order is as in ProcessPurchase, so
  // the fail action may retry at once.
  if (!m_PurchaseInProgress) return;
  m_PurchaseInProgress = false;
  FailAction fail = std::move(actionPurchaseFail);
  actionPurchaseSuccess = nullptr;
  actionPurchaseFail = nullptr;
  if (fail) fail(r);
}

float IAPManager::ListPriceDollar(int storeIdIndex) const {
  if (storeIdIndex < 0 || storeIdIndex >= ProductCount) return 0;
  float cents = 0;
  // Index 4 holds "4999" and gives 49.99.
  return ParseFloat(priceDollar[static_cast<size_t>(storeIdIndex)], cents) ? cents / 100.f : 0.f;
}

int IAPManager::IndexOfProductId(const std::string& id) const {
  for (int i = 0; i < ProductCount; ++i)
    if (productIds[static_cast<size_t>(i)] == id) return i;
  return -1;
}

std::string IAPManager::ProductTitle(int storeIdIndex) {
  return storeIdIndex >= 0 && storeIdIndex < ProductCount ? kTitles[storeIdIndex] : std::string();
}

}  // namespace zoble

#pragma once
// The three kinds of pack sold through the shared purchase flow: the starter pack for players who never
// paid, a single-booster pack offered when a booster runs out, and the calendar pack of its window.
#include <string>
#include <vector>

#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/popups/shop/PeriodEventData.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble {

/// What a pack sells, fixed when the buy press is accepted so the grant never depends on the popup
/// still being open when the store answers.
struct PackDeal {
  std::vector<RewardItemData> rewards;
  AppEventManager::PurchaseTypeOfPopup popupType = AppEventManager::PurchaseTypeOfPopup::Starter_Pack_Popup;
  AppEventManager::CoinPurchasedProductType productType = AppEventManager::CoinPurchasedProductType::Starter_Pack_1;
  float price = 0;
  bool setsDoubleShop = true;
  std::string boughtKey;  ///< a flag set to 1 after the purchase ("" none)
  /// Grants, sends the purchase events, raises the pay count and applies the double-coin rule;
  /// returns the coin balance before the grant.
  int Grant() const;
  /// After the grant: the bought mark and the pay-information save.
  void Mark() const;
};

/// What the three packs share: the pack order of the purchase flow and its reached step.
class PackPopup : public Popup {
 public:
  using PurchaseReachedStep = AppEventManager::PurchaseReachedStep;
  PurchaseReachedStep purchaseReachedStep = PurchaseReachedStep::PopupOpened;
  PurchaseEventArgs purchaseEvent;
  engine::Ref<engine::Text> textRatedPrice, textOldPrice;

  void OnPressButtonBuy();
  void OnPurchaseSuccess(const PurchaseEventArgs& e, const PackDeal& deal);
  void OnPurchaseFailed(PurchaseFailureReason r);
  void SendAppEventPurchaseFunnel(int beforeCoin, PurchaseReachedStep step);
  bool Bought() const { return purchaseReachedStep == PurchaseReachedStep::Purchased; }

 protected:
  /// The pack's deal and its store product.
  virtual PackDeal Deal() const = 0;
  virtual int StoreProductIndex() const = 0;
  /// Base start, reached step, coin layer over the popups, the rated price, the popup-shown event.
  void StartPack();
  void OnCloned(const engine::CloneMap& map) override;

 private:
  float openedAt_ = 0;
};

class PopupStarterPack : public PackPopup {
 public:
  static const std::vector<RewardItemData>& Rewards();
  std::vector<engine::Ref<engine::Text>> textRewardCount;

  PopupStarterPack() = default;
  PopupStarterPack(const PopupStarterPack&) = default;
  /// The list price of the starter pack in dollars (0 when the catalogue's text does not parse).
  static float GetPriceDollar();
  void OnEventClose() override;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
  PackDeal Deal() const override;
  int StoreProductIndex() const override { return static_cast<int>(IAPManager::StoreProductType::StarterPack); }
};

class PopupBoosterPack : public PackPopup {
 public:
  enum class BoosterPackType : int { CandyPack = 0, Hammer, HBomb, VBomb };
  BoosterPackType boosterPackType = BoosterPackType::Hammer;
  float priceDollar = 0;
  int rewardBoosterCount = 0, rewardCoinCount = 0;
  engine::Ref<engine::Image> ImageRewardBoosterType;
  engine::Ref<engine::Text> TextRewardBoosterCount, TextRewardCoinCount;
  AppEventManager::PurchaseTypeOfPopup purchasePopupType = AppEventManager::PurchaseTypeOfPopup::BoosterPackHammer;
  AppEventManager::CoinPurchasedProductType coinPurchaseProductType =
      AppEventManager::CoinPurchasedProductType::BoosterPackHammer;
  IAPManager::StoreProductType storeProductType = IAPManager::StoreProductType::BoosterPackHammer;
  ServerItemIndex rewardBoosterType = ServerItemIndex::BoosterHammer;

  PopupBoosterPack() = default;
  PopupBoosterPack(const PopupBoosterPack&) = default;
  static std::string TypeName(BoosterPackType t);
  /// The four values a pack type gives.
  void Derive();
  void OnEventClose() override;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
  PackDeal Deal() const override;
  int StoreProductIndex() const override { return static_cast<int>(storeProductType); }
};

class PopupPeriodEventPack : public PackPopup {
 public:
  PeriodEvent periodEventType = PeriodEvent::Christmas;
  float priceDollarForLog = 0;
  int discountRate = 0;
  std::vector<ServerItemIndex> rewardBoosterType;
  std::vector<int> rewardBoosterCount;
  int rewardCoinCount = 0;
  std::vector<engine::Ref<engine::Image>> ImageRewardBoosterType;
  std::vector<engine::Ref<engine::Text>> TextRewardBoosterCount;
  engine::Ref<engine::Text> TextRewardCoinCount, TextRemainTime, TextOldPrice, TextRatedPrice, TextDiscountRate;
  PeriodEventData::DateTime endDateTime{};

  PopupPeriodEventPack() = default;
  PopupPeriodEventPack(const PopupPeriodEventPack&) = default;
  /// The old price of a rated price p at a discount of r percent: p / ((100 - r) / 100); p itself at 100 %.
  static double OldPrice(double p, int discountRate);
  /// Up to seven significant digits, as the price texts show numbers.
  static std::string SevenDigits(double v);
  /// A price in whole cents ("24.98"): halves round up, as a price list would show them.
  static std::string Cents(double v);
  void OnEventClose() override;

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;
  PackDeal Deal() const override;
  int StoreProductIndex() const override {
    return static_cast<int>(IAPManager::StoreProductType::PeriodEventChristmasPack);
  }
};

}  // namespace zoble

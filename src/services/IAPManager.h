#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "foundation/MonoSingleton.h"
#include "services/StoreController.h"

namespace zoble {

/// The game's only door to the in-app store: the fixed catalogue of 21 consumable products, product
/// and price lookups, one purchase at a time with the caller's success and failure actions, and the
/// store's own bookkeeping after a purchase (spend, attribution event, interstitial pacing).
class IAPManager : public MonoSingleton<IAPManager> {
 public:
  /// Store products, by index into `productIds` and `priceDollar`.
  enum class StoreProductType : int {
    Coin1 = 0, Coin2, Coin3, Coin4, Coin5, StarterPack, BoosterPackBomb, BoosterPackHammer, BoosterPackHBomb,
    BoosterPackVBomb, PeriodEventChristmasPack, CoinPackage_1, CoinPackage_2, CoinPackage_3, CoinPackage_4,
    CoinPackage_5, StepPackage_1, StepPackage_2, StepPackage_3, StepPackage_4, StepPackage_5, Max,
  };
  static constexpr int ProductCount = static_cast<int>(StoreProductType::Max);
  using SuccessAction = std::function<void(const PurchaseEventArgs&)>;
  using FailAction = std::function<void(PurchaseFailureReason)>;

  /// Makes the store service when the manager is created; unset, the store never starts (a desktop
  /// without a store). The app sets the on-screen stand-in, tests the scripted one.
  static inline std::function<std::unique_ptr<IStoreController>()> controllerFactory;

  int m_SelectedItemIndex = -1;
  bool m_PurchaseInProgress = false;
  SuccessAction actionPurchaseSuccess;
  FailAction actionPurchaseFail;
  bool IOSCanMakePayments = true;
  bool IsStoreInitialized = false;
  bool IsStoreInitFailed = false;
  std::array<std::string, ProductCount> productIds;
  std::array<std::string, ProductCount> priceDollar;  ///< list price in US cents, as decimal text

  IAPManager();

  /// The store's product at a catalogue index, or none (store not started, unknown id, bad index).
  const StoreProduct* GetProduct(int storeIdIndex) const;
  /// A localized price with one blank after a leading currency sign: "$0.99" gives "$ 0.99".
  static std::string GetPrettyLocalizedPriceString(const std::string& localizedPriceString);
  /// Starts the purchase of a catalogue product; false (keeping nothing) while the store has not
  /// started, for a bad index, or while another purchase is in flight.
  bool BuyProduct(int storeIdIndex, SuccessAction success, FailAction fail);
  bool BuyProduct(const std::string& productId, SuccessAction success, FailAction fail);
  /// Starts the store again (the reachability manager's retry after a failed start).
  void Initialize();

  /// The list price of a catalogue index in dollars (0 for a text that does not parse).
  float ListPriceDollar(int storeIdIndex) const;
  /// The catalogue index of a product id, -1 when the catalogue lacks it.
  int IndexOfProductId(const std::string& id) const;
  /// A readable name of a catalogue product (the stand-in store's title).
  static std::string ProductTitle(int storeIdIndex);

  IStoreController* Controller() const { return m_Controller.get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  class Listener;
  friend class Listener;
  void OnInitialized();
  void OnInitializeFailed(const std::string& error);
  PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& e);
  void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason r);

  std::unique_ptr<IStoreController> m_Controller;
  std::unique_ptr<IStoreListener> listener_;
  bool started_ = false;
};

}  // namespace zoble

#pragma once
// The coin shop (regular and double-coin), its bundle rows, and the purchase flow every seller shares.
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "services/AppEventManager.h"
#include "services/IAPManager.h"
#include "ui/Popup.h"

namespace zoble {

/// A reward of an item (`ServerItemIndex`) and a count.
struct RewardItemData {
  ServerItemIndex item_index = ServerItemIndex::None;
  int value = 0;
};

/// A bundle: name, coins, list price in dollars (for the analytics), reward items.
struct ShopCoinPackageData {
  std::string name;
  int coinValue = 0;
  float priceDollar = 0;
  std::vector<RewardItemData> listRewardItemDatas;
  ShopCoinPackageData() = default;
  ShopCoinPackageData(std::string n, int coins, float price, std::vector<RewardItemData> items)
      : name(std::move(n)), coinValue(coins), priceDollar(price), listRewardItemDatas(std::move(items)) {}
};

/// What the purchase flow shares between its sellers.
namespace PurchaseFlow {
/// The level of a purchase: the current level while the level scene is current, else -1.
int Level();
/// Opens the failed-purchase popup (blocker tap closes it).
void OpenFailed();
/// Whether a new purchase may start: none in flight and no coin-gain effect of the last one running.
bool CanStart();
}  // namespace PurchaseFlow

/// The five bundles the shop sells as `CoinPackage_1` to `CoinPackage_5`.
std::vector<ShopCoinPackageData> BuiltInBundles();

class PopupShopCoin;

/// A bundle row of the shop, and the step-sale pack row of the clear popup.
class ItemsShopCoinPackage : public engine::Component {
 public:
  enum class CoinShopType : int { Regular = 0, PushOpened, DoubleCoin, StepDoubleCoin, CoinSaleEvent, StepSalePackage };

  engine::Ref<engine::Text> TextName, TextPrice, TextRewardCoin;
  std::vector<engine::Ref<engine::Image>> ImageRewardItems;
  std::vector<engine::Ref<engine::Text>> TextRewardValue;
  engine::Ref<engine::Button> ButtonPurchase;
  engine::Vector2 CoinEffectOffset{-82, 0};

  ShopCoinPackageData coinPackageData;
  int productType = -1;
  CoinShopType coinShopType = CoinShopType::Regular;
  AppEventManager::PurchaseTypeOfPopup purchaseTypeOfPopup = AppEventManager::PurchaseTypeOfPopup::Regual_Coin_Store;

  ItemsShopCoinPackage() = default;
  ItemsShopCoinPackage(const ItemsShopCoinPackage&) = default;

  void SetData(const ShopCoinPackageData& data, int storeProductType, CoinShopType shopType,
               AppEventManager::PurchaseTypeOfPopup popupType);
  void OnPressPurchaseButton();

 protected:
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void OnPurchaseSuccess(const PurchaseEventArgs& e);
};

/// One coin row of the shop, with the children the shop fills.
struct ShopCoinRow {
  engine::Ref<engine::GameObject> obj;
  engine::Ref<engine::Text> TextPrice2;     ///< "Text_Price2": the coins
  engine::Ref<engine::Button> ButtonBuy;    ///< "Button_Buy"
  engine::Ref<engine::Text> TextBuy;        ///< the text below "Button_Buy"
  engine::Ref<engine::Text> TextX2;         ///< "Text_X2"
  engine::Ref<engine::GameObject> GroupRateMore;  ///< "Tween/GroupRateMore"
  engine::Ref<engine::Text> TextRatePercent;      ///< "Tween/GroupRateMore/Text_RatePercent"
};

class PopupShopCoin : public Popup {
 public:
  using CoinShopType = ItemsShopCoinPackage::CoinShopType;
  using PurchaseTypeOfPopup = AppEventManager::PurchaseTypeOfPopup;
  using PurchaseReachedStep = AppEventManager::PurchaseReachedStep;
  /// The screen has five row objects and the store five coin products.
  static constexpr int kMaxCoinRows = 5;
  static constexpr const char* KEY_LAST_DAILY_FREE_COIN = "LastDailyFreeCoin";

  CoinShopType coinShopType = CoinShopType::Regular;
  std::vector<ShopCoinRow> listItem;
  std::vector<engine::Ref<ItemsShopCoinPackage>> shopCoinPackageBehavior;
  engine::Ref<engine::Image> ImageBackBlocking;
  engine::Ref<engine::GameObject> ObjDailyFreeCoin;

  PurchaseTypeOfPopup purchaseTypeOfPopup = PurchaseTypeOfPopup::Regual_Coin_Store;
  PurchaseReachedStep purchaseReachedStep = PurchaseReachedStep::PopupOpened;
  int buyingItemIndex = -1;
  int buyingItemListIndex = -1;
  std::vector<int> listCoinItemIndex;
  PurchaseEventArgs purchaseEvent;
  std::vector<ShopCoinPackageData> shopCoinPackageData;
  AppEventManager::AdCompletedStepReached adCompletedStepReached = AppEventManager::AdCompletedStepReached::None;

  PopupShopCoin() = default;
  PopupShopCoin(const PopupShopCoin&) = default;

  bool IsDoubleShop() const { return coinShopType == CoinShopType::DoubleCoin; }
  void OnEventClose() override;
  void OnPressPurchaseButton(int orderIndex);
  void OnPressDailyFreeCoin();
  float GetPriceDollar() const;
  void SendAppEventPurchaseFunnel(int beforeCoin, PurchaseReachedStep step);
  void OpenDoubleShopCoinAfterPurchased();
  /// Whether the daily free coins are due (the last ones lie on an earlier local day, or never).
  static bool DailyFreeCoinDue();

 protected:
  void Awake() override;
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void FillCoinRows();
  void FillBundleRows();
  void OnPurchaseSuccess(const PurchaseEventArgs& e);
  void OnPurchaseFailed(PurchaseFailureReason r);
  float openedAt_ = 0;
};

}  // namespace zoble

/*
 * Runs the coin shop, which sells coin rows from the server table and bundles from a built-in
 * list, and gives free coins for a rewarded video. A buy press fixes the sale in a CoinSale held
 * by the store callback. If the seller still exists when the store answers, its
 * OnPurchaseSuccess() builds the sale again from its own fields and adds the coin effect;
 * otherwise the held copy is granted. Start() must have filled the rows before a press, because
 * the press finds its coin row through the index list built there. A successful sale also sets the
 * hold flag that PurchaseFlow::CanStart() checks, and closing the shop clears it.
 */
#include "ui/popups/shop/PopupShopCoin.h"

#include <cstdio>

#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "foundation/Utils.h"
#include "leveldata/MapData.h"
#include "net/GameDataLoadManager.h"
#include "services/AdNetworkManager.h"
#include "ui/LocalizingStringManager.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/SoundSFX.h"
#include "ui/TextKeys.h"
#include "ui/UIManager.h"
#include "ui/popups/shop/PeriodEventData.h"
#include "ui/popups/shop/PopupDailySpinReward.h"

namespace zoble {

using namespace zoble::engine;
using Box = AppEventManager;

namespace {

// Drops trailing zeros and keeps up to six significant digits: 20 prints as "20" and 4.99 as
// "4.99".
std::string DecimalText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// An unknown product gives an empty text, not a fallback price.
std::string PriceText(int storeIndex) {
  const StoreProduct* p = IAPManager::Instance()->GetProduct(storeIndex);
  return p ? IAPManager::GetPrettyLocalizedPriceString(p->localizedPriceString) : std::string();
}

// A product the store does not know counts as not buyable, so its button is disabled like that of
// one that is not for sale.
bool ProductBuyable(int storeIndex) {
  const StoreProduct* p = IAPManager::Instance()->GetProduct(storeIndex);
  return p && p->availableToPurchase;
}

void SetDoubleShop(bool on) {
  auto* pd = PlayerDataManager::Instance();
  // Without a change nothing happens, so the alarm is not shown or hidden a second time.
  if (pd->EnabledDoubleShopCoin == on) return;
  pd->EnabledDoubleShopCoin = on;
  UIManager::Instance()->ShowDoubleShopCoinAlarm(on);
}

/// Grant, events, pay count and double-coin rule of a coin or bundle purchase: what must happen even
/// when the seller's row is gone by the time the store answers. Returns the coins before the grant.
struct CoinSale {
  int coins = 0;
  std::vector<RewardItemData> items;
  // Tells that the sale was made in the double shop, which uses up the offer; the doubled amount
  // itself is already in coins.
  bool doubleShop = false;
  bool bundle = false;
  int eventListPosition = 0;   // coin-purchased, purchases and first-time events
  int funnelListPosition = 0;  // button-clicked, confirmed and canceled events
  // Coin rows put their table lid here; bundles leave this and both list positions at 0.
  int itemId = 0;
  float price = 0;
  Box::PurchaseTypeOfPopup confirmedType = Box::PurchaseTypeOfPopup::Regual_Coin_Store;
  Box::CoinPurchasedProductType productType = Box::CoinPurchasedProductType::Regular_Coin_Pack;

  int Grant() const {
    auto* pd = PlayerDataManager::Instance();
    auto* ev = AppEventManager::Instance();
    // Read before anything is granted: the events and the caller's conversion event need the
    // balance from before the sale.
    const int before = pd->Coin();
    pd->IncreaseCoin(coins);
    for (const auto& it : items)
      pd->RewardServerItem(it.item_index, it.value, static_cast<int>(Box::ItemEarnedBy::Purchased_with_Coins), -1,
                           false);
    // Goes into the shared event box before the events below are sent, so that no product type
    // from an earlier sale is left there.
    Box::m_TempBox.coinProductType = productType;
    const int level = PurchaseFlow::Level();
    ev->SendAppEventCoinPurchased(level, before, coins, eventListPosition, price);
    ev->SendAppEventPurchased(level, before, coins, eventListPosition, price);
    ev->SendAppEventCoinEarned(level, before, coins, pd->Coin(), Box::ItemEarnedBy::Purchased_with_Real_Money);
    // Asked before the pay count goes up below, so that the sale being booked does not itself make
    // the player a paying one.
    if (!pd->IsPayUser()) ev->SendAppEventFirstTimePurchase(level, before, coins, eventListPosition, price, itemId);
    ev->SendAppEventPurchaseFunnelConfirmed(confirmedType, before, funnelListPosition, price);
    ++pd->PayCount;
    // Uses the count already raised above. A double shop sale ends the offer; any other sale
    // starts it only when the count has just gone from 0 to 1, and going from 1 to 2 leaves the
    // flag alone.
    if (doubleShop)
      SetDoubleShop(false);
    else if (pd->PayCount == 1)
      SetDoubleShop(true);
    return before;
  }
};

}  // namespace

int PurchaseFlow::Level() {
  // The events take -1 as the level when the sale happens outside a game scene or no map is
  // loaded. The null check also protects the read below.
  if (SceneControlManager::Instance()->CurrentSceneType != SceneType::Game || !MapData::main) return -1;
  return MapData::main->gid;
}

void PurchaseFlow::OpenFailed() { PopupManager::Instance()->Open(PopupType::PopupInAppPurchaseFailed, true); }

bool PurchaseFlow::CanStart() {
  // One order at a time: the buying row and index are kept in single fields, which a second press
  // would overwrite while the first order is open.
  if (IAPManager::Instance()->m_PurchaseInProgress) return false;
  auto* ui = UIManager::Instance();
  // The hold flag is raised by the success handlers of this shop, so a new order is also refused
  // after a sale until the flag is cleared again.
  return !ui->isWaitingToUpdateForEffect && !UIManager::holdOnUpdateCoin;
}

std::vector<ShopCoinPackageData> BuiltInBundles() {
  using I = ServerItemIndex;
  // The first number counts for each of the four boosters, the second for the extra move and the
  // third for each of the two bombs used before a level: (2, 3, 3) gives 4 x 2 + 3 + 2 x 3 = 17
  // items.
  const auto items = [](int a, int b, int c) {
    return std::vector<RewardItemData>{{I::BoosterCandyPack, a},   {I::BoosterVBomb, a},    {I::BoosterHBomb, a},
                                       {I::BoosterHammer, a},      {I::PreBoosterPlusMove, b}, {I::PreBoosterHBomb, c},
                                       {I::PreBoosterSimpleBomb, c}};
  };
  // The position decides more than the order on screen: FillBundleRows() sells entry i as store
  // product CoinPackage_1 + i and takes its translated name by i. Reordering the entries would
  // sell their contents under another product.
  return {{"Sale Bundle", 20, 9.99f, items(1, 1, 1)},
          {"Special Bundle", 100, 19.99f, items(1, 1, 1)},
          {"Booster Bundle", 300, 49.99f, items(2, 3, 3)},
          {"VIP Bundle", 500, 69.99f, items(2, 3, 3)},
          {"VVIP Bundle", 1000, 99.99f, items(3, 5, 5)}};
}

// ---- bundle row -----------------------------------------------------------------------------------

void ItemsShopCoinPackage::OnCloned(const CloneMap& map) {
  // The copied references still point at the template's controls; without mapping, every bundle
  // row would write into the same ones.
  TextName = map.Map(TextName);
  TextPrice = map.Map(TextPrice);
  TextRewardCoin = map.Map(TextRewardCoin);
  for (auto& i : ImageRewardItems) i = map.Map(i);
  for (auto& t : TextRewardValue) t = map.Map(t);
  ButtonPurchase = map.Map(ButtonPurchase);
}

void ItemsShopCoinPackage::SetData(const ShopCoinPackageData& data, int storeProductType, CoinShopType shopType,
                                   AppEventManager::PurchaseTypeOfPopup popupType) {
  coinPackageData = data;
  // The analytics tell the store's list price of the product, the one it charges.
  coinPackageData.priceDollar = IAPManager::Instance()->ListPriceDollar(storeProductType);
  // Kept for the press handler, which orders this product, so SetData() must run before the row
  // can sell anything.
  productType = storeProductType;
  coinShopType = shopType;
  purchaseTypeOfPopup = popupType;
  if (TextName) TextName->text(data.name);
  // Before the store has started there is neither a price nor an answer on availability, so the
  // label and the button stay as they are.
  if (IAPManager::Instance()->IsStoreInitialized) {
    if (TextPrice) TextPrice->text(PriceText(storeProductType));
    // A product the store cannot sell now shows a disabled buy control.
    if (!ProductBuyable(storeProductType) && ButtonPurchase) ButtonPurchase->interactable(false);
  }
  // Shown without doubling in the double shop too: for a bundle the shop type only decides what
  // happens to the offer, not how many coins are granted.
  if (TextRewardCoin) TextRewardCoin->text(Utils::GetCurrencyNumberString(data.coinValue));
  for (size_t k = 0; k < data.listRewardItemDatas.size(); ++k) {
    const auto& item = data.listRewardItemDatas[k];
    // Icons and counts are checked one by one, so a row with fewer controls than rewards still
    // shows what it can; the grant covers the full list.
    if (k < ImageRewardItems.size() && ImageRewardItems[k])
      ImageRewardItems[k]->sprite(UIManager::Instance()->GetServerRewardItemTypeSprite(static_cast<int>(item.item_index)));
    if (k < TextRewardValue.size() && TextRewardValue[k]) TextRewardValue[k]->text("x" + std::to_string(item.value));
  }
}

void ItemsShopCoinPackage::OnPressPurchaseButton() {
  if (!PurchaseFlow::CanStart()) return;
  Ref<ItemsShopCoinPackage> self(this);
  // Filled before the order, since the row may no longer exist when the store answers.
  CoinSale sale;
  sale.coins = coinPackageData.coinValue;
  sale.items = coinPackageData.listRewardItemDatas;
  sale.doubleShop = coinShopType == CoinShopType::DoubleCoin;
  sale.bundle = true;
  sale.price = coinPackageData.priceDollar;
  // Ties two enums together by position: store index 5 would be sent as event type 13. Adding or
  // moving a value in either one means checking this offset, here and in OnPurchaseSuccess().
  sale.productType = static_cast<Box::CoinPurchasedProductType>(productType + 8);
  const bool accepted = IAPManager::Instance()->BuyProduct(
      productType,
      [self, sale](const PurchaseEventArgs& e) {
        UIManager::Instance()->HideLoading();
        if (self) {
          self->OnPurchaseSuccess(e);
          return;
        }
        // With the row gone there is no place for the coin effect to start, but the grant, the
        // save and the step index must happen just as in OnPurchaseSuccess().
        sale.Grant();
        PlayerDataManager::Instance()->SavePayInfo();
        PlayerDataManager::Instance()->IncStepPackageIndex();
      },
      [](PurchaseFailureReason r) {
        UIManager::Instance()->HideLoading();
        // A bundle row sends nothing for the player's own cancel.
        if (r != PurchaseFailureReason::UserCancelled) PurchaseFlow::OpenFailed();
      });
  // A refused order leaves no loading screen and sends no click event; the pack popups differ and
  // send theirs before they ask the store.
  if (!accepted) return;
  UIManager::Instance()->ShowLoading();
  AppEventManager::Instance()->SendAppEventPurchaseFunnelButtonClicked(purchaseTypeOfPopup, 0,
                                                                       coinPackageData.priceDollar);
}

void ItemsShopCoinPackage::OnPurchaseSuccess(const PurchaseEventArgs&) {
  // Built from the same fields as in the press handler. A value added to one of the two must go
  // into the other as well, or the grant would depend on whether the row is still there.
  CoinSale sale;
  sale.coins = coinPackageData.coinValue;
  sale.items = coinPackageData.listRewardItemDatas;
  sale.doubleShop = coinShopType == CoinShopType::DoubleCoin;
  sale.bundle = true;
  sale.price = coinPackageData.priceDollar;
  sale.productType = static_cast<Box::CoinPurchasedProductType>(productType + 8);
  sale.Grant();
  // Set after the grant and before the effect; from here on CanStart() refuses further orders
  // until the flag is cleared.
  UIManager::holdOnUpdateCoin = true;
  // The coins fly from the coin text, or from the row itself when it has no such label.
  Transform* from = TextRewardCoin ? TextRewardCoin->transform() : transform();
  UIManager::Instance()->ShowGetCoinEffect(from, CoinEffectOffset.x, CoinEffectOffset.y, nullptr, sale.coins);
  PlayerDataManager::Instance()->SavePayInfo();
  PlayerDataManager::Instance()->IncStepPackageIndex();
  // The bundle can be bought once per showing of this row.
  if (ButtonPurchase) ButtonPurchase->interactable(false);
}

// ---- shop -----------------------------------------------------------------------------------------

void PopupShopCoin::Awake() {
  Popup::Awake();
  // Filled ahead of Start(), where FillBundleRows() needs it; with an empty list no bundle row
  // would get its data.
  shopCoinPackageData = BuiltInBundles();
}

void PopupShopCoin::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  // Rows are plain structs, so the references inside them have to be mapped one by one; a new
  // control in the struct needs its own line here.
  for (auto& r : listItem) {
    r.obj = map.Map(r.obj);
    r.TextPrice2 = map.Map(r.TextPrice2);
    r.ButtonBuy = map.Map(r.ButtonBuy);
    r.TextBuy = map.Map(r.TextBuy);
    r.TextX2 = map.Map(r.TextX2);
    r.GroupRateMore = map.Map(r.GroupRateMore);
    r.TextRatePercent = map.Map(r.TextRatePercent);
  }
  for (auto& b : shopCoinPackageBehavior) b = map.Map(b);
  ImageBackBlocking = map.Map(ImageBackBlocking);
  ObjDailyFreeCoin = map.Map(ObjDailyFreeCoin);
}

bool PopupShopCoin::DailyFreeCoinDue() {
  using namespace std::chrono;
  const auto now = PlayerDataManager::LocalNow();
  const std::string text = PlayerPrefs::GetString(KEY_LAST_DAILY_FREE_COIN, "");
  // Stored in the one fixed form of the player's dates; a value that does not read counts as absent.
  const auto parsed = PlayerDataManager::ParseDateText(text);
  // With no readable date the last collection is taken as 24 hours ago, which falls on the day
  // before, so a new player can collect at once.
  const auto last = parsed ? *parsed : now - hours(24);
  // Both times are local ones turned into seconds, so the day changes with the player's own clock.
  return GameDataLoadManager::IsDifferentDay(duration_cast<seconds>(last.time_since_epoch()).count(),
                                             duration_cast<seconds>(now.time_since_epoch()).count());
}

void PopupShopCoin::Start() {
  if (ImageBackBlocking) {
    ImageBackBlocking->gameObject()->SetActive(true);
    ImageBackBlocking->color(Color(0, 0, 0, 0));
    // The fade may still run after the popup is destroyed, so both functions hold a reference of
    // their own and test it instead of using the popup's field.
    Ref<Image> img = ImageBackBlocking;
    DOTween::To([img] { return img ? img->color().a : 0.f; },
              [img](float a) {
                if (img) img->color(Color(0, 0, 0, a));
              },
              0.5f, 0.5f);
  }
  Popup::Start();
  openedAt_ = Time::realtimeSinceStartup();
  // Must be settled before the rows are filled and the shown event is sent: the bundle rows take
  // over this type for their own click events.
  if (IsDoubleShop()) purchaseTypeOfPopup = PurchaseTypeOfPopup::Double_Coin_Store;
  if (coinShopType == CoinShopType::Regular) adCompletedStepReached = AppEventManager::AdCompletedStepReached::Popup_Opened;
  purchaseReachedStep = PurchaseReachedStep::PopupOpened;
  FillCoinRows();
  FillBundleRows();
  AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(purchaseTypeOfPopup);
  UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
  if (ObjDailyFreeCoin) ObjDailyFreeCoin->SetActive(DailyFreeCoinDue());
}

void PopupShopCoin::FillCoinRows() {
  // Entry n will hold the table lid shown in row n. It is cleared first so that the press handler
  // does not find rows from an earlier fill.
  listCoinItemIndex.clear();
  auto* table = ServerDataTable::Instance();
  const bool storeUp = IAPManager::Instance()->IsStoreInitialized;
  size_t n = 0;
  // The separate order list sets the sequence on screen; the table itself is used only for lookup.
  for (int lid : table->listTableCoinOrder) {
    auto it = table->m_dicTableCoin.find(lid);
    // A missing or hidden entry takes up no row. With the order 3, 7, 9 and 7 hidden, lid 9 moves
    // up to row 1 and is sold as the second coin product.
    if (it == table->m_dicTableCoin.end() || it->second.view == 0) continue;
    // Only five rows and five coin products exist: further visible rows are not shown.
    if (n >= listItem.size() || n >= static_cast<size_t>(kMaxCoinRows)) break;
    const PacketDataSpecCoin& row = it->second;
    ShopCoinRow& r = listItem[n];
    listCoinItemIndex.push_back(row.lid);
    if (r.obj) r.obj->SetActive(true);
    if (r.TextPrice2) r.TextPrice2->text(std::to_string(row.coin));
    // The table's price stands in until the store has started; with the store up it is replaced
    // below by the store's own price text.
    if (r.TextBuy) r.TextBuy->text("USD " + DecimalText(row.price));
    if (IsDoubleShop()) {
      // The label shows the doubled amount, which must agree with the factor in both places that
      // build the sale: a row of 100 coins shows 200.
      if (r.TextX2) r.TextX2->text(std::to_string(2 * row.coin));
    } else if (row.rate != 0) {
      if (r.TextRatePercent) r.TextRatePercent->text(DecimalText(row.rate) + "%");
    } else if (r.GroupRateMore) {
      r.GroupRateMore->SetActive(false);
    }
    if (storeUp) {
      // The product follows from the visible position, not from the lid, so the visible rows must
      // be in the same order as the store's coin products.
      const int product = static_cast<int>(IAPManager::StoreProductType::Coin1) + static_cast<int>(n);
      if (r.TextBuy) r.TextBuy->text(PriceText(product));
      if (!ProductBuyable(product) && r.ButtonBuy) r.ButtonBuy->interactable(false);
    }
    // In the regular shop this has the last word on the bonus label: it is switched on again for a
    // rate such as 25, shown as "25%", and hidden for 0.
    if (coinShopType == CoinShopType::Regular && r.GroupRateMore) {
      r.GroupRateMore->SetActive(row.rate != 0);
      if (row.rate != 0 && r.TextRatePercent) r.TextRatePercent->text(DecimalText(row.rate) + "%");
    }
    ++n;
  }
  // Row objects without a table row stay out of sight.
  for (size_t i = n; i < listItem.size(); ++i)
    if (listItem[i].obj) listItem[i].obj->SetActive(false);
}

void PopupShopCoin::FillBundleRows() {
  auto* lang = LocalizingStringManager::Instance();
  // Stops at the shorter list, so a bundle without a row, or a row without a bundle, is passed
  // over.
  for (size_t i = 0; i < shopCoinPackageBehavior.size() && i < shopCoinPackageData.size(); ++i) {
    auto& bundle = shopCoinPackageData[i];
    const std::string name = lang->GetLangValue(textkey::ShopBundleName(static_cast<int>(i)));
    // A missing translation keeps the built-in name. The entry is changed in place before it is
    // handed to the row.
    if (!name.empty()) bundle.name = name;
    if (shopCoinPackageBehavior[i])
      shopCoinPackageBehavior[i]->SetData(bundle, static_cast<int>(IAPManager::StoreProductType::CoinPackage_1) +
                                                      static_cast<int>(i),
                                          coinShopType, purchaseTypeOfPopup);
  }
}

// The store's list price of the product the bought row is sold as: the price it charges and books as the
// player's spend, so the events tell the same amount (the coin table's own price is only the text shown
// before the store has started).
float PopupShopCoin::GetPriceDollar() const {
  auto* table = ServerDataTable::Instance();
  // When the remembered lid is not in the table, the events get a price of 0 and not that of some
  // other product.
  if (table->m_dicTableCoin.find(buyingItemIndex) == table->m_dicTableCoin.end()) return 0.f;
  return IAPManager::Instance()->ListPriceDollar(static_cast<int>(IAPManager::StoreProductType::Coin1) +
                                                 buyingItemListIndex);
}

void PopupShopCoin::OnPressPurchaseButton(int p) {
  // Checked against the fixed limit and the rows really filled, so a button of an unfilled row
  // does nothing and the lookup below stays in range.
  if (p < 0 || p >= kMaxCoinRows || p >= static_cast<int>(listCoinItemIndex.size())) return;
  if (!PurchaseFlow::CanStart()) return;
  Ref<PopupShopCoin> self(this);
  // What the row sells, fixed now: should the shop be gone when the store answers, it is still granted.
  const int lid = listCoinItemIndex[static_cast<size_t>(p)];
  auto* table = ServerDataTable::Instance();
  const auto row = table->m_dicTableCoin.find(lid);
  CoinSale sale;
  // A row that has left the table gives 0 coins and, below, a price of 0; otherwise the double
  // shop doubles the amount, so 100 become 200.
  sale.coins = row == table->m_dicTableCoin.end() ? 0 : (IsDoubleShop() ? 2 : 1) * row->second.coin;
  sale.doubleShop = IsDoubleShop();
  // The events count positions from 1, so the first row sends 1, while the funnel events name the
  // row by its lid.
  sale.eventListPosition = p + 1;
  sale.funnelListPosition = lid;
  sale.itemId = lid;
  sale.price = row == table->m_dicTableCoin.end()
                   ? 0.f
                   : IAPManager::Instance()->ListPriceDollar(static_cast<int>(IAPManager::StoreProductType::Coin1) + p);
  sale.confirmedType = purchaseTypeOfPopup;
  sale.productType = IsDoubleShop() ? Box::CoinPurchasedProductType::Double_Coin_Pack
                                    : Box::CoinPurchasedProductType::Regular_Coin_Pack;
  // The row number itself is passed as the store index, while prices are looked up with Coin1 + p;
  // the two mean the same product as long as Coin1 is 0.
  const bool accepted = IAPManager::Instance()->BuyProduct(
      p,
      [self, sale](const PurchaseEventArgs& e) {
        // With the shop still open its own handler hides the loading screen and books the sale, so
        // the held copy must not be granted as well.
        if (self) {
          self->OnPurchaseSuccess(e);
          return;
        }
        UIManager::Instance()->HideLoading();
        sale.Grant();
        PlayerDataManager::Instance()->SavePayInfo();
      },
      [self](PurchaseFailureReason r) {
        if (self) {
          self->OnPurchaseFailed(r);
          return;
        }
        UIManager::Instance()->HideLoading();
        if (r != PurchaseFailureReason::UserCancelled) PurchaseFlow::OpenFailed();
      });
  if (!accepted) return;
  UIManager::Instance()->ShowLoading();
  // Remembered only for an accepted order, and before the click event, since GetPriceDollar()
  // reads both fields. The success and cancel handlers use them to know which row was bought.
  buyingItemIndex = listCoinItemIndex[static_cast<size_t>(p)];
  buyingItemListIndex = p;
  AppEventManager::Instance()->SendAppEventPurchaseFunnelButtonClicked(purchaseTypeOfPopup, buyingItemIndex,
                                                                       GetPriceDollar());
}

void PopupShopCoin::OnPurchaseSuccess(const PurchaseEventArgs& e) {
  purchaseEvent = e;
  UIManager::Instance()->HideLoading();
  auto* table = ServerDataTable::Instance();
  // The table is looked up again here, so a row that has disappeared since the press counts as 0
  // coins.
  auto it = table->m_dicTableCoin.find(buyingItemIndex);
  const int rowCoins = it == table->m_dicTableCoin.end() ? 0 : it->second.coin;
  CoinSale sale;
  sale.coins = IsDoubleShop() ? 2 * rowCoins : rowCoins;
  sale.doubleShop = IsDoubleShop();
  sale.eventListPosition = buyingItemListIndex + 1;
  sale.funnelListPosition = buyingItemIndex;
  sale.itemId = buyingItemIndex;
  sale.price = GetPriceDollar();
  sale.confirmedType = purchaseTypeOfPopup;
  sale.productType = IsDoubleShop() ? Box::CoinPurchasedProductType::Double_Coin_Pack
                                    : Box::CoinPurchasedProductType::Regular_Coin_Pack;
  const int before = sale.Grant();
  // Keeps OnEventClose() from sending a second conversion event for the same visit; the one for
  // the sale follows right here with the balance from before the grant.
  purchaseReachedStep = PurchaseReachedStep::Purchased;
  SendAppEventPurchaseFunnel(before, PurchaseReachedStep::Purchased);

  UIManager::holdOnUpdateCoin = true;
  Ref<PopupShopCoin> self(this);
  std::function<void()> done;
  // Read after the grant, which may just have changed it: a first regular purchase turns the offer
  // on and leads to the double shop, while a sale in the double shop has turned it off and the
  // shop stays open.
  if (PlayerDataManager::Instance()->EnabledDoubleShopCoin)
    done = [self] {
      if (self) self->OpenDoubleShopCoinAfterPurchased();
    };
  // The effect starts at the bought row, or at the popup itself if the index is out of range or
  // the row has no object.
  Transform* from = buyingItemListIndex >= 0 && buyingItemListIndex < static_cast<int>(listItem.size()) &&
                            listItem[static_cast<size_t>(buyingItemListIndex)].obj
                        ? listItem[static_cast<size_t>(buyingItemListIndex)].obj->transform()
                        : transform();
  UIManager::Instance()->ShowGetCoinEffect(from, -165, 0, std::move(done), sale.coins);
  PlayerDataManager::Instance()->SavePayInfo();
}

void PopupShopCoin::OnPurchaseFailed(PurchaseFailureReason r) {
  UIManager::Instance()->HideLoading();
  if (r == PurchaseFailureReason::UserCancelled) {
    AppEventManager::Instance()->SendAppEventPurchaseFunnelCanceled(purchaseTypeOfPopup, buyingItemIndex,
                                                                    GetPriceDollar());
    // Kept until the shop closes, so that the conversion event tells how far the player got. Other
    // failures do not change the step.
    purchaseReachedStep = PurchaseReachedStep::ClickedPurchaseButton;
    return;
  }
  PurchaseFlow::OpenFailed();
}

void PopupShopCoin::SendAppEventPurchaseFunnel(int beforeCoin, PurchaseReachedStep step) {
  // Cut to whole seconds since Start(), so 7.7 seconds are sent as 7.
  const int secs = static_cast<int>(Time::realtimeSinceStartup() - openedAt_);
  AppEventManager::Instance()->SendAppEventPurchaseFunnelConversionRate(purchaseTypeOfPopup, step, beforeCoin,
                                                                        buyingItemIndex, GetPriceDollar(), secs);
}

void PopupShopCoin::OpenDoubleShopCoinAfterPurchased() {
  // The shop is closed first, which clears the hold flag and puts the coin layer back; the other
  // way round, this would happen on top of the newly opened double shop.
  OnEventClose();
  Box::m_TempBox.adAccessedBy = Box::AdAccessedBy::Coin_Store_Automatic_Popup;
  PopupManager::Instance()->Open(PopupType::PopupCoinDoubleShop, true);
}

void PopupShopCoin::OnEventClose() {
  Popup::OnEventClose();
  // Without this the flag set by a sale would stay up and CanStart() would go on refusing orders.
  UIManager::holdOnUpdateCoin = false;
  auto* ui = UIManager::Instance();
  ui->SetCoinCurrencyMenuLayer(false);
  auto* pm = PopupManager::Instance();
  const bool level = SceneControlManager::Instance()->CurrentSceneType == SceneType::Game;
  // Asked after the base close and after the layer was lowered. The item store gets the coin layer
  // back in any scene, the two game-over popups only within a level; under other popups in a level
  // the layer is hidden, and outside a level it just stays lowered.
  if (pm->CurrentPopupType == PopupType::PopupInGameItemStore ||
      (level && (pm->CurrentPopupType == PopupType::PopupGameOver ||
                 pm->CurrentPopupType == PopupType::PopupGameOverCollectInfo)))
    ui->SetCoinCurrencyMenuLayer(true);
  else if (level)
    ui->HideCoinCurrentMenuLayer();
  // A completed purchase has already sent its event, so only a visit without one is reported here,
  // with the furthest step reached.
  if (purchaseReachedStep != PurchaseReachedStep::Purchased)
    SendAppEventPurchaseFunnel(PlayerDataManager::Instance()->Coin(), purchaseReachedStep);
  // Comes last because it may open another popup, after this shop has put the layer and the hold
  // flag in order.
  PeriodEventData::CheckAndOpenPopup();
}

void PopupShopCoin::OnPressDailyFreeCoin() {
  Ref<PopupShopCoin> self(this);
  AdNetworkManager::Instance()->ShowRewardAVIAd([self](bool watched) {
    // A video that was not watched to the end grants nothing and stores no date, so the offer
    // remains for the same day.
    if (!watched) return;
    AppEventManager::Instance()->SendAppEventAdCompleteSimple(Box::AdAccessedBy::DailyFreeCoin);
    // The grant and the date below come before the test of the shop reference, so closing the shop
    // during the video costs the player nothing.
    PlayerDataManager::Instance()->RewardServerItem(ServerItemIndex::Coin, 2,
                                                    static_cast<int>(Box::ItemEarnedBy::Free_Coin), -1, true);
    // Written in the form that ParseDateText() reads in DailyFreeCoinDue(); a date in another form
    // would count as absent and make the free coins due again at once.
    PlayerPrefs::SetString(KEY_LAST_DAILY_FREE_COIN, PlayerDataManager::FormatDateText(PlayerDataManager::LocalNow()));
    PlayerPrefs::Save();
    if (!self) return;  // the shop was closed meanwhile: the coins are granted, nothing more to show
    if (self->ObjDailyFreeCoin) self->ObjDailyFreeCoin->SetActive(false);
    // The cast gives null if no popup or one of another type comes back, and then only the display
    // is skipped. The 2 shown must match the amount granted above, and false leaves out the offer
    // to double it.
    if (auto* reward = dynamic_cast<PopupRewardItems*>(PopupManager::Instance()->Open(
            PopupType::PopupRewardItems, true, nullptr, nullptr, nullptr, false, false, false, true)))
      reward->SetData(ServerItemIndex::Coin, 2, false);
  });
}

}  // namespace zoble

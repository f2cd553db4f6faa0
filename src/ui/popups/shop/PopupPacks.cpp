/*
 * Sells three kinds of pack for real money and grants what was paid for. PackPopup runs the shared
 * purchase: a buy press takes the popup's Deal(), copies it into the store's success callback, and
 * the answer leads to Grant() and Mark(), to a cancel event or to the failure popup. The concrete
 * popups supply the deal, the store product and their own labels, and their Start() methods go
 * through StartPack(). The reached step ties the calls together: it is reset on opening, moves
 * with the store's answer, and tells the close handlers whether a conversion event is still to be
 * sent.
 */
#include "ui/popups/shop/PopupPacks.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "foundation/Utils.h"
#include "ui/LocalizingStringManager.h"
#include "ui/PopupManager.h"
#include "ui/SoundSFX.h"
#include "ui/TextKeys.h"
#include "ui/UIManager.h"
#include "ui/popups/ingame/PopupInGameItemStore.h"

namespace zoble {

using namespace zoble::engine;
using Box = AppEventManager;

namespace {

// An unknown product gives an empty text, so a caller that wants to keep the label's present text
// must look the product up first, as StartPack() does.
std::string PrettyPrice(int storeIndex) {
  const StoreProduct* p = IAPManager::Instance()->GetProduct(storeIndex);
  return p ? IAPManager::GetPrettyLocalizedPriceString(p->localizedPriceString) : std::string();
}

}  // namespace

// ---- the deal -------------------------------------------------------------------------------------

int PackDeal::Grant() const {
  auto* pd = PlayerDataManager::Instance();
  auto* ev = AppEventManager::Instance();
  // Must be read before the rewards go in: the events report this balance, and the gain below is
  // measured against it.
  const int before = pd->Coin();
  for (const auto& r : rewards)
    pd->RewardServerItem(r.item_index, r.value, static_cast<int>(Box::ItemEarnedBy::Package_Product), -1, false);
  // Goes into the shared event box before the events are sent, so that a value left there by an
  // earlier sale does not stand next to this one.
  Box::m_TempBox.coinProductType = productType;
  const int level = PurchaseFlow::Level();
  // The gain is the difference of the two balances, not a figure from the deal: going from 50 to
  // 70 coins reports 20, and a pack without coins reports 0.
  const int gained = pd->Coin() - before;
  ev->SendAppEventCoinPurchased(level, before, gained, 0, price);
  ev->SendAppEventPurchased(level, before, gained, 0, price);
  ev->SendAppEventCoinEarned(level, before, gained, pd->Coin(), Box::ItemEarnedBy::Purchased_with_Real_Money);
  // Has to come before the pay count is raised below; afterwards the count is at least 1 and a
  // first purchase could no longer be told apart.
  if (pd->PayCount == 0) ev->SendAppEventFirstTimePurchase(level, before, gained, 0, price, 0);
  ev->SendAppEventPurchaseFunnelConfirmed(popupType, before, 0, price);
  ++pd->PayCount;
  // The alarm goes up only when the flag changes from off to on. A deal with setsDoubleShop false
  // leaves an offer that is already running as it is.
  if (setsDoubleShop && !pd->EnabledDoubleShopCoin) {
    pd->EnabledDoubleShopCoin = true;
    UIManager::Instance()->ShowDoubleShopCoinAlarm(true);
  }
  return before;
}

void PackDeal::Mark() const {
  // A deal without a key, such as the starter pack's, writes no flag, but the pay information is
  // saved in both cases. Call this after Grant(), so that the raised pay count is there to be
  // saved.
  if (!boughtKey.empty()) {
    PlayerPrefs::SetInt(boughtKey, 1);
    PlayerPrefs::Save();
  }
  PlayerDataManager::Instance()->SavePayInfo();
}

// ---- the shared flow ------------------------------------------------------------------------------

void PackPopup::OnCloned(const CloneMap& map) {
  // The copy constructor copies the references as they are, so a clone first points at the labels
  // of its template. Mapping them makes it write to its own; a new reference field needs a line
  // here too.
  Popup::OnCloned(map);
  textRatedPrice = map.Map(textRatedPrice);
  textOldPrice = map.Map(textOldPrice);
}

void PackPopup::StartPack() {
  // The event box is shared by all popups, so a category set by an earlier one is cleared before
  // this pack is used.
  Box::m_TempBox.coinCategory = Box::CoinCategory::Null;
  purchaseReachedStep = PurchaseReachedStep::PopupOpened;
  Popup::Start();
  openedAt_ = Time::realtimeSinceStartup();
  UIManager::Instance()->SetCoinCurrencyMenuLayer(true);
  // The product is checked first because PrettyPrice() returns an empty text for an unknown one,
  // which would wipe the label.
  if (textRatedPrice && IAPManager::Instance()->GetProduct(StoreProductIndex())) textRatedPrice->text(PrettyPrice(StoreProductIndex()));
}

void PackPopup::OnPressButtonBuy() {
  if (!PurchaseFlow::CanStart()) return;
  SoundSFX::Play(SFXIndex::ButtonClick);
  // Taken once per press and copied into the success callback, so the grant matches what was on
  // offer at the press even if the popup's fields change or the popup goes away.
  const PackDeal deal = Deal();
  AppEventManager::Instance()->SendAppEventPurchaseFunnelButtonClicked(deal.popupType, 0, deal.price);
  // The store may answer after the popup is gone, so the callbacks test this reference before they
  // call into the popup.
  Ref<PackPopup> self(this);
  const bool accepted = IAPManager::Instance()->BuyProduct(
      StoreProductIndex(),
      [self, deal](const PurchaseEventArgs& e) {
        if (self) {
          self->OnPurchaseSuccess(e, deal);
          return;
        }
        // The pack was closed meanwhile: what was paid for is still granted.
        UIManager::Instance()->HideLoading();
        // The same order as in OnPurchaseSuccess(): the grant first, then the mark. The step, the
        // conversion event and the closing belong to the popup and are left out here.
        deal.Grant();
        deal.Mark();
      },
      [self](PurchaseFailureReason r) {
        if (self) {
          self->OnPurchaseFailed(r);
          return;
        }
        UIManager::Instance()->HideLoading();
        // Cancelling is the player's own choice, so no failure popup follows it.
        if (r != PurchaseFailureReason::UserCancelled) PurchaseFlow::OpenFailed();
      });
  if (accepted)
    UIManager::Instance()->ShowLoading();
  else
    UIManager::Instance()->HideLoading();
}

void PackPopup::OnPurchaseSuccess(const PurchaseEventArgs& e, const PackDeal& deal) {
  purchaseEvent = e;
  UIManager::Instance()->HideLoading();
  const int before = deal.Grant();
  // Must be set before OnEventClose(): the close handlers send a conversion event whenever
  // Bought() is false, so a sale would otherwise be reported a second time as not completed.
  purchaseReachedStep = PurchaseReachedStep::Purchased;
  SendAppEventPurchaseFunnel(before, PurchaseReachedStep::Purchased);
  OnEventClose();
  // Runs after the close handler, so code called from that handler still finds the bought flag
  // unset.
  deal.Mark();
}

void PackPopup::OnPurchaseFailed(PurchaseFailureReason r) {
  UIManager::Instance()->HideLoading();
  if (r == PurchaseFailureReason::UserCancelled) {
    const PackDeal deal = Deal();
    AppEventManager::Instance()->SendAppEventPurchaseFunnelCanceled(deal.popupType, 0, deal.price);
    // Remembered for the close handler: if the player now leaves without buying, the conversion
    // event tells that the buy button was reached. The popup stays open, and other failures leave
    // the step unchanged.
    purchaseReachedStep = PurchaseReachedStep::ClickedPurchaseButton;
    return;
  }
  PurchaseFlow::OpenFailed();
}

void PackPopup::SendAppEventPurchaseFunnel(int beforeCoin, PurchaseReachedStep step) {
  const PackDeal deal = Deal();
  // Whole seconds since StartPack(), cut and not rounded: 7.7 seconds are sent as 7.
  const int secs = static_cast<int>(Time::realtimeSinceStartup() - openedAt_);
  AppEventManager::Instance()->SendAppEventPurchaseFunnelConversionRate(deal.popupType, step, beforeCoin, 0,
                                                                        deal.price, secs);
}

// ---- starter pack ---------------------------------------------------------------------------------

const std::vector<RewardItemData>& PopupStarterPack::Rewards() {
  using I = ServerItemIndex;
  // The order matters: Start() writes entry k into label k, so moving an entry here means moving
  // its label in the popup as well.
  static const std::vector<RewardItemData> r = {
      {I::Coin, 20}, {I::BoosterHammer, 1}, {I::BoosterCandyPack, 1}, {I::BoosterHBomb, 1}, {I::BoosterVBomb, 1}};
  return r;
}

float PopupStarterPack::GetPriceDollar() {
  // The catalogue text is read as a number of cents, so "499" becomes 4.99.
  const std::string& s = IAPManager::Instance()->priceDollar[static_cast<size_t>(IAPManager::StoreProductType::StarterPack)];
  float cents = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), cents);
  // The whole text must be one number. Parsing "499 USD" stops at the space, so the end pointer
  // does not match and the price is 0, as for an empty text.
  return ec == std::errc() && p == s.data() + s.size() && !s.empty() ? cents / 100.f : 0.f;
}

void PopupStarterPack::OnCloned(const CloneMap& map) {
  PackPopup::OnCloned(map);
  for (auto& t : textRewardCount) t = map.Map(t);
}

PackDeal PopupStarterPack::Deal() const {
  PackDeal d;
  d.rewards = Rewards();
  d.popupType = Box::PurchaseTypeOfPopup::Starter_Pack_Popup;
  d.productType = Box::CoinPurchasedProductType::Starter_Pack_1;
  d.price = GetPriceDollar();
  d.setsDoubleShop = true;
  return d;
}

void PopupStarterPack::Start() {
  StartPack();
  for (size_t k = 0; k < textRewardCount.size() && k < Rewards().size(); ++k)
    if (textRewardCount[k]) textRewardCount[k]->text("x" + std::to_string(Rewards()[k].value));
  AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(Box::PurchaseTypeOfPopup::Starter_Pack_Popup);
}

void PopupStarterPack::OnEventClose() {
  Popup::OnEventClose();
  UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
  // After a purchase OnPurchaseSuccess() has already sent this event with the balance from before
  // the grant, so it is sent here only for a popup left without buying.
  if (!Bought()) SendAppEventPurchaseFunnel(PlayerDataManager::Instance()->Coin(), purchaseReachedStep);
  // Grant() may have set this flag a moment ago, so a bought starter pack leads straight to the
  // double shop. A flag that was already on does the same without a purchase.
  if (PlayerDataManager::Instance()->EnabledDoubleShopCoin) {
    Box::m_TempBox.adAccessedBy = Box::AdAccessedBy::Coin_Store_Automatic_Popup;
    PopupManager::Instance()->Open(PopupType::PopupCoinDoubleShop, true);
  }
}

// ---- booster pack ---------------------------------------------------------------------------------

std::string PopupBoosterPack::TypeName(BoosterPackType t) {
  // The name becomes part of the saved key, for example "BuyBoosterV2Hammer", so changing one
  // would lose the marks already stored on players' devices.
  switch (t) {
    case BoosterPackType::CandyPack: return "CandyPack";
    case BoosterPackType::Hammer: return "Hammer";
    case BoosterPackType::HBomb: return "HBomb";
    case BoosterPackType::VBomb: return "VBomb";
  }
  return "";
}

void PopupBoosterPack::Derive() {
  using P = Box::PurchaseTypeOfPopup;
  using C = Box::CoinPurchasedProductType;
  using S = IAPManager::StoreProductType;
  using I = ServerItemIndex;
  // The event types, the store product and the reward must change together, or a player would pay
  // for one pack and receive another.
  switch (boosterPackType) {
    case BoosterPackType::CandyPack:
      // CandyPack goes with the event and store values named BoosterPackBomb; the granted reward
      // is still the candy pack booster.
      purchasePopupType = P::BoosterPackBomb, coinPurchaseProductType = C::BoosterPackBomb;
      storeProductType = S::BoosterPackBomb, rewardBoosterType = I::BoosterCandyPack;
      break;
    case BoosterPackType::Hammer:
      purchasePopupType = P::BoosterPackHammer, coinPurchaseProductType = C::BoosterPackHammer;
      storeProductType = S::BoosterPackHammer, rewardBoosterType = I::BoosterHammer;
      break;
    case BoosterPackType::HBomb:
      purchasePopupType = P::BoosterPackHBomb, coinPurchaseProductType = C::BoosterPackHBomb;
      storeProductType = S::BoosterPackHBomb, rewardBoosterType = I::BoosterHBomb;
      break;
    case BoosterPackType::VBomb:
      purchasePopupType = P::BoosterPackVBomb, coinPurchaseProductType = C::BoosterPackVBomb;
      storeProductType = S::BoosterPackVBomb, rewardBoosterType = I::BoosterVBomb;
      break;
  }
}

void PopupBoosterPack::OnCloned(const CloneMap& map) {
  PackPopup::OnCloned(map);
  ImageRewardBoosterType = map.Map(ImageRewardBoosterType);
  TextRewardBoosterCount = map.Map(TextRewardBoosterCount);
  TextRewardCoinCount = map.Map(TextRewardCoinCount);
}

PackDeal PopupBoosterPack::Deal() const {
  PackDeal d;
  // Relies on Derive() having run; before that, the reward is the hammer the fields start with.
  d.rewards = {{rewardBoosterType, rewardBoosterCount}, {ServerItemIndex::Coin, rewardCoinCount}};
  d.popupType = purchasePopupType;
  d.productType = coinPurchaseProductType;
  d.price = IAPManager::Instance()->ListPriceDollar(static_cast<int>(storeProductType));
  d.setsDoubleShop = true;
  d.boughtKey = "BuyBoosterV2" + TypeName(boosterPackType);
  return d;
}

void PopupBoosterPack::Start() {
  // Must come before StartPack(), which looks up the price through StoreProductIndex() and so
  // through the product chosen here.
  Derive();
  StartPack();
  if (ImageRewardBoosterType)
    ImageRewardBoosterType->sprite(UIManager::Instance()->GetServerRewardItemTypeSprite(static_cast<int>(rewardBoosterType)));
  if (TextRewardBoosterCount) TextRewardBoosterCount->text(std::to_string(rewardBoosterCount));
  if (TextRewardCoinCount) TextRewardCoinCount->text(std::to_string(rewardCoinCount));
  AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(purchasePopupType);
}

void PopupBoosterPack::OnEventClose() {
  Popup::OnEventClose();
  if (!Bought()) SendAppEventPurchaseFunnel(PlayerDataManager::Instance()->Coin(), purchaseReachedStep);
  // Lowered before the next popup opens, so that a layer change made by that popup is not undone
  // here.
  UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
  // The in-game item store follows every booster pack, bought or not.
  if (auto* store = dynamic_cast<PopupInGameItemStore*>(PopupManager::Instance()->Open(PopupType::PopupInGameItemStore, true)))
    store->SetPopup(ServerDataTable::GetBoosterTypeFromServerItemIndex(rewardBoosterType), false);
}

// ---- calendar pack --------------------------------------------------------------------------------

double PopupPeriodEventPack::OldPrice(double p, int rate) {
  // A 100 % discount (or more) has no old price to show beyond the rated one.
  if (rate >= 100) return p;
  // For example, 7.50 at a discount of 25 % gives 7.50 / 0.75 = 10.00, and a rate of 0 gives the
  // price itself.
  return p / ((100.0 - static_cast<double>(rate)) / 100.0);
}

std::string PopupPeriodEventPack::SevenDigits(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", v);
  return buf;
}

std::string PopupPeriodEventPack::Cents(double v) {
  // The split into whole units and cents below needs a finite value of zero or more: a negative
  // one would print a second minus sign in the cents.
  if (!std::isfinite(v) || v < 0) return SevenDigits(v);
  // A thousandth of a cent over the half: a store price held as a float (9.99 as 9.98999...) makes
  // 24.975 come out as 24.97499..., which is still 24.98.
  const long long cents = std::llround(std::floor(v * 100 + 0.5 + 1e-3));
  char buf[32];
  // The two digits keep the leading zero: 505 cents print as "5.05", not "5.5".
  std::snprintf(buf, sizeof buf, "%lld.%02lld", cents / 100, cents % 100);
  return buf;
}

void PopupPeriodEventPack::OnCloned(const CloneMap& map) {
  PackPopup::OnCloned(map);
  for (auto& i : ImageRewardBoosterType) i = map.Map(i);
  for (auto& t : TextRewardBoosterCount) t = map.Map(t);
  TextRewardCoinCount = map.Map(TextRewardCoinCount);
  TextRemainTime = map.Map(TextRemainTime);
  TextOldPrice = map.Map(TextOldPrice);
  TextRatedPrice = map.Map(TextRatedPrice);
  TextDiscountRate = map.Map(TextDiscountRate);
}

PackDeal PopupPeriodEventPack::Deal() const {
  PackDeal d;
  // Types and counts are paired by position; an entry without a partner in the other list is not
  // sold.
  for (size_t k = 0; k < rewardBoosterType.size() && k < rewardBoosterCount.size(); ++k)
    d.rewards.push_back({rewardBoosterType[k], rewardBoosterCount[k]});
  if (rewardCoinCount > 0) d.rewards.push_back({ServerItemIndex::Coin, rewardCoinCount});
  d.popupType = Box::PurchaseTypeOfPopup::PeriodEventChristmasPack;
  d.productType = Box::CoinPurchasedProductType::PeriodEventChristmasPack;
  d.price = IAPManager::Instance()->ListPriceDollar(static_cast<int>(IAPManager::StoreProductType::PeriodEventChristmasPack));
  d.setsDoubleShop = false;
  // The key holds the event's name, so each kind of event keeps its own bought flag.
  d.boughtKey = "BuyPackage" + PeriodEventData::Name(periodEventType);
  return d;
}

void PopupPeriodEventPack::Start() {
  // StartPack() fills the base class's label, while this popup may have only its own one set. The
  // link must be made before that call, or the rated price would not be shown.
  if (!textRatedPrice) textRatedPrice = TextRatedPrice;
  StartPack();
  // Without a store product there is no price to work from, and the old price label keeps its
  // text.
  if (const StoreProduct* p = IAPManager::Instance()->GetProduct(StoreProductIndex())) {
    if (TextOldPrice)
      TextOldPrice->text(p->isoCurrencyCode + " " + Cents(OldPrice(p->localizedPrice, discountRate)));
  }
  auto* ui = UIManager::Instance();
  for (size_t k = 0; k < rewardBoosterType.size(); ++k) {
    // The icon and count lists may be shorter than the reward list, so each is checked by itself
    // and a missing control is skipped.
    if (k < ImageRewardBoosterType.size() && ImageRewardBoosterType[k])
      ImageRewardBoosterType[k]->sprite(ui->GetServerRewardItemTypeSprite(static_cast<int>(rewardBoosterType[k])));
    if (k < TextRewardBoosterCount.size() && TextRewardBoosterCount[k] && k < rewardBoosterCount.size())
      TextRewardBoosterCount[k]->text("x" + std::to_string(rewardBoosterCount[k]));
  }
  if (TextRewardCoinCount) TextRewardCoinCount->text("x" + std::to_string(rewardCoinCount));
  if (TextDiscountRate) {
    auto* lang = LocalizingStringManager::Instance();
    lang->SetFont(TextDiscountRate.get());
    TextDiscountRate->text(textkey::WithNumber(lang->GetLangValue(textkey::kPackDiscount), discountRate));
  }
  AppEventManager::Instance()->SendAppEventPurchaseFunnelPopupShown(Box::PurchaseTypeOfPopup::PeriodEventChristmasPack);
  // Fetched once here; Update() counts down to it every frame.
  endDateTime = PeriodEventData::GetPeriodEndDateTime(periodEventType);
}

void PopupPeriodEventPack::Update() {
  if (!TextRemainTime) return;
  using namespace std::chrono;
  const auto left = duration_cast<seconds>(endDateTime - PlayerDataManager::LocalNow()).count();
  // Held at zero once the end has passed, so no negative time is shown. The popup itself stays
  // open.
  TextRemainTime->text(Utils::GetTimeFormat(static_cast<int>(std::max<long long>(0, left))));
}

void PopupPeriodEventPack::OnEventClose() {
  Popup::OnEventClose();
  if (!Bought()) SendAppEventPurchaseFunnel(PlayerDataManager::Instance()->Coin(), purchaseReachedStep);
  // The coin layer goes back under the popups, as after every other pack.
  UIManager::Instance()->SetCoinCurrencyMenuLayer(false);
  PeriodEventData::OnEventClosePeriodEventPopup();
}

}  // namespace zoble

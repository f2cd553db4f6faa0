/*
 * Fills the in-game store popup with one row for each pack of a booster and carries out a purchase
 * paid in coins. SetPopup takes the booster's table from ListOf, uses the template row for the
 * first pack and copies it for the others, then hands each row its record through SetItem. A press
 * on a row's button runs OnPressBuyItem, which compares the record's price with the player's
 * coins, reports and takes the coins, starts the booster effect on the game panel and closes the
 * store.
 */
#include "ui/popups/ingame/PopupInGameItemStore.h"

#include "board/SpawnStringTypes.h"
#include "data/PlayerDataManager.h"
#include "leveldata/MapData.h"
#include "services/AppEventCommonParameters.h"
#include "services/AppEventManager.h"
#include "ui/LocalizingStringManager.h"
#include "ui/PopupManager.h"
#include "ui/TextKeys.h"
#include "ui/UIManager.h"
#include "ui/ingame/CPanelGameUI.h"

namespace zoble {

using namespace zoble::engine;

namespace {

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Price table (iid, count, price, sale %, mark)

const std::vector<PacketDataSpecItemData>& PopupInGameItemStore::listHammerStore() {
  // The single-item pack must stay first, because Get1BoosterPrice reads the front row. The sale
  // percentage only feeds the badge: a buy charges the price column as it stands, so three hammers
  // cost 35.
  static const std::vector<PacketDataSpecItemData> list{{7, 1, 12, 0, 2}, {11, 3, 35, 16, 0}, {12, 6, 70, 27, 1},
                                                        {13, 10, 116, 30, 0}};
  return list;
}
const std::vector<PacketDataSpecItemData>& PopupInGameItemStore::listCandyPackStore() {
  static const std::vector<PacketDataSpecItemData> list{{8, 1, 39, 0, 2}, {15, 3, 113, 16, 0}, {16, 6, 220, 27, 0},
                                                        {17, 10, 360, 30, 1}};
  return list;
}
const std::vector<PacketDataSpecItemData>& PopupInGameItemStore::listHBombStore() {
  static const std::vector<PacketDataSpecItemData> list{{25, 1, 19, 0, 0}, {26, 3, 55, 16, 0}, {27, 6, 108, 27, 0},
                                                        {28, 10, 176, 30, 0}};
  return list;
}
const std::vector<PacketDataSpecItemData>& PopupInGameItemStore::listVBombStore() {
  static const std::vector<PacketDataSpecItemData> list{{29, 1, 19, 0, 0}, {30, 3, 55, 16, 0}, {31, 6, 108, 27, 0},
                                                        {32, 10, 176, 30, 0}};
  return list;
}

// The pointer leads to a function static, so it stays valid for the rest of the run. A null result
// doubles as the test for a booster the store does not sell.
const std::vector<PacketDataSpecItemData>* PopupInGameItemStore::ListOf(BoosterType type) {
  switch (type) {
    case BoosterType::Hammer: return &listHammerStore();
    case BoosterType::CandyPack: return &listCandyPackStore();
    case BoosterType::HBomb: return &listHBombStore();
    case BoosterType::VBomb: return &listVBombStore();
    default: return nullptr;
  }
}

int PopupInGameItemStore::Get1BoosterPrice(BoosterType type) {
  const auto* list = ListOf(type);
  return list && !list->empty() ? list->front().normal_price : 0;
}

// ---------------------------------------------------------------------------------------------------------
// The popup

void PopupInGameItemStore::OnCloned(const CloneMap& map) {
  Popup::OnCloned(map);
  // The copy starts with the original's references, so each one is exchanged through the map;
  // otherwise filling this popup would write into the one it was copied from.
  TextTitle = map.Map(TextTitle);
  TextDesc = map.Map(TextDesc);
  ObjBaseItem = map.Map(ObjBaseItem);
  for (auto& r : listItems) r = map.Map(r);
}

void PopupInGameItemStore::SetPopup(BoosterType type, bool isTutorial) {
  // The coin layer is left as it is for a tutorial, while OnEventClose hides it in both cases.
  if (!isTutorial)
    if (auto* ui = UIManager::Instance()) ui->SetCoinCurrencyMenuLayer(true);
  const char* title = nullptr;
  const char* desc = nullptr;
  switch (type) {
    case BoosterType::Hammer: title = textkey::kStoreHammerTitle; desc = textkey::kStoreHammerDesc; break;
    case BoosterType::CandyPack:
      title = textkey::kStoreCandyPackTitle;
      desc = textkey::kStoreCandyPackDesc;
      break;
    case BoosterType::HBomb: title = textkey::kStoreHBombTitle; desc = textkey::kStoreHBombDesc; break;
    case BoosterType::VBomb: title = textkey::kStoreVBombTitle; desc = textkey::kStoreVBombDesc; break;
    default: break;
  }
  if (auto* lang = LocalizingStringManager::Instance()) {
    if (title && TextTitle) lang->SetLangValue(TextTitle, title);
    if (desc && TextDesc) lang->SetLangValue(TextDesc, desc);
  }
  // Rows of an earlier fill (another booster) go; the template row is used again as the first.
  for (auto& r : listItems)
    if (r && r.get() != ObjBaseItem.get()) Destroy(r->gameObject());
  // Without this, the next call would go over destroyed rows again and list the template twice.
  listItems.clear();
  const auto* list = ListOf(type);
  if (!list || !ObjBaseItem) return;
  for (size_t i = 0; i < list->size(); ++i) {
    ItemsInGameStore* row = ObjBaseItem.get();
    if (i > 0) {
      // The template already carries the first pack here, so SetItem has to set each visible part
      // anew: the hammer template has its discount badge off, and the second row, at 16 percent,
      // must switch it on.
      GameObject* copy = Instantiate(ObjBaseItem->gameObject(), ObjBaseItem->transform()->parent());
      row = copy ? copy->GetComponent<ItemsInGameStore>() : nullptr;
    }
    // A failed copy drops only its own pack; later rows still get their table position as index.
    if (!row) continue;
    row->SetItem((*list)[i], type, static_cast<int>(i));
    listItems.emplace_back(row);
    row->gameObject()->SetActive(true);
  }
}

void PopupInGameItemStore::OnEventClose() {
  Popup::OnEventClose();
  if (auto* ui = UIManager::Instance()) ui->HideCoinCurrentMenuLayer();
}

// ---------------------------------------------------------------------------------------------------------
// A row

void ItemsInGameStore::OnCloned(const CloneMap& map) {
  for (auto& o : ObjsBoosterIcon) o = map.Map(o);
  for (auto& o : ObjsMark) o = map.Map(o);
  for (auto& o : ObjsMarkBG) o = map.Map(o);
  TextDiscount = map.Map(TextDiscount);
  TextCount = map.Map(TextCount);
  TextCost = map.Map(TextCost);
  ButtonBuy = map.Map(ButtonBuy);
  // A copied row buys its own pack, not the one of the row it was copied from.
  if (ButtonBuy) {
    ButtonBuy->onClick.RemoveAllListeners();
    Ref<ItemsInGameStore> self(this);
    ButtonBuy->onClick.AddListener([self] {
      if (self) self->OnPressBuyItem();
    });
  }
}

void ItemsInGameStore::SetItem(const PacketDataSpecItemData& data, BoosterType type, int index) {
  itemData = data;
  hasItemData = true;
  boosterType = type;
  buyingItemListIndex = index;
  // The slot whose position equals the type's number is shown and the others go off, so an icon
  // left from an earlier fill disappears.
  for (size_t i = 0; i < ObjsBoosterIcon.size(); ++i) Show(ObjsBoosterIcon[i], static_cast<int>(i) == static_cast<int>(type));
  for (size_t i = 0; i < ObjsMark.size(); ++i) {
    // Mark 0 shows none; mark 2, as on the single hammer, shows slot 1.
    const bool on = data.mark > 0 && static_cast<int>(i) == data.mark - 1;
    Show(ObjsMark[i], on);
    Show(ObjsMarkBG[i], on);
  }
  if (TextDiscount) {
    GameObject* badge = TextDiscount->transform()->parent() ? TextDiscount->transform()->parent()->gameObject() : nullptr;
    const bool sale = data.sale_rate > 0;
    Show(TextDiscount->gameObject(), sale);
    Show(badge, sale);
    if (sale) {
      auto* lang = LocalizingStringManager::Instance();
      lang->SetFont(TextDiscount);
      TextDiscount->text(textkey::WithNumber(lang->GetLangValue(textkey::kStoreDiscount), data.sale_rate));
    }
  }
  if (TextCount) TextCount->text(std::to_string(data.normal_cnt));
  if (TextCost) TextCost->text(std::to_string(data.normal_price));
}

void ItemsInGameStore::OnPressBuyItem() {
  if (!hasItemData) return;
  itemPrice = itemData.normal_price;
  itemCount = itemData.normal_cnt;
  auto* pd = PlayerDataManager::Instance();
  if (!pd) return;
  // Having exactly the price is enough: with 35 coins the pack of three hammers is bought and 0
  // remain, with 34 the coin shop opens and nothing is taken.
  if (pd->Coin() < itemPrice) {
    AppEventManager::m_TempBox.coinCategory = AppEventManager::CoinCategory::InGameItem;
    AppEventManager::m_TempBox.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    PopupManager::Instance()->OpenPopupShopCoin();
    return;
  }
  // The event needs the balance before the debit, so it is read and reported ahead of
  // DecreaseCoin: 100 coins and a price of 35 are sent as 100 and 65.
  const int before = pd->Coin();
  // The pack number counts from one: the second hammer row, index 1, reads "Pack 2 : 3 Items"
  // after the booster's name.
  const std::string specific = AppEventCommonParameters::GetBoosterName(boosterType) + " Pack " +
                               std::to_string(buyingItemListIndex + 1) + " : " + std::to_string(itemCount) + " Items";
  AppEventManager::Instance()->SendAppEventCoinConsumed(itemPrice, MapData::main ? MapData::main->gid : 0, before,
                                                        before - itemPrice, AppEventManager::CoinCategory::InGameItem,
                                                        specific, itemData.iid);
  pd->DecreaseCoin(itemPrice);
  SpawnStringEffectType effect = SpawnStringEffectType::SuccessBuyMagicHammer;
  if (boosterType == BoosterType::CandyPack) effect = SpawnStringEffectType::SuccessBuyCandyPack;
  else if (boosterType == BoosterType::HBomb) effect = SpawnStringEffectType::SuccessBuyBoosterHBomb;
  else if (boosterType == BoosterType::VBomb) effect = SpawnStringEffectType::SuccessBuyBoosterVBomb;
  if (auto* panel = CPanelGameUI::Instance())
    panel->ThrowPurchasedBoosterItemEffect(effect, static_cast<int>(boosterType), itemCount,
                                           static_cast<int>(AppEventManager::ItemEarnedBy::Purchased_with_Coins), false);
  auto* pm = PopupManager::Instance();
  // The store is closed only while it is the current popup. If another one is, that one stays open
  // and just the coin layer goes, which the store's own OnEventClose would have hidden.
  if (pm->CurrentPopupType == PopupType::PopupInGameItemStore && pm->CurrentPopup) {
    pm->CurrentPopup->OnEventClose();
  } else if (auto* ui = UIManager::Instance()) {
    ui->HideCoinCurrentMenuLayer();
  }
}

}  // namespace zoble

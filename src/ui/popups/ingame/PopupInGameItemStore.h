#pragma once
// The in-game item store: four packs of one booster for coins, from a built-in price table. A buy takes
// the coins and flies the boosters to their bar button, where they join the stock.
#include <array>
#include <vector>

#include "data/GameEnums.h"
#include "data/TableRecords.h"
#include "engine/GameObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/Popup.h"

namespace zoble {

/// One pack row of the store.
class ItemsInGameStore : public engine::Component {
 public:
  std::array<engine::Ref<engine::GameObject>, 8> ObjsBoosterIcon;  ///< by booster type
  std::array<engine::Ref<engine::GameObject>, 2> ObjsMark, ObjsMarkBG;  ///< by mark - 1
  engine::Ref<engine::Text> TextDiscount, TextCount, TextCost;
  engine::Ref<engine::Button> ButtonBuy;
  PacketDataSpecItemData itemData;
  bool hasItemData = false;
  BoosterType boosterType = BoosterType::NONE;
  int buyingItemListIndex = 0;
  int itemPrice = 0, itemCount = 0;

  ItemsInGameStore() = default;
  ItemsInGameStore(const ItemsInGameStore&) = default;

  void SetItem(const PacketDataSpecItemData& data, BoosterType type, int index);
  void OnPressBuyItem();

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

class PopupInGameItemStore : public Popup {
 public:
  engine::Ref<engine::Text> TextTitle, TextDesc;
  engine::Ref<ItemsInGameStore> ObjBaseItem;
  std::vector<engine::Ref<ItemsInGameStore>> listItems;

  /// The built-in price lists (built once).
  static const std::vector<PacketDataSpecItemData>& listHammerStore();
  static const std::vector<PacketDataSpecItemData>& listCandyPackStore();
  static const std::vector<PacketDataSpecItemData>& listHBombStore();
  static const std::vector<PacketDataSpecItemData>& listVBombStore();
  /// The list of a booster type; none for a type without one.
  static const std::vector<PacketDataSpecItemData>* ListOf(BoosterType type);
  /// The price of one booster of the type (the first row); 0 for a type without a list.
  static int Get1BoosterPrice(BoosterType type);

  PopupInGameItemStore() = default;
  PopupInGameItemStore(const PopupInGameItemStore&) = default;

  void SetPopup(BoosterType type, bool isTutorial);
  void Caching() {}
  void OnEventClose() override;

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace zoble

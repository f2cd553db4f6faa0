#pragma once
// After the first clear of every tenth level: three closed reward boxes, the first free, each further one
// for 3 coins. A box draws one reward from a weighted table, shows it and grants it at once.
#include <array>
#include <vector>

#include "data/GameEnums.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Graphic.h"
#include "ui/Popup.h"

namespace zoble {

/// One row of the reward table.
struct RewardBoxProbData {
  ServerItemIndex item_index = ServerItemIndex::None;
  int value = 0;  ///< the count granted
  int prob = 0;   ///< the weight
};

class PopupBonusLevelClearReward : public Popup {
 public:
  static constexpr int PRICE_COIN_FOR_OPEN = 3;
  int remainRewardBoxCount = 3;
  std::vector<RewardBoxProbData> listProbTable = DefaultTable();
  int totalDiceValue = 0;
  bool isAnimate = false;
  std::array<engine::Ref<engine::GameObject>, 3> ObjRewardBoxOpenAnimation;
  /// One price label per box, by box index; an opened box's entry is none.
  std::array<engine::Ref<engine::Text>, 3> TextPriceCoin;
  engine::Ref<engine::GameObject> ObjCloseButton;
  engine::Ref<engine::GameObject> ObjBaseRewardItem;

  /// The twelve rows, weights adding up to 1000.
  static std::vector<RewardBoxProbData> DefaultTable();
  /// The row a draw d (0 <= d < the weights' sum) falls on: the first whose running sum exceeds d.
  static int RowOfDraw(const std::vector<RewardBoxProbData>& table, int d);

  PopupBonusLevelClearReward() = default;
  PopupBonusLevelClearReward(const PopupBonusLevelClearReward&) = default;

  void OnOpenRewardBox(engine::GameObject* box);
  void OnEventClose() override;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine Draw(int index, bool byCoin, int coinsBefore);
};

}  // namespace zoble

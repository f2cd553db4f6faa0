#pragma once
// The daily spin (a wheel of eight rewards, free once per local day, 5 coins after) and the reward popup
// that shows a granted reward and, for some, offers a second one for a rewarded video.
#include <array>
#include <vector>

#include "engine/Tween.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "ui/Popup.h"
#include "ui/popups/shop/PopupShopCoin.h"

namespace zoble {

/// One wheel slot: reward, count, weight.
struct dailySpinItemData {
  ServerItemIndex rewardIndex = ServerItemIndex::None;
  int rewardCount = 0;
  int prob = 0;
};

class PopupDailySpinReward : public Popup {
 public:
  static constexpr int MaxItem = 8;
  static constexpr int RetryCoinCount = 5;
  static inline float appEventPopupOpenTime = 0;
  static inline bool appEventRewardCollectablePopupOpenTime = false;
  static inline bool appEventReceivedReward = false;
  /// The wheel in wheel order; the weights add up to 1000.
  static const std::array<dailySpinItemData, MaxItem>& itemData();
  /// The slot a number d in [0, 1000) draws: the first whose running weight exceeds d.
  static int SlotForDraw(int d);
  /// Whether the slot's reward popup offers the video double.
  static bool OffersVideoDouble(int slot) { return slot == 3 || slot == 4 || slot == 6; }
  /// Whether the free spin is available now (the last one lies on an earlier local day).
  static bool FreeSpinAvailable();

  engine::Ref<engine::RectTransform> rouletteBody, selectBar;
  std::vector<engine::Ref<engine::Image>> ImageRewardItems;
  std::vector<engine::Ref<engine::Text>> TextRewardItemValues;
  std::vector<engine::Ref<engine::GameObject>> ObjsSpinButton;  ///< [0] free spin, [1] paid spin
  engine::Ref<engine::GameObject> objCloseButton;
  engine::Ref<engine::Text> TextRetryCoinCount;
  engine::Ref<engine::RectTransform> BGRectTransform;
  float duration = 5.f;
  int numOfRotation = 10;
  bool enableButton = true;
  bool spinByCoin = false;
  int selectedRewardItemDataIndex = -1;

  PopupDailySpinReward() = default;
  PopupDailySpinReward(const PopupDailySpinReward&) = default;

  void OnPressSpin();
  void OnEventClose() override;
  /// Whether a spin runs (from the press to the result).
  bool Spinning() const { return !enableButton; }

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void StartWheel();
  void StopSpin();
  engine::Routine ResultRoutine();
  void ShowIdleControls(bool freeSpin);
  engine::Tween tweenBody, tweenSelectBar;
};

/// A granted reward shown in up to three slots; a video can double a single one.
class PopupRewardItems : public Popup {
 public:
  std::vector<engine::Ref<engine::GameObject>> items;
  std::vector<engine::Ref<engine::Image>> ImageRewardItem;
  std::vector<engine::Ref<engine::Text>> TextRewardValue;
  engine::Ref<engine::RectTransform> gridRoot;
  engine::Ref<engine::GameObject> ObjButtonRewardVideoAD;
  std::array<ServerItemIndex, 3> rewardItemIndex{};
  std::vector<int> RewardCount = {0, 0, 0};
  RewardItemData recvedRewardItemData;

  PopupRewardItems() = default;
  PopupRewardItems(const PopupRewardItems&) = default;

  void SetData(ServerItemIndex item, int count, bool video);
  void SetData(const std::vector<RewardItemData>& rewards);
  void OnPressClaim() { OnEventClose(); }
  void OnEventClose() override;
  void OnPressDoubleRewardForWatchAD();

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void Fill(size_t k, ServerItemIndex item, int count);
  void Grid(int n);
};

}  // namespace zoble

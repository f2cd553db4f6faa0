#pragma once
// The lobby scene's root: the scrolling list of episode rows, the arrival popups and the lobby's buttons.
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Controls.h"
#include "engine/ui/RectTransform.h"
#include "ui/SceneClass.h"

namespace zoble {

class UIEpisodeItemList;

class SceneLobby : public SceneClass {
 public:
  engine::Ref<engine::RawImage> ImageQuorvaneCrossPromotionButtonIcon;
  engine::Ref<engine::ScrollRect> LevelBallScrollRect;
  engine::Ref<engine::GameObject> BaseEpisodeListItem;
  engine::Ref<engine::GameObject> QXCPBannerListItem;
  engine::Ref<engine::GameObject> ObjNoAdsButton;
  engine::Ref<engine::RectTransform> RTLevelBallScrollPanel;
  std::vector<engine::Ref<engine::GameObject>> listObj;
  static inline bool firstLobby = true;
  /// Plays a music connection by name; unset, the engine's music player takes the clip of that name.
  static inline std::function<void(const std::string&)> playMusic;

  SceneLobby() = default;
  SceneLobby(const SceneLobby&) = default;

  engine::Routine OnSceneShow() override;
  void OnSceneHideStart() override {}
  void OnSceneHideEnd() override;

  void SetLevelBallScrollView(bool fullScreen);
  void LoadLevelBallList();
  void RemoveLevelBall();
  void RefreshCrossPromotionIcon();
  void CompletedQXCrossProtmotion();

  void OnPressDailySpin();
  void OnPressQuorvanePromotion();
  void OnPressEpisodeListItem(engine::GameObject* obj);
  void OnPressNoAds() {}
  void OnPressQXCP() {}
  void OnPurchaseSuccessNoAds();
  void OnPurchaseFailedNoAds();

  /// Stacks the rows down the scroll content by their current heights and sizes the content to them.
  void LayoutRows();
  /// The row of episode n (from 1), or nullptr.
  UIEpisodeItemList* Row(int episodeNo) const;

 protected:
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void OpenArrivalPopup();
};

}  // namespace zoble

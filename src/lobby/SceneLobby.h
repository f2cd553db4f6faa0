#pragma once
// The lobby scene's root: the scrolling list of episode rows, the arrival popups and the lobby's buttons.
//
// The list is built lazily: only the rows around the view exist (plus every row that is not closed at
// rest), so building the lobby and each scrolled frame cost the same for any catalogue. A row out of the
// window is closed, which is why its place is known without it: every row is one closed pitch high
// except the few that exist, whose own heights the layout reads.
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
  /// The rows built now, in row order: a window around the view plus every row that is not closed at rest.
  /// Row 1, when built, is `BaseEpisodeListItem` itself.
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

  /// Builds the rows that came near the view, puts away the closed ones far from it, stacks the built rows
  /// down the scroll content by their current heights and sizes the content to the whole list.
  void LayoutRows();
  /// The row of episode n (from 1), built first when it is not; nullptr beyond the rows.
  UIEpisodeItemList* Row(int episodeNo);
  /// The row of episode n when it is built now, else nullptr.
  UIEpisodeItemList* BuiltRow(int episodeNo) const;
  /// Rows of the list (built or not).
  int RowCount() const { return rowCount_; }
  /// Content y (downwards from the content's top) of the top of the row at `rowIndex` (from 0).
  float RowTop(int rowIndex) const;
  /// Index (from 0) of the row that holds content y (downwards), clamped to the rows; -1 without rows.
  int RowIndexAt(float y) const;

 protected:
  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  /// Height that a row or the banner adds to the list beyond the closed pitch, and where: rows from index
  /// `at` on lie that much lower.
  struct ExtraHeight {
    int at;
    float height;
    bool banner;
  };
  void OpenArrivalPopup();
  void MeasureExtras();
  UIEpisodeItemList* MakeRow(int episodeNo);
  void ReleaseRow(engine::GameObject* row);
  void PlaceRow(engine::GameObject* row, int rowIndex);
  void PlaceBannerAndSizeContent();
  float ViewHeight() const;
  int rowCount_ = 0;
  float rowPitch_ = 172.f;
  /// Index (from 0) of the row the banner row stands before.
  int bannerRowIndex_ = 0;
  /// A closed copy of the first row, never shown: the template of every other row.
  engine::Ref<engine::GameObject> rowTemplate_;
  /// Built rows put away (inactive), handed out again as other rows come into view.
  std::vector<engine::Ref<engine::GameObject>> rowPool_;
  std::vector<ExtraHeight> extras_;
  std::vector<engine::Ref<engine::GameObject>> scratch_;
};

}  // namespace zoble

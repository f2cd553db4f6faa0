#pragma once
// One episode row of the lobby: its title, its level range, the arrow and, while open, its 20 level balls.
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "lobby/EpisodeMap.h"

namespace zoble {

class UIEpisodeItemList : public engine::Component {
 public:
  enum class EpisodeItemTweenState { Opening = 0, Closing = 1, Open = 2, Close = 3 };

  int EpisodeNo = 1;
  engine::Ref<engine::RectTransform> RectPanel;
  engine::Ref<engine::Text> TextEpisodeNo;
  engine::Ref<engine::Text> TextLevelRange;
  engine::Ref<engine::Image> ImageEpisodeState;
  engine::Ref<engine::GameObject> PosLevelBallParent;
  engine::Ref<engine::GameObject> PrefabLevelBall;
  engine::Ref<engine::GameObject> ObjButtonLocked;
  engine::Ref<engine::GameObject> ObjButtonNormal;
  EpisodeItemTweenState tweenState = EpisodeItemTweenState::Close;
  std::vector<engine::Ref<engine::GameObject>> listObjLevelBalls;
  engine::Vector2 baseSizeDelta{680, 172};

  UIEpisodeItemList() = default;
  UIEpisodeItemList(const UIEpisodeItemList&) = default;

  /// Fills the row for episode n (from 1).
  void SetData(int episodeNo);
  /// Opens a closed row (making its balls) or closes an open one; locked or moving rows ignore it.
  void OnPressButton(bool doNotTween);
  /// Back to closed at once: balls destroyed, panel at its closed size, arrow at rest.
  void ResetClosed();
  /// The row's current height in the list.
  float Height() const;
  /// Closed, not moving, and at its closed height: a row the list may put away and make again.
  bool ClosedAtRest() const;
  /// Ends what still moves on a closed row (a locked row's shake), so a row put away comes back at rest.
  void SettleForPool();
  bool Locked() const { return locked_; }

 protected:
  void Awake() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  void MakeBalls();
  void PlaceBall(engine::GameObject* ball, int indexInRow) const;
  void SetPanelHeight(float h);
  void SetArrow(float degrees);
  float ArrowAngle() const;
  /// A linear tween of the row's, filed under it, moving only while the row steps.
  engine::Tween RowTween(std::function<float()> get, std::function<void(float)> set, float to,
                         float duration);
  bool locked_ = false;
  bool baseKnown_ = false;
};

}  // namespace zoble

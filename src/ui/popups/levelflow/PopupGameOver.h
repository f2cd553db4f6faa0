#pragma once
// After a lost level: extra moves for coins or a rewarded video, or the end of the level. And the
// in-level quit popup: leave, retry or play on.
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/Popup.h"

namespace zoble {

/// One goal row of the game-over popup.
class CollectBlockByGameOver : public engine::Component {
 public:
  engine::Ref<engine::Image> ImageTarget;
  engine::Ref<engine::GameObject> ObjCheck;
  engine::Ref<engine::Text> TextTargetCount;
  engine::Ref<engine::Text> TextTreasureHeader, TextTreasureFooter;

  CollectBlockByGameOver() = default;
  CollectBlockByGameOver(const CollectBlockByGameOver&) = default;
  void SetData(int collectType, int remaining, int required, const std::string& sprite);
  void UpdateTargetCount(int remaining, int required);
  void SetDataForTreasure(int remaining, int required);

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

/// Serves both game-over types; the collect-info template lists every goal.
class PopupGameOver : public Popup {
 public:
  engine::Ref<engine::RectTransform> BGRectTransform;
  engine::Ref<engine::RectTransform> ObjectMainView;
  engine::Ref<engine::GameObject> ObjNormalButton, ObjButtonAD;
  engine::Ref<engine::RectTransform> PosButtonCancel;
  engine::Ref<engine::GameObject> PrefabCollect, PrefabCollectTreasure;
  engine::Ref<engine::Transform> TargetList;
  engine::Ref<engine::Text> TextCostValue;
  bool tweeningCompleted = false;
  float tweenValueInTime = 2.f;
  engine::Vector2 resizePosMin, resizePosMax;

  PopupGameOver() = default;
  PopupGameOver(const PopupGameOver&) = default;

  void SoundPlayShow() override;
  /// Continue for coins: five moves for the continue price, or the coin shop when coins are short.
  void OnEventOK() override;
  /// Continue by rewarded video (three moves).
  void OnPressAD();
  /// Decline: the level ends as lost.
  void OnEventClose() override;

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
};

class PopupGameQuit : public Popup {
 public:
  engine::Ref<engine::RectTransform> BGRectTransform;
  engine::Ref<engine::RectTransform> ObjectMainView;
  engine::Ref<engine::Image> ImageBackBlocking;
  engine::Ref<engine::Text> TextTitle;
  engine::Ref<engine::GameObject> ObjQuitButton, ObjRetryButton, ObjRetryButtonResume, ObjTextPos;
  bool decreaseLife = false;
  float tweenValueInTime = 2.f;
  engine::Vector2 resizePosMin, resizePosMax;

  PopupGameQuit() = default;
  PopupGameQuit(const PopupGameQuit&) = default;
  void OnPressButtonRetry();

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
};

}  // namespace zoble

#pragma once
// The in-game panel's body: the booster bar, the level number, the star gauges, the goal icons, their
// slide-in and slide-out and the board's place. The portrait body is the one the panel shows.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/ingame/InGameWidgets.h"
#include "ui/ingame/PanelLogic.h"

namespace zoble {

class MapDataCollectBlock;

enum class OrientationType { Portrait = 0, Landscape = 1 };

/// How the booster bar's buttons get their booster behaviour. The play controller's booster components
/// attach themselves through `attach`; without it the buttons show their stock and do nothing.
struct BoosterBarHooks {
  std::function<void(engine::GameObject* button, int boosterType, int uiIndex)> attach;
  std::function<void(engine::GameObject* button, int boosterType)> refresh;
  static BoosterBarHooks& Get();
};

class InGameUIOrientationVariable : public engine::Component {
 public:
  bool IsInit = false;
  engine::Ref<engine::Transform> boosterRoot;
  std::vector<engine::Ref<engine::GameObject>> boosterUI;
  std::vector<int> boosterTypes;  ///< booster type of each bar button
  std::map<int, engine::Ref<InGameUICollectBlock>> dicCollectObjs;
  std::vector<int> dicCollectOrder;  ///< goal kinds in the order their icons were registered
  engine::Ref<engine::GameObject> ObjCollectParent;
  engine::Ref<engine::GameObject> PrefabCollect;
  OrientationType orientationType = OrientationType::Portrait;
  engine::Ref<engine::Text> TextLevel, TextMoveCount, TextScore;
  engine::Ref<engine::GameObject> throwingTarget;
  float textTweenTime = 1.2f;
  float throwEffectTime = 1.5f;
  bool isShowUITween = false;
  engine::Ref<engine::RectTransform> TweenValueOption;
  float tweenValueOptionStartX = 0;
  engine::Ref<engine::RectTransform> TweenValueBoosterButton;
  float tweenValueBoosterButtonStartX = 0;
  std::array<engine::Ref<engine::Image>, 3> starGauges;  ///< filled images standing for the three sliders
  std::array<engine::Ref<engine::GameObject>, 3> FullStarEffects;
  bool enableCreateCollectEffect = true;
  bool playedShakeBooster = false;
  engine::Ref<engine::Image> shakeBoosterImage;
  engine::Vector3 shakeBoosterOrgPosition{};  ///< the shaken image's rest place in its parent's space

  InGameUIOrientationVariable() = default;
  InGameUIOrientationVariable(const InGameUIOrientationVariable&) = default;

  virtual void InitUITween();
  virtual void ShowUITween();
  virtual void HideUITween();
  /// Level number, star gauges and goal icons for a new level.
  virtual void Reset(const std::array<MapDataCollectBlock, 4>& collectBlocks, const std::array<int, 3>& starPoint, int gid);
  void UpdateTextBoosterCount();
  void UpdateStarPoint(int score);
  void UpdateCollect(int collectBlockType, int count);
  engine::Vector3 GetCollectObjectPosition(int collectBlockType) const;
  engine::Vector3 GetGameCameraPosition(engine::GameObject* obj) const;
  virtual engine::Vector3 GetBoardPosition() const { return {}; }
  const StarGauges& Gauges() const { return gauges_; }
  /// A linear tween of a value of the panel's from what `get` gives when it starts to `to`: on unscaled time,
  /// moving only while the panel steps.
  engine::Tween PanelTween(std::function<float()> get, std::function<void(float)> set, float to,
                           float duration);

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;
  void BaseStart();
  /// Moves an anchored x or y with a tween, optionally snapping to whole units.
  engine::Tween SlideX(engine::RectTransform* rt, float to, float duration, float delay, engine::Ease ease,
                       bool snap = true);
  engine::Tween SlideY(engine::RectTransform* rt, float to, float duration, float delay, engine::Ease ease,
                       bool snap = true);

 private:
  void BuildBoosterBar();
  void BoosterHintStep();
  engine::Routine ShakeBooster(int boosterType);
  void ShowGauges();
  StarGauges gauges_;
  float decreaseEffectBlockedUntil_ = -1;
  int shakeTween_ = 0;
};

class InGameUIOrientationPortrait : public InGameUIOrientationVariable {
 public:
  engine::Ref<engine::Transform> AnchorBoardPositionTop, AnchorBoardPositionBottom;
  engine::Ref<engine::GameObject> ObjBonusLevelRewardBox;
  engine::Ref<engine::Transform> PositionTopInfo;
  engine::Ref<engine::RectTransform> TweenValueScoreInfo, TweenValueCollectInfo, TweenValueMoveInfo, TweenValueLevelInfo;
  float tweenValueScoreInfoStartX = 0, tweenValueCollectInfoStartX = 0, tweenValueMoveInfoStartY = 0,
        tweenValueLevelInfoStartX = 0;

  InGameUIOrientationPortrait() = default;
  InGameUIOrientationPortrait(const InGameUIOrientationPortrait&) = default;

  void InitUITween() override;
  void ShowUITween() override;
  engine::Vector3 GetBoardPosition() const override;

 protected:
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;
};

class InGameUIOrientationLandscape : public InGameUIOrientationVariable {
 public:
  engine::Ref<engine::Transform> AnchorBoardPosition;
  engine::Ref<engine::RectTransform> TweenValueMainInfo;
  float tweenValueMainInfoStartX = 0;

  void InitUITween() override;
  void ShowUITween() override;
  engine::Vector3 GetBoardPosition() const override;

 protected:
  void Start() override;
};

}  // namespace zoble

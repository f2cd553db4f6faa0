#pragma once
// The popups between choosing a level and its first move: the start popup, the slide-in start banner
// and the one-page tutorial.
#include <memory>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "services/AppEventManager.h"
#include "ui/Popup.h"
#include "ui/popups/levelflow/LevelFlowRules.h"

namespace zoble {

/// Analytics of popups that offer a rewarded video.
class IAppEventAdWatchingFunnel {
 public:
  virtual ~IAppEventAdWatchingFunnel() = default;
  virtual void SetAdCompletedStepReached(int step) = 0;
  virtual void SendAppEventAdWatchingFunnel(int beforeLife, int step) = 0;
};

class PopupGameStart : public Popup, public IAppEventAdWatchingFunnel {
 public:
  engine::Ref<engine::Text> TextLevel;
  /// The message under the title, and the play button: a level that cannot be played says so instead.
  engine::Ref<engine::Text> TextMessage;
  engine::Ref<engine::GameObject> ObjButtonPlay;
  int nStartLevel = 0;
  int adCompletedStepReached = 0;
  int adCompletedStepReachedForGuestAds = 0;
  static inline AppEventManager::AdAccessedBy accessedBy = AppEventManager::AdAccessedBy::Levelball_from_Lobby;

  PopupGameStart() = default;
  PopupGameStart(const PopupGameStart&) = default;

  void SetPopupLevelStart(int levelId);
  /// The play button: closes without the close action and starts the level from either scene.
  void OnEventButtonGamePlay(bool forceStart = false);
  void OnEventOK() override;
  void OnEventClose() override;
  void SetAdCompletedStepReached(int step) override { adCompletedStepReached = step; }
  void SendAppEventAdWatchingFunnel(int beforeLife, int step) override;

 protected:
  void OnEnable() override;
  void OnCloned(const engine::CloneMap& map) override;
};

/// Base of the slide-in banners.
class PopupGameMessage : public Popup {
 public:
  engine::Ref<engine::RectTransform> BGRectTransform;
  engine::Ref<engine::RectTransform> ObjectMainView;
  engine::Ref<engine::Text> TextMessage;
  float fromY = 0;
  bool isShowing = false, stopShowDelay = false, tweenIsOver = false;
  float tweenValueInTime = 2.f, tweenValueOutTime = 1.4f, tweenValueShowingTime = 2.f;
  engine::Vector2 resizePosMin, resizePosMax;

  PopupGameMessage() = default;
  PopupGameMessage(const PopupGameMessage&) = default;

  void SoundPlayShow() override {}
  void SoundPlayHide() override {}
  void OnEventClose() override;

 protected:
  void Start() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;
  /// Whether the show routine waits for the scene fade first.
  virtual bool WaitsForFade() const { return false; }

 private:
  void SetPanelY(float y);
  std::unique_ptr<BannerTimeline> timeline_;
  bool showSoundPlayed_ = false;
  bool closed_ = false;
};

/// The start banner: the level's goal icons for a few seconds.
class PopupGameMessageStart : public PopupGameMessage {
 public:
  engine::Ref<engine::GameObject> PrefabCollect;
  engine::Ref<engine::RectTransform> ImageChar;
  engine::Ref<engine::Transform> TargetList;
  engine::Ref<engine::Text> TextTreasureCountForDailyBonusLevel;

  PopupGameMessageStart() = default;
  PopupGameMessageStart(const PopupGameMessageStart&) = default;

 protected:
  void Start() override;
  bool WaitsForFade() const override { return true; }
  void OnCloned(const engine::CloneMap& map) override;
};

/// A clear banner; nothing opens it.
class PopupGameMessageClear : public PopupGameMessage {};

/// The image of one goal on the start banner.
class CollectBlockOnlyIcon : public engine::Component {
 public:
  engine::Ref<engine::Image> ImageTarget;
  /// The number of pieces the goal asks for, under the picture (none in a template without it).
  engine::Ref<engine::Text> TextCount;
  CollectBlockOnlyIcon() = default;
  CollectBlockOnlyIcon(const CollectBlockOnlyIcon&) = default;
  void SetData(int collectType, const std::string& sprite);
  void SetCount(int count);

 protected:
  void OnCloned(const engine::CloneMap& map) override {
    ImageTarget = map.Map(ImageTarget);
    TextCount = map.Map(TextCount);
  }
};

/// The one-page tutorial of levels named in the tutorial options.
class PopupLiteTutorial : public Popup {
 public:
  std::vector<engine::Ref<engine::GameObject>> ObjTutorailGroups;
  engine::Ref<engine::Text> TextTutorialTitle, TextTutorialDesc;
  PopupLiteTutorial() = default;
  PopupLiteTutorial(const PopupLiteTutorial&) = default;
  void SetData(int tutorialIndex);

 protected:
  void OnCloned(const engine::CloneMap& map) override;
};

}  // namespace zoble

#pragma once
// After a won level: the score counts up, the stars appear one by one, one step-sale pack is offered and
// the player goes on to the next level or back to the lobby.
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "services/AppEventManager.h"
#include "ui/Popup.h"
#include "ui/popups/shop/PopupShopCoin.h"
#include "ui/popups/levelflow/LevelFlowRules.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble {

class PopupGameClearNew : public Popup, public IAppEventAdWatchingFunnel {
 public:
  engine::Ref<engine::Text> TextLevel, TextScore;
  std::vector<engine::Ref<engine::GameObject>> ObjsStar;
  engine::Ref<engine::GameObject> PrefabGetStarEffect, PrefabStarIdleEffect;
  std::vector<engine::Ref<engine::GameObject>> objGetStarEffect, objStarIdleEffect;
  engine::Ref<ItemsShopCoinPackage> packageBehavior;
  /// The next-by-video control; shown only while a rewarded video can play.
  engine::Ref<engine::GameObject> ObjButtonNextByAD;
  int nStartLevel = 0;
  int GameClearLoopSound = 0;
  int adCompletedStepReached = 0, adCompletedStepReachedForGuestAds = 0;
  static inline AppEventManager::AdAccessedBy accessedBy = AppEventManager::AdAccessedBy::Levelball_from_Lobby;

  PopupGameClearNew() = default;
  PopupGameClearNew(const PopupGameClearNew&) = default;

  void SetPopupLevelSuccess(int score, int levelId, int starCount);
  void OnEventOK() override;
  void OnEventClose() override;
  void OnPressNextByAD();
  /// Replays the star reveal for three stars (the keyboard's Y).
  void ReplayStars();
  void SetAdCompletedStepReached(int step) override { adCompletedStepReached = step; }
  void SendAppEventAdWatchingFunnel(int beforeLife, int step) override;
  /// The score shown by the count-up so far.
  int ShownScore() const { return shownScore_; }
  /// Stars shown with their idle effect at the end of the reveal.
  int StarsShown() const;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnCloned(const engine::CloneMap& map) override;

 private:
  engine::Routine ScoreCountUp(int score);
  engine::Routine StarReveal(int stars, float delay);
  void StopLoopSound();
  int shownScore_ = 0;
  engine::Coroutine starRoutine_;
};

}  // namespace zoble

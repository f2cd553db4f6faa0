#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Canvas.h"
#include "foundation/MonoSingleton.h"
#include "ui/UIModalLoading.h"

namespace zoble {

/// The UI shell of the whole run: the back key, background and return, quitting, the modal loading
/// cover, the coin layer over or under the popups, the coin-gain effect and the coin-shop button.
class UIManager : public MonoSingleton<UIManager> {
 public:
  using Clock = std::chrono::system_clock;

  engine::Ref<UIModalLoading> modalLoading;
  /// Draws the coin layer; its object is the coin layer itself.
  engine::Ref<engine::Canvas> CoinCurrencyCamera;
  engine::Ref<engine::Button> ButtonAddCoin;
  bool IsModalLoading = false;
  /// Listeners that cancel an armed booster.
  std::vector<std::pair<int, std::function<void()>>> eventCancelBooster;
  std::vector<std::string> SpriteRewardItemType;
  std::string FontDefault;
  engine::Ref<engine::GameObject> ObjDoubleShopCoinAlarm;
  bool IsAppPause = false;
  bool IsInit = false;
  std::string PrefabGetCoinEffect1, PrefabGetCoinEffect2, PrefabGetCoinEffect3;
  bool refreshLobby = false;
  bool shakeSelectedBooster = false;
  Clock::time_point appPauseLastTime;
  bool currentEventSystem = false;
  std::string sprLock = "UI/Lock";
  bool isWaitingToUpdateForEffect = false;

  static std::string AdvertisingID;
  static bool holdOnUpdateCoin;
  static bool remoteNotificationOpened;
  /// The store's page of this app.
  static std::string StoreURL();
  /// Developer key of the attribution service (a setting).
  static std::string AttributionDevKey();

  /// Longest time the modal cover stays up when nobody hides it (a wait whose answer was lost).
  static constexpr float kModalLoadingMaxSeconds = 30.f;

  void ShowLoading();
  void HideLoading();
  /// Shows the coin layer over the popups (true) or under them (false), unless the player came from the
  /// level editor.
  void SetCoinCurrencyMenuLayer(bool isPopupOverLayer);
  void HideCoinCurrentMenuLayer();
  bool IsCoinLayerShown() const;
  int CoinLayerDepth() const;

  void OnPopupShopCoin(engine::Button* addButton);
  void OffPopupShopCoin();

  /// Flies coins from a point of a popup to the coin counter, then runs `callBack`.
  void ShowGetCoinEffect(engine::Transform* parentTransform, float offset_x, float offset_y,
                         std::function<void()> callBack, int getCoin);

  int AddCancelBoosterListener(std::function<void()> fn);
  void RemoveCancelBoosterListener(int id);
  void CancelBooster();

  void ShowDoubleShopCoinAlarm(bool show);
  std::string GetServerRewardItemTypeSprite(int itemIndex) const;
  std::string GetLockSprite() const { return sprLock; }
  void DisableEventSystem();
  void EnableEventSystem();
  void UpdateStoreVersionCheck();
  static bool IsNotchScreen() { return false; }

  /// Whether the back key was handled this frame (tests read it).
  int backKeyActions = 0;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Routine StartRoutine();
  /// Hides the loading cover once no game-server command waits any more.
  engine::Routine HideLoadingWhenSyncEnds();
  engine::Routine GetCoinEffectRoutine(engine::Ref<engine::Transform> parent, float x, float y,
                                       std::function<void()> callBack, int getCoin);
  engine::Routine CoinFlightRoutine(engine::Ref<engine::Transform> parent, float x, float y);
  void HandleBackKey();
  void OnReturn();
  float modalShownAt_ = 0;
  int nextCancelId_ = 0;
};

/// Shows the player's coin balance on its text, unless the coin-gain effect holds the old balance.
class UpdateCoin : public engine::Component {
 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::Text> text_;
};

/// The overlay effect layer (ribbon fireworks over the reward popup).
class UIOverlayEffectManager : public MonoSingleton<UIOverlayEffectManager> {
 public:
  engine::Ref<engine::Transform> posParent;
  /// The layer shown while effects run.
  engine::Ref<engine::GameObject> layer;
  int showObjCount = 0;
  std::string PrefabEffectRibbonFireworks;

  void ShowEffectRibbonFireworks();
  void StartEffect();
  void EndEffect();
  void Reset();

 protected:
  void Start() override { Reset(); }

 private:
  engine::Routine RibbonRoutine();
};

}  // namespace zoble

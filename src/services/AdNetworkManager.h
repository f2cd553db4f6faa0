#pragma once

#include <functional>
#include <memory>

#include "foundation/MonoSingleton.h"
#include "services/AdNetwork.h"
#include "services/AppEventManager.h"

namespace zoble {

/// The game's single entry to advertising: the bottom banner, paced interstitials between levels, and
/// rewarded videos that pay through the caller's action, only from the per-frame poll.
class AdNetworkManager : public MonoSingleton<AdNetworkManager> {
 public:
  using RewardHandler = std::function<void(bool watched)>;

  /// Makes the network at `AdNetworkInit`; unset, no network exists and no ad is ever shown. The app
  /// sets the on-screen stand-in, tests the scripted one.
  static inline std::function<std::unique_ptr<IAdNetwork>()> networkFactory;
  /// Calls into the UI shell, set by it: the modal loading cover, and whether a level is current.
  static inline std::function<void()> showLoading, hideLoading;
  static inline std::function<bool()> isLevelScene;

  /// Seconds of real time after which an interstitial is due without wins.
  static constexpr float kInterstitialSeconds = 180.f;

  RewardHandler eventAdClose;
  std::unique_ptr<IAdNetwork> adNetwork;
  bool NoAds = false;
  bool isInit = false;
  float adCheckTime = 0;
  int GameClearedCountForAD = 0;
  int interstitialCount = 0;

  void AdNetworkInit();
  void InitBanner();
  void ShowBanner();
  void HideBanner();
  void DestoryBanner();
  void SetNoAds();
  void ResetAdTime();
  /// Whether a rewarded video is loaded and can be shown now.
  bool IsRewardVideoReady() const { return adNetwork && adNetwork->IsRewardedVideoReady(); }
  /// Shows a rewarded video when one is loaded; `closeHandler` runs with true from a later frame's poll
  /// only when the player earned the reward.
  void ShowRewardAVIAd(RewardHandler closeHandler);
  /// A paced interstitial; true when it went ahead.
  bool ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy adAccessedBy, bool force);
  void ShowInterstitalAd();
  void HandleShowResult(AdNetworkState state);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// A rewarded video was shown and its answer is still to come: the poll must see it even under NoAds.
  bool videoInFlight_ = false;
};

}  // namespace zoble

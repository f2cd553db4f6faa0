#pragma once

#include <functional>

#include "services/AppEventManager.h"

namespace zoble {

/// The ad layer. Placeholder: `AdNetworkInit` only marks the network started; no ad is ever shown, no
/// rewarded video is ever loaded, so the offers that need one are not shown. Tests script a video through
/// `videoReady` and `playVideo`.
class AdNetworkManager {
 public:
  using RewardHandler = std::function<void(bool watched)>;

  static AdNetworkManager* Instance();
  void AdNetworkInit() { isInit = true; }
  bool isInit = false;

  /// Whether a rewarded video is loaded and can be shown now.
  bool IsRewardVideoReady() const { return videoReady && videoReady(); }
  /// Shows a rewarded video; the handler runs only when one played (true when it was watched to the end).
  void ShowRewardAVIAd(RewardHandler handler);
  /// Offers an interstitial (or a rewarded ad) for `who`; true when one was shown.
  bool ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy who, bool force);
  void HideBanner() { bannerShown = false; }
  void InitBanner() { ++bannerInits; }
  void SetNoAds() { noAds = true; }
  void DestoryBanner() { bannerShown = false; }

  int GameClearedCountForAD = 0;
  bool bannerShown = false;
  bool noAds = false;
  int bannerInits = 0;
  int rewardRequests = 0;
  int interstitialOffers = 0;
  std::function<bool()> videoReady;
  std::function<void(RewardHandler)> playVideo;
};

}  // namespace zoble

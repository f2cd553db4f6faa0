#include "services/AdNetworkManager.h"

namespace zoble {

AdNetworkManager* AdNetworkManager::Instance() {
  static AdNetworkManager instance;
  return &instance;
}

void AdNetworkManager::ShowRewardAVIAd(RewardHandler handler) {
  ++rewardRequests;
  if (IsRewardVideoReady() && playVideo) playVideo(std::move(handler));
}

bool AdNetworkManager::ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy, bool) {
  ++interstitialOffers;
  return false;
}

}  // namespace zoble

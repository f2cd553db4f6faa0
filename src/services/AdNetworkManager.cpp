/*
 * Decides when ads may show and passes a rewarded video's result back to whoever asked for it.
 * AdNetworkInit has to run first, as it builds the network through a factory and Update does
 * nothing before that. From then on Update polls the network, and HandleShowResult drops the
 * loading cover and pays the stored handler. The saved no-ads switch stops banners and
 * interstitials from being created or shown, while hiding and destroying a banner still work.
 */
#include "services/AdNetworkManager.h"

#include "data/ServerDataTable.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"

namespace zoble {

using namespace zoble::engine;

void AdNetworkManager::Awake() {
  MonoSingleton<AdNetworkManager>::Awake();
  DontDestroyOnLoad(gameObject());
}

void AdNetworkManager::OnDestroy() {
  if (adNetwork) adNetwork->DestroyBanner();
}

void AdNetworkManager::AdNetworkInit() {
  isInit = true;
  // The time since the last interstitial is counted from here at first, so one does not come due
  // by time right after start.
  adCheckTime = Time::realtimeSinceStartup();
  NoAds = PlayerPrefs::GetInt("NoAds", 0) != 0;
  if (networkFactory) adNetwork = networkFactory();
  // With no-ads saved, the network object exists but is not started.
  if (adNetwork && !NoAds) adNetwork->Init();
}

void AdNetworkManager::Update() {
  if (!isInit || !adNetwork) return;
  // A video already on screen when the no-ads switch went on still gets its answer: the cover must go
  // and an earned reward must be paid.
  if (NoAds && !videoInFlight_) return;
  HandleShowResult(adNetwork->UpdateCheckState());
}

void AdNetworkManager::HandleShowResult(AdNetworkState state) {
  // A None result leaves the mark set, so polling goes on until the video is answered.
  if (state == AdNetworkState::Closed || state == AdNetworkState::Rewarded) videoInFlight_ = false;
  if (state == AdNetworkState::Closed) {
    if (hideLoading) hideLoading();
  } else if (state == AdNetworkState::Rewarded) {
    if (hideLoading) hideLoading();
    AppEventManager::Instance()->SendAppsFlyerEventRewardADCompleted();
    if (eventAdClose) {
      // The action pays once: a later poll must not pay a popup that has moved on.
      RewardHandler handler = std::move(eventAdClose);
      eventAdClose = nullptr;
      handler(true);
    }
  }
}

void AdNetworkManager::InitBanner() {
  if (NoAds || !adNetwork) return;
  adNetwork->CreateBanner();
}

void AdNetworkManager::ShowBanner() {
  if (NoAds || !adNetwork) return;
  adNetwork->ShowBanner();
}

void AdNetworkManager::HideBanner() {
  if (adNetwork) adNetwork->HideBanner();
}

void AdNetworkManager::DestoryBanner() {
  if (adNetwork) adNetwork->DestroyBanner();
}

void AdNetworkManager::SetNoAds() {
  NoAds = true;
  PlayerPrefs::SetInt("NoAds", 1);
  PlayerPrefs::Save();
}

void AdNetworkManager::ResetAdTime() {
  adCheckTime = Time::realtimeSinceStartup();
  GameClearedCountForAD = 0;
}

void AdNetworkManager::ShowRewardAVIAd(RewardHandler closeHandler) {
  auto* events = AppEventManager::Instance();
  events->SendAppsFlyerEventRewardADRequest();
  if (adNetwork && adNetwork->IsRewardedVideoReady()) {
    if (showLoading) showLoading();
    events->SendAppsFlyerEventRewardADInitiated();
    // Keeps Update polling until the answer comes, even if no-ads is switched on meanwhile.
    videoInFlight_ = true;
    adNetwork->ShowRewardedVideo();
  } else if (adNetwork) {
    adNetwork->RequestRewardedVideo();
  }
  eventAdClose = std::move(closeHandler);
}

bool AdNetworkManager::ShowInterstitialAdOrRewardAd(AppEventManager::AdAccessedBy adAccessedBy, bool force) {
  if (NoAds) return false;
  // Either enough cleared levels or enough elapsed time opens the gate. Forced or not, passing it
  // restarts both measures.
  if (!force) {
    const int needed = ServerDataTable::Instance()->InterstitalGameClearCount;
    const bool byCount = GameClearedCountForAD >= needed;
    const bool byTime = Time::realtimeSinceStartup() - adCheckTime >= kInterstitialSeconds;
    if (!byCount && !byTime) return false;
  }
  GameClearedCountForAD = 0;
  adCheckTime = Time::realtimeSinceStartup();
  AppEventManager::Instance()->SendAppEventShowIntetstitialAD(adAccessedBy);
  if (adNetwork) adNetwork->ShowInterstitial();
  return true;
}

// Skips the pacing of ShowInterstitialAdOrRewardAd and leaves its count and clock untouched.
void AdNetworkManager::ShowInterstitalAd() {
  if (NoAds || !adNetwork) return;
  if (adNetwork->IsInterstitialReady())
    adNetwork->ShowInterstitial();
  else
    adNetwork->RequestInterstitial();
}

}  // namespace zoble

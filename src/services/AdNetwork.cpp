/*
 * Plays an ad network locally: a request sets a finish time, the poll steps the loads, and a
 * closed ad leaves flags that the poll turns into one state. The shared part owns the timers,
 * retries and flags; the two subclasses supply the banner, the showing and the source of fills,
 * and report a finished ad through VideoClosed or InterstitialClosed. Init has to come first,
 * since requests are ignored until then, and loads advance only while UpdateCheckState keeps being
 * called. Both subclass polls do their own work first and end in the shared one.
 */
#include "services/AdNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "services/AdNetworkManager.h"
#include "services/StandInUi.h"

namespace zoble {

using namespace zoble::engine;

namespace {
float Now() { return Time::realtimeSinceStartup(); }
}  // namespace

// ---- shared ---------------------------------------------------------------------------------------

void AdNetworkStandIn::Init() {
  // Set before the two requests, which return early while it is false.
  started_ = true;
  RequestInterstitial();
  RequestRewardedVideo();
  CreateBanner();
}

// Unlike the video request, this drops an interstitial that is already loaded and restarts the
// timer of a load in progress.
void AdNetworkStandIn::RequestInterstitial() {
  if (!started_ || interstitialShowing_) return;
  ++interstitialRequests;
  interstitialLoaded_ = false;
  interstitialRetryAt_ = -1;
  interstitialLoadEnds_ = Now() + loadSeconds;
}

// Keeps a loaded video or a running load as it is, so repeated calls cost nothing and are not
// counted in videoRequests.
void AdNetworkStandIn::RequestRewardedVideo() {
  if (!started_ || videoShowing_) return;
  if (videoLoaded_ || videoLoadEnds_ >= 0) return;  // one load at a time
  ++videoRequests;
  videoRetryAt_ = -1;
  videoLoadEnds_ = Now() + loadSeconds;
}

// A negative end or retry time means nothing is pending. A finished load either fills and resets
// its pause, or fails and schedules a retry: failures in a row wait 1, 2, 4 seconds and so on, and
// after 64 the pause stays at 64.
void AdNetworkStandIn::StepLoads() {
  const float now = Now();
  const auto backoff = [](float& b) { b = b <= 0 ? kFirstRetrySeconds : std::min(kLongestRetrySeconds, b * 2); };
  if (videoLoadEnds_ >= 0 && now >= videoLoadEnds_) {
    videoLoadEnds_ = -1;
    if (NextFill(true)) {
      videoLoaded_ = true;
      videoBackoff_ = 0;
      Debug::Log("HandleRewardBasedVideoLoaded event received");
    } else {
      Debug::Log("HandleRewardBasedVideoFailedToLoad event received with message: No fill");
      backoff(videoBackoff_);
      videoRetryAt_ = now + videoBackoff_;
    }
  }
  // The request clears the retry time itself, so a due retry fires once. Its load is looked at on
  // the next poll at the earliest, even when loadSeconds is 0, because the load check above has
  // already run.
  if (videoRetryAt_ >= 0 && now >= videoRetryAt_) RequestRewardedVideo();
  if (interstitialLoadEnds_ >= 0 && now >= interstitialLoadEnds_) {
    interstitialLoadEnds_ = -1;
    if (NextFill(false)) {
      interstitialLoaded_ = true;
      interstitialBackoff_ = 0;
      Debug::Log("HandleAdLoaded event received");
    } else {
      Debug::Log("HandleFailedToReceiveAd event received with message: No fill");
      backoff(interstitialBackoff_);
      interstitialRetryAt_ = now + interstitialBackoff_;
    }
  }
  if (interstitialRetryAt_ >= 0 && now >= interstitialRetryAt_) RequestInterstitial();
}

// Consumes the flags and reports at most one result per poll. A video's close is handled first,
// and an interstitial's close waits for a poll without one. The reward flag counts only together
// with the closed flag: after VideoClosed(true) one poll returns Rewarded and the next returns
// None. Every handled close also asks for the next ad of that kind.
AdNetworkState AdNetworkStandIn::UpdateCheckState() {
  StepLoads();
  if (!readyRewardedVideoClosed) {
    if (readyInterstitalClosed) {
      readyInterstitalClosed = false;
      RequestInterstitial();
    }
    return AdNetworkState::None;
  }
  readyRewardedVideoClosed = false;
  if (readyRewardedVideoReward) {
    readyRewardedVideoReward = false;
    RequestRewardedVideo();
    return AdNetworkState::Rewarded;
  }
  RequestRewardedVideo();
  return AdNetworkState::Closed;
}

void AdNetworkStandIn::OnBannerLoaded() {
  Debug::Log("BannerView HandleAdLoaded event received");
  // With no isLevelScene callback set, the game counts as outside a level and the banner shows.
  const bool level = AdNetworkManager::isLevelScene && AdNetworkManager::isLevelScene();
  if (level)
    HideBanner();
  else
    ShowBanner();
}

// Leaves the answer to the poll instead of calling back. The showing mark has to drop here, or the
// reload that the poll asks for would be refused.
void AdNetworkStandIn::VideoClosed(bool rewarded) {
  videoShowing_ = false;
  if (rewarded) {
    Debug::Log("HandleRewardBasedVideoRewarded event received");
    readyRewardedVideoReward = true;
  }
  Debug::Log("HandleRewardBasedVideoClosed event received");
  readyRewardedVideoClosed = true;
}

void AdNetworkStandIn::InterstitialClosed() {
  interstitialShowing_ = false;
  Debug::Log("HandleAdClosed event received");
  readyInterstitalClosed = true;
}

// ---- scripted -------------------------------------------------------------------------------------

bool ScriptedAdNetwork::NextFill(bool video) {
  // Each finished load takes one entry from the front of its queue.
  auto& q = video ? videoFills : interstitialFills;
  if (q.empty()) return true;
  const bool fill = q.front();
  q.pop_front();
  return fill;
}

// Starts hidden and lets OnBannerLoaded decide on visibility.
void ScriptedAdNetwork::CreateBanner() {
  bannerCreated_ = true;
  bannerVisible_ = false;
  OnBannerLoaded();
}

void ScriptedAdNetwork::ShowBanner() {
  if (bannerCreated_) bannerVisible_ = true;
}

void ScriptedAdNetwork::ShowInterstitial() {
  if (!interstitialLoaded_) return;
  readyInterstitalClosed = false;
  interstitialLoaded_ = false;
  interstitialShowing_ = true;
  ++interstitialsShown;
  interstitialAnswerIn_ = answerFrames;
}

// Old answer flags are cleared even before the load check, so the close of an earlier video cannot
// be taken for the answer to this one.
void ScriptedAdNetwork::ShowRewardedVideo() {
  readyRewardedVideoClosed = false;
  readyRewardedVideoReward = false;
  if (!videoLoaded_) return;
  videoLoaded_ = false;
  videoShowing_ = true;
  ++videosShown;
  watching_ = true;
  if (!videoWatched.empty()) {
    watching_ = videoWatched.front();
    videoWatched.pop_front();
  }
  videoAnswerIn_ = answerFrames;
}

// The counter answers when it drops below zero: with answerFrames at 2, polls take it to 1, 0 and
// then -1, so the third poll closes the ad. The shared poll runs afterwards and can report that
// close in the same call.
AdNetworkState ScriptedAdNetwork::UpdateCheckState() {
  if (videoAnswerIn_ >= 0 && --videoAnswerIn_ < 0) VideoClosed(watching_);
  if (interstitialAnswerIn_ >= 0 && --interstitialAnswerIn_ < 0) InterstitialClosed();
  return AdNetworkStandIn::UpdateCheckState();
}

// ---- on screen ------------------------------------------------------------------------------------

LocalAdNetwork::~LocalAdNetwork() {
  // Destroys the panel directly rather than through ClosePanel, so teardown raises no close
  // answer.
  if (panel_) Destroy(panel_.get());
  if (banner_) Destroy(banner_.get());
}

void LocalAdNetwork::CreateBanner() {
  // Removes an earlier strip first, so a repeated call does not leave two banners.
  DestroyBanner();
  // Over the scenes (drawing order 0-1) and under the popups (10 and up): a popup's dimmer dims the
  // banner with the rest of the screen instead of leaving a bright strip over the dimmed level.
  standin::Kit kit("AdStandInBanner", kBannerSortingOrder);
  banner_ = kit.root;
  RectTransform* strip = uikit::MakeRect(kit.root->transform(), "Strip", {0, 100});
  // Anchored to both bottom corners, so a width delta of 0 means the full screen width.
  strip->anchorMin(Vector2(0, 0));
  strip->anchorMax(Vector2(1, 0));
  strip->pivot(Vector2(0.5f, 0));
  strip->sizeDelta(Vector2(0, 100));
  strip->anchoredPosition(Vector2(0, 0));
  auto* bg = strip->gameObject()->AddComponent<Image>();
  bg->color(Color(0.12f, 0.12f, 0.16f, 0.92f));
  bg->raycastTarget(false);
  uikit::MakeText(strip, "Label", "Ad  \xc2\xb7  banner stand-in", {680, 80}, {},
                  standin::Look(30, true, Color(0.9f, 0.9f, 0.95f, 1)));
  bannerCreated_ = true;
  bannerVisible_ = true;
  OnBannerLoaded();
}

void LocalAdNetwork::ShowBanner() {
  if (!banner_) return;
  bannerVisible_ = true;
  banner_->SetActive(true);
}

void LocalAdNetwork::HideBanner() {
  if (!banner_) return;
  bannerVisible_ = false;
  banner_->SetActive(false);
}

void LocalAdNetwork::DestroyBanner() {
  if (banner_) Destroy(banner_.get());
  banner_ = nullptr;
  bannerCreated_ = bannerVisible_ = false;
}

void LocalAdNetwork::OpenPanel(bool video) {
  ClosePanel();
  // Set after ClosePanel, which reads the old value to decide which kind of ad it is answering
  // for.
  panelIsVideo_ = video;
  panelEnds_ = Now() + (video ? videoSeconds : interstitialSeconds);
  standin::Kit kit(video ? "AdStandInVideo" : "AdStandInInterstitial", 210);
  panel_ = kit.root;
  kit.Dimmer(0.94f);
  RectTransform* screen = kit.Panel(600, 700, Color(0.2f, 0.22f, 0.35f, 1));
  uikit::MakeText(screen, "Label", video ? "Rewarded video" : "Advertisement", {540, 70}, {0, 250},
                  standin::Look(44, true, Color::white()));
  uikit::MakeText(screen, "Label",
                  video ? "Watch to the end to get your reward" : "A short break between levels", {540, 50},
                  {0, 170}, standin::Look(26, false, Color(0.85f, 0.85f, 0.95f, 1)));
  countdown_ = uikit::MakeText(screen, "Label", "", {400, 160}, {0, 20},
                               standin::Look(120, true, Color(1, 0.85f, 0.3f, 1)));
  Ref<GameObject> self = panel_;
  uikit::MakeButton(screen, "ButtonClose", "UI/ButtonGrey", {240, 90}, {0, -250}, uikit::kCentre,
                    standin::ButtonText("Close", 90), [this] { ClosePanel(); });
  if (video) {
    videoLoaded_ = false;
    videoShowing_ = true;
    Debug::Log("HandleRewardBasedVideoOpened event received");
    Debug::Log("HandleRewardBasedVideoStarted event received");
  } else {
    interstitialLoaded_ = false;
    interstitialShowing_ = true;
    Debug::Log("HandleAdOpened event received");
  }
}

// The clock alone decides the reward: with videoSeconds at 5, closing after 3 seconds answers
// without it, and from 5 seconds on with it. Clearing panel_ makes a second call return early, so
// a panel is answered once.
void LocalAdNetwork::ClosePanel() {
  if (!panel_) return;
  Destroy(panel_.get());
  panel_ = nullptr;
  countdown_ = nullptr;
  if (panelIsVideo_)
    VideoClosed(Now() >= panelEnds_);
  else
    InterstitialClosed();
}

void LocalAdNetwork::ShowInterstitial() {
  if (!interstitialLoaded_ || panel_) return;
  readyInterstitalClosed = false;
  OpenPanel(false);
}

void LocalAdNetwork::ShowRewardedVideo() {
  readyRewardedVideoClosed = false;
  readyRewardedVideoReward = false;
  if (!videoLoaded_ || panel_) return;
  OpenPanel(true);
}

AdNetworkState LocalAdNetwork::UpdateCheckState() {
  if (panel_ && countdown_) {
    const float left = panelEnds_ - Now();
    // Rounding up keeps the count above zero until time is up: 4.2 seconds left shows 5, and 0.3
    // shows 1.
    countdown_->text(left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : (panelIsVideo_ ? "Reward ready" : ""));
    // The smaller size is for the words that replace the digits.
    if (!panelIsVideo_ || left <= 0) countdown_->fontSize(left > 0 ? 120 : 48);
  }
  return AdNetworkStandIn::UpdateCheckState();
}

}  // namespace zoble

#pragma once
// The ad network behind `AdNetworkManager`. Its answers are only flags, read by the manager's
// per-frame poll, so every reward and every new request runs in the frame loop. Two stand-ins: panels
// a person watches in the window, and a scripted network for tests.
#include <deque>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace zoble {

/// What the poll saw this frame.
enum class AdNetworkState : int { None = 0, Closed = 1, Failed = 2, Rewarded = 3 };

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  virtual void Init() = 0;
  virtual void CreateBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;
  virtual void RequestInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void RequestRewardedVideo() = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual bool IsRewardedVideoReady() = 0;
  virtual AdNetworkState UpdateCheckState() = 0;
};

/// What both stand-ins share: loads that finish after a while with a fill or no fill, the three answer
/// flags, the poll, and retries of failed loads with a growing pause (1 s, doubled up to 64 s) instead
/// of one request per failure.
class AdNetworkStandIn : public IAdNetwork {
 public:
  /// Seconds a load takes.
  float loadSeconds = 0.5f;
  static constexpr float kFirstRetrySeconds = 1.f;
  static constexpr float kLongestRetrySeconds = 64.f;

  void Init() override;
  void RequestInterstitial() override;
  bool IsInterstitialReady() override { return interstitialLoaded_; }
  void RequestRewardedVideo() override;
  bool IsRewardedVideoReady() override { return videoLoaded_; }
  AdNetworkState UpdateCheckState() override;

  bool started() const { return started_; }
  bool bannerCreated() const { return bannerCreated_; }
  bool bannerVisible() const { return bannerVisible_; }
  /// Loads asked of the network, by kind (tests count retries).
  int videoRequests = 0, interstitialRequests = 0;
  /// The pause before the next retry of a failed video load (0 after a fill).
  float videoRetryDelay() const { return videoBackoff_; }

  bool readyRewardedVideoClosed = false;
  bool readyRewardedVideoReward = false;
  bool readyInterstitalClosed = false;

 protected:
  /// Whether the next load of a kind fills.
  virtual bool NextFill(bool video) = 0;
  /// Ends the banner's load: shows it unless a level is current.
  void OnBannerLoaded();
  /// Answers the video on screen: closed, with or without the reward.
  void VideoClosed(bool rewarded);
  void InterstitialClosed();
  void StepLoads();

  bool started_ = false;
  bool bannerCreated_ = false, bannerVisible_ = false;
  bool videoLoaded_ = false, interstitialLoaded_ = false;
  bool videoShowing_ = false, interstitialShowing_ = false;

 private:
  float videoLoadEnds_ = -1, interstitialLoadEnds_ = -1;
  float videoRetryAt_ = -1, interstitialRetryAt_ = -1;
  float videoBackoff_ = 0, interstitialBackoff_ = 0;
};

/// The network of tests: each load takes the next scripted fill (filled when none is left), each shown
/// video the next scripted watch (watched to the end when none is left), answered `answerFrames` later.
class ScriptedAdNetwork : public AdNetworkStandIn {
 public:
  std::deque<bool> videoFills, interstitialFills, videoWatched;
  int answerFrames = 2;
  int videosShown = 0, interstitialsShown = 0;

  ScriptedAdNetwork() { loadSeconds = 0; }
  void CreateBanner() override;
  void ShowBanner() override;
  void HideBanner() override { bannerVisible_ = false; }
  void DestroyBanner() override { bannerCreated_ = bannerVisible_ = false; }
  void ShowInterstitial() override;
  void ShowRewardedVideo() override;
  AdNetworkState UpdateCheckState() override;

 protected:
  bool NextFill(bool video) override;

 private:
  int videoAnswerIn_ = -1, interstitialAnswerIn_ = -1;
  bool watching_ = false;
};

/// The network a person sees: a rewarded video is a full-screen panel counting down `videoSeconds`
/// with a close button that pays only once the count reached zero; an interstitial a panel with a
/// close button; the banner a strip at the bottom of the screen.
class LocalAdNetwork : public AdNetworkStandIn {
 public:
  float videoSeconds = 5.f;
  float interstitialSeconds = 3.f;
  /// The banner's canvas drawing order: over the game's scenes, under its popup layer.
  static constexpr int kBannerSortingOrder = 5;

  ~LocalAdNetwork() override;
  void CreateBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo() override;
  AdNetworkState UpdateCheckState() override;

  engine::GameObject* Panel() const { return panel_.get(); }
  engine::GameObject* Banner() const { return banner_.get(); }

 protected:
  bool NextFill(bool) override { return true; }

 private:
  void OpenPanel(bool video);
  void ClosePanel();
  engine::Ref<engine::GameObject> panel_, banner_;
  engine::Ref<engine::Text> countdown_;
  float panelEnds_ = 0;
  bool panelIsVideo_ = false;
};

}  // namespace zoble

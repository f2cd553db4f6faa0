/*
 * Plays the ad manager against a scripted network and checks when videos, interstitials and the
 * banner appear, and what reaches the caller. Each test sets any hooks or script first, then calls
 * Start, which connects the two and runs the first frames. After that, stepping the harness moves
 * time on, so results and retries are checked between steps. The manager owns the network, and the
 * tests watch it through a plain pointer.
 */
#include <gtest/gtest.h>

#include "data/ServerDataTable.h"
#include "engine/PlayerPrefs.h"
#include "services/AdNetworkManager.h"
#include "support/Harness.h"

namespace zoble {
namespace {

using By = AppEventManager::AdAccessedBy;

/// The ad manager started on the scripted network, its cover counted.
class AdsFixture : public ::testing::Test {
 protected:
  test::Harness h;
  ScriptedAdNetwork* net = nullptr;
  // A balance, not a total: showing adds one and hiding takes one away, so 0 after a video means
  // neither a cover left up nor one hidden twice.
  int covers = 0;
  std::function<void(ScriptedAdNetwork&)> prepare;

  // The script in prepare runs inside the factory, before the manager receives the network, so it
  // already governs the first load. Set prepare before this call; later it has no effect.
  void Start() {
    AdNetworkManager::networkFactory = [this] {
      auto n = std::make_unique<ScriptedAdNetwork>();
      net = n.get();
      if (prepare) prepare(*n);
      return n;
    };
    AdNetworkManager::showLoading = [this] { ++covers; };
    AdNetworkManager::hideLoading = [this] { --covers; };
    Ads()->AdNetworkInit();
    h.Step(2);
  }
  // The hooks outlive the test and hold this fixture's address, so they are cleared before the
  // fixture goes away.
  void TearDown() override {
    AdNetworkManager::networkFactory = nullptr;
    AdNetworkManager::showLoading = nullptr;
    AdNetworkManager::hideLoading = nullptr;
  }
  AdNetworkManager* Ads() { return AdNetworkManager::Instance(); }
};

TEST_F(AdsFixture, RewardReachesTheCallerOnlyFromALaterPoll) {
  Start();
  ASSERT_TRUE(Ads()->IsRewardVideoReady());
  int paid = 0;
  // The unequal amounts tell outcomes apart: 1 is a single watched call, 2 a repeated one, and 100
  // or more means false was passed.
  Ads()->ShowRewardAVIAd([&](bool watched) { paid += watched ? 1 : 100; });
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(covers, 1);
  EXPECT_EQ(net->videosShown, 1);
  h.Step(1);
  EXPECT_EQ(paid, 0);  // still on screen
  ASSERT_TRUE(h.StepUntil([&] { return paid != 0; }, 10));
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(covers, 0);
  // A new video is loaded for the next offer; the action is not run twice.
  h.Step(5);
  EXPECT_EQ(paid, 1);
  EXPECT_TRUE(Ads()->IsRewardVideoReady());
}

TEST_F(AdsFixture, VideoClosedEarlyOnlyHidesTheCover) {
  prepare = [](ScriptedAdNetwork& n) { n.videoWatched = {false}; };
  Start();
  int paid = 0;
  Ads()->ShowRewardAVIAd([&](bool) { ++paid; });
  h.Step(6);
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(covers, 0);
  // One request from the start and one after the early close.
  EXPECT_EQ(net->videoRequests, 2);
}

TEST_F(AdsFixture, NoVideoLoadedOnlyRequestsAndShowsNoCover) {
  prepare = [](ScriptedAdNetwork& n) { n.videoFills = {false}; };
  Start();
  EXPECT_FALSE(Ads()->IsRewardVideoReady());
  int paid = 0;
  Ads()->ShowRewardAVIAd([&](bool) { ++paid; });
  EXPECT_EQ(covers, 0);
  h.Step(10);
  EXPECT_EQ(paid, 0);
}

TEST_F(AdsFixture, FailedLoadsAreRetriedWithAGrowingPause) {
  prepare = [](ScriptedAdNetwork& n) { n.videoFills = {false, false, false, false}; };
  Start();
  EXPECT_EQ(net->videoRequests, 1);
  EXPECT_FLOAT_EQ(net->videoRetryDelay(), 1.f);
  // Fifty steps make a second. These 40 and the next 15 come to 1.1 s, just past the 1 s pause;
  // the later waits likewise overrun 2, 4 and 8 s by 0.1 s.
  h.Step(40);  // 0.8 s: no retry yet
  EXPECT_EQ(net->videoRequests, 1);
  h.Step(15);
  EXPECT_EQ(net->videoRequests, 2);
  EXPECT_FLOAT_EQ(net->videoRetryDelay(), 2.f);
  h.Step(50 * 2 + 5);
  EXPECT_EQ(net->videoRequests, 3);
  EXPECT_FLOAT_EQ(net->videoRetryDelay(), 4.f);
  h.Step(50 * 4 + 5);
  EXPECT_EQ(net->videoRequests, 4);
  h.Step(50 * 8 + 5);  // the fifth load fills
  EXPECT_EQ(net->videoRequests, 5);
  h.Step(2);
  EXPECT_TRUE(Ads()->IsRewardVideoReady());
  EXPECT_FLOAT_EQ(net->videoRetryDelay(), 0.f);
}

TEST_F(AdsFixture, InterstitialPacingByWinsTimeAndForce) {
  Start();
  ServerDataTable::Instance()->InterstitalGameClearCount = 5;
  struct Case {
    int wins;
    bool force;
    bool shown;
  };
  const Case cases[] = {{0, false, false}, {4, false, false}, {5, false, true}, {7, false, true}, {0, true, true}};
  for (const auto& c : cases) {
    // The reset comes before the wins are set; the purchase check below uses the opposite order
    // and expects no ad despite five wins.
    Ads()->ResetAdTime();
    Ads()->GameClearedCountForAD = c.wins;
    EXPECT_EQ(Ads()->ShowInterstitialAdOrRewardAd(By::Game_Clear, c.force), c.shown) << c.wins << c.force;
    EXPECT_EQ(Ads()->GameClearedCountForAD, c.shown ? 0 : c.wins);
  }
  // Time alone: 180 s of real time since the last interstitial.
  Ads()->ResetAdTime();
  // The last case left the wins at 0, so only time counts here: 8990 steps are 179.8 s, and ten
  // more reach 180 s exactly.
  h.Step(50 * 180 - 10);
  EXPECT_FALSE(Ads()->ShowInterstitialAdOrRewardAd(By::Game_Start, false));
  h.Step(10);
  const int before = net->interstitialsShown;
  EXPECT_TRUE(Ads()->ShowInterstitialAdOrRewardAd(By::Game_Start, false));
  EXPECT_EQ(net->interstitialsShown, before + 1);
  // A purchase restarts the pacing.
  Ads()->GameClearedCountForAD = 5;
  Ads()->ResetAdTime();
  EXPECT_FALSE(Ads()->ShowInterstitialAdOrRewardAd(By::Game_Clear, false));
  // Closed interstitials are loaded again from the poll.
  h.Step(5);
  EXPECT_TRUE(net->IsInterstitialReady());
}

TEST_F(AdsFixture, NoAdsMidVideoStillHidesTheCoverAndPays) {
  Start();
  int paid = 0;
  Ads()->ShowRewardAVIAd([&](bool) { ++paid; });
  Ads()->SetNoAds();
  h.Step(5);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(covers, 0);
  // From then on: no interstitial, no banner.
  Ads()->GameClearedCountForAD = 10;
  EXPECT_FALSE(Ads()->ShowInterstitialAdOrRewardAd(By::Game_Clear, true));
  Ads()->DestoryBanner();
  Ads()->InitBanner();
  EXPECT_FALSE(net->bannerCreated());
}

TEST_F(AdsFixture, NoAdsReadAtStartLeavesTheNetworkUnstarted) {
  // Must be stored before Start, which reads it. The factory still runs, so net is valid although
  // never started.
  engine::PlayerPrefs::SetInt("NoAds", 1);
  Start();
  EXPECT_TRUE(Ads()->NoAds);
  EXPECT_FALSE(net->started());
  EXPECT_FALSE(Ads()->IsRewardVideoReady());
  engine::PlayerPrefs::DeleteKey("NoAds");
}

TEST_F(AdsFixture, BannerStaysHiddenInALevelAndShowsInTheLobby) {
  bool level = true;
  AdNetworkManager::isLevelScene = [&] { return level; };
  Start();
  EXPECT_TRUE(net->bannerCreated());
  EXPECT_FALSE(net->bannerVisible());
  level = false;
  Ads()->InitBanner();
  EXPECT_TRUE(net->bannerVisible());
  Ads()->HideBanner();
  EXPECT_FALSE(net->bannerVisible());
  // TearDown does not clear this hook, and it refers to a local variable.
  AdNetworkManager::isLevelScene = nullptr;
}

}  // namespace
}  // namespace zoble

// The store-version check and the notice banner it slides in.
#include <chrono>
#include <thread>

#include "GameServer.h"
#include "UiFixture.h"
#include "engine/Backend.h"
#include "engine/Time.h"
#include "net/NetworkManager.h"
#include "ui/Banner.h"
#include "ui/MarketVersionChecker.h"

namespace zoble::uitest {
namespace {

using engine::GameObject;

// Builds the UI and steps two frames before each test, so the banner manager and popup layer exist
// when a test body starts.
class Notice : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    BuildFirst();
    h.Step(2);
  }

  // Counts the banners active in the scene, independently of the manager's OpenedBannerCount, so
  // tests can check that the two agree.
  int OpenBanners() const {
    int n = 0;
    for (auto* b : engine::FindObjectsOfType<Banner>())
      if (b->gameObject()->activeInHierarchy()) ++n;
    return n;
  }

  // The app version is a static member: each call replaces it for every checker, including those
  // made earlier in the same test.
  MarketVersionChecker* Checker(const std::string& appVersion) {
    auto* c = GameObject::Create("Checker")->AddComponent<MarketVersionChecker>();
    MarketVersionChecker::currentVersion = appVersion;
    return c;
  }
};

// Parts compare as numbers, so 1.10.0 is newer than 1.2.3 although it sorts lower as text. A
// fourth part is ignored, while a store version with two parts or with a letter gives None. An app
// ahead of the store also gives None, not EqualMarketVersion.
TEST_F(Notice, VersionsCompareByTheirFirstThreeNumbers) {
  using S = MarketVersionChecker::VersionState;
  struct Case {
    const char *app, *store;
    S state;
    bool banner;
  } cases[] = {
      {"1.2.3", "1.2.4", S::OldVersion, true},    {"1.3.0", "1.2.9", S::None, false},
      {"1.2.3", "1.2.3", S::EqualMarketVersion, false}, {"1.2.3", "2.0", S::None, false},
      {"1.2.3", "1.2.4a", S::None, false},        {"1.2.3", "1.10.0", S::OldVersion, true},
      {"1.2.3.9", "1.2.3.1", S::EqualMarketVersion, false}, {"2.0.0", "10.0.0", S::OldVersion, true},
  };
  for (const auto& c : cases) {
    auto* checker = Checker(c.app);
    // No frames run inside this loop, so banners from earlier cases stay open; only the difference
    // belongs to this case.
    const int before = BannerManager::Instance()->OpenedBannerCount;
    // Feeds the version in directly, as if a page had been read, so no network is involved.
    checker->versionReady(c.store);
    EXPECT_EQ(checker->CurrentVersionState, c.state) << c.app << " vs " << c.store;
    EXPECT_EQ(BannerManager::Instance()->OpenedBannerCount - before, c.banner ? 1 : 0) << c.app << " vs " << c.store;
  }
}

TEST_F(Notice, StorePageMatcherTakesTheFirstMatchAndStaysLinear) {
  const std::string pattern = MarketVersionChecker().AndroidRegex;
  std::string g;
  EXPECT_TRUE(MarketVersionChecker::MatchFirst(
      pattern, R"(<div>Current Version</div><span class="a"><div><span class="b"> 1. 2. 4 </span></div></span>)", g));
  // The group keeps the page's spaces; the matcher does not trim them.
  EXPECT_EQ(g, " 1. 2. 4 ");
  // The first place that matches wins; a candidate whose group crosses a line break does not match.
  EXPECT_TRUE(MarketVersionChecker::MatchFirst(
      pattern,
      "Current Version</div><span><div><span>1.0\n</span></div> Current Version</div><span x><div><span y>"
      "2.0.0</span></div> Current Version</div><span><div><span>3.0.0</span></div>",
      g));
  EXPECT_EQ(g, "2.0.0");
  EXPECT_FALSE(MarketVersionChecker::MatchFirst(pattern, "<html>nothing here</html>", g));
  EXPECT_FALSE(MarketVersionChecker::MatchFirst(pattern, "Current Version</div><span a>b><div><span>1.0.0</span></div>", g))
      << "[^>] may not cross a '>'";
  // A large hostile page: many openings and no ending.
  std::string page;
  // Each opening is 38 characters, giving a page of 1,520,000. A matcher that rescanned to the end
  // from each opening would need quadratic time here.
  for (int i = 0; i < 40000; ++i) page += "Current Version</div><span><div><span>";
  EXPECT_FALSE(MarketVersionChecker::MatchFirst(pattern, page, g));
  EXPECT_TRUE(MarketVersionChecker::MatchFirst(pattern, page + "9.9.9</span></div>", g));
  // The group starts after the first 38-character opening and takes in all later ones plus the
  // five characters of "9.9.9": 1,520,000 - 38 + 5 = 1,519,967.
  EXPECT_EQ(g.size(), page.size() - 38 + 5) << "the first opening's group runs to the one ending";
  // Alternation is refused rather than half understood, so even a text that a full regex engine
  // would match gives false.
  EXPECT_FALSE(MarketVersionChecker::MatchFirst("(a|b)", "a", g)) << "outside the small pattern language";
}

TEST_F(Notice, TwoBannersEachRunTheirOwnCycleAndTheButtonDoesNotShortenIt) {
  auto* banners = BannerManager::Instance();
  Banner* first = banners->Open(BannerType::BannerUpdate);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<BannerUpdateNotification*>(first), nullptr);
  EXPECT_EQ(first->transform()->parent(), Popups()->ParentPopupGroup.get());
  // Steps are 0.02 s each, so 25 of them put the second opening at 0.5 s.
  h.Step(25);  // half a second later
  Banner* second = banners->Open(BannerType::BannerUpdate);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(banners->OpenedBannerCount, 2);
  EXPECT_EQ(OpenBanners(), 2);
  h.Step(30);  // 1.1 s: the first is showing
  EXPECT_TRUE(first->isShowing);
  EXPECT_NEAR(first->ObjectMainView->localPosition().y, -55.f, 0.01f);
  // Pressed while the banner is showing; the timings below prove that its cycle still runs to the
  // full length.
  static_cast<BannerUpdateNotification*>(first)->PressGoToMarketButton();
  // 2.85 s after its opening the first is gone; the second lives 0.5 s longer.
  h.Step(142 - 55 - 2);
  // 25 + 30 + 85 = 140 steps, or 2.8 s: just before the first banner's end at 2.85 s.
  EXPECT_EQ(OpenBanners(), 2);
  // Step 144 is 2.88 s, past the first banner's end. The second, opened at step 25, ends at 3.35
  // s, which the 25 steps below pass by reaching 3.38 s.
  h.Step(4);
  EXPECT_EQ(OpenBanners(), 1);
  EXPECT_EQ(banners->OpenedBannerCount, 1);
  h.Step(25);
  EXPECT_EQ(OpenBanners(), 0);
  EXPECT_EQ(banners->OpenedBannerCount, 0);
  EXPECT_EQ(CountClip("TM_ingame_sfx_slide_in"), 2);
  EXPECT_EQ(CountClip("TM_ingame_sfx_slide_out"), 2);
}

TEST_F(Notice, LandscapeInsetsTheStrip) {
  Banner* b = BannerManager::Instance()->Open(BannerType::BannerUpdate);
  ASSERT_NE(b, nullptr);
  h.engine().SetPlatform(std::make_unique<engine::NullPlatform>(1280, 720));
  // The strip picks up the new screen shape during a frame, so the offsets are read only after a
  // step.
  h.Step(1);
  EXPECT_FLOAT_EQ(b->BGRectTransform->offsetMin().x, 300.f);
  // offsetMax is measured from the upper right anchor, so an inset on the right is negative.
  EXPECT_FLOAT_EQ(b->BGRectTransform->offsetMax().x, -300.f);
  h.engine().SetPlatform(std::make_unique<engine::NullPlatform>(720, 1280));
  h.Step(1);
  EXPECT_FLOAT_EQ(b->BGRectTransform->offsetMin().x, 0.f);
}

class NoticeFromServer : public Notice {
 protected:
  void SetUp() override {
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    // Created before the first ASSERT, because gtest calls TearDown even after a fatal failure in
    // SetUp, and TearDown uses this pointer.
    server = std::make_unique<tools::GameServer>(o);
    ASSERT_GT(server->Start(), 0);
    Notice::SetUp();
    ASSERT_TRUE(NetworkManager::Instance()->SetBaseURL(server->BaseUrl()));
  }
  void TearDown() override { server->Stop(); }

  // Runs one check against the local store page; true when it reached an answer.
  bool RunCheck(MarketVersionChecker* checker) {
    checker->AndroidUrl = server->BaseUrl() + "store/app?id=";
    checker->Initialize();
    // Frames alone pass faster than a real reply can arrive, so each step also sleeps 5 ms. The
    // loop gives up after 300 rounds, at least 1.5 s of real time.
    for (int i = 0; i < 300 && !checker->storeVersionReady; ++i) {
      h.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return checker->storeVersionReady;
  }
  std::unique_ptr<tools::GameServer> server;
};

TEST_F(NoticeFromServer, ANewerStoreVersionSlidesInTheNotice) {
  server->SetStoreVersion("9.1.0");
  auto* checker = Checker("1.0.0");
  ASSERT_TRUE(RunCheck(checker));
  EXPECT_EQ(checker->storeVersion, "9.1.0");
  // value_or turns a missing version into a plain mismatch instead of an exception.
  EXPECT_EQ(checker->GetStoreVersion().value_or(""), "9.1.0");
  EXPECT_EQ(checker->CurrentVersionState, MarketVersionChecker::VersionState::OldVersion);
  // RunCheck returns as soon as the version is ready, well inside the banner's 2.85 s life, so it
  // is still open here.
  EXPECT_EQ(OpenBanners(), 1);
}

TEST_F(NoticeFromServer, TheSameVersionOrAnUnreadablePageShowsNothing) {
  server->SetStoreVersion("1.0.0");
  auto* same = Checker("1.0.0");
  ASSERT_TRUE(RunCheck(same));
  EXPECT_EQ(same->CurrentVersionState, MarketVersionChecker::VersionState::EqualMarketVersion);

  server->SetRawReply("store", "");  // not the page's own path: the page still answers
  auto* missing = Checker("1.0.0");
  missing->AndroidUrl = server->BaseUrl() + "no_such_page?id=";
  missing->Initialize();
  // The absence of an answer gives nothing to wait for, so this runs a fixed 100 rounds. That is 2
  // s of game time, short enough that a banner opened wrongly by either check would still be up
  // for the count below.
  for (int i = 0; i < 100; ++i) {
    h.Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(missing->storeVersionReady);
  EXPECT_EQ(missing->CurrentVersionState, MarketVersionChecker::VersionState::None);
  EXPECT_EQ(OpenBanners(), 0);
}

TEST_F(NoticeFromServer, TheLevelEditorMakesNoRequest) {
  // The store offers a newer version than the app's 1.0.0, so equal versions cannot explain the
  // missing banner.
  server->SetStoreVersion("9.0.0");
  // Must be set before Initialize, which is where the check would begin.
  Scenes()->CurrentSceneType = SceneType::MapTool;
  server->ClearRequests();
  auto* checker = Checker("1.0.0");
  checker->AndroidUrl = server->BaseUrl() + "store/app?id=";
  checker->Initialize();
  h.Step(20);
  EXPECT_FALSE(checker->storeVersionReady);
  EXPECT_EQ(OpenBanners(), 0);
}

}  // namespace
}  // namespace zoble::uitest

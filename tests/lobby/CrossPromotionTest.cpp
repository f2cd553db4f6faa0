// The cross-promotion against the local game server: its pictures cached between runs by table version,
// the lobby's banner row, the quit popup with the picture, the links and the checks on what comes in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameServer.h"
#include "ServerMedia.h"
#include "engine/PlayerPrefs.h"
#include "engine/render/Png.h"
#include "lobby/SceneLobby.h"
#include "support/app/AppFixture.h"
#include "data/ServerDataTable.h"
#include "services/AppEventManager.h"
#include "ui/EngineGlue.h"
#include "ui/PellMain.h"
#include "ui/PopupCommon.h"
#include "ui/PopupManager.h"
#include "ui/QXCrossPromotion.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;
namespace fs = std::filesystem;

class CrossPromotion : public ::testing::Test {
 protected:
  void SetUp() override {
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    o.crossPromotion = true;
    server = std::make_unique<tools::GameServer>(o);
    ASSERT_GT(server->Start(), 0);
    setenv("ZOBLE_XPM_URL", server->BaseUrl().c_str(), 1);
    dir = fs::temp_directory_path() / ("zoble-xpm-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    SetUrlOpener(nullptr);
    unsetenv("ZOBLE_XPM_URL");
    server->Stop();
    fs::remove_all(dir);
  }
  std::unique_ptr<AppRun> Boot() {
    test::HarnessOptions o;
    o.dataDir = dir.string();
    auto app = std::make_unique<AppRun>(o);
    EXPECT_TRUE(app->BootToLobby());
    return app;
  }
  // Steps (with real time for the transfers) until the promotion has ended its work.
  static bool WaitCompleted(AppRun& app) {
    for (int i = 0; i < 500 && !QXCrossPromotion::Instance()->IsCompleted(); ++i) {
      app.h().Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    app.h().Step(2);  // the observers are served in the next frame
    return QXCrossPromotion::Instance()->IsCompleted();
  }
  fs::path Cached(const std::string& name) const { return dir / "xpm" / name; }

  std::unique_ptr<tools::GameServer> server;
  fs::path dir;
  std::vector<std::string> opened;
};

TEST_F(CrossPromotion, PicturesAreCachedByTableVersionAndTheLobbyShowsTheBanner) {
  {
    auto app = Boot();
    ASSERT_TRUE(WaitCompleted(*app));
    auto* promo = QXCrossPromotion::Instance();
    EXPECT_TRUE(promo->IsEnable());
    ASSERT_NE(promo->GetTexture(QXXPMSource::Banner), nullptr);
    EXPECT_EQ(promo->GetTexture(QXXPMSource::Banner)->width(), 660);
    ASSERT_NE(promo->GetTexture(QXXPMSource::Popup), nullptr);
    EXPECT_EQ(promo->GetTexture(QXXPMSource::Popup)->height(), 640);
    EXPECT_EQ(promo->GetTexture(QXXPMSource::Icon), nullptr) << "the icon is not a kind this game shows";
    EXPECT_EQ(server->CrossPromotionImageRequests(), 2);
    EXPECT_TRUE(fs::exists(Cached("banner_v1.png")));
    EXPECT_TRUE(fs::exists(Cached("popup_v1.png")));
    EXPECT_EQ(PlayerPrefs::GetInt("QXXPMVer"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("BannerName"), "banner_v1.png");
    EXPECT_EQ(PlayerPrefs::GetString("PopupName"), "popup_v1.png");

    // The banner row is shown with the picture, and a tap on it opens the promoted game's page.
    auto* lobby = FindObjectOfType<SceneLobby>();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->QXCPBannerListItem);
    EXPECT_TRUE(lobby->QXCPBannerListItem->activeInHierarchy());
    auto* image = lobby->QXCPBannerListItem->GetComponentInChildren<RawImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture, promo->GetTexture(QXXPMSource::Banner));
    app->Tap(image->gameObject());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], server->BaseUrl() + "xpm/go?app=2&c=KVL&af_adset=banner");
  }
  {
    // Same table version, both files there: nothing is downloaded, the pictures come from the cache.
    auto app = Boot();
    ASSERT_TRUE(WaitCompleted(*app));
    EXPECT_EQ(server->CrossPromotionImageRequests(), 2);
    ASSERT_NE(QXCrossPromotion::Instance()->GetTexture(QXXPMSource::Banner), nullptr);
    ASSERT_NE(QXCrossPromotion::Instance()->GetTexture(QXXPMSource::Popup), nullptr);
  }
  fs::remove(Cached("popup_v1.png"));
  {
    // Only the missing file is fetched again.
    auto app = Boot();
    ASSERT_TRUE(WaitCompleted(*app));
    EXPECT_EQ(server->CrossPromotionImageRequests(), 3);
    EXPECT_TRUE(fs::exists(Cached("popup_v1.png")));
  }
  server->SetCrossPromotion(true, 2);
  {
    // A new table version fetches both again and deletes the files named under the two keys.
    auto app = Boot();
    ASSERT_TRUE(WaitCompleted(*app));
    EXPECT_EQ(server->CrossPromotionImageRequests(), 5);
    EXPECT_FALSE(fs::exists(Cached("banner_v1.png")));
    EXPECT_FALSE(fs::exists(Cached("popup_v1.png")));
    EXPECT_TRUE(fs::exists(Cached("banner_v2.png")));
    EXPECT_EQ(PlayerPrefs::GetInt("QXXPMVer"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("PopupName"), "popup_v2.png");
  }
}

TEST_F(CrossPromotion, TheLobbyQuitPopupShowsThePictureOrQuitsAtOnce) {
  {
    auto app = Boot();
    ASSERT_TRUE(WaitCompleted(*app));
    InjectBackKeyRelease();
    ASSERT_TRUE(app->WaitPopup(static_cast<int>(PopupType::PopupAppQuitCrossPromotion), 60));
    app->h().Step(30);
    auto* popup = dynamic_cast<PopupAppQuitCrossPromotion*>(PopupManager::Instance()->CurrentPopup.get());
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(app->h().engine().quitRequested());
    EXPECT_EQ(popup->ImageCrossPromotion->texture, QXCrossPromotion::Instance()->GetTexture(QXXPMSource::Popup));
    app->Tap(AppRun::FindPath("PopupAppQuitCrossPromotion/Panel/ButtonDownload"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], server->BaseUrl() + "xpm/go?app=2&c=KVL&af_adset=front_popup");
    EXPECT_FALSE(app->h().engine().quitRequested());
    app->Tap(AppRun::FindPath("PopupAppQuitCrossPromotion/Panel/ButtonQuit"));
    EXPECT_TRUE(app->h().engine().quitRequested());
  }
  // Before the service answered there is nothing to show: the quit popup quits at once.
  server->SetDelayMs(0);
  server->SetCrossPromotion(false, 1);
  auto app = Boot();
  ASSERT_TRUE(WaitCompleted(*app));
  EXPECT_FALSE(QXCrossPromotion::Instance()->IsEnable());
  PopupManager::Instance()->Open(PopupType::PopupAppQuitCrossPromotion, true);
  app->h().Step(3);
  EXPECT_TRUE(app->h().engine().quitRequested());
  auto* lobby = FindObjectOfType<SceneLobby>();
  ASSERT_NE(lobby, nullptr);
  EXPECT_FALSE(lobby->QXCPBannerListItem->activeSelf()) << "no promotion, no banner row";
}

TEST_F(CrossPromotion, NamesLinksAndPicturesFromTheServiceAreChecked) {
  // Only a plain PNG file name, by its last path component, may name a cache file.
  const struct {
    const char* name;
    const char* cached;
  } names[] = {{"banner.png", "banner.png"},     {"img/a/b_2-x.PNG", "b_2-x.PNG"}, {"../../escape.png", "escape.png"},
               {"..", ""},                        {".", ""},                         {"", ""},
               {".hidden.png", ""},               {"Manifest_V_5_5.dat", ""},        {"settings.json", ""},
               {"a b.png", ""},                   {"x/..", ""},                      {"c:\\dir\\ok.png", "ok.png"}};
  for (const auto& n : names) EXPECT_EQ(QXCrossPromotion::CacheFileName(n.name), n.cached) << n.name;

  // A reply naming a stored file outside the cache, a link of another scheme, and a picture too large.
  const std::string base = server->BaseUrl();
  server->SetCrossPromotionReply(R"({"show_on":1,"data_version":{"table_version":7},"xpm_url":"file:///etc/passwd?",)"
                                 R"("xpm_image_info":{"url":")" + base + R"(xpm/img/","banner_name":"..",)"
                                 R"("front_popup_name":"huge.png"}})");
  std::vector<std::uint8_t> rgba(static_cast<size_t>(3000) * 2 * 4, 255);
  const auto huge = tools::EncodeRgbaPng(3000, 2, rgba);
  server->SetCrossPromotionImage("huge.png", std::string(huge.begin(), huge.end()));
  auto app = Boot();
  ASSERT_TRUE(WaitCompleted(*app));
  auto* promo = QXCrossPromotion::Instance();
  EXPECT_TRUE(promo->IsEnable());
  EXPECT_EQ(promo->GetTexture(QXXPMSource::Banner), nullptr);
  EXPECT_EQ(promo->GetTexture(QXXPMSource::Popup), nullptr) << "a picture wider than the limit is refused";
  EXPECT_EQ(server->CrossPromotionImageRequests(), 1) << "the refused name is never asked for";
  EXPECT_FALSE(fs::exists(Cached("huge.png")));
  promo->OnPressBanner(QXXPMSource::Banner);
  EXPECT_TRUE(opened.empty()) << "a link that is not http or https is not opened";
  promo->data.xpm_url.clear();
  promo->OnPressBanner(QXXPMSource::Popup);
  EXPECT_TRUE(opened.empty()) << "no link, nothing to open";
  // Neither a texture nor a file comes from bytes that are not a PNG.
  EXPECT_EQ(DecodePromotionImage({'<', 'h', 't', 'm', 'l', '>'}), nullptr);
}

// The reply's numbers (or numbers written as text) that an int cannot hold read as 0, as a member of the
// wrong kind does; the rest of the reply is still read.
TEST(CrossPromotionReply, NumbersAnIntCannotHoldReadAsZero) {
  const struct {
    const char* value;
    int read;
  } cases[] = {{"7", 7},         {"-3", -3},          {"2147483647", 2147483647}, {"2147483648", 0},
               {"4294967297", 0}, {"-2147483649", 0}, {"18446744073709551615", 0}, {"1e300", 0},
               {"7.5", 0},        {"\"12\"", 12},    {"\"99999999999\"", 0},   {"\"-99999999999999999999\"", 0},
               {"\"x\"", 0},     {"true", 0},         {"null", 0}};
  for (const auto& c : cases) {
    const std::string v = c.value;
    const std::string text = R"({"show_on":)" + v + R"(,"data_version":{"table_version":)" + v +
                             R"(},"xpm_url":"https://x/","xpm_image_info":{"app_id":)" + v + R"(,"url":"u"}})";
    QXCPData d;
    ASSERT_TRUE(QXCPData::Parse(text, d)) << text;
    EXPECT_EQ(d.show_on, c.read) << v;
    EXPECT_EQ(d.data_version.table_version, c.read) << v;
    EXPECT_EQ(d.xpm_image_info.app_id, c.read) << v;
    EXPECT_EQ(d.xpm_url, "https://x/") << v;
    EXPECT_EQ(d.xpm_image_info.url, "u") << v;
  }
}

TEST_F(CrossPromotion, TheOlderClientStaysQuietUntilAskedAndItsPopupThenShowsItsBanner) {
  auto app = Boot();
  ASSERT_TRUE(WaitCompleted(*app));
  auto* lobby = FindObjectOfType<SceneLobby>();
  ASSERT_NE(lobby, nullptr);
  GameObject* button = lobby->ImageQuorvaneCrossPromotionButtonIcon->transform()->parent()->gameObject();
  EXPECT_FALSE(button->activeSelf()) << "nothing asks the older client, so its button stays hidden";
  // Its popup has nothing to show: it goes at once, leaving no popup open.
  PopupManager::Instance()->Open(PopupType::PopupQuorvaneCrossPromotion);
  app->h().Step(3);
  EXPECT_FALSE(PopupManager::Instance()->IsOpenPopupNow());

  // Asked (as a deployment could), it fetches its banner and icon; with the option on the button shows.
  ServerDataTable::Instance()->EnableQuorvaneCrossPromotion = true;
  Pell_main* older = Pell_main::instance();
  EXPECT_EQ(older->gameObject()->name(), "CallBannerInofo");
  older->BannerURL = server->BaseUrl() + "mobile_xpromo/list.php";
  older->callAppInfo(std::string("KVL"), std::nullopt, std::string("aos"));
  for (int i = 0; i < 300 && !(older->Pell_LageBanner && older->Pell_SmallIcon); ++i) {
    app->h().Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(older->Pell_LageBanner && older->Pell_SmallIcon);
  EXPECT_TRUE(older->isCrossPromotionSuceess);
  EXPECT_EQ(older->TargetProjectCode, "ZB2");
  EXPECT_TRUE(button->activeSelf());
  EXPECT_EQ(lobby->ImageQuorvaneCrossPromotionButtonIcon->texture, older->Pell_SmallIcon);
  AppEventManager::Instance()->sent.clear();
  lobby->OnPressQuorvanePromotion();
  ASSERT_TRUE(app->WaitPopup(static_cast<int>(PopupType::PopupQuorvaneCrossPromotion), 60));
  app->h().Step(30);
  auto* popup = dynamic_cast<PopupCrossPromotion*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->ImageBanner->texture, older->Pell_LageBanner);
  app->Tap(AppRun::FindPath("PopupCrossPromotion/ButtonDownload"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], server->BaseUrl() + "xpm/go?app=3");
  EXPECT_EQ(AppEventManager::Instance()->sent, (std::vector<std::string>{"CROSS_PROMOTION_CONVERSION_RATE_M"}));
}

}  // namespace
}  // namespace zoble

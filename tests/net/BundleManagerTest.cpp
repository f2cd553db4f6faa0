// Content packs against the local game server: the manifest (online, cached, offline), dependencies
// first, the download cache, variants and the hash check.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "GameServer.h"
#include "engine/Engine.h"
#include "net/BundleManager.h"
#include "net/IRVManager.h"
#include "net/NetworkManager.h"
#include "net/PackFormat.h"
#include "support/Harness.h"

namespace zoble {
namespace {

namespace fs = std::filesystem;

class CountingPanel : public IBundleDownloadPanel {
 public:
  void AddDownloadedCount() override { ++count; }
  void SetProgress(float p) override { last = p; }
  int count = 0;
  float last = -1;
};

class Packs : public ::testing::Test {
 protected:
  void SetUp() override {
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    server = std::make_unique<tools::GameServer>(o);
    ASSERT_GT(server->Start(), 0);
    setenv("ZOBLE_CONTENT_URL", (server->BaseUrl() + "bundles/").c_str(), 1);
    dir = fs::temp_directory_path() / ("zoble-packs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Start();
  }
  void TearDown() override {
    harness.reset();
    unsetenv("ZOBLE_CONTENT_URL");
    server->Stop();
    fs::remove_all(dir);
  }
  // A new run on the same data folder, with one BundleManager.
  void Start(bool offline = false) {
    harness.reset();
    test::HarnessOptions o;
    o.dataDir = dir.string();
    harness = std::make_unique<test::Harness>(o);
    IRVManager::Instance();
    harness->Step(1);
    if (offline) IRVManager::Instance()->checker->ForceStatus(NetStatus::Offline);
    bm = engine::GameObject::Create("BundleManager")->AddComponent<BundleManager>();
    harness->Step(1);
  }
  // Runs a routine of the manager to its end (real time passes for the transfers).
  bool Run(engine::Routine r) {
    auto handle = bm->StartCoroutine(std::move(r));
    for (int i = 0; i < 500; ++i) {
      if (!handle.IsRunning()) return true;
      harness->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  std::unique_ptr<tools::GameServer> server;
  std::unique_ptr<test::Harness> harness;
  fs::path dir;
  BundleManager* bm = nullptr;
};

TEST_F(Packs, DependenciesComeFirstAndALoadedOneIsNotLoadedAgain) {
  ASSERT_TRUE(Run(bm->LoadManifest()));
  ASSERT_TRUE(bm->isReady());
  EXPECT_EQ(bm->GetBundleUrl(), server->BaseUrl() + "bundles/_V_5_5/");
  EXPECT_EQ(bm->Manifest()->bundles.size(), 4u);
  EXPECT_TRUE(fs::exists(dir / "Manifest_V_5_5.dat")) << "kept for offline use";

  ASSERT_TRUE(Run(bm->LoadBundle("common")));
  EXPECT_EQ(bm->downloads, 1);
  CountingPanel panel;
  bm->uiDownloadEpsiode = &panel;
  ASSERT_TRUE(Run(bm->LoadBundle("episode_03")));
  EXPECT_TRUE(bm->IsBundleLoaded("episode_02"));
  EXPECT_TRUE(bm->IsBundleLoaded("episode_03"));
  EXPECT_EQ(bm->downloads, 3) << "common was loaded already";
  // One count after each dependency: common and episode_02 of episode_03, and common of episode_02.
  EXPECT_EQ(panel.count, 3);
  EXPECT_FLOAT_EQ(panel.last, 1.f);
  auto episode = bm->GetAssetFromBundle("episode_03", "episode.json");
  ASSERT_NE(episode, nullptr);
  EXPECT_EQ(*episode, R"({"episode":3,"levels":[41,60]})");
  EXPECT_EQ(bm->GetAssetFromBundle("episode_03", "missing"), nullptr);

  // Unloading episode_03's dependencies keeps an asset already taken and episode_03 itself.
  auto palette = bm->GetAssetFromBundle("common", "palette.txt");
  bm->UnloadBundle("episode_03");
  EXPECT_FALSE(bm->IsBundleLoaded("common"));
  EXPECT_TRUE(bm->IsBundleLoaded("episode_03"));
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(*palette, "red orange yellow green blue purple");

  // A new run takes the packs from the download cache.
  Start();
  ASSERT_TRUE(Run(bm->LoadManifest()));
  ASSERT_TRUE(Run(bm->LoadBundle("episode_03")));
  EXPECT_TRUE(bm->IsBundleLoaded("episode_03"));
  EXPECT_EQ(bm->downloads, 0);
}

TEST_F(Packs, VariantsAreRemappedOnlyToPacksTheManifestLists) {
  EXPECT_EQ(bm->RemapVariantName("common"), "common") << "no manifest";
  ASSERT_TRUE(Run(bm->LoadManifest()));
  bm->RegisterVariant("common", "hd");
  bm->RegisterVariant("common", "sd");  // the first variant of a base name stays
  bm->RegisterVariant("episode_02", "hd");
  EXPECT_EQ(bm->RemapVariantName("common"), "common.hd");
  EXPECT_EQ(bm->RemapVariantName("common.sd"), "common.hd");
  EXPECT_EQ(bm->RemapVariantName("episode_02"), "episode_02") << "episode_02.hd is not in the manifest";
  ASSERT_TRUE(Run(bm->LoadBundle("common")));
  auto palette = bm->GetAssetFromBundle("common.hd", "palette.txt");
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(*palette, "red orange yellow green blue purple (hd)");
}

TEST_F(Packs, APackThatDoesNotMatchItsHashIsNeitherUsedNorCached) {
  ASSERT_TRUE(Run(bm->LoadManifest()));
  server->SetPackFile("episode_02", pack::Write({{"episode.json", "tampered"}}));
  ASSERT_TRUE(Run(bm->LoadBundle("episode_02")));
  EXPECT_TRUE(bm->IsBundleLoaded("common")) << "its dependency was fine";
  EXPECT_FALSE(bm->IsBundleLoaded("episode_02"));
  EXPECT_FALSE(fs::exists(dir / "packs" / "episode_02"));
  // A cached file that changed on disk is not used either: it is fetched again.
  const std::string hash = bm->Manifest()->bundles.at("common").hash;  // outlives this run's manager
  ASSERT_TRUE(BundleManager::IsCached("common", hash));
  {
    std::ofstream f(dir / "packs" / "common" / hash, std::ios::trunc);
    f << "changed";
  }
  EXPECT_FALSE(BundleManager::IsCached("common", hash));
  Start();
  ASSERT_TRUE(Run(bm->LoadManifest()));
  ASSERT_TRUE(Run(bm->LoadBundle("common")));
  EXPECT_TRUE(bm->IsBundleLoaded("common"));
  EXPECT_EQ(bm->downloads, 1);
  EXPECT_TRUE(BundleManager::IsCached("common", hash));
}

TEST_F(Packs, OfflineUsesTheCachedManifestOrHasNone) {
  Start(/*offline=*/true);
  ASSERT_TRUE(Run(bm->LoadManifest()));
  EXPECT_FALSE(bm->isReady()) << "offline with no cached manifest: none, and no error";
  ASSERT_TRUE(Run(bm->LoadBundle("common")));
  EXPECT_FALSE(bm->IsBundleLoaded("common"));
  const int before = server->PackRequests();
  EXPECT_EQ(before, 0);

  Start();
  ASSERT_TRUE(Run(bm->LoadManifest()));
  ASSERT_TRUE(Run(bm->LoadBundle("common")));
  Start(/*offline=*/true);
  const int online = server->PackRequests();
  ASSERT_TRUE(Run(bm->LoadManifest()));
  EXPECT_TRUE(bm->isReady());
  EXPECT_EQ(bm->Manifest()->bundles.size(), 4u);
  ASSERT_TRUE(Run(bm->LoadBundle("common")));
  EXPECT_TRUE(bm->IsBundleLoaded("common")) << "from the download cache";
  EXPECT_EQ(server->PackRequests(), online) << "nothing asked of the server offline";
}

TEST_F(Packs, ASecondManagerRemovesItselfAndAddressesMustBeSafe) {
  auto* second = engine::GameObject::Create("Second")->AddComponent<BundleManager>();
  (void)second;
  harness->Step(1);
  EXPECT_EQ(BundleManager::instance, bm);
  EXPECT_EQ(engine::FindObjectsOfType<BundleManager>().size(), 1u);

  // A plain-http address off this machine is refused for the game server's packs.
  setenv("ZOBLE_CONTENT_URL", "http://packs.example.com/bundles/", 1);
  Start();
  EXPECT_EQ(bm->strURLList[0].rfind("http://127.0.0.1", 0), 0u) << bm->strURLList[0];
  // Names that could leave the cache folder are not pack names.
  for (const char* bad : {"..", ".", "a/b", "../x", "a.b.c", "", "x..y", "common.", ".hd"})
    EXPECT_FALSE(BundleManager::IsValidBundleName(bad)) << bad;
  EXPECT_TRUE(BundleManager::IsValidBundleName("episode_02.hd"));
}

}  // namespace
}  // namespace zoble

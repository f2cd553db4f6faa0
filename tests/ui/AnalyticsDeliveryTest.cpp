// Delivery to the collectors of the local game server: the analytics outbox (batched posts, the
// pause after a failure, the bound, a restart in between) and the crash reports (credentials in the
// headers, one post per ten seconds, no report of what reporting itself logs).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "GameServer.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "net/NetworkManager.h"
#include "services/AnalyticsUploader.h"
#include "services/AppEventManager.h"
#include "services/Attribution.h"
#include "services/FacebookManager.h"
#include "services/LogReporterToParse.h"
#include "support/Harness.h"

namespace zoble {
namespace {

class Delivery : public ::testing::Test {
 protected:
  void SetUp() override {
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    o.crashAppId = "app-id-for-tests";
    o.crashRestKey = "rest-key-for-tests";
    server = std::make_unique<tools::GameServer>(o);
    ASSERT_GT(server->Start(), 0);
    dir = testing::TempDir() + "zoble-delivery-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    AppEventManager::Instance()->isCheater = false;
    AppEventManager::m_TempBox = {};
  }
  void TearDown() override {
    AnalyticsUploader::SetCollectorURL("");
    AnalyticsUploader::MaxQueued = 10000;
    LogReporterToParse::Config() = {};
    server->Stop();
    std::filesystem::remove_all(dir);
  }
  std::unique_ptr<test::Harness> Boot() {
    test::HarnessOptions o;
    o.dataDir = dir;
    auto h = std::make_unique<test::Harness>(o);
    NetworkManager::Instance();
    engine::GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
    h->Step(2);
    return h;
  }
  // Steps (letting the server thread answer) until the condition holds.
  static bool Until(test::Harness& h, const std::function<bool()>& cond, int frames = 400) {
    for (int i = 0; i < frames; ++i) {
      if (cond()) return true;
      h.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return cond();
  }
  std::string Outbox() const { return dir + "/" + AnalyticsUploader::kOutboxFile; }
  int Lines(const std::string& path) const {
    const auto text = engine::File::ReadAllText(path).value_or("");
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  std::unique_ptr<tools::GameServer> server;
  std::string dir;
};

TEST_F(Delivery, EventsWaitOfflineSurviveARestartAndDrainToTheServerInOrder) {
  {
    // Nothing listens there: every post fails and the events wait in the outbox.
    ASSERT_TRUE(AnalyticsUploader::SetCollectorURL("http://127.0.0.1:9/"));
    auto h = Boot();
    auto* ev = AppEventManager::Instance();
    ev->SendAppEventAgeGateStart();
    ev->SendAppEventAgeGateResponse(30);
    ev->SendAppsFlyerEventRewardADRequest();
    Until(*h, [] { return false; }, 60);
    EXPECT_EQ(AnalyticsUploader::Instance()->Queued(), 3u);
    EXPECT_EQ(AnalyticsUploader::Instance()->Delivered(), 0);
  }
  EXPECT_EQ(Lines(Outbox()), 3);
  {
    ASSERT_TRUE(AnalyticsUploader::SetCollectorURL(server->BaseUrl()));
    auto h = Boot();
    AppEventManager::Instance()->SendAppEventPreBoosterBuyAndStock();
    ASSERT_TRUE(Until(*h, [] { return AnalyticsUploader::Instance()->Delivered() == 4; }));
    h->Step(1);
    EXPECT_EQ(AnalyticsUploader::Instance()->Queued(), 0u);
  }
  EXPECT_EQ(Lines(Outbox()), 0);
  const auto stored = server->AnalyticsEvents();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].event, "PLAYER_AGE_GATE_START");
  EXPECT_EQ(stored[1].event, "PLAYER_AGE");
  EXPECT_EQ(stored[2].event, "ca_ad_rv_requested");
  EXPECT_EQ(stored[2].sink, "attribution");
  EXPECT_EQ(stored[3].event, "PREBOOSTER_BUY_AND_STOCK");
  EXPECT_EQ(stored[0].sink, "app");
  const auto params = nlohmann::json::parse(stored[1].params);
  EXPECT_EQ(params["PLAYER_AGE"]["type"], "int");
  EXPECT_EQ(params["PLAYER_AGE"]["value"], 30);
  EXPECT_FALSE(stored[0].time.empty());
}

TEST_F(Delivery, AFailedPostWaitsBeforeTheNextAndTheOldestGoPastTheBound) {
  server->SetFailStatus(503);
  ASSERT_TRUE(AnalyticsUploader::SetCollectorURL(server->BaseUrl()));
  AnalyticsUploader::MaxQueued = 3;
  auto h = Boot();
  auto* ev = AppEventManager::Instance();
  for (int age = 1; age <= 5; ++age) ev->SendAppEventAgeGateResponse(age);
  auto* up = AnalyticsUploader::Instance();
  EXPECT_EQ(up->Queued(), 3u) << "past the bound the oldest are dropped";
  const auto posts = [&] {
    int n = 0;
    for (const auto& r : server->Requests())
      if (r.path == "analytics/events") ++n;
    return n;
  };
  ASSERT_TRUE(Until(*h, [&] { return posts() == 1 && !up->Posting(); }));
  h->Step(50);  // one second: still inside the first two-second pause
  EXPECT_EQ(posts(), 1);
  ASSERT_TRUE(Until(*h, [&] { return posts() == 2; }, 200));
  server->SetFailStatus(0);
  // The pause has doubled to four seconds; then the three newest arrive.
  ASSERT_TRUE(Until(*h, [&] { return up->Delivered() == 3; }, 400));
  const auto stored = server->AnalyticsEvents();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(nlohmann::json::parse(stored[0].params)["PLAYER_AGE"]["value"], 3);
}

TEST_F(Delivery, CrashReportsCarryTheCredentialsAtMostOneEveryTenSecondsWithoutRecursion) {
  LogReporterToParse::Config() = {server->BaseUrl(), "app-id-for-tests", "rest-key-for-tests"};
  auto h = Boot();
  auto* reporter = engine::GameObject::Create("LogReport")->AddComponent<LogReporterToParse>();
  h->Step(1);
  engine::Debug::LogWarning("a warning is not reported");
  engine::Debug::LogError("an error is not reported");
  engine::Debug::LogException("bad state \xC3\xA9t\xC3\xA9", "Board.Step");
  engine::Debug::LogException("a second one within ten seconds", "Board.Step");
  EXPECT_EQ(reporter->posted, 1);
  ASSERT_TRUE(Until(*h, [&] { return server->CrashReports().size() == 1; }));
  EXPECT_EQ(server->CrashReports()[0], "Exception bad state ?t?\nBoard.Step");
  h->Step(500);  // ten seconds later the next exception is reported
  engine::Debug::LogException("after the pause", "Lobby.Show");
  EXPECT_EQ(reporter->posted, 2);
  ASSERT_TRUE(Until(*h, [&] { return server->CrashReports().size() == 2; }));

  // Whatever reporting logs is not reported again: an exception logged from inside the report.
  h->Step(500);
  const int hook = engine::Debug::AddHook([](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Exception && m.message == "outer") engine::Debug::LogException("inner");
  });
  engine::Debug::LogException("outer");
  engine::Debug::RemoveHook(hook);
  EXPECT_EQ(reporter->posted, 3);

  // The credentials travel in the headers only: a report without them is refused, and nothing
  // written to the log holds them.
  for (const auto& r : server->Requests()) EXPECT_EQ(r.body.find("rest-key-for-tests"), std::string::npos);
  const auto log = engine::File::ReadAllText(engine::Debug::FilePath()).value_or("");
  EXPECT_EQ(log.find("rest-key-for-tests"), std::string::npos);
  EXPECT_EQ(log.find("app-id-for-tests"), std::string::npos);
}

TEST_F(Delivery, ReportsAreOffWithoutEveryCrashSetting) {
  LogReporterToParse::Config() = {server->BaseUrl(), "app-id-for-tests", ""};
  auto h = Boot();
  auto* reporter = engine::GameObject::Create("LogReport")->AddComponent<LogReporterToParse>();
  h->Step(1);
  engine::Debug::LogException("not reported", "");
  EXPECT_EQ(reporter->posted, 0);
  // A report with a wrong key is refused by the server.
  LogReporterToParse::Config() = {server->BaseUrl(), "app-id-for-tests", "wrong"};
  engine::Debug::LogException("refused", "");
  EXPECT_EQ(reporter->posted, 1);
  Until(*h, [&] { return !server->Requests().empty(); }, 100);
  h->Step(10);
  EXPECT_TRUE(server->CrashReports().empty());
}

}  // namespace
}  // namespace zoble

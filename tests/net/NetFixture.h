#pragma once
// A headless engine talking to the local game server on loopback (started on a free port).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "GameServer.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "leveldata/MapData.h"
#include "net/HttpClient.h"
#include "net/IRVManager.h"
#include "net/NetworkManager.h"
#include "support/Harness.h"

namespace zoble::test {

class NetFixture : public ::testing::Test {
 public:
  /// The designers' credential the server of these tests accepts on writes.
  static constexpr const char* kDesignerKey = "net-tests-designer";
  template <class T>
  static std::shared_ptr<T> Signed(std::shared_ptr<T> req) {
    req->signed_key = kDesignerKey;
    return req;
  }

 protected:
  void SetUp() override {
    tools::GameServer::Options o;
    o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
    o.designerKey = kDesignerKey;
    server = std::make_unique<tools::GameServer>(o);
    ASSERT_GT(server->Start(), 0);
    ServerDataTable::MAX_LEVEL = ServerDataTable::DefaultMaxLevel;
    PlayerDataManager::deviceID.clear();
    MapData::ReceiveServerGameData({});
    harness = std::make_unique<Harness>();
    ASSERT_TRUE(NetworkManager::Instance()->SetBaseURL(server->BaseUrl()));
    IRVManager::Instance();
    harness->Step(1);
  }
  void TearDown() override {
    harness.reset();
    server->Stop();
    net::HttpClient::DefaultTimeoutMs = 30000;
    net::HttpClient::DefaultConnectTimeoutMs = 10000;
  }

  /// Steps frames (real time passes for the transfers) until cond holds or ~5 s went by.
  bool WaitFor(const std::function<bool()>& cond, int maxFrames = 500) {
    for (int i = 0; i < maxFrames; ++i) {
      if (cond()) return true;
      harness->Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return cond();
  }
  /// Steps until no command is waiting.
  bool WaitIdle() {
    return WaitFor([] { return NetworkManager::Instance()->PendingCount() == 0; });
  }
  NetReachability* checker() { return IRVManager::Instance()->checker.get(); }

  std::unique_ptr<tools::GameServer> server;
  std::unique_ptr<Harness> harness;
};

}  // namespace zoble::test

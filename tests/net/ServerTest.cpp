/*
 * Drives the level catalogue, the net status checker and the access token through real requests to
 * a local server, and runs the built zoble-server as a child process. NetFixture gives its tests a
 * new server and harness each time. A request's callback puts its reply into a local of the test,
 * and WaitFor steps frames until that local changes, so a reply is read only after its wait. The
 * program tests read the child's first line through a pipe and reap the child before they judge
 * it.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "NetFixture.h"
#include "net/NetRequests.h"

namespace zoble::test {
namespace {

// Levels in the catalogue's sources (the build counts them); the next new level id follows them.
constexpr int kLevels = ZOBLE_CATALOGUE_LEVELS;

class Catalogue : public NetFixture {};

// Follows one new level through the server: saved, given two boards, read back, stripped of its
// boards, and counted in the full catalogue.
TEST_F(Catalogue, TheEditorSavesReloadsAndClearsALevel) {
  PacketGameLevelData level;
  level.gid = kLevels + 1;
  level.game_mode = 8;
  level.move_count = 22;
  level.map_count = 2;
  level.collect_data = "J:10";
  bool saved = false;
  std::shared_ptr<ResPacketSaveGameData> saveReply;
  NetRequestSaveGameData::Request(Signed(std::make_shared<ReqPacketSaveGameData>(level)), [&](auto r) {
    saved = true;
    saveReply = r;
  });
  ASSERT_TRUE(WaitFor([&] { return saved; }));
  ASSERT_TRUE(saveReply);
  // The reply names the saved level in mid, as text.
  EXPECT_EQ(saveReply->mid, std::to_string(kLevels + 1));

  for (int mid : {1, 2}) {
    PacketGameMapData board;
    board.gid = kLevels + 1;
    board.mid = mid;
    board.board_data = mid == 1 ? "R:J,R" : "E";
    bool done = false;
    NetRequestSaveMapData::Request(Signed(std::make_shared<ReqPacketSaveMapData>(board)), [&](auto) { done = true; });
    // Each save is answered before the next one is sent, so the boards arrive in order.
    ASSERT_TRUE(WaitFor([&] { return done; }));
  }

  std::shared_ptr<ResPacketLoadGameData> game;
  NetRequestLoadGameData::Request(kLevels + 1, [&](auto r) { game = r; });
  ASSERT_TRUE(WaitFor([&] { return game != nullptr; }));
  ASSERT_TRUE(game->game && game->game->size() == 1);
  EXPECT_EQ((*game->game)[0].collect_data, "J:10");
  EXPECT_EQ((*game->game)[0].game_mode, 8);

  std::shared_ptr<ResPacketLoadMapData> maps;
  NetRequestLoadMapData::Request(kLevels + 1, [&](auto r) { maps = r; });
  ASSERT_TRUE(WaitFor([&] { return maps != nullptr; }));
  ASSERT_TRUE(maps->map && maps->map->size() == 2);
  EXPECT_EQ((*maps->map)[0].board_data, "R:J,R");

  bool cleared = false;
  NetRequestSaveMapData::RequestClearAllMap(Signed(std::make_shared<ReqPacketClearAllMapData>(kLevels + 1)),
                                            [&](auto) { cleared = true; });
  ASSERT_TRUE(WaitFor([&] { return cleared; }));
  // Drops the earlier reply; otherwise the next wait would end at once and the two old boards
  // would be checked.
  maps.reset();
  NetRequestLoadMapData::Request(kLevels + 1, [&](auto r) { maps = r; });
  ASSERT_TRUE(WaitFor([&] { return maps != nullptr; }));
  // A level without boards is answered with an empty list, not with a missing one.
  EXPECT_TRUE(maps->map && maps->map->empty());

  std::shared_ptr<ResPacketLoadGameData> all;
  NetRequestLoadGameData::Request([&](auto r) { all = r; });
  ASSERT_TRUE(WaitFor([&] { return all != nullptr; }));
  // Clearing removed the boards only: the level itself still counts.
  EXPECT_EQ(all->game->size(), std::size_t(kLevels + 1));
  EXPECT_GT(server->TableVersion("game"), 1) << "a saved level makes clients fetch the catalogue again";
}

// The request carries a default level with no gid set. The callback still runs, with a null reply,
// which is why the wait looks at called and not at reply.
TEST_F(Catalogue, ASaveWithoutALevelIdIsRefused) {
  bool called = false;
  std::shared_ptr<ResPacketSaveGameData> reply;
  NetRequestSaveGameData::Request(Signed(std::make_shared<ReqPacketSaveGameData>()), [&](auto r) {
    called = true;
    reply = r;
  });
  ASSERT_TRUE(WaitFor([&] { return called; }));
  EXPECT_FALSE(reply) << "an error status is nothing usable";
  EXPECT_EQ(server->LevelCount(), kLevels);
}

TEST_F(Catalogue, WritesNeedTheDesignersCredentialAndANewBoardGoesLast) {
  PacketGameLevelData level;
  // Leaves a gap after the last id; the server counts stored levels, not the highest id, so one
  // accepted save gives kLevels + 1.
  level.gid = kLevels + 2;
  level.map_count = 1;
  const struct {
    const char* key;
    bool accepted;
  } cases[] = {{"", false}, {"net-tests-designe", false}, {"net-tests-designerX", false}, {kDesignerKey, true}};
  for (const auto& c : cases) {
    auto req = std::make_shared<ReqPacketSaveGameData>(level);
    // Set by hand instead of through Signed, which would put the right key on every request.
    req->signed_key = c.key;
    bool called = false;
    std::shared_ptr<ResPacketSaveGameData> reply;
    NetRequestSaveGameData::Request(req, [&](auto r) {
      called = true;
      reply = r;
    });
    ASSERT_TRUE(WaitFor([&] { return called; })) << c.key;
    EXPECT_EQ(reply != nullptr, c.accepted) << c.key;
    EXPECT_EQ(server->LevelCount(), c.accepted ? kLevels + 1 : kLevels) << c.key;
  }
  // Map number 0 is a board the catalogue does not hold yet: it is stored after the level's last.
  for (const char* text : {"R", "O"}) {
    PacketGameMapData board;
    board.gid = kLevels + 2;
    board.mid = 0;
    board.board_data = text;
    bool done = false;
    NetRequestSaveMapData::Request(Signed(std::make_shared<ReqPacketSaveMapData>(board)), [&](auto) { done = true; });
    ASSERT_TRUE(WaitFor([&] { return done; }));
  }
  std::shared_ptr<ResPacketLoadMapData> maps;
  NetRequestLoadMapData::Request(kLevels + 2, [&](auto r) { maps = r; });
  ASSERT_TRUE(WaitFor([&] { return maps != nullptr; }));
  // Both boards come back although the level was saved with a map_count of 1. Sent with number 0,
  // "R" became board 1 and "O" board 2.
  ASSERT_TRUE(maps->map && maps->map->size() == 2);
  EXPECT_EQ((*maps->map)[0].mid, 1);
  EXPECT_EQ((*maps->map)[1].board_data, "O");
  EXPECT_EQ((*maps->map)[1].mid, 2);
}

class Reachability : public NetFixture {};

TEST_F(Reachability, TheLocalServerIsVerifiedAndAForeignAnswerIsAMismatch) {
  // The first verification must be over before the listener is added, or it would show up in seen.
  ASSERT_TRUE(WaitFor([&] { return IRVManager::Instance()->CurrentNetStatus() == NetStatus::NetVerified; }));
  std::vector<NetStatus> seen;
  checker()->onStatusChanged.push_back([&](NetStatus s) { seen.push_back(s); });
  checker()->retryInterval = 0.05f;
  // The server still answers, but with an error status: that is a Mismatch. Once it is stopped
  // nothing answers, and the status becomes Error.
  server->SetFailStatus(503);
  checker()->RecheckSoon();
  ASSERT_TRUE(WaitFor([&] { return IRVManager::Instance()->CurrentNetStatus() == NetStatus::Mismatch; }));
  server->SetFailStatus(0);
  server->Stop();
  checker()->RecheckSoon();
  ASSERT_TRUE(WaitFor([&] { return IRVManager::Instance()->CurrentNetStatus() == NetStatus::Error; }));
  EXPECT_FALSE(checker()->LastError().empty());
  // Compares the whole list, so a status reported twice or one in between would fail here too.
  EXPECT_EQ(seen, (std::vector<NetStatus>{NetStatus::Mismatch, NetStatus::Error}));
}

TEST_F(Reachability, ABrokenTransportMakesTheCheckerProbeAgain) {
  ASSERT_TRUE(WaitFor([&] { return IRVManager::Instance()->CurrentNetStatus() == NetStatus::NetVerified; }));
  // Puts the next regular probe far beyond the 500 frames WaitFor allows, so only the failed
  // request below can bring the Error in time.
  checker()->verifiedInterval = 1000;
  server->Stop();
  NetRequestResume::Request();
  ASSERT_TRUE(WaitFor([&] { return IRVManager::Instance()->CurrentNetStatus() == NetStatus::Error; }))
      << "without the failure report the next probe would come much later";
}

TEST_F(Reachability, TheVerifiedStateRestartsAFailedStore) {
  int restarts = 0;
  // The hooks describe a store that is not initialized and whose start failed, the state in which
  // a restart is wanted.
  IRVManager::storeHooks.isInitialized = [] { return false; };
  IRVManager::storeHooks.initFailed = [] { return true; };
  IRVManager::storeHooks.restartInitialization = [&] { ++restarts; };
  // Leaves the verified state first, so that NetVerified below arrives as a change.
  checker()->ForceStatus(NetStatus::Offline);
  harness->Step(1);
  checker()->ForceStatus(NetStatus::NetVerified);
  harness->Step(1);
  EXPECT_EQ(restarts, 1);
  checker()->ForceStatus(NetStatus::Mismatch);
  EXPECT_EQ(restarts, 1);
  // The hooks are static and one of them refers to the local restarts, so they must not outlive
  // this test.
  IRVManager::storeHooks = {};
}

// Port 0 lets the system pick a free port, and the in-memory database leaves no file behind. The
// address and the level count must both stand in the first line printed.
TEST(ServerProgram, StartsWithOneCommandAndPrintsItsAddress) {
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    const std::string exe = std::string(ZOBLE_BINARY_DIR) + "/zoble-server";
    execl(exe.c_str(), exe.c_str(), "--port", "0", "--db", ":memory:", static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit ends the child at once, so it does not go on running
    // the tests as a second copy of this process.
    _exit(127);
  }
  // While the parent holds the write end open, fgets would wait forever for a child that ended
  // without printing.
  close(out[1]);
  FILE* f = fdopen(out[0], "r");
  char line[256] = {};
  const bool got = fgets(line, sizeof line, f) != nullptr;
  // The child is ended and reaped before the checks, so a failed check leaves no server running.
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  fclose(f);
  ASSERT_TRUE(got);
  EXPECT_NE(std::string(line).find("http://127.0.0.1:"), std::string::npos) << line;
  EXPECT_NE(std::string(line).find(std::to_string(kLevels) + " levels"), std::string::npos) << line;
}

// A second server on a port that one already serves must fail, not share the port and take half of
// the first one's requests.
TEST(ServerProgram, APortThatIsTakenIsAnErrorNamingThePort) {
  tools::GameServer::Options opt;
  opt.tablesDir = ZOBLE_TABLE_SOURCES_DIR;
  tools::GameServer first(opt);
  const int port = first.Start();
  ASSERT_GT(port, 0);
  opt.port = port;
  tools::GameServer second(opt);
  // First within one process, then below with the real program on the same port, which first holds
  // until the test ends.
  EXPECT_EQ(second.Start(), -1);

  int err[2];
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Here standard error goes into the pipe, as the message about the port is expected there.
    dup2(err[1], 2);
    close(err[0]);
    const std::string exe = std::string(ZOBLE_BINARY_DIR) + "/zoble-server";
    const std::string p = std::to_string(port);
    execl(exe.c_str(), exe.c_str(), "--port", p.c_str(), "--db", ":memory:", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err[1]);
  FILE* f = fdopen(err[0], "r");
  char line[256] = {};
  const bool got = fgets(line, sizeof line, f) != nullptr;
  int status = 0;
  // A program that did bind would wait for requests: end it, and the check below fails.
  for (int i = 0; i < 300 && waitpid(pid, &status, WNOHANG) == 0; ++i) usleep(10 * 1000);
  // A child that ended was reaped by the loop, so its pid is gone and kill fails. It succeeds only
  // if the program is still running after 300 polls of 10 ms, about 3 s.
  if (kill(pid, 0) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "a second zoble-server started on taken port " << port;
  }
  fclose(f);
  ASSERT_TRUE(got);
  // A failed exec also exits with a non-zero status, but it prints nothing, so the check of got
  // has already caught it.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
  EXPECT_NE(std::string(line).find(":" + std::to_string(port)), std::string::npos) << line;
}

}  // namespace
}  // namespace zoble::test

namespace zoble::test {
namespace {

TEST(ReachabilitySetting, ZobleNetOfflineForcesOffline) {
  setenv("ZOBLE_NET", "offline", 1);
  {
    // Created after ZOBLE_NET is set and destroyed before it is unset, so the setting holds for
    // the whole run. The status is Offline before the first frame and stays so over five more.
    Harness h;
    EXPECT_EQ(IRVManager::Instance()->CurrentNetStatus(), NetStatus::Offline);
    h.Step(5);
    EXPECT_EQ(IRVManager::Instance()->CurrentNetStatus(), NetStatus::Offline);
  }
  unsetenv("ZOBLE_NET");
}

class Secrets : public NetFixture {};

TEST_F(Secrets, TheAccessTokenIsSentButNeverLogged) {
  NetCommonData::accessToken = [] { return std::string("tok-7f3a-secret"); };
  NetRequestResume::Request();
  ASSERT_TRUE(WaitIdle());
  ASSERT_FALSE(server->Requests().empty());
  EXPECT_EQ(server->Requests().back().Field("access_token"), "tok-7f3a-secret");
  // With the server gone the second request fails, which puts the logging of failures to the test
  // as well.
  server->Stop();
  NetRequestResume::Request();  // a failing command logs its failure
  ASSERT_TRUE(WaitIdle());
  harness->Step(2);
  // The token source is static; left set, it would feed later tests.
  NetCommonData::accessToken = nullptr;
  // With no messages the loop below would pass without checking anything.
  EXPECT_GT(harness->logs().size(), 0u);
  // Looks for the token's first part only, so a shortened token in a message is found too.
  for (const auto& m : harness->logs()) EXPECT_EQ(m.message.find("tok-7f3a"), std::string::npos) << m.message;
}

}  // namespace
}  // namespace zoble::test

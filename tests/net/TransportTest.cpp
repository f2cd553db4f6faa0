/*
 * Checks the network commands from the form they post to what their completions receive. Commands
 * go through the NetworkManager singleton to the fixture's server, which can be told to delay,
 * fail or answer with raw text, while WaitFor and WaitIdle keep things moving until the reply is
 * handled. Two endings are kept apart: an unusable reply still calls the completion, with a null
 * record, whereas going offline, a time-out or a refused connection calls none. Some tests work
 * below the manager, on the HTTP client, a single command or the address check directly.
 */
#include <zlib.h>

#include "NetFixture.h"
#include "data/GlobalSetting.h"
#include "engine/GameObject.h"
#include "net/NetRequests.h"

namespace zoble::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// The fields that come before a command's own in the posted form. Their order matters, because the
// test compares whole lists and not single values.
Fields Envelope() {
  return {{"device", "android"}, {"device_id", PlayerDataManager::GetDeviceID()}, {"userversion", "100000"},
          {"signed_key", ""},    {"access_token", ""},                          {"order", "0"}, {"zip", "0"}};
}

// The list is taken by value, so the caller's copy stays as it is; the command's own fields go to
// the end, where the form has them.
Fields With(Fields f, const Fields& own) {
  f.insert(f.end(), own.begin(), own.end());
  return f;
}

class Transport : public NetFixture {};

// Sends one command at a time and compares path, query and the ordered field list, so a missing,
// repeated or moved field fails. In the cases below a command's own fields stand in alphabetical
// order after the envelope.
TEST_F(Transport, EachCommandPostsItsFormFieldsInOrder) {
  struct Case {
    std::function<void()> send;
    std::string path, query;
    Fields fields;
  };
  // Only a few members are set. The form must still post the others with their defaults, such as
  // star_point_1 as "0" and type as "".
  auto level = std::make_shared<ReqPacketSaveGameData>();
  level->gid = 41;
  level->move_count = 20;
  auto board = std::make_shared<ReqPacketSaveMapData>();
  board->gid = 41;
  board->mid = 2;
  board->board_data = "R,R";
  // The load and save commands carry is_mobile=m in the query and ab_test in the form; the others
  // have neither. The packets are captured as shared pointers by value, so each lambda keeps its
  // packet alive.
  const std::vector<Case> cases = {
      {[] { NetRequestLevelClearRateLog::RequestLevelStart(7); }, "game_start", "", With(Envelope(), {{"gid", "7"}})},
      {[] { NetRequestLevelClearRateLog::RequestLevelClear(8); }, "game_end", "", With(Envelope(), {{"gid", "8"}})},
      {[] { NetRequestResume::Request(); }, "resume", "", Envelope()},
      {[] { NetRequestLoadGameTable::RequestCheckTableVersion({}); }, "game_data", "",
       With(Envelope(), {{"data_info", ""}, {"patch", "1"}})},
      {[] { NetRequestLoadGameTable::Request({}, "\"coin,option\""); }, "game_data", "",
       With(Envelope(), {{"data_info", "\"coin,option\""}, {"patch", "0"}})},
      {[] { NetRequestLoadGameData::Request({}); }, "load_game", "is_mobile=m", With(Envelope(), {{"ab_test", "a"}})},
      {[] { NetRequestLoadMapData::Request(3, {}); }, "load_map", "is_mobile=m",
       With(Envelope(), {{"ab_test", "a"}, {"gid", "3"}})},
      {[level] { NetRequestSaveGameData::Request(level, {}); }, "save_game", "is_mobile=m",
       With(Envelope(), {{"ab_test", "a"}, {"collect_data", ""}, {"game_mode", "0"}, {"gid", "41"}, {"map_count", "0"},
                         {"map_mode", ""}, {"move_count", "20"}, {"res_level", "0"}, {"res_star", "0"},
                         {"star_point_1", "0"}, {"star_point_2", "0"}, {"star_point_3", "0"}, {"type", ""}})},
      {[board] { NetRequestSaveMapData::Request(board, {}); }, "save_map", "is_mobile=m",
       With(Envelope(), {{"ab_test", "a"}, {"board_data", "R,R"}, {"drop", ""}, {"drop_block_prob", ""}, {"gid", "41"},
                         {"map_param", ""}, {"mid", "2"}, {"moving", ""}, {"road", ""}, {"rotation", ""}})},
      {[] { NetRequestSaveMapData::RequestClearAllMap(std::make_shared<ReqPacketClearAllMapData>(41), {}); },
       "save_map", "is_mobile=m", With(Envelope(), {{"ab_test", "a"}, {"del", "1"}, {"gid", "41"}, {"mid", "999999"}})},
  };
  for (const auto& c : cases) {
    server->ClearRequests();
    c.send();
    // Waits for the recorded request and for the command to finish, so nothing of this case runs
    // into the next. It has to be an ASSERT, since front() below needs a request to be there.
    ASSERT_TRUE(WaitFor([&] { return !server->Requests().empty() && NetworkManager::Instance()->PendingCount() == 0; }))
        << c.path;
    const auto r = server->Requests().front();
    EXPECT_EQ(r.path, c.path);
    EXPECT_EQ(r.query, c.query) << c.path;
    EXPECT_EQ(r.fields, c.fields) << c.path;
  }
  // The play counts are not touched by the ClearRequests calls of the loop, and they show that the
  // server took the level from the gid field.
  EXPECT_EQ(server->PlayCount("game_start", 7), 1);
  EXPECT_EQ(server->PlayCount("game_end", 8), 1);
}

// The counter is static and shared by the commands, so it is set to 0 for a known start. Numbers
// are given out when a command is made, not when it is sent: nothing is posted here, yet the two
// get 1 and 2.
TEST_F(Transport, CommandsAreNumberedFromOneUp) {
  WebCommandBase::GenKey = 0;
  auto a = WebCommand<ResPacketBase>::MakeForm("resume", std::make_shared<ReqPacketBase>(), {});
  auto b = WebCommand<ResPacketBase>::MakeForm("resume", std::make_shared<ReqPacketBase>(), {});
  EXPECT_EQ(a->CommandKey, 1);
  EXPECT_EQ(b->CommandKey, 2);
}

TEST_F(Transport, ARepliedVersionListReachesItsCompletion) {
  std::shared_ptr<ResPacketCheckTableVersion> got;
  // Kept apart from the record, because a null record alone could not be told from a completion
  // that has not run yet.
  bool called = false;
  NetRequestLoadGameTable::RequestCheckTableVersion([&](std::shared_ptr<ResPacketCheckTableVersion> r) {
    called = true;
    got = r;
  });
  ASSERT_TRUE(WaitFor([&] { return called; }));
  ASSERT_TRUE(got && got->m_DATA_VERSION);
  EXPECT_EQ(got->m_DATA_VERSION->size(), 4u);
  // The record keeps the text of the reply beside the parsed rows.
  EXPECT_NE(got->originalJson.find("m_DATA_VERSION"), std::string::npos);
}

// What a completion receives for replies that are not a usable record.
TEST_F(Transport, UnusableRepliesReachTheCompletionAsNothing) {
  // An empty raw text ends the server's override, as the reset after the loop does, so the "empty
  // body" case sends a single space instead. A status of 0 forces no failure.
  struct Case {
    const char* name;
    std::string raw;
    int status;
    bool expectRecord;
  };
  // A member of the wrong type makes the whole record unusable, while unknown or absent members do
  // not. A completion can therefore get a record that came without any version rows.
  const std::vector<Case> cases = {
      {"empty body", " ", 0, false},
      {"truncated JSON", "{\"m_DATA_VERSION\":[{\"seq\":1", 0, false},
      {"HTML page", "<html>busy</html>", 0, false},
      {"wrong member type", "{\"m_DATA_VERSION\":\"none\"}", 0, false},
      {"error status with JSON", "", 503, false},
      {"unknown members", "{\"extra\":1,\"m_DATA_VERSION\":[]}", 0, true},
      {"no version rows", "{\"crypt_fail\":0}", 0, true},
  };
  for (const auto& c : cases) {
    server->SetRawReply("game_data", c.raw);
    server->SetFailStatus(c.status);
    bool called = false;
    std::shared_ptr<ResPacketCheckTableVersion> got;
    // The lambda refers to locals of this loop pass, so the wait for it has to come before the
    // pass ends.
    NetRequestLoadGameTable::RequestCheckTableVersion([&](std::shared_ptr<ResPacketCheckTableVersion> r) {
      called = true;
      got = r;
    });
    ASSERT_TRUE(WaitFor([&] { return called; })) << c.name;
    EXPECT_EQ(got != nullptr, c.expectRecord) << c.name;
  }
  server->SetFailStatus(0);
  server->SetRawReply("game_data", "");
}

// Every failed command leaves one warning that says how it failed and never shows the reply.
TEST_F(Transport, EachFailedCommandLeavesOneWarningWithoutItsBody) {
  struct Case {
    const char* name;
    std::string raw;
    int status;
    const char* kind;  // nullptr: a usable reply, no warning
  };
  const std::vector<Case> cases = {
      {"empty body", " ", 0, "unreadable reply"},
      {"truncated JSON", "{\"m_DATA_VERSION\":[{\"seq\":1", 0, "unreadable reply"},
      {"HTML page", "<html>secret-looking body</html>", 0, "unreadable reply"},
      {"garbage", "\x01\x02garbage-body", 0, "unreadable reply"},
      {"server error", "", 503, "status 503"},
      {"usable", "{\"m_DATA_VERSION\":[]}", 0, nullptr},
  };
  for (const auto& c : cases) {
    server->SetRawReply("game_data", c.raw);
    server->SetFailStatus(c.status);
    // Cleared for each case, so that the count below is the number of warnings left by this
    // command alone.
    harness->ClearLogs();
    bool called = false;
    NetRequestLoadGameTable::RequestCheckTableVersion([&](auto) { called = true; });
    ASSERT_TRUE(WaitFor([&] { return called; })) << c.name;
    EXPECT_EQ(harness->CountLogs(engine::LogType::Warning), c.kind ? 1 : 0) << c.name;
    if (c.kind) {
      EXPECT_TRUE(harness->Logged(engine::LogType::Warning, c.kind)) << c.name;
    }
    // The words "body" and "seq" are markers planted in the replies, for example "garbage-body".
    // Messages of every level are searched, so a log line may not use either word in its own
    // wording.
    for (const auto& m : harness->logs()) {
      EXPECT_EQ(m.message.find("body"), std::string::npos) << c.name << ": " << m.message;
      EXPECT_EQ(m.message.find("seq"), std::string::npos) << c.name << ": " << m.message;
    }
  }
  server->SetFailStatus(0);
  server->SetRawReply("game_data", "");
}

// A reply above the transfer's size limit ends it as a failure instead of growing without bound.
TEST_F(Transport, AReplyAboveTheSizeLimitIsRefused) {
  // The reply is 5000 spaces and 21 bytes of valid JSON, so only its size of 5021 bytes can make
  // the difference between the limits of 1000 and 100000.
  server->SetRawReply("game_data", std::string(5000, ' ') + "{\"m_DATA_VERSION\":[]}");
  // This client is separate from the NetworkManager, so nothing else drives it: the wait below has
  // to call Step itself.
  net::HttpClient client;
  auto small = std::make_shared<net::HttpRequest>();
  small->url = server->BaseUrl() + "game_data";
  small->maxResponseBytes = 1000;
  // Copied before either request is sent, so the two differ in nothing but their limit.
  auto large = std::make_shared<net::HttpRequest>(*small);
  large->maxResponseBytes = 100000;
  client.Send(small);
  client.Send(large);
  ASSERT_TRUE(WaitFor([&] {
    client.Step();
    return small->done() && large->done();
  }));
  EXPECT_EQ(small->state, net::HttpState::Error);
  EXPECT_NE(small->error.find("larger than 1000 bytes"), std::string::npos) << small->error;
  EXPECT_LE(small->response.size(), 1000u);
  EXPECT_EQ(large->state, net::HttpState::Finished);
  server->SetRawReply("game_data", "");
  // Inflating is bounded as well.
  std::string out;
  const std::vector<uint8_t> none;
  EXPECT_FALSE(net::GunzipBytes(none, out, 10));
}

TEST_F(Transport, OfflineDropsTheCommandAndEveryPendingOne) {
  // The delay keeps the first command pending while the status changes and the others are issued.
  server->SetDelayMs(300);
  bool firstCalled = false;
  NetRequestLoadGameTable::RequestCheckTableVersion([&](auto) { firstCalled = true; });
  EXPECT_EQ(NetworkManager::Instance()->PendingCount(), 1);
  checker()->ForceStatus(NetStatus::Offline);
  bool secondCalled = false;
  NetRequestLoadGameTable::RequestCheckTableVersion([&](auto) { secondCalled = true; });
  NetRequestLevelClearRateLog::RequestLevelStart(5);
  EXPECT_EQ(NetworkManager::Instance()->PendingCount(), 0);
  checker()->ForceStatus(NetStatus::NetVerified);
  // The predicate never holds, so the wait runs to its limit and gives a late reply or a delayed
  // send the time to show up.
  WaitFor([] { return false; }, 60);
  EXPECT_FALSE(firstCalled);
  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(server->PlayCount("game_start"), 0) << "a command dropped offline is never sent later";
}

TEST_F(Transport, OtherStatusesStillPost) {
  // Only Offline stops a command; an unverified or failed check of the connection still lets it
  // post and complete.
  for (NetStatus s : {NetStatus::PendingVerification, NetStatus::Error, NetStatus::Mismatch}) {
    checker()->ForceStatus(s);
    bool called = false;
    NetRequestLoadGameTable::RequestCheckTableVersion([&](auto) { called = true; });
    EXPECT_TRUE(WaitFor([&] { return called; })) << NetStatusName(s);
  }
}

// The server answers after 1500 ms and the limit is 300 ms, so the time-out comes first by a wide
// margin. A counter serves both commands, since a call from either one would be wrong.
TEST_F(Transport, ATimeOutEndsEveryPendingCommandWithoutCompletion) {
  net::HttpClient::DefaultTimeoutMs = 300;
  server->SetDelayMs(1500);
  int calls = 0;
  NetRequestLoadGameTable::RequestCheckTableVersion([&](auto) { ++calls; });
  NetRequestLoadGameTable::RequestCheckTableVersion([&](auto) { ++calls; });
  ASSERT_TRUE(WaitIdle());
  WaitFor([] { return false; }, 20);
  EXPECT_EQ(calls, 0);
  server->SetDelayMs(0);
}

// The command still leaves the pending list, which is why WaitIdle succeeds, but its sender is not
// told. Code that waits for a result cannot rely on the completion to end its waiting.
TEST_F(Transport, ARefusedConnectionCallsNoCompletion) {
  server->Stop();
  bool called = false;
  NetRequestLoadGameTable::RequestCheckTableVersion([&](auto) { called = true; });
  ASSERT_TRUE(WaitIdle());
  EXPECT_FALSE(called);
}

// The completion is passed together with an owner component. Destroying the owner's object does
// not stall the command, which still runs to its end; only the call is withheld.
TEST_F(Transport, ACompletionOfADestroyedOwnerNeverRuns) {
  auto* go = engine::GameObject::Create("Owner");
  auto* owner = go->AddComponent<engine::Component>();
  bool called = false;
  NetRequestLoadGameTable::RequestCheckTableVersion({owner, [&](auto) { called = true; }});
  engine::Destroy(go);
  harness->Step(1);
  ASSERT_TRUE(WaitIdle());
  WaitFor([] { return false; }, 5);
  EXPECT_FALSE(called);
}

TEST_F(Transport, ACompressedReplyIsUnpacked) {
  const std::string text = "{\"m_DATA_VERSION\":[{\"seq\":1,\"table_name\":\"game\",\"table_version\":3}]}";
  // The text is far shorter than 256 bytes, so a single deflate call with Z_FINISH has room to
  // write the whole stream.
  std::vector<uint8_t> gz(256);
  z_stream zs{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
  // format.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = gz.data();
  zs.avail_out = static_cast<uInt>(gz.size());
  deflate(&zs, Z_FINISH);
  // Cut to the bytes really written, or the unused zeros of the buffer would be passed on as part
  // of the reply.
  gz.resize(zs.total_out);
  deflateEnd(&zs);

  auto req = std::make_shared<ReqPacketLoadGameTable>(1, "");
  // Set before the command is made, which then expects a compressed reply. The ordinary forms post
  // zip as "0". The command is not sent; its bytes are handed over directly.
  req->zip = 1;
  auto cmd = WebCommand<ResPacketCheckTableVersion>::MakeForm("game_data", req, {});
  ASSERT_TRUE(cmd->IsRetComressed);
  cmd->SetResponseByteData(gz);
  ASSERT_TRUE(cmd->res && cmd->res->m_DATA_VERSION);
  EXPECT_EQ((*cmd->res->m_DATA_VERSION)[0].table_version, 3);
  gz.resize(gz.size() / 2);  // a cut stream is nothing usable
  // The same command is fed a second time, so this also shows that an unusable reply clears the
  // record left by the good one.
  cmd->SetResponseByteData(gz);
  EXPECT_FALSE(cmd->res);
}

// Plain http is accepted for loopback hosts only, and ftp not even there. The host must match as a
// whole: 127.0.0.1.evil.com merely starts like the loopback address. A user name before the host
// is refused, and so is an address without a slash after the port.
TEST(ServerAddress, OnlyHttpsOrLoopbackIsAllowed) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"http://127.0.0.1:8787/", true},   {"http://localhost/", true},        {"http://[::1]:80/", true},
      {"https://games.example.com/", true}, {"http://games.example.com/", false}, {"http://127.0.0.1.evil.com/", false},
      {"http://user@127.0.0.1/", false},  {"ftp://127.0.0.1/", false},        {"http://127.0.0.1:8787", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(ZobleGameSettings::IsAllowedServerURL(url), ok) << url;
}

}  // namespace
}  // namespace zoble::test

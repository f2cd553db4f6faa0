/*
 * Drives the client's table synchronisation end to end against a test server: a version check,
 * then, if needed, one download of the tables that are behind or whose local file is missing. The
 * fixture points the loader's hooks at its own fields, so a test steers the scene by assignment
 * and reads announcements from a list. RunSync performs a whole run and returns the requested
 * table list; local files, stored versions and level counts then show what was kept. Much of this
 * state sits in singletons and statics, so each test sets what it depends on before it runs the
 * loader.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "NetFixture.h"
#include "data/LocalDataManager.h"
#include "foundation/DataEncryption.h"
#include "net/GameDataLoadManager.h"

namespace zoble::test {
namespace {

// Levels in the catalogue's sources (the build counts them); the next new level id follows them.
constexpr int kLevels = ZOBLE_CATALOGUE_LEVELS;

class Sync : public NetFixture {
 protected:
  void SetUp() override {
    NetFixture::SetUp();
    // Starting from an empty set leaves only the three hooks below in force. The lambdas read the
    // fixture's fields when they are called, so a test can change scene or loading at any moment
    // without installing them again.
    GameDataLoadManager::hooks = {};
    GameDataLoadManager::hooks.currentSceneType = [this] { return scene; };
    GameDataLoadManager::hooks.isLoadingScene = [this] { return loading; };
    GameDataLoadManager::hooks.openInfoPopup = [this](const std::string& title, const std::string&,
                                                      std::function<void()>) { popupTitles.push_back(title); };
    // Called for its effect: the instance must exist before the frames are stepped, or no start
    // step would load the tables.
    PlayerDataManager::Instance();
    harness->Step(2);  // the player data's start step loads the stored tables
  }
  void TearDown() override {
    // The hooks capture this, so they are cleared before the fixture object goes away; a later
    // call would otherwise read a destroyed object.
    GameDataLoadManager::hooks = {};
    NetFixture::TearDown();
  }

  bool Exists(const char* file) { return std::filesystem::exists(LocalDataManager::PersistentPath(file)); }
  // Gives -1 both when no version list is stored and when the list has no row of that name, so
  // neither case can pass for a real version such as 0 or 1.
  int LocalVersion(const std::string& name) {
    auto v = LocalDataManager::GetTableVersion();
    if (!v || !v->m_DATA_VERSION) return -1;
    for (const auto& r : *v->m_DATA_VERSION)
      if (r.table_name == name) return r.table_version;
    return -1;
  }
  // Runs one synchronisation to its end; returns the table list of the download ("" when none).
  // Online, every synchronisation posts exactly one version check and at most one download, and
  // ends with no command waiting; offline it posts nothing.
  std::string RunSync(bool online = true) {
    // Requests of earlier runs are dropped so that the counts below belong to this run alone.
    server->ClearRequests();
    GameDataLoadManager::Instance()->StartLoadData();
    // Online this ends at the first request. Offline it has to run to its limit, and that is what
    // shows that nothing was posted.
    const bool posted = WaitFor([&] { return server->Requests().size() >= 1; }, 100);
    EXPECT_EQ(posted, online) << "a version check is posted only online";
    EXPECT_TRUE(WaitIdle()) << "the synchronisation never ended";
    // The predicate never holds, so this just lets the loop run on for its limit. A follow-up
    // command gets the chance to be posted, and the second WaitIdle then covers it too.
    WaitFor([] { return false; }, 3);
    EXPECT_TRUE(WaitIdle()) << "the synchronisation never ended";
    int checks = 0, downloads = 0;
    std::string tables;
    for (const auto& r : server->Requests()) {
      if (r.path != "game_data") continue;
      if (r.Field("patch") == "1") ++checks;
      // The comma keeps both actions under the one condition. With several downloads the last list
      // would be returned, but the expectation on the number of downloads reports that case.
      if (r.Field("patch") == "0") ++downloads, tables = r.Field("data_info");
    }
    EXPECT_EQ(checks, online ? 1 : 0) << "version checks posted";
    EXPECT_LE(downloads, 1) << "downloads posted";
    return tables;
  }
  // Publishes one more level on the server: its level row, one map row, the raised MAX_LEVEL
  // option and version 2 for game, map and option. The version of coin is left alone, which is why
  // the next run asks for "option,game,map" without it. The client learns nothing of this until
  // RunSync is called.
  void AddNextLevel() {
    server->PutLevel(
        R"({"ab_test":"a","arrival_time":0,"collect_data":"N1:5","game_mode":0,"gid":)" + std::to_string(kLevels + 1) + R"(,"map_count":1,"map_mode":"",)"
        R"("move_count":15,"res_level":0,"res_star":0,"star_point_1":100,"star_point_2":200,"star_point_3":300})",
        R"([{"board_data":"","drop":"","drop_block_prob":"25,25,25,25,0,0","gid":)" + std::to_string(kLevels + 1) + R"(,"map_param":"","mid":1,)"
        R"("moving":"","road":"-1-1:-1-1","rotation":""}])");
    server->SetOption("MAX_LEVEL", std::to_string(kLevels + 1));
    server->SetTableVersion("game", 2);
    server->SetTableVersion("map", 2);
    server->SetTableVersion("option", 2);
  }

  // The defaults describe a lobby that has finished loading, so an announcement is not held back
  // unless a test changes one of these two fields.
  int scene = GameDataLoadManager::SceneTypeLobby;
  bool loading = false;
  // Holds titles in the order the popups were opened. The hook ignores the callback it is given,
  // so whatever a popup would trigger does not run here.
  std::vector<std::string> popupTitles;
};

// The missing level file is checked first, since it shows that the numbers after it come from the
// packaged tables and not from an earlier download.
TEST_F(Sync, StartUpWithoutLocalFilesUsesThePackagedTables) {
  EXPECT_FALSE(Exists(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA));
  EXPECT_EQ(MapData::LevelCount(), kLevels);
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, kLevels);
  EXPECT_EQ(ServerDataTable::Instance()->m_dicTableCoin.size(), 5u);
  EXPECT_EQ(ServerDataTable::Instance()->GetTutorialIndex(4), 1);
  EXPECT_TRUE(MapData::HasServerMapData(kLevels));
}

TEST_F(Sync, MissingLocalFilesAreFetchedThenOnlyNewerTables) {
  // The quotes are part of the posted field, so the expected literal contains them. The order
  // coin, option, game, map is compared as well.
  EXPECT_EQ(RunSync(), "\"coin,option,game,map\"");
  EXPECT_TRUE(Exists(LocalDataManager::FILE_NAME_TABLE_SPEC_COIN));
  EXPECT_TRUE(Exists(LocalDataManager::FILE_NAME_TABLE_MAP_DATA));
  EXPECT_EQ(LocalVersion("game"), 1);

  EXPECT_EQ(RunSync(), "") << "every table current: only the version check";

  AddNextLevel();
  EXPECT_EQ(RunSync(), "\"option,game,map\"");
  EXPECT_EQ(MapData::LevelCount(), kLevels + 1);
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, kLevels + 1);
  EXPECT_EQ(LocalVersion("game"), 2);

  // Stored and served version of map are both 2 by now, so a comparison of versions alone would
  // ask for nothing.
  std::filesystem::remove(LocalDataManager::PersistentPath(LocalDataManager::FILE_NAME_TABLE_MAP_DATA));
  EXPECT_EQ(RunSync(), "\"map\"") << "a missing file is fetched although its version is current";
}

// The rule is an order, not a difference: lowering the server's version to 0 asks for nothing,
// raising it to 2 asks for coin alone. A mere check for unequal versions would let an older server
// table replace a newer local one.
TEST_F(Sync, ALocalVersionAtLeastTheServersIsNotFetched) {
  RunSync();
  server->SetTableVersion("coin", 0);
  EXPECT_EQ(RunSync(), "");
  server->SetTableVersion("coin", 2);
  EXPECT_EQ(RunSync(), "\"coin\"");
}

// Rows of tables the game does not keep are neither asked for nor stored, however many come.
TEST_F(Sync, UnknownTablesOfTheVersionListAreIgnored) {
  for (int i = 0; i < 200; ++i) server->SetTableVersion("unknown_table_" + std::to_string(i), 3);
  harness->ClearLogs();
  EXPECT_EQ(RunSync(), "\"coin,option,game,map\"");
  auto stored = LocalDataManager::GetTableVersion();
  ASSERT_TRUE(stored && stored->m_DATA_VERSION);
  EXPECT_EQ(stored->m_DATA_VERSION->size(), 4u);
  for (const auto& r : *stored->m_DATA_VERSION) EXPECT_EQ(r.table_name.find("unknown"), std::string::npos);
  EXPECT_TRUE(harness->Logged(engine::LogType::Warning, "table version list: 200 rows"));
  // The unknown rows carry version 3 and have no stored counterpart, so if they were compared like
  // the others this run would ask for them.
  EXPECT_EQ(RunSync(), "") << "the known tables are current";
}

// The filter matches only patch "0", so the version check still succeeds and the client learns of
// version 2 before the download answers 500. The stored version has to stay 1: had 2 been written
// ahead of the tables, the next run would find nothing to fetch and the new level would stay
// missing.
TEST_F(Sync, AFailedDownloadMarksNoTableCurrent) {
  RunSync();
  AddNextLevel();
  server->SetFailFilter([](const tools::RecordedRequest& r) { return r.Field("patch") == "0"; }, 500);
  EXPECT_EQ(RunSync(), "\"option,game,map\"");
  EXPECT_EQ(LocalVersion("game"), 1);
  EXPECT_EQ(MapData::LevelCount(), kLevels);
  server->SetFailFilter(nullptr);
  EXPECT_EQ(RunSync(), "\"option,game,map\"") << "the tables are fetched again";
  EXPECT_EQ(MapData::LevelCount(), kLevels + 1);
}

// A local table file that cannot be decrypted, or that decrypts to something that is not its table, is
// removed when the tables are loaded; the packaged copy stands in, and the next synchronisation fetches
// the table although the server's version did not change.
TEST_F(Sync, ADamagedLocalTableIsRemovedAndFetchedAgain) {
  ASSERT_EQ(RunSync(), "\"coin,option,game,map\"");
  std::string good;
  {
    std::ifstream in(LocalDataManager::PersistentPath(LocalDataManager::FILE_NAME_TABLE_OPTION), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Guards the "cut short" case: half of more than 40 bytes still leaves at least 20, so that file
  // is truncated and not practically empty.
  ASSERT_GT(good.size(), 40u);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cases fail at different stages. The first holds characters outside the Base64 alphabet,
  // while the last is properly encrypted, so decryption succeeds and only reading the text as a
  // table can reject it.
  const std::vector<Case> cases = {{"not Base64", "this is not base64 at all!!"},
                                   {"cut short", good.substr(0, good.size() / 2)},
                                   {"not its table", DataEncryption::EncryptString("{not json")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The stream is a temporary that ends with this statement, so the bytes are flushed and the
    // file is closed before the load reads it.
    std::ofstream(LocalDataManager::PersistentPath(LocalDataManager::FILE_NAME_TABLE_OPTION), std::ios::binary) << c.bytes;
    harness->ClearLogs();
    auto* table = ServerDataTable::Instance();
    table->InitTable();
    table->LoadTableFromLocalFile();  // as at every start
    EXPECT_EQ(ServerDataTable::MAX_LEVEL, kLevels) << "the packaged options stand in";
    // The logs were cleared just before the load, so the single warning belongs to the damaged
    // file and the intact tables add none.
    EXPECT_EQ(harness->CountLogs(engine::LogType::Warning), 1);
    EXPECT_FALSE(Exists(LocalDataManager::FILE_NAME_TABLE_OPTION));
    EXPECT_EQ(RunSync(), "\"option\"") << "fetched although its version is current";
    EXPECT_FALSE(LocalDataManager::GetFileContents(LocalDataManager::FILE_NAME_TABLE_OPTION, true).empty());
  }
}

// The version check answers well, the table download does not (cut short, not JSON, or tables under
// names the game does not know): nothing is written, the stored versions stay, and the next
// synchronisation fetches the tables again.
TEST_F(Sync, ABadTableReplyAfterAGoodVersionReplyStoresNothing) {
  ASSERT_EQ(RunSync(), "\"coin,option,game,map\"");
  AddNextLevel();
  // Reads the stored bytes without decrypting them, so the comparisons below notice a change in
  // the file itself.
  auto raw = [](const char* file) {
    std::ifstream in(LocalDataManager::PersistentPath(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string levels = raw(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA);
  const std::string versions = raw(LocalDataManager::FILE_NAME_TABLE_VERSION);
  const std::string options = raw(LocalDataManager::FILE_NAME_TABLE_OPTION);
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> rewrite;
  };
  // The first two replies cannot be parsed. The other four remain valid JSON, so a parse check
  // alone would let them through and the content has to be judged before anything is written.
  const std::vector<Case> cases = {
      {"cut short", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
      {"not JSON", [](const std::string&) { return std::string("\x1f\x8b garbage <html>"); }},
      {"other names",
       [](const std::string& b) {
         // Position at + 2 is the S, so m_SPEC_GAME becomes m_XPEC_GAME.
         std::string out = b;
         for (size_t at = out.find("m_SPEC_"); at != std::string::npos; at = out.find("m_SPEC_", at + 1)) out[at + 2] = 'X';
         return out;
       }},
      {"rows with other keys",
       [](const std::string& b) {
         // Position at + 1 is the first letter inside the quotes, so "gid" becomes "Qid" and
         // "option_id" becomes "Qption_id": the tables keep their names, but their rows lose the
         // keys that identify them.
         std::string out = b;
         for (const std::string k : {"\"gid\"", "\"option_id\"", "\"lid\"", "\"mid\""})
           for (size_t at = out.find(k); at != std::string::npos; at = out.find(k, at + 1)) out[at + 1] = 'Q';
         return out;
       }},
      {"tables of another shape",
       [](const std::string&) { return std::string(R"({"network_result":0,"m_SPEC_GAME":"levels","m_SPEC_MAP":{"a":1},"m_SPEC_OPTION":[1,2]})"); }},
      {"empty tables",
       [](const std::string&) { return std::string(R"({"network_result":0,"m_SPEC_GAME":[],"m_SPEC_MAP":[],"m_SPEC_OPTION":[]})"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only download replies are rewritten; the version check passes unchanged, so each run still
    // learns that three tables are behind.
    server->SetReplyRewrite([](const tools::RecordedRequest& r) { return r.path == "game_data" && r.Field("patch") == "0"; },
                            c.rewrite);
    // The list is the same for all six cases because none of them stores a version; one that did
    // would shorten the list of the next.
    EXPECT_EQ(RunSync(), "\"option,game,map\"");
    EXPECT_EQ(LocalVersion("game"), 1);
    EXPECT_EQ(LocalVersion("option"), 1);
    // Comparing inside EXPECT_TRUE keeps the file's bytes out of the message when it fails.
    EXPECT_TRUE(raw(LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA) == levels);
    EXPECT_TRUE(raw(LocalDataManager::FILE_NAME_TABLE_OPTION) == options);
    EXPECT_TRUE(raw(LocalDataManager::FILE_NAME_TABLE_VERSION) == versions);
    EXPECT_EQ(MapData::LevelCount(), kLevels);
    EXPECT_EQ(ServerDataTable::MAX_LEVEL, kLevels);
  }
  server->SetReplyRewrite(nullptr, nullptr);
  EXPECT_EQ(RunSync(), "\"option,game,map\"") << "the next run fetches them again";
  EXPECT_EQ(LocalVersion("game"), 2);
  EXPECT_EQ(MapData::LevelCount(), kLevels + 1);
}

TEST_F(Sync, OfflineStartUpPostsNothing) {
  checker()->ForceStatus(NetStatus::Offline);
  EXPECT_EQ(RunSync(false), "");
  // RunSync counts only game_data requests, so this covers the other paths as well.
  EXPECT_TRUE(server->Requests().empty());
  EXPECT_EQ(MapData::LevelCount(), kLevels);
}

TEST_F(Sync, NewLevelsAreAnnouncedByTheRules) {
  struct Case {
    int previous, next, current;
    bool allCleared;
    bool announced;
    int currentAfter;
    bool allClearedAfter;
  };
  // With the limit going from 40 to 60, a player at level 20 gets the announcement and one at 19
  // does not. A player who had cleared all 40 is moved on to 41 and loses the all-cleared mark. An
  // equal or lower limit announces nothing and leaves the player as it was.
  const std::vector<Case> cases = {
      {40, 60, 20, false, true, 20, false},
      {40, 60, 19, false, false, 19, false},
      {40, 60, 40, true, true, 41, false},
      {40, 40, 40, true, false, 40, true},
      {60, 40, 40, false, false, 40, false},
  };
  for (const auto& c : cases) {
    popupTitles.clear();
    // The limit is static and was changed by the case before, so the old value is set anew; the
    // new one arrives through the packet below.
    ServerDataTable::MAX_LEVEL = c.previous;
    auto* player = PlayerDataManager::Instance();
    player->CurrentLevelNo = c.current;
    player->AllLevelCleared = c.allCleared;
    auto res = std::make_shared<ResPacketLoadGameTable>();
    // Only the option table is filled and the packet goes straight to the loader, so neither the
    // server nor the level files play a part.
    res->m_SPEC_OPTION = std::vector<PacketDataOption>{{"MAX_LEVEL", std::to_string(c.next)}};
    GameDataLoadManager::Instance()->WaitNetworkLoadSpecCommonTable(res);
    harness->Step(3);
    EXPECT_EQ(!popupTitles.empty(), c.announced) << c.previous << "->" << c.next << " at " << c.current;
    EXPECT_EQ(player->CurrentLevelNo, c.currentAfter);
    EXPECT_EQ(player->AllLevelCleared, c.allClearedAfter);
    // A failed expectation does not end the test, so the list is checked again before front(),
    // which is undefined on an empty vector.
    if (c.announced && !popupTitles.empty()) {
      EXPECT_EQ(popupTitles.front(), "New levels!");
    }
  }
}

// Two conditions with different outcomes. Outside the lobby the announcement is held back; once
// the lobby is current but still loading, it is given up for good, so clearing loading afterwards
// brings no popup.
TEST_F(Sync, TheAnnouncementWaitsForTheLobbyAndIsDroppedWhileItLoads) {
  ServerDataTable::MAX_LEVEL = 40;
  PlayerDataManager::Instance()->CurrentLevelNo = 30;
  auto res = std::make_shared<ResPacketLoadGameTable>();
  res->m_SPEC_OPTION = std::vector<PacketDataOption>{{"MAX_LEVEL", "60"}};
  scene = 3;  // a level is played
  GameDataLoadManager::Instance()->WaitNetworkLoadSpecCommonTable(res);
  harness->Step(10);
  EXPECT_TRUE(popupTitles.empty());
  scene = GameDataLoadManager::SceneTypeLobby;
  loading = true;  // the lobby is still loading one frame after it became current
  harness->Step(3);
  EXPECT_TRUE(popupTitles.empty());
  loading = false;
  harness->Step(3);
  EXPECT_TRUE(popupTitles.empty()) << "the announcement of this synchronisation was dropped";
}

}  // namespace
}  // namespace zoble::test

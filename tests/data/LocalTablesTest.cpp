/*
 * Takes local table files through saving, loading and falling back to the packaged copy, on a real
 * data folder. A test stores text with LocalDataManager::SaveFile or plants exact bytes with
 * WriteRaw, then reads it back as text or lets ServerDataTable load it into the MapData catalogue.
 * The level limit and the catalogue are static, so the fixture resets them before it builds the
 * Harness for each test.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>

#include "data/LocalDataManager.h"
#include "data/Packets.h"
#include "data/ServerDataTable.h"
#include "foundation/DataEncryption.h"
#include "leveldata/MapData.h"
#include "support/FailingWrites.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

// Levels in the catalogue's sources (the build counts them); the next new level id follows them.
constexpr int kLevels = ZOBLE_CATALOGUE_LEVELS;

// Makes a text that is proper Base64 around a proper AES-256-ECB cipher text, but under a key of
// its own. The reader therefore gets through the decoding and has to notice the trouble later.
std::string EncryptWithOtherKey(const std::string& plain) {
  // The five letters fill the start of the key and the language sets the other 27 bytes to zero.
  const unsigned char key[32] = {'o', 't', 'h', 'e', 'r'};
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  // Padding adds at most one 16-byte block, so 32 spare bytes are enough. The 47-byte option text
  // used below becomes 48 bytes.
  std::vector<unsigned char> out(plain.size() + 32);
  int a = 0, b = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key, nullptr);
  EVP_EncryptUpdate(ctx, out.data(), &a, reinterpret_cast<const unsigned char*>(plain.data()),
                    static_cast<int>(plain.size()));
  // The final call writes the padded last block behind the a bytes already there. For 47 bytes of
  // input a is 32 and b is 16.
  EVP_EncryptFinal_ex(ctx, out.data() + a, &b);
  EVP_CIPHER_CTX_free(ctx);
  // The length is passed explicitly because cipher text may hold zero bytes, which would end a
  // plain C string early.
  return DataEncryption::Base64Encode(std::string(reinterpret_cast<char*>(out.data()), a + b));
}

class LocalTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both resets touch state that outlives a test, and they come before the Harness so that it
    // starts from them.
    ServerDataTable::MAX_LEVEL = ServerDataTable::DefaultMaxLevel;
    MapData::ReceiveServerGameData({});
    h = std::make_unique<Harness>();
  }
  // Stores the text exactly as given, with no encryption, so a test can plant damaged contents.
  // Text meant to be readable must go through DataEncryption::EncryptString first. The folder is
  // created here because an ofstream does not create missing folders.
  void WriteRaw(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(h->dataDir());
    std::ofstream(LocalDataManager::PersistentPath(file), std::ios::binary) << text;
  }
  bool Exists(const std::string& file) { return std::filesystem::exists(LocalDataManager::PersistentPath(file)); }
  std::unique_ptr<Harness> h;
};

TEST_F(LocalTables, ThePackagedCopiesHoldTheStarterTables) {
  // Nothing has been saved in this test, so the packaged copy answers.
  const auto option = json::parse(LocalDataManager::GetFileContents("Option.txt"));
  ASSERT_TRUE(option.is_array());
  EXPECT_EQ(option[0]["option_id"], "MAX_LEVEL");
  const auto levels = json::parse(LocalDataManager::GetFileContents("LevelData.txt"));
  const auto maps = json::parse(LocalDataManager::GetFileContents("MapData.txt"));
  ASSERT_EQ(levels.size(), std::size_t(kLevels));
  // One board record per board: a level of several boards has one for each.
  std::size_t boards = 0;
  for (const auto& l : levels) boards += l["map_count"].get<std::size_t>();
  ASSERT_EQ(maps.size(), boards);
  for (size_t i = 0; i < levels.size(); ++i) {
    // Level ids run from 1 without gaps, in file order: the row at index 0 has gid 1.
    EXPECT_EQ(levels[i]["gid"], static_cast<int>(i) + 1);
    EXPECT_FALSE(levels[i]["collect_data"].get<std::string>().empty()) << "level " << i + 1 << " has no goal";
  }
  for (const auto& m : maps) {
    const std::string cells = m["board_data"].get<std::string>();
    // A board is 9 by 9, and its 81 cells need 80 commas between them.
    EXPECT_EQ(std::count(cells.begin(), cells.end(), ','), 80) << "level " << m["gid"] << " board " << m["mid"];
  }
  EXPECT_FALSE(LocalDataManager::GetFileContents("LangEN.txt").empty());
  EXPECT_FALSE(LocalDataManager::GetFileContents("TableVersion.txt").empty());
}

TEST_F(LocalTables, EveryStarterLevelBuildsFromTheCatalogue) {
  // Level rows and board rows come from two files, and both are loaded before a level is created
  // from them.
  ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  ASSERT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
  ASSERT_EQ(MapData::LevelCount(), kLevels);
  for (int gid = 1; gid <= kLevels; ++gid) {
    auto level = MapData::Create(gid);
    ASSERT_TRUE(level) << gid;
    EXPECT_EQ(level->gid, gid);
    // The boards actually attached must match the number the level row announced; a missing board
    // row would show up here.
    EXPECT_EQ(level->SubMapCount(), level->receivedServerMapCount) << gid;
    // One generator anywhere on the first board is enough. Later boards of the same level are not
    // looked at.
    bool generator = false;
    const auto& board = *level->listBoardData.front();
    for (int x = 0; x < 9; ++x)
      for (int y = 0; y < 9; ++y)
        if (board.dicGeneratorDropBlock.ContainsKey(BoardPosition(x, y))) generator = true;
    EXPECT_TRUE(generator) << "level " << gid << " never refills";
  }
}

// A local file that does not hold its table falls back to the packaged copy.
TEST_F(LocalTables, AnUnreadableLocalFileFallsBackToThePackagedCopy) {
  const std::string packaged = LocalDataManager::GetFileContents("Option.txt");
  const std::string good = DataEncryption::EncryptString(R"([{"option_id":"MAX_LEVEL","option_value":"55"}])");
  struct Case {
    const char* name;
    std::string content;
  };
  // Each case breaks the file at a different stage. Cutting eight characters from the good text
  // takes off two whole Base64 groups, so what is left can still be decoded but lacks its end.
  const std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() - 8)},
      {"other key", EncryptWithOtherKey(R"([{"option_id":"MAX_LEVEL","option_value":"55"}])")},
      {"not Base64", "this is not base64 at all!!"},
      {"empty", ""},
  };
  for (const auto& c : cases) {
    WriteRaw("Option.txt", c.content);
    // Cleared for each case, since the count below expects exactly one warning from one read.
    h->ClearLogs();
    EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt"), packaged) << c.name;
    // One warning that names the file, never what it holds.
    EXPECT_EQ(h->CountLogs(engine::LogType::Warning), 1) << c.name;
    EXPECT_TRUE(h->Logged(engine::LogType::Warning, "Option.txt")) << c.name;
    for (const auto& m : h->logs()) {
      // The empty case is left out because searching for an empty text succeeds at position 0 in
      // every message.
      if (!c.content.empty()) {
        EXPECT_EQ(m.message.find(c.content.substr(0, 12)), std::string::npos) << m.message;
      }
    }
    EXPECT_FALSE(Exists("Option.txt")) << c.name << ": an undecryptable file is removed, so the next sync fetches it";
    // With true as second argument the packaged copy is not used, so the removed file reads as an
    // empty text.
    EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt", true), "") << c.name;
  }
  WriteRaw("Option.txt", good);
  // A local file that decrypts wins over the packaged copy.
  EXPECT_NE(LocalDataManager::GetFileContents("Option.txt").find("55"), std::string::npos);
}

TEST_F(LocalTables, ALocalFileThatDecryptsButIsNotItsTableUsesThePackagedTable) {
  // This text decrypts well, so reading the file succeeds and the fault appears only when the
  // table is parsed.
  WriteRaw("Option.txt", DataEncryption::EncryptString("{not json"));
  auto* table = ServerDataTable::Instance();
  h->ClearLogs();
  table->LoadTableSpecOption();
  EXPECT_EQ(table->m_dicTableOption.at("MAX_LEVEL"), std::to_string(kLevels));
  EXPECT_EQ(h->CountLogs(engine::LogType::Warning), 1);
  EXPECT_TRUE(h->Logged(engine::LogType::Warning, "Option.txt"));
  EXPECT_FALSE(h->Logged(engine::LogType::Warning, "not json"));
  EXPECT_FALSE(Exists("Option.txt")) << "not its table: removed, so the next sync fetches it";
  // Here the JSON is well formed but gid is a text instead of a number. The load still reports
  // true, because the packaged levels take its place.
  WriteRaw("LevelData.txt", DataEncryption::EncryptString("[{\"gid\":\"one\"}]"));
  EXPECT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  EXPECT_EQ(MapData::LevelCount(), kLevels);
}

// A table save that fails part way (no room left) or at the rename (a folder stands where the file
// goes) keeps the table stored before and leaves no temporary file beside it.
TEST_F(LocalTables, AFailedSaveKeepsTheOldTableAndLeavesNoTemporaryFile) {
  LocalDataManager::SaveFile(false, "Option.txt", "[]");
  const std::string folder = std::filesystem::path(LocalDataManager::PersistentPath("Option.txt")).parent_path().string();
  const auto before = FolderListing(folder);
  {
    // The new text has 100002 characters against a limit of 64 bytes, so the write stops part way.
    // The block ends the limit before the checks below.
    FileSizeLimit limit(64);
    LocalDataManager::SaveFile(false, "Option.txt", "[" + std::string(100000, ' ') + "]");
  }
  EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt", true), "[]");
  // Comparing whole listings catches a leftover file whatever its name.
  EXPECT_EQ(FolderListing(folder), before);

  const std::string taken = LocalDataManager::PersistentPath("MapData.txt");
  // The inner folder keeps this one from being removed as an empty folder, and its survival shows
  // that the failed save left it alone.
  std::filesystem::create_directories(taken + "/inside");
  // Listed again because the folder now holds one more entry than before.
  const auto withFolder = FolderListing(folder);
  LocalDataManager::SaveFile(false, "MapData.txt", "[]");
  EXPECT_TRUE(std::filesystem::is_directory(taken + "/inside"));
  EXPECT_EQ(FolderListing(folder), withFolder);
}

TEST_F(LocalTables, SavingAndVersionListRules) {
  LocalDataManager::SaveFile(false, "Option.txt", "[]");
  EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt", true), "[]");
  LocalDataManager::SaveFile(false, "Option.txt", "");
  EXPECT_EQ(LocalDataManager::GetFileContents("Option.txt", true), "[]") << "an empty text leaves the file";

  auto res = std::make_shared<ResPacketCheckTableVersion>();
  // The list is present but has no entries, which is different from an absent list.
  res->m_DATA_VERSION = std::vector<PacketDataTableVersion>{};
  LocalDataManager::SaveTableVersion(res);
  EXPECT_FALSE(Exists("TableVersion.txt")) << "an empty version list writes nothing";
  res->m_DATA_VERSION->push_back({1, "map", 7});
  res->originalJson = "{...}";
  LocalDataManager::SaveTableVersion(res);
  auto back = LocalDataManager::GetTableVersion();
  ASSERT_TRUE(back && back->m_DATA_VERSION);
  EXPECT_EQ((*back->m_DATA_VERSION)[0].table_version, 7);
  // The raw reply text is not kept with the version list, so it comes back empty.
  EXPECT_EQ(back->originalJson, "");

  // The name "map" stands for MapData.txt: false before that file is saved and true after. Saving
  // it does not make "level" or "item" exist.
  EXPECT_FALSE(LocalDataManager::ExistLocalTableFile("map"));
  LocalDataManager::SaveFile(false, "MapData.txt", "[]");
  EXPECT_TRUE(LocalDataManager::ExistLocalTableFile("map"));
  EXPECT_FALSE(LocalDataManager::ExistLocalTableFile("item"));
  EXPECT_FALSE(LocalDataManager::ExistLocalTableFile("level"));
  // Both results fit cutting the last four characters, which leaves nothing of "a.tx".
  EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("a.tx"), "");
  EXPECT_EQ(LocalDataManager::RemoveFileNameExtension("Option.txt"), "Option");
}

TEST_F(LocalTables, LevelFilesArePlainOrWrappedArrays) {
  const std::string row = R"({"gid":3,"map_count":1,"move_count":9,"collect_data":"N1:3"})";
  LocalDataManager::SaveFile(false, "LevelData.txt", "{\"game\":[" + row + "]}");
  ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  EXPECT_EQ(MapData::LevelCount(), 1);
  // The second row has only a gid and still counts as a level, so absent fields do not make a row
  // unreadable.
  LocalDataManager::SaveFile(false, "LevelData.txt", "[" + row + "," + R"({"gid":4})" + "]");
  ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  EXPECT_EQ(MapData::LevelCount(), 2);
  // A bare array with a bad gid gives way to the packaged levels, but this wrapped one leaves the
  // two levels loaded before. Both return true, so only the count tells them apart.
  LocalDataManager::SaveFile(false, "LevelData.txt", "{\"game\":[{\"gid\":\"x\"}]}");
  EXPECT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
  EXPECT_EQ(MapData::LevelCount(), 2) << "an unreadable wrapped file leaves the catalogue";
}

}  // namespace
}  // namespace zoble::test

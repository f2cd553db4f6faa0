#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "support/FailingWrites.h"
#include "support/Harness.h"

using namespace zoble::engine;
using zoble::test::Harness;
using zoble::test::HarnessOptions;

namespace {

TEST(PlayerPrefs, ValuesRoundTripThroughTheFile) {
  std::string dir = (std::filesystem::temp_directory_path() / ("zoble-prefs-" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(dir);
  {
    HarnessOptions first;
    first.dataDir = dir;
    Harness h(first);
    PlayerPrefs::SetInt("coins", 1200);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("name", "Ann \"the\" player; DROP TABLE prefs");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 5);
  }
  HarnessOptions o;
  o.dataDir = dir;
  Harness h(o);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1200);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Ann \"the\" player; DROP TABLE prefs");
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  EXPECT_FALSE(PlayerPrefs::HasKey("unsaved")) << "only saved values survive";
  EXPECT_EQ(PlayerPrefs::GetInt("name", 7), 7) << "a value of another type gives the default";
  EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  std::filesystem::remove_all(dir);
}

// A child process saves generation after generation (every key holds the generation number) and is killed
// at some point, likely in the middle of a save. The file must then hold one whole generation.
TEST(PlayerPrefs, KillDuringSaveLeavesTheLastCompleteSave) {
  Harness parent;
  const std::string dir = parent.dataDir();
  for (int round = 0; round < 3; ++round) {
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipefd[0]);
      {
        HarnessOptions o;
        o.dataDir = dir;
        Harness child(o);
        for (int gen = 1;; ++gen) {
          PlayerPrefs::SetInt("gen", gen);
          for (int i = 0; i < 300; ++i) PlayerPrefs::SetInt("k" + std::to_string(i), gen);
          PlayerPrefs::Save();
          if (gen == 1) {
            char c = 1;
            (void)!write(pipefd[1], &c, 1);
          }
        }
      }
      _exit(0);
    }
    close(pipefd[1]);
    char c;
    ASSERT_EQ(read(pipefd[0], &c, 1), 1);
    close(pipefd[0]);
    usleep(20000 + round * 15000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    PlayerPrefs::Reload();
    int gen = PlayerPrefs::GetInt("gen", -1);
    EXPECT_GE(gen, 1);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(i), -1), gen) << "key " << i;
  }
}

// The file is a write-ahead-log database, and each save is visible to another connection (another
// engine on the same folder, a restart) while the saving engine still runs.
TEST(PlayerPrefs, SavesAreWalCommitsSeenByTheNextEngine) {
  Harness first;
  PlayerPrefs::SetInt("coins", 10);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string path = PlayerPrefs::FilePath();

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto scalar = [db](const char* sql) {
    sqlite3_stmt* st = nullptr;
    std::string v;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return v;
  };
  EXPECT_EQ(scalar("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(scalar("SELECT ivalue FROM prefs WHERE key = 'coins'"), "10");
  PlayerPrefs::SetInt("coins", 11);
  PlayerPrefs::SetString("name", "Bo");
  EXPECT_EQ(scalar("SELECT ivalue FROM prefs WHERE key = 'coins'"), "10") << "not saved yet";
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(scalar("SELECT ivalue FROM prefs WHERE key = 'coins'"), "11");
  EXPECT_EQ(scalar("SELECT svalue FROM prefs WHERE key = 'name'"), "Bo");
  sqlite3_close(db);

  {
    HarnessOptions o;
    o.dataDir = first.dataDir();
    Harness second(o);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 11);
    PlayerPrefs::SetInt("coins", 12);
    EXPECT_TRUE(PlayerPrefs::Save());
  }
  HarnessOptions o;
  o.dataDir = first.dataDir();
  Harness third(o);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Bo");
}

}  // namespace

namespace {

// Runs SQL on a store file of a test's own making (or any database file).
void MakeFile(const std::string& path, const std::vector<std::string>& statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const auto& sql : statements) ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

std::string FreshDir(const char* tag) {
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("zoble-prefs-" + std::string(tag) + "-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

constexpr const char* kSchema =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, ivalue INTEGER, fvalue REAL, svalue TEXT)";

// Rows that cannot be read (no key, a kind the store does not know) are skipped with one warning for each
// kind of fault; every other row is read, and the next save leaves a clean file.
TEST(PlayerPrefs, RowsThatCannotBeReadAreSkippedWithOneWarningEach) {
  const std::string dir = FreshDir("rows");
  MakeFile(dir + "/prefs.db",
           {kSchema, "INSERT INTO prefs VALUES (NULL, 0, 5, NULL, NULL)", "INSERT INTO prefs VALUES (NULL, 2, NULL, NULL, 'x')",
            "INSERT INTO prefs VALUES ('CCC', 0, 1200, NULL, NULL)", "INSERT INTO prefs VALUES ('odd', 9, 1, NULL, NULL)",
            "INSERT INTO prefs VALUES ('odd2', 'text', 1, NULL, NULL)", "INSERT INTO prefs VALUES ('name', 2, NULL, NULL, NULL)",
            "INSERT INTO prefs VALUES ('vol', 1, NULL, 0.5, NULL)"});
  {
    HarnessOptions o;
    o.dataDir = dir;
    Harness h(o);
    EXPECT_EQ(PlayerPrefs::GetInt("CCC"), 1200);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("vol"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name", "dflt"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("odd"));
    EXPECT_FALSE(PlayerPrefs::HasKey("odd2"));
    EXPECT_EQ(h.CountLogs(LogType::Warning), 2);
    EXPECT_TRUE(h.Logged(LogType::Warning, "2 rows without a key"));
    EXPECT_TRUE(h.Logged(LogType::Warning, "2 rows of an unknown kind"));
    EXPECT_EQ(Names(dir).front(), "prefs.db") << "a readable file stays in place";
    EXPECT_TRUE(PlayerPrefs::Save());
  }
  HarnessOptions o;
  o.dataDir = dir;
  Harness again(o);
  EXPECT_EQ(PlayerPrefs::GetInt("CCC"), 1200);
  EXPECT_EQ(again.CountLogs(LogType::Warning), 0) << "the save wrote only readable rows";
  std::filesystem::remove_all(dir);
}

// A store file that is not a database, or a database of another schema, would fail every save of every
// run: it is moved aside under a dated name (kept as it was) and a new store is made, with one warning.
TEST(PlayerPrefs, AFileThatIsNotThisStoreIsMovedAsideAndANewOneMade) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"text", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "coins=1200\nnot a database at all\n"; }},
      {"cut short",
       [](const std::string& p) {
         MakeFile(p, {kSchema, "PRAGMA journal_mode=DELETE", "INSERT INTO prefs VALUES ('CCC', 0, 1200, NULL, NULL)"});
         std::filesystem::resize_file(p, 100);
       }},
      {"other columns", [](const std::string& p) { MakeFile(p, {"CREATE TABLE prefs (name TEXT, value BLOB)"}); }},
      {"other tables",
       [](const std::string& p) { MakeFile(p, {"CREATE TABLE photos (id INTEGER, data BLOB)", "INSERT INTO photos VALUES (1, x'00')"}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = FreshDir("damaged");
    const std::string path = dir + "/prefs.db";
    c.make(path);
    std::string before;
    {
      std::ifstream in(path, std::ios::binary);
      before.assign(std::istreambuf_iterator<char>(in), {});
    }
    {
      HarnessOptions o;
      o.dataDir = dir;
      Harness h(o);
      EXPECT_EQ(PlayerPrefs::GetInt("CCC", -1), -1);
      EXPECT_EQ(h.CountLogs(LogType::Warning), 1);
      EXPECT_TRUE(h.Logged(LogType::Warning, "prefs.db.damaged-20260302-120000"));
      EXPECT_EQ(h.CountLogs(LogType::Error), 0);
      PlayerPrefs::SetInt("CCC", 40);
      EXPECT_TRUE(PlayerPrefs::Save());
    }
    // The old file is kept byte for byte for recovery, beside the new store.
    std::ifstream kept(dir + "/prefs.db.damaged-20260302-120000", std::ios::binary);
    ASSERT_TRUE(kept) << testing::PrintToString(Names(dir));
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(kept), {}) == before) << "the kept file was changed";
    HarnessOptions o;
    o.dataDir = dir;
    Harness again(o);
    EXPECT_EQ(PlayerPrefs::GetInt("CCC"), 40);
    EXPECT_EQ(again.CountLogs(LogType::Warning), 0) << "the new store is used as it is";
    std::filesystem::remove_all(dir);
  }
}

// A save that fails later in the run (no room left) says so and leaves the last good save; the next save
// writes everything again, the values of the failed one too.
TEST(PlayerPrefs, AFailedSaveIsNotReportedDoneAndTheNextSaveWritesItsValues) {
  Harness first;
  PlayerPrefs::SetInt("CCC", 100);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string path = PlayerPrefs::FilePath();
  PlayerPrefs::SetInt("CCC", 250);
  PlayerPrefs::SetString("big", std::string(1 << 20, 'x'));
  {
    zoble::test::FileSizeLimit limit(std::filesystem::file_size(path) + std::filesystem::file_size(path + "-wal"));
    EXPECT_FALSE(PlayerPrefs::Save());
  }
  EXPECT_GE(first.CountLogs(LogType::Error), 1);
  {
    HarnessOptions o;
    o.dataDir = first.dataDir();
    Harness other(o);
    EXPECT_EQ(PlayerPrefs::GetInt("CCC"), 100) << "the file holds the last good save";
  }
  // `other` was an engine of its own; this one still holds the values of the failed save.
  EXPECT_TRUE(PlayerPrefs::Save());
  HarnessOptions o;
  o.dataDir = first.dataDir();
  Harness again(o);
  EXPECT_EQ(PlayerPrefs::GetInt("CCC"), 250);
  EXPECT_EQ(PlayerPrefs::GetString("big").size(), std::size_t(1) << 20);
}

// Saves asked for inside a transaction are gathered into one, written when the outermost one ends.
TEST(PlayerPrefs, ATransactionWritesOnceWhenItEnds) {
  Harness h;
  PlayerPrefs::SetInt("CCC", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(PlayerPrefs::FilePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto stored = [db](const char* key) {
    sqlite3_stmt* st = nullptr;
    int v = -1;
    sqlite3_prepare_v2(db, "SELECT ivalue FROM prefs WHERE key = ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return v;
  };
  {
    PlayerPrefs::Transaction outer;
    PlayerPrefs::SetInt("CCC", 2);
    EXPECT_FALSE(PlayerPrefs::Save()) << "nothing is written yet";
    {
      PlayerPrefs::Transaction inner;
      PlayerPrefs::SetInt("P_Count", 1);
    }
    EXPECT_EQ(stored("CCC"), 1);
    EXPECT_EQ(stored("P_Count"), -1) << "an inner transaction's end writes nothing";
  }
  EXPECT_EQ(stored("CCC"), 2);
  EXPECT_EQ(stored("P_Count"), 1);
  sqlite3_close(db);
  EXPECT_TRUE(PlayerPrefs::Save()) << "outside a transaction saves write at once again";
}

}  // namespace

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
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

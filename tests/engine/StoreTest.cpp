#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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

}  // namespace

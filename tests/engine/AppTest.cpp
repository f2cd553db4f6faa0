#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/AppOptions.h"
#include "engine/render/RenderDevice.h"

using namespace zoble::engine;

namespace {

TEST(AppOptions, ParsesTheOptionsAndRefusesBadOnes) {
  auto r = ParseAppOptions({"--headless", "--frames", "30", "--data-dir", "/tmp/x", "--seed", "42"});
  ASSERT_TRUE(r.options) << r.error;
  EXPECT_TRUE(r.options->headless);
  EXPECT_EQ(r.options->frames, 30);
  EXPECT_EQ(r.options->dataDir, "/tmp/x");
  EXPECT_EQ(r.options->seed, 42u);
  EXPECT_TRUE(r.options->seedGiven);
  struct Bad {
    std::vector<std::string> args;
  };
  for (const auto& bad : {Bad{{"--frames"}}, Bad{{"--frames", "-1"}}, Bad{{"--frames", "3x"}}, Bad{{"--seed", "abc"}},
                          Bad{{"--data-dir"}}, Bad{{"--wat"}}, Bad{{"--seed", "99999999999"}}}) {
    auto b = ParseAppOptions(bad.args);
    EXPECT_FALSE(b.options) << bad.args.front();
    EXPECT_FALSE(b.error.empty());
  }
  auto extra = ParseAppOptions({"--input-script", "a.txt"}, {"--input-script"});
  ASSERT_TRUE(extra.options);
  EXPECT_EQ(extra.options->extra.at("--input-script"), "a.txt");
}

int RunCommand(const std::string& cmd, std::string* out) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) *out += buf;
  int status = pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(App, HeadlessRunsFramesAndNoDisplayIsReported) {
  // The test program is built after the game program, so a missing one is a fault of the build.
  const std::string exe = ZOBLE_PROGRAM;
  ASSERT_TRUE(std::filesystem::exists(exe)) << "the zoble program is not built at " << exe;
  auto dir = std::filesystem::temp_directory_path() / ("zoble-app-" + std::to_string(::getpid()));
  std::string out;
  // Offline: whatever game server runs on this machine stays out of the test.
  EXPECT_EQ(RunCommand("ZOBLE_NET=offline " + exe + " --headless --frames 5 --seed 3 --data-dir " + dir.string(), &out), 0)
      << out;
  EXPECT_TRUE(std::filesystem::exists(dir / "zoble.log"));
  out.clear();
  EXPECT_NE(RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + exe + " --frames 1", &out), 0);
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  out.clear();
  EXPECT_EQ(RunCommand(exe + " --help", &out), 0);
  EXPECT_NE(out.find("--headless"), std::string::npos);
  out.clear();
  EXPECT_EQ(RunCommand(exe + " --frames nope", &out), 2);
  std::filesystem::remove_all(dir);
}

// Under a virtual display OpenGL is drawn on the processor, so the game picks SDL's software renderer
// unless told otherwise, and says which one it drew with, once.
TEST(App, WindowRendererIsPickedAndLoggedOnce) {
  const std::string exe = ZOBLE_PROGRAM;
  ASSERT_TRUE(std::filesystem::exists(exe)) << "the zoble program is not built at " << exe;
  std::string probe;
  if (RunCommand("command -v xvfb-run", &probe) != 0) {
    // Where setup installed everything (CI sets ZOBLE_NO_SKIP), a missing tool is a fault.
    if (std::getenv("ZOBLE_NO_SKIP")) FAIL() << "xvfb-run is not installed";
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  struct Case {
    std::string env, args, expected;
  };
  const std::vector<Case> cases = {
      // Without a graphics device no OpenGL is made to find that out; with one, the one made says so.
      {"", "", HasGraphicsDevice() ? "software renderer (the accelerated renderer's OpenGL is"
                                   : "software renderer (no graphics device"},
      {"ZOBLE_RENDERER=accelerated", "", "renderer on "},
      {"ZOBLE_RENDERER=accelerated", "--renderer software", "software renderer (--renderer software)"},
      {"ZOBLE_RENDERER=software", "", "software renderer (ZOBLE_RENDERER=software)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto dir = std::filesystem::temp_directory_path() / ("zoble-renderer-" + std::to_string(::getpid()) + "-" +
                                                         std::to_string(n++));
    std::string out;
    // In the sanitised build the leak checker ignores what the system's window libraries keep. With the
    // accelerated renderer on a virtual display (llvmpipe's render threads) the checker's own
    // thread-stopping tracer can crash at exit, so that run checks no leaks; the others still do.
    const bool accelerated = c.env.find("=accelerated") != std::string::npos && c.args.empty();
    const std::string leaks = std::string(" LSAN_OPTIONS=suppressions=") + ZOBLE_SOURCE_DIR +
                              "/tests/engine/window-leaks.supp" + (accelerated ? ":detect_leaks=0" : "");
    const std::string cmd = "env -u ZOBLE_RENDERER " + c.env + leaks + " ZOBLE_NET=offline SDL_AUDIODRIVER=dummy xvfb-run -a " +
                            exe + " --frames 3 --data-dir " + dir.string() + " " + c.args;
    ASSERT_EQ(RunCommand(cmd, &out), 0) << out;
    std::string log;
    RunCommand("cat " + (dir / "zoble.log").string(), &log);
    size_t lines = 0;
    for (size_t at = log.find("drawing with SDL's"); at != std::string::npos; at = log.find("drawing with SDL's", at + 1))
      ++lines;
    EXPECT_EQ(lines, 1u) << log;
    EXPECT_NE(log.find(c.expected), std::string::npos) << c.env << " " << c.args << "\n" << log;
    std::filesystem::remove_all(dir);
  }
}

// Drawing with the software renderer, the game writes into the window's own framebuffer: SDL's
// default would put that framebuffer on a texture of an accelerated renderer, loading the system's
// OpenGL (and with it tens of megabytes) into the game after all. The dynamic loader's own record
// says which libraries the game process loaded (the short-lived child that may ask what the display
// offers writes its own lines, under its own pid).
TEST(App, SoftwareWindowLoadsNoOpenGlIntoTheGame) {
  const std::string exe = ZOBLE_PROGRAM;
  ASSERT_TRUE(std::filesystem::exists(exe)) << "the zoble program is not built at " << exe;
  std::string probe;
  if (RunCommand("command -v xvfb-run", &probe) != 0) {
    if (std::getenv("ZOBLE_NO_SKIP")) FAIL() << "xvfb-run is not installed";
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  struct Case {
    std::string args;
    bool gameLoadsGl;
  };
  const std::vector<Case> cases = {
      {"", false},
      {"--renderer software", false},
      {"--renderer accelerated", true},  // shows the record would see it
  };
  const auto isGl = [](const std::string& line) {
    for (const char* lib : {"libGL.so", "libGLX", "libEGL", "/dri/", "libLLVM"})
      if (line.find("file=") != std::string::npos && line.find(lib) != std::string::npos) return true;
    return false;
  };
  int n = 0;
  for (const Case& c : cases) {
    const auto dir = std::filesystem::temp_directory_path() / ("zoble-gl-" + std::to_string(::getpid()) + "-" +
                                                               std::to_string(n++));
    std::filesystem::create_directories(dir / "ld");
    std::string out;
    const std::string leaks = std::string(" LSAN_OPTIONS=suppressions=") + ZOBLE_SOURCE_DIR + "/tests/engine/window-leaks.supp";
    const std::string cmd = "env -u ZOBLE_RENDERER" + leaks + " LD_DEBUG=files LD_DEBUG_OUTPUT=" + (dir / "ld" / "x").string() +
                            " ZOBLE_NET=offline SDL_AUDIODRIVER=dummy xvfb-run -a " + exe + " --frames 3 --data-dir " +
                            (dir / "data").string() + " " + c.args;
    ASSERT_EQ(RunCommand(cmd, &out), 0) << out;
    // One record per process started (x.PID); a forked child writes into its parent's with its own pid.
    std::string game, gameLines;
    int glLoads = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir / "ld")) {
      std::ifstream in(f.path());
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (text.find("needed by " + exe) == std::string::npos) continue;
      game = f.path().extension().string().substr(1) + ":";
      std::istringstream lines(text);
      for (std::string line; std::getline(lines, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || !isGl(line)) continue;
        if (line.compare(start, game.size(), game) == 0 && ++glLoads <= 3) gameLines += line + "\n";
      }
    }
    ASSERT_FALSE(game.empty()) << "no loader record of the game for '" << c.args << "'";
    EXPECT_EQ(glLoads > 0, c.gameLoadsGl) << c.args << ": " << glLoads << " loader lines, from\n" << gameLines;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace

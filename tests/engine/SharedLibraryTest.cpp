/*
 * Checks that SharedLibrary opens the first library name that exists, binds functions from it and
 * warns once when no name can be opened. The last test asks the dynamic loader what the built
 * program maps at start.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SharedLibrary.h"

using namespace zoble::engine;

namespace {

// Collects warnings, and turns off the echo to stderr, for as long as it lives. The hook captures
// this, so the object must stay where it was built until the destructor removes the hook.
struct Warnings {
  std::vector<std::string> got;
  int hook;
  bool echo = Debug::EchoToStderr();
  Warnings() {
    Debug::EchoToStderr(false);
    hook = Debug::AddHook([this](const LogMessage& m) {
      if (m.type == LogType::Warning) got.push_back(m.message);
    });
  }
  ~Warnings() {
    Debug::RemoveHook(hook);
    Debug::EchoToStderr(echo);
  }
};

TEST(SharedLibrary, OpensTheFirstNameThereIsAndBindsTheSameFunctionsTheLinkerWould) {
  Warnings w;
  SharedLibrary zlib{"libzoble-no-such-library.so.9", "libz.so.1"};
  ASSERT_TRUE(zlib.Open());
  EXPECT_TRUE(zlib.Open());
  decltype(&::zlibVersion) version = nullptr;
  ASSERT_TRUE(zlib.Bind(version, "zlibVersion"));
  EXPECT_STREQ(version(), ::zlibVersion());
  // Starts as a valid pointer to show that a failed Bind resets it to null.
  decltype(&::zlibVersion) none = &::zlibVersion;
  EXPECT_FALSE(zlib.Bind(none, "zoble_no_such_function"));
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(w.got.empty());
}

TEST(SharedLibrary, AMissingLibraryIsReportedOnceAndFindsNothing) {
  Warnings w;
  SharedLibrary missing{"libzoble-no-such-library.so.9", "libzoble-nor-this.so"};
  EXPECT_FALSE(missing.Find("zlibVersion"));  // not opened yet
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.Open());
  EXPECT_EQ(missing.Find("zlibVersion"), nullptr);
  ASSERT_EQ(w.got.size(), 1u);
  EXPECT_NE(w.got[0].find("libzoble-no-such-library.so.9"), std::string::npos) << w.got[0];
}

// The sound mixer and the web library, with the codec and TLS libraries behind them, are opened on
// first use: the loader must not map them before the game's first frame.
TEST(SharedLibrary, TheProgramStartsWithoutTheSoundMixerAndWebLibraries) {
  std::string out;
  // With this variable set, the glibc loader lists the libraries it would map and exits without
  // running the program.
  FILE* p = popen("LD_TRACE_LOADED_OBJECTS=1 " ZOBLE_PROGRAM " 2>&1", "r");
  ASSERT_NE(p, nullptr);
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  ASSERT_EQ(WEXITSTATUS(pclose(p)), 0) << out;
  // Shows the listing is real: an empty one would pass the checks for absent names below.
  ASSERT_NE(out.find("libSDL2-2.0.so"), std::string::npos) << out;
  for (const char* lib : {"libSDL2_mixer", "libcurl", "libfluidsynth", "libgnutls"})
    EXPECT_EQ(out.find(lib), std::string::npos) << lib;
}

}  // namespace

// The sound calls of a level reach the sound through the host the game installs: every effect name the
// level code asks for has a clip, loops loop until stopped, music cross-fades and stop-all stops effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/Sound.h"
#include "support/Harness.h"
#include "ui/SoundSFX.h"
#include "ui/popups/levelflow/GameFlowHost.h"

namespace zoble {
namespace {

using namespace zoble::engine;

// Names written in the level and board code where a sound is asked for: the arguments of the host's sound
// calls, and the names kept in tables or variables on the way to them.
std::set<std::string> SoundNamesInTheSources() {
  std::set<std::string> names;
  const std::regex call(R"((PlaySound|PlaySoundCapped|PlayLoop|PlaySoundCappedAfter|kCombo|sfx\s*=)[^;]*)");
  const std::regex name("\"([A-Z][A-Za-z0-9_]+)\"");
  for (const char* dir : {"src/play", "src/board"}) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(ZOBLE_SOURCE_DIR) + "/" + dir)) {
      if (e.path().extension() != ".cpp") continue;
      if (e.path().filename() == "PlayHost.cpp") continue;  // the recording base names its records, not sounds
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (std::sregex_iterator c(s.begin(), s.end(), call), end; c != end; ++c) {
        const std::string part = c->str();
        for (std::sregex_iterator n(part.begin(), part.end(), name); n != end; ++n) names.insert((*n)[1].str());
      }
    }
  }
  return names;
}

TEST(SoundHost, EveryEffectNameTheLevelAsksForHasAClip) {
  const auto names = SoundNamesInTheSources();
  // The scan finds the sounds of a level (a swap, a combo, the end bonus's loop), so an empty scan is a fault.
  for (const char* known : {"BlockSwap", "Combo_10", "SweetFestivalLoop", "RainbowBombLoop", "CollectGet"})
    EXPECT_TRUE(names.count(known)) << known;
  for (const auto& n : names) EXPECT_TRUE(SoundSFX::IndexOf(n).has_value()) << "no sound named " << n;
}

TEST(SoundHost, LoopsLoopUntilStoppedMusicCrossFadesAndStopAllStopsEffects) {
  test::Harness h;
  auto* silent = Sound::silent();
  ASSERT_NE(silent, nullptr);
  PlayHost& host = GameFlowHost::Get();
  struct Case {
    const char* name;
    const char* clip;
  };
  for (const Case c : {Case{"SweetFestivalLoop", "TM_ingame_bgm_SF_loop"}, Case{"RainbowBombLoop", "TM_ingame_sfx_15_loop"},
                       Case{"CandyBombRollingLoop", "TM_ingame_sfx_22_loop"},
                       Case{"CandyBombCandyBombMixRollingLoop", "TM_ingame_sfx_2222_loop"}}) {
    const int id = host.PlayLoop(c.name);
    ASSERT_NE(id, 0) << c.name;
    ASSERT_FALSE(silent->calls.empty());
    EXPECT_EQ(silent->calls.back().what, "effect") << c.name;
    EXPECT_EQ(silent->calls.back().clip, c.clip) << c.name;
    EXPECT_TRUE(silent->calls.back().loop) << c.name;
    h.Step(200);  // far longer than any clip: a loop plays on
    EXPECT_TRUE(Sound::IsPlaying(id)) << c.name;
    host.StopLoop(id);
    EXPECT_FALSE(Sound::IsPlaying(id)) << c.name;
  }
  EXPECT_EQ(host.PlayLoop("NoSuchLoop"), 0);
  host.StopLoop(0);  // a loop that never started: nothing to stop

  host.PlayMusic("Lobby");
  host.PlayMusic("BGM");
  ASSERT_EQ(silent->calls.back().what, "music");
  EXPECT_EQ(silent->calls.back().clip, "BGM");
  EXPECT_FLOAT_EQ(silent->calls.back().value, 1.f) << "the level's music cross-fades from the lobby's";
  EXPECT_TRUE(silent->calls.back().loop);
  EXPECT_EQ(Sound::currentMusic(), "BGM");
  host.StopMusic();
  EXPECT_EQ(Sound::currentMusic(), "");

  host.PlaySound("BlockSwap");
  EXPECT_EQ(silent->calls.back().clip, "TM_ingame_sfx_move");
  const int swap = silent->calls.back().id;
  const int loop = host.PlayLoop("SweetFestivalLoop");
  EXPECT_TRUE(Sound::IsPlaying(swap));
  host.StopAllEffects();
  EXPECT_FALSE(Sound::IsPlaying(swap));
  EXPECT_FALSE(Sound::IsPlaying(loop));
}

}  // namespace
}  // namespace zoble

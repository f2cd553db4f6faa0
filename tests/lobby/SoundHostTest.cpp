// The sound calls of a level reach the sound through the host the game installs: every effect name the
// level code asks for has a clip, loops loop until stopped, music cross-fades and stop-all stops effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/sounds/Clips.h"
#include "engine/Sound.h"
#include "engine/audio/ClipDesc.h"
#include "support/Harness.h"
#include "ui/SoundSFX.h"
#include "ui/popups/levelflow/GameFlowHost.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using content::RegisterClips;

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

// Every text of the game's sources, file by file.
std::vector<std::string> SourceTexts() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(ZOBLE_SOURCE_DIR) + "/src")) {
    const auto ext = e.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    if (e.path().filename() == "PlayHost.cpp") continue;  // the recording base names its records, not sounds
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    out.push_back(text.str());
  }
  return out;
}

// What the code plays, by clip name (the daily spin's wheel, the music) and by index (a member of the
// index, or its name handed to the level's host), must sound: a clip name must be synthesised, and so
// must the clip the table gives an index. An index the table leaves without a clip is silent by design.
TEST(SoundHost, EveryClipTheCodePlaysByNameOrByIndexIsSynthesised) {
  RegisterClips();
  const std::regex byClip(R"re((SoundSFX::Play|Sound::PlayEffect|Sound::PlayMusic|PlayMusic)\(\s*"([^"]+)")re");
  const std::regex byMember(R"(SFXIndex::([A-Za-z_][A-Za-z0-9_]*))");
  std::set<std::string> clips, indexes = SoundNamesInTheSources();
  for (const std::string& s : SourceTexts()) {
    for (std::sregex_iterator m(s.begin(), s.end(), byClip), end; m != end; ++m) clips.insert((*m)[2].str());
    for (std::sregex_iterator m(s.begin(), s.end(), byMember), end; m != end; ++m) indexes.insert((*m)[1].str());
  }
  // The scan sees the wheel of the daily spin, the level's music and the panel's bought-item sounds.
  for (const char* known : {"TM_Lobby_wheel_loop", "TM_Lobby_wheel_end", "BGM", "Lobby"}) EXPECT_TRUE(clips.count(known)) << known;
  for (const char* known : {"BuyBooster", "IncreaseBooster", "ButtonClick"}) EXPECT_TRUE(indexes.count(known)) << known;
  for (const std::string& clip : clips) EXPECT_NE(ClipSheet::Instance().Find(clip), nullptr) << "no clip " << clip;
  for (const std::string& name : indexes) {
    if (name == "Max") continue;
    const auto index = SoundSFX::IndexOf(name);
    ASSERT_TRUE(index.has_value()) << "no sound named " << name;
    if (const std::string* clip = SoundSFX::ClipName(*index)) {
      EXPECT_NE(ClipSheet::Instance().Find(*clip), nullptr) << name << " plays " << *clip << ", which has no clip";
    }
  }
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

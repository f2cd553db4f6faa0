// The fixed texts of the game in the player's language: every key the code and the templates ask for
// has its rows in the packaged text sheets, and the screens show the device language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "engine/Templates.h"
#include "engine/render/Text.h"
#include "lobby/PopupSetting.h"
#include "support/app/AppFixture.h"
#include "ui/LocalizingStringManager.h"
#include "ui/PopupManager.h"
#include "ui/TextKeys.h"
#include "data/PlayerDataManager.h"
#include "play/Booster.h"
#include "play/GameMain.h"
#include "ui/ingame/BoosterGuide.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/ingame/InGameUIOrientation.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// The device language of one test; the text manager reads it when the first scene makes it.
class DeviceLanguage {
 public:
  explicit DeviceLanguage(const char* locale) {
    if (const char* v = std::getenv("ZOBLE_LANG")) saved_ = v, had_ = true;
    setenv("ZOBLE_LANG", locale, 1);
  }
  ~DeviceLanguage() {
    if (had_) setenv("ZOBLE_LANG", saved_.c_str(), 1);
    else unsetenv("ZOBLE_LANG");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

bool HasIdeograph(const std::string& text) {
  for (char32_t c : DecodeUtf8(text))
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
  return false;
}

// The keys on the texts of every object template of the game and of the scenes loaded now (the first
// scene, the lobby and, once a level is played, the level scene with its panel).
std::set<std::string> TemplateKeys() {
  std::set<std::string> keys;
  auto collect = [&](GameObject* root) {
    for (auto* lt : root->GetComponentsInChildren<LocalizingText>(true)) keys.insert(lt->StringKey);
  };
  for (const std::string& name : Templates::Names()) {
    GameObject* go = Templates::Instantiate(name);
    if (go == nullptr) continue;
    collect(go);
    Destroy(go);
  }
  for (auto* lt : FindObjectsOfType<LocalizingText>(true)) keys.insert(lt->StringKey);
  return keys;
}

TEST(TextSheets, EveryKeyTheCodeAndTheTemplatesAskForHasItsTextInEachLanguage) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, {"RRBR"}, 20, "N1:30");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  std::set<std::string> keys = TemplateKeys();
  EXPECT_GT(keys.size(), 40u) << "the templates carry their keys";
  for (const std::string& k : textkey::AllCodeKeys()) keys.insert(k);

  auto* lang = LocalizingStringManager::Instance();
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Korean, SystemLanguage::ChineseSimplified,
                                  SystemLanguage::ChineseTraditional}) {
    lang->Load(language);
    const bool chinese = UsesJapaneseFont(language);
    for (const std::string& key : keys) {
      const std::string text = lang->GetLangValue(key);
      EXPECT_FALSE(text.empty()) << "no " << LangColumnName(language) << " text for "
                                 << (key.empty() ? "(an empty key)" : key);
      // A Chinese device reads Chinese, not the English the packer puts into a column left out.
      if (chinese && !text.empty()) {
        EXPECT_TRUE(HasIdeograph(text)) << LangColumnName(language) << " text of " << key << " is \"" << text << "\"";
      }
    }
  }
  lang->Load(DetectDeviceLanguage());
}

// The settings popup of a Korean device, opened and switched through the pointer: its template texts and
// the ones its code writes read Korean.
TEST(TextSheets, TheSettingsPopupOfAKoreanDeviceReadsKorean) {
  DeviceLanguage korean("ko_KR.UTF-8");
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  GameObject* option = AppRun::FindPath("SceneLobby/OptionButton");
  ASSERT_NE(option, nullptr);
  app.Tap(option);
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupSetting), 100));
  app.h().Step(30);
  auto* popup = dynamic_cast<PopupSetting*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(popup, nullptr);
  auto text = [](const std::string& path) {
    GameObject* go = AppRun::FindPath(path);
    auto* t = go ? go->GetComponentInChildren<Text>(true) : nullptr;
    return t ? t->text() : std::string("(none at " + path + ")");
  };
  EXPECT_EQ(text("PopupSetting/Panel/TitleBand/TextTitle"), "설정");
  EXPECT_EQ(text("PopupSetting/Panel/GroupOption/RowMusic/Label"), "음악");
  EXPECT_EQ(text("PopupSetting/Panel/GroupOption/ButtonHelp"), "도움말");
  EXPECT_EQ(popup->TextLoginButton->text(), "로그인");
  EXPECT_EQ(popup->TextMusicState->text(), "켬");
  EXPECT_EQ(popup->TextMusicState->font(), "CJK");
  app.Tap(popup->ToggleSoundBGMButton->gameObject());
  app.h().Step(1);
  EXPECT_EQ(popup->TextMusicState->text(), "끔");
}

// The shuffle booster picks no piece: its guide has no picture and says what happens, in the device
// language, instead of an empty dark box.
TEST(TextSheets, TheShufflesGuideSaysWhatItDoes) {
  DeviceLanguage chinese("zh_TW");
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"}, 20, "N1:99");
  for (int& c : PlayerDataManager::Instance()->BoosterCount) c = 1;
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  ASSERT_TRUE(app.h().StepUntil([] { return GameMain::main && GameMain::main->isPlaying && GameMain::main->CanIWait(); },
                                1500));
  auto& body = *CPanelGameUI::Instance()->varPortrait;
  GameObject* button = nullptr;
  for (size_t i = 0; i < body.boosterTypes.size(); ++i)
    if (body.boosterTypes[i] == static_cast<int>(BoosterType::Shuffle)) button = body.boosterUI[i];
  ASSERT_NE(button, nullptr);
  app.Tap(button);
  app.h().Step(2);
  auto* guide = FindObjectOfType<InGameUIBoosterUsingGuide>();
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->gameObject()->activeInHierarchy()) << "the guide shows while the board shuffles";
  EXPECT_EQ(guide->textGuide->text(), "正在重新排列棋子…");
  EXPECT_FALSE(guide->boosterIcon->enabled()) << "no booster picture";
}

}  // namespace
}  // namespace zoble

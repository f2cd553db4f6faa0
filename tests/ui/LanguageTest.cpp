/*
 * Checks that one device-language detector drives both the text column and the game tables'
 * language file. Locale strings are parsed directly in the first test; the other two set
 * environment variables and read the detected language back. Those variables belong to the whole
 * process, so each of these tests first clears the ones that could outrank LANG.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/GlobalSetting.h"
#include "data/LocalDataManager.h"
#include "data/SystemLanguage.h"

namespace zoble {
namespace {

TEST(DeviceLanguage, LocaleTextsMapToTheirColumns) {
  struct Case {
    const char* locale;
    const char* column;
    bool cjkFont;
  };
  // A bare "zh" names no script: it falls back to the "en" column yet keeps the CJK font, so it is
  // not the same value as English.
  const Case cases[] = {
      {"ko_KR.UTF-8", "kr", false}, {"ja_JP", "jp", true},    {"zh_CN.UTF-8", "cn", true}, {"zh_TW", "tw", true},
      {"zh-Hant-HK", "tw", true},   {"zh", "en", true},       {"pt_BR", "pt", false},      {"de_DE@euro", "de", false},
      {"sv_SE.UTF-8", "en", false}, {"C", "en", false},       {"POSIX", "en", false},      {"en_US", "en", false},
      {"uk_UA", "uk", false},       {"in_ID", "id", false},   {"", "en", false},
  };
  for (const auto& c : cases) {
    SystemLanguage lang = ParseLocaleLanguage(c.locale);
    EXPECT_EQ(LangColumnName(lang), c.column) << c.locale;
    EXPECT_EQ(UsesJapaneseFont(lang), c.cjkFont) << c.locale;
  }
}

TEST(DeviceLanguage, ZobleLangOverridesTheSystemLocale) {
  setenv("LANG", "fr_FR.UTF-8", 1);
  // In POSIX, LC_ALL and LC_MESSAGES outrank LANG, so a value inherited from the shell would hide
  // the one set here.
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("ZOBLE_LANG");
  EXPECT_EQ(DetectDeviceLanguage(), SystemLanguage::French);
  setenv("ZOBLE_LANG", "ko", 1);
  EXPECT_EQ(DetectDeviceLanguage(), SystemLanguage::Korean);
  // An empty override counts as unset, so LANG's French returns.
  setenv("ZOBLE_LANG", "", 1);
  EXPECT_EQ(DetectDeviceLanguage(), SystemLanguage::French);
  unsetenv("ZOBLE_LANG");
}

// The game tables' language file follows the same detector as the texts, region forms included.
TEST(DeviceLanguage, TheTablesLanguageFileFollowsTheSameDetector) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("ZOBLE_LANG");
  // Traditional Chinese has its own text column, "tw", but gets the English tables file.
  const std::pair<const char*, const char*> cases[] = {
      {"zh_CN.UTF-8", "LangCH.txt"}, {"zh-Hans-SG", "LangCH.txt"}, {"zh_TW.UTF-8", "LangEN.txt"},
      {"ko_KR.UTF-8", "LangKR.txt"}, {"de_DE@euro", "LangGE.txt"}, {"pt_BR", "LangPO.txt"},
      {"sv_SE", "LangEN.txt"},       {"C", "LangEN.txt"},
  };
  for (const auto& [locale, file] : cases) {
    setenv("LANG", locale, 1);
    EXPECT_EQ(LocalDataManager::GetLangFileName(GlobalSetting::GetSystemLanguage()), file) << locale;
  }
  setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(GlobalSetting::GetSystemLanguage(), "ChineseSimplified");
  setenv("LANG", "zh_TW", 1);
  EXPECT_EQ(GlobalSetting::GetSystemLanguage(), "ChineseTraditional");
  unsetenv("LANG");
}

}  // namespace
}  // namespace zoble

/*
 * Checks the config text parser, the packaged configuration and its build labels, the store key
 * names and the built-in text sheets. GlobalSetting::ConfigData is static, so the tests that fill
 * it set it back to a default value at their end. Tests that load packaged data build a Harness
 * first, while text handed straight to ApplyConfigText needs none.
 */
#include <gtest/gtest.h>

#include "data/GlobalSetting.h"
#include "data/LocalDataString.h"
#include "data/TextSheets.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

TEST(Config, VersionTextsGiveTheirNumbers) {
  // The numbers fit major * 100000 + minor * 100 + patch: 2.13.4 gives 200000 + 1300 + 4 = 201304.
  // The last column keeps the major part alone, 200000, and the content version drops the patch.
  const std::vector<std::tuple<std::string, int, std::string, int>> cases = {
      {"1.0.0", 100000, "1.0", 100000}, {"2.13.4", 201304, "2.13", 200000},
      {"3.0.12", 300012, "3.0", 300000}, {"0.9.99", 999, "0.9", 0}};
  for (const auto& [v, number, content, code] : cases) {
    ASSERT_TRUE(GlobalSetting::ApplyConfigText("{\"AppVersion\":\"" + v + "\"}"));
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, number) << v;
    EXPECT_EQ(GlobalSetting::ConfigData.AppContentVersion, content) << v;
    EXPECT_EQ(GlobalSetting::ConfigData.AppVersionCode, code) << v;
  }
  // The last case of the loop, 0.9.99, is what must survive this call, so reordering the cases
  // changes the next check.
  EXPECT_FALSE(GlobalSetting::ApplyConfigText("not json"));
  EXPECT_EQ(GlobalSetting::ConfigData.AppVersion, "0.9.99") << "an unreadable text keeps what was there";
  GlobalSetting::ConfigData = {};
}

TEST(Config, ThePackagedConfigurationAndBuildLabelsLoad) {
  Harness h;
  GlobalSetting::LoadConfigData();
  EXPECT_EQ(GlobalSetting::ConfigData.AppVersion, "1.0.0");
  EXPECT_EQ(GlobalSetting::ConfigData.AppVersionNumber, 100000);
  // Drops a build value cached earlier in the process, so the reads below start afresh.
  BuildNumber::ResetCache();
  const std::string build = BuildNumber::GetJenkinsBuildVersion();
  EXPECT_FALSE(build.empty());
  EXPECT_EQ(build.find('\n'), std::string::npos);
  EXPECT_EQ(BuildNumber::GetSVNRevision(), build);
  EXPECT_EQ(BuildNumber::GetVersionLabel(), "Ver : 1.0.0-" + build + "." + BuildNumber::GetGitLashHash());
  EXPECT_FALSE(BuildNumber::GetSVNRevisionDate().empty());
  GlobalSetting::ConfigData = {};
}

TEST(Config, StoreKeyNamesByIndex) {
  EXPECT_EQ(LocalDataString::GetString(StringIndex::OCCTokenCount), "OCC_TokenCount");
  EXPECT_EQ(LocalDataString::GetString(StringIndex::IsDecreasingLife), "IsDecreasingLife");
  EXPECT_EQ(LocalDataString::GetString(StringIndex::LastResetQuestCountTime), "LastResetQuestCountTime");
  // Max names no key and gives an empty text.
  EXPECT_EQ(LocalDataString::GetString(StringIndex::Max), "");
}

TEST(TextTables, TheBuiltInSheetsHoldEveryLanguageColumn) {
  Harness h;
  const auto game = TextSheet::Load(TextSheets::GamePath);
  ASSERT_FALSE(game.dataArray.empty());
  EXPECT_EQ(game.SheetName, "LocalizingTextData");
  const auto& row = game.dataArray.front();
  EXPECT_EQ(row.Key(), "POPUP_UPDATED_LEVEL_TITLE");
  EXPECT_EQ(row.Kr(), "새 레벨!");
  EXPECT_EQ(row.Pl(), row.En()) << "a language without a translation carries the English text";
  for (const char* key : {"POPUP_RATING_TITLE", "LOBBY_EPISODE_PREFIX", "LOBBY_LEVELS", "TUTORIAL_DESC_7",
                          "POPUP_BOOSTER_STORE_VBOMB_DESC", "SHOP_BUNDLE_NAME_5", "BOOSTER_GUIDE_HBOMB"})
    EXPECT_FALSE(TextSheets::BuiltInText(key).empty()) << key;
  EXPECT_EQ(TextSheet::Load(TextSheets::AgeGatePath).dataArray.size(), 3u);
  EXPECT_TRUE(TextSheet::Load("Table/NoSuchSheet").dataArray.empty());
  TextSheet empty;
  // A sheet without dataArray still parses, with no rows.
  EXPECT_TRUE(empty.Parse("{\"SheetName\":\"x\"}"));
  EXPECT_TRUE(empty.dataArray.empty());
  EXPECT_TRUE(empty.Parse("{\"dataArray\":[{\"key\":\"K\",\"en\":\"E\",\"kr\":\"\"}]}"));
  // The English text "E" does not stand in for the empty Korean cell.
  EXPECT_EQ(empty.dataArray[0].Kr(), "") << "an empty cell stays empty";
}

}  // namespace
}  // namespace zoble::test

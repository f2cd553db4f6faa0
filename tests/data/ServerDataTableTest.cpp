/*
 * Loads option and language rows into ServerDataTable and checks the values it hands out. Options
 * passes rows to LoadTableSpecOption, and calls within one test build on each other, because a key
 * that is absent leaves most settings as they were. MAX_LEVEL is static and would carry over
 * between tests, so the fixture resets it before building the Harness and fetching the table.
 */
#include <gtest/gtest.h>

#include "data/ServerDataTable.h"
#include "support/Harness.h"

namespace zoble::test {
namespace {

class Tables : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerDataTable::MAX_LEVEL = ServerDataTable::DefaultMaxLevel;
    h = std::make_unique<Harness>();
    t = ServerDataTable::Instance();
  }
  void Options(std::vector<PacketDataOption> rows) { t->LoadTableSpecOption(std::move(rows)); }
  std::unique_ptr<Harness> h;
  ServerDataTable* t = nullptr;
};

TEST_F(Tables, WithoutAnOptionTableTheBuiltInDefaultsHold) {
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 40);
  EXPECT_EQ(t->SessionTimeMinute, 10);
  EXPECT_EQ(t->InterstitalGameClearCount, 5);
  EXPECT_FALSE(t->EnableQuorvaneCrossPromotion);
  // No tutorial is set for the level, which gives -1 because 0 is a valid index.
  EXPECT_EQ(t->GetTutorialIndex(1), -1);
  EXPECT_EQ(t->dailyBonusTable.priorityCoin, 0);
  EXPECT_FALSE(t->IsEnableLocalPush(0));
}

TEST_F(Tables, OptionValuesAreReadByTheirRules) {
  // The index is the number in the key less one: TUTORIAL_LV_3 gives 2 and TUTORIAL_LV_5 gives 4.
  // Both name level 12, so two indexes compete. The push list "1,x,3,3" is read as 1, 0, 3 and 3.
  Options({{"MAX_LEVEL", "60"}, {"CP_ENABLE", "true"}, {"TUTORIAL_LV_3", "12"}, {"TUTORIAL_LV_5", "12"},
           {"SESSION_TIME_MINUTE", "x"}, {"LOCAL_PUSH_ENABLE_INDEX", "1,x,3,3"}, {"DailyBonusCoinMax", "50"}});
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 60);
  EXPECT_FALSE(t->EnableQuorvaneCrossPromotion) << "only \"1\" sets a flag";
  EXPECT_EQ(t->GetTutorialIndex(12), 2) << "the lower index wins";
  EXPECT_EQ(t->GetTutorialIndex(13), -1);
  EXPECT_EQ(t->SessionTimeMinute, 0) << "a malformed number is 0";
  EXPECT_TRUE(t->IsEnableLocalPush(0)) << "\"x\" reads as 0";
  EXPECT_TRUE(t->IsEnableLocalPush(3));
  EXPECT_FALSE(t->IsEnableLocalPush(2));
  EXPECT_EQ(t->dailyBonusTable.coinValueMax, 50);

  // Only one key this time, to show what a later table leaves alone and what it rebuilds.
  Options({{"CP_ENABLE", "1"}});
  EXPECT_EQ(ServerDataTable::MAX_LEVEL, 60) << "a key missing from a later table keeps its value";
  EXPECT_TRUE(t->EnableQuorvaneCrossPromotion);
  EXPECT_FALSE(t->IsEnableLocalPush(3)) << "the push list is rebuilt from the new table";
}

TEST_F(Tables, AMalformedOrNonPositiveLevelCountKeepsTheLevelCount) {
  // A malformed number gives 0 for the session time, but here it is ignored. "12x" is refused as a
  // whole and not read as 12.
  for (const char* bad : {"abc", "0", "-5", "", "12x"}) {
    Options({{"MAX_LEVEL", bad}});
    EXPECT_EQ(ServerDataTable::MAX_LEVEL, 40) << bad;
  }
}

// A level count beyond what the lobby serves is not taken (200,000 rows would take seconds and hundreds of
// megabytes to build, and 2,147,483,647 overflows the row count).
TEST_F(Tables, ALevelCountAboveTheLobbysLimitKeepsTheLevelCount) {
  // The cases share one table, so the refused counts keep the 10000 taken by the first case, not
  // the default 40. The closing 64 shows that a refusal does not block later values.
  const std::pair<const char*, int> cases[] = {
      {"10000", 10000}, {"10001", 10000}, {"200000", 10000}, {"2147483647", 10000}, {"99999999999", 10000}, {"64", 64}};
  for (const auto& [text, expected] : cases) {
    Options({{"MAX_LEVEL", text}});
    EXPECT_EQ(ServerDataTable::MAX_LEVEL, expected) << text;
  }
  // Each count refused leaves its line in the log, with the limit and the count kept.
  for (const char* text : {"10001", "200000", "2147483647"})
    EXPECT_TRUE(h->Logged(engine::LogType::Warning, std::string("option MAX_LEVEL ") + text +
                                                        " is above the 10000 levels the lobby serves; kept 10000"))
        << text;
  // Exactly 10000 is within the limit and must not be reported.
  EXPECT_FALSE(h->Logged(engine::LogType::Warning, "option MAX_LEVEL 10000 "));
}

TEST_F(Tables, BoostersMapToServerItemsAndBack) {
  // Shuffle has no server item and gives 0, which maps back to NONE, so the way back is not always
  // the booster one started with.
  const std::vector<std::tuple<BoosterType, int, BoosterType>> cases = {
      {BoosterType::Hammer, 7, BoosterType::Hammer},        {BoosterType::CandyPack, 8, BoosterType::CandyPack},
      {BoosterType::Shuffle, 0, BoosterType::NONE},         {BoosterType::HBomb, 17, BoosterType::HBomb},
      {BoosterType::VBomb, 18, BoosterType::VBomb},         {BoosterType::PrePlusMove, 19, BoosterType::PrePlusMove},
      {BoosterType::PreHBomb, 20, BoosterType::PreHBomb},   {BoosterType::PreSimpleBomb, 21, BoosterType::PreSimpleBomb},
      {BoosterType::Max, 0, BoosterType::NONE},             {BoosterType::NONE, 0, BoosterType::NONE},
  };
  for (const auto& [type, id, back] : cases) {
    EXPECT_EQ(t->GetBoosterItemIndex(type), id) << BoosterTypeName(type);
    EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(static_cast<ServerItemIndex>(id)), back);
  }
  // Id 1 is no booster, and 16 and 22 lie just outside the run from 17 to 21.
  for (int id : {1, 16, 22, 99})
    EXPECT_EQ(ServerDataTable::GetBoosterTypeFromServerItemIndex(static_cast<ServerItemIndex>(id)), BoosterType::NONE);
}

TEST_F(Tables, TheLanguageTableKeepsFirstRowsAndFillsPlaceholders) {
  // The row without a key is dropped and the second "A" ignored, which leaves three entries. In B
  // the backslash and the letter n are two characters that become a line break, and the outer
  // spaces go.
  t->LoadLangTable({{"A", "first"}, {"A", "second"}, {"", "skipped"}, {"B", "  one\\ntwo  "},
                    {"P", "[LEVEL] and [LEVEL], [NAME] pays [CURRENCY] for [COIN]"}});
  EXPECT_EQ(t->GetLangValue("A"), "first");
  EXPECT_EQ(t->GetLangValue("B"), "one\ntwo");
  EXPECT_EQ(t->GetLangValue("missing"), "");
  EXPECT_EQ(t->m_dicTableLang.size(), 3u);
  // Both [LEVEL] marks are replaced, not just the first. [CURRENCY] stays in the text because this
  // call fills in nothing for it.
  EXPECT_EQ(t->GetLangValueParam("P", 7, 0, 0, 0, 0, 0, "Ann", "", "", "", 0, 250, 0), "7 and 7, Ann pays [CURRENCY] for 250");
  EXPECT_EQ(ServerDataTable::GetLangCode("Korean"), "KR");
  EXPECT_EQ(ServerDataTable::GetLangCode("German"), "GE");
  // A language without a code of its own falls back to English.
  EXPECT_EQ(ServerDataTable::GetLangCode("Swedish"), "EN");
}

TEST_F(Tables, ThePackagedLanguageFileLoads) {
  t->LoadLangTableFromLocalFile();
  EXPECT_EQ(t->GetLangValue("EPISODE_NAME_1"), "Sugar Meadow");
  // The first three numbers fill the level, the points and the stars, in that order.
  EXPECT_EQ(t->GetLangValueParam("LEVEL_CLEAR_MESSAGE", 3, 9000, 2, 0, 0, 0, "", "", "", "", 0, 0, 0),
            "Level 3 cleared with 9000 points and 2 stars!");
}

}  // namespace
}  // namespace zoble::test

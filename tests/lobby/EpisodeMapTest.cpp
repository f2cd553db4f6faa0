/*
 * Checks how a catalogue of levels is cut into rows of twenty, and how the player's current level
 * decides which row opens, which rows and balls are locked and which levels can start. Each map is
 * a plain value built from the highest level, the current level and a flag, so those tests share
 * nothing. The last test walks one lobby state through the choice of automatic popup, and each
 * step there builds on the changes before it.
 */
#include "lobby/EpisodeMap.h"

#include <gtest/gtest.h>

namespace zoble {
namespace {

TEST(EpisodeMap, RowCountShowsLastShorterRow) {
  struct Case { int maxLevel, rows, lastFirst, lastLast; };
  // The row count rounds up: 45 levels make 3 rows, the last holding 41 to 45. The largest int
  // guards against overflow, since adding 19 before dividing by 20 would wrap.
  for (const Case c : {Case{40, 2, 21, 40}, Case{45, 3, 41, 45}, Case{400, 20, 381, 400}, Case{1, 1, 1, 1},
                       Case{20, 1, 1, 20}, Case{2147483647, 107374183, 2147483641, 2147483647}}) {
    EpisodeMap m(c.maxLevel, 1, false);
    EXPECT_EQ(m.RowCount(), c.rows) << c.maxLevel;
    const auto last = m.Row(c.rows);
    EXPECT_EQ(last.firstLevel, c.lastFirst) << c.maxLevel;
    EXPECT_EQ(last.lastLevel, c.lastLast) << c.maxLevel;
  }
  EXPECT_EQ(EpisodeMap(0, 1, false).RowCount(), 0);
  EXPECT_EQ(EpisodeMap(0, 1, false).CurrentRowIndex(), -1);
}

TEST(EpisodeMap, PlayerAtLevel21OpensRowTwoScrolledTo172) {
  EpisodeMap m(100, 21, false);
  // The index counts from 0 while Row() counts from 1, so level 21 gives index (21 - 1) / 20 = 1,
  // which is Row(2).
  EXPECT_EQ(m.CurrentRowIndex(), 1);
  EXPECT_FLOAT_EQ(EpisodeMap::ScrollYForRow(m.CurrentRowIndex()), 172.f);
  EXPECT_FALSE(m.Row(1).locked);
  EXPECT_FALSE(m.Row(2).locked);
  EXPECT_TRUE(m.Row(3).locked);
  EXPECT_TRUE(m.Row(5).locked);
}

TEST(EpisodeMap, CurrentBeyondLastRowOpensLastRow) {
  // Catalogue of 45 with the player on 45 (or a stale saved level beyond it): the last row opens.
  EXPECT_EQ(EpisodeMap(45, 45, false).CurrentRowIndex(), 2);
  // Level 57 alone would give index 2, but 40 levels have only indexes 0 and 1, so it is held to
  // 1.
  EXPECT_EQ(EpisodeMap(40, 57, false).CurrentRowIndex(), 1);
  EXPECT_EQ(EpisodeMap(40, 0, false).CurrentRowIndex(), 0);
}

TEST(EpisodeMap, BallMarksAroundCurrentLevel27) {
  EpisodeMap m(100, 27, false);
  for (int l = 21; l <= 40; ++l) {
    const auto b = m.Ball(l, 2);
    EXPECT_EQ(b.cleared, l < 27) << l;
    EXPECT_EQ(b.current, l == 27) << l;
    EXPECT_EQ(b.disabled, l > 27) << l;
    // Boxes sit on tenth levels still ahead.
    EXPECT_EQ(b.rewardBox, l == 30 || l == 40) << l;
    EXPECT_EQ(b.stars, l < 27 ? 2 : 0) << l;
  }
  EXPECT_FALSE(m.Ball(20).rewardBox);  // below the current level
  EpisodeMap done(100, 100, true);
  // With the flag set, even the current level 100 has no box.
  for (int l : {10, 50, 100}) EXPECT_FALSE(done.Ball(l).rewardBox) << l;
}

TEST(EpisodeMap, StartOnlyUpToCurrentLevel) {
  EpisodeMap m(100, 12, false);
  EXPECT_TRUE(m.CanStart(1));
  EXPECT_TRUE(m.CanStart(12));
  EXPECT_FALSE(m.CanStart(13));
  EXPECT_FALSE(m.CanStart(0));
}

TEST(EpisodeMap, RangeTextAndBallNames) {
  EpisodeMap m(45, 1, false);
  EXPECT_EQ(EpisodeRangeText(m.Row(1), "Levels"), "1~20 Levels");
  EXPECT_EQ(EpisodeRangeText(m.Row(3), "Levels"), "41~45 Levels");
  int l = -1;
  EXPECT_TRUE(ParseLevelBallName("27", l));
  EXPECT_EQ(l, 27);
  // The whole name must be digits; a parser that skips leading spaces would wrongly take " 3".
  for (const char* bad : {"", "27a", "x", " 3"}) EXPECT_FALSE(ParseLevelBallName(bad, l)) << bad;
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

TEST(LobbyArrival, OneAutomaticPopupInChainOrder) {
  LobbyArrivalState s;
  s.firstLobby = true;
  s.lastSpinOnEarlierDay = true;
  s.calendarPackDue = true;
  s.currentLevelNo = 60;
  s.storeKnowsStarterPack = true;
  EXPECT_EQ(DecideLobbyArrivalPopup(s), LobbyArrivalPopup::DailySpin);
  // Each change removes the reason for the previous answer, which uncovers the next popup in the
  // chain.
  s.firstLobby = false;  // back from a level the same run: no daily spin
  EXPECT_EQ(DecideLobbyArrivalPopup(s), LobbyArrivalPopup::CalendarPack);
  s.calendarPackDue = false;
  EXPECT_EQ(DecideLobbyArrivalPopup(s), LobbyArrivalPopup::StarterPack);
  s.currentLevelNo = 49;
  EXPECT_EQ(DecideLobbyArrivalPopup(s), LobbyArrivalPopup::None);
  s.currentLevelNo = 50;
  s.storeKnowsStarterPack = false;  // no product: no offer
  EXPECT_EQ(DecideLobbyArrivalPopup(s), LobbyArrivalPopup::None);
  s.storeKnowsStarterPack = true;
  s.payCount = 1;
  EXPECT_EQ(DecideLobbyArrivalPopup(s), LobbyArrivalPopup::None);
}

}  // namespace
}  // namespace zoble

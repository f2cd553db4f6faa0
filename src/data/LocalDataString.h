#pragma once
// Names of further persistent-store keys, looked up by StringIndex.
#include <string>

namespace zoble {

enum class StringIndex : int {
  OCCTokenCount = 0,
  OCCEnterDungeon,
  OCCLastDungeonOpenTime,
  OCCID,
  OCCDidAnyBoosterUse,
  OCCDidUseRetryChance,
  OCCIsClearOneCoinChallenge,
  OCCIsOpeningDungeon,
  OCCCurrentLevel,
  OCCDungeonOpenCount,
  OCCFirstGetTokenTime,
  OCCTokenCountSwitch,
  OCCLevelCountForTokenTime,
  OCCDungeonLevelFailCount,
  OCCDungeonLevelPlayCount,
  OCCClearCountPerDungeonLevel,
  OCCFailCountPerDungeonLevel,
  OCCMidRewardCountInDungeon,
  OCCMidRewardCountInEvent,
  OCCMidRewardFailedCount,
  AbnormalTermination,
  IsDecreasingLife,
  IsResetOneCoinChallenge,
  LastPlayedGid,
  LastQuestResetTime,
  HowManyTimesInAWeekResetQuest,
  LastResetQuestCountTime,
  Max
};

class LocalDataString {
 public:
  /// The store key named by an index; "" for an index outside the table.
  static std::string GetString(StringIndex index);
};

}  // namespace zoble

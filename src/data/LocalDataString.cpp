/*
 * Turns a StringIndex into the text of a store key by its position in a fixed array.
 */
#include "data/LocalDataString.h"

namespace zoble {

std::string LocalDataString::GetString(StringIndex index) {
  // The order must match StringIndex entry for entry: OCCID is 3 and names[3] is "OCC_ID". An
  // entry added to only one side shifts the later keys.
  static const char* const names[] = {
      "OCC_TokenCount",         "OCC_EnterDungeon",         "OCC_LastDungeonOpenTime",
      "OCC_ID",                 "OCC_DidAnyBoosterUse",     "OCC_DidUseRetryChance",
      "OCC_IsClearOneCoinChallenge", "OCC_IsOpeningDungeon", "OCC_CurrentLevel",
      "OCC_DungeonOpenCount",   "OCC_FirstGetTokenTime",    "OCC_TokenCountSwitch",
      "OCC_LevelCountForTokenTime", "OCC_DungeonLevelFailCount", "OCC_DungeonLevelPlayCount",
      "OCC_ClearCountPerDungeonLevel", "OCC_FailCountPerDungeonLevel", "OCC_MidRewardCountInDungeon",
      "OCC_MidRewardCountInEvent", "OCC_MidRewardFailedCount", "AbnormalTermination",
      "IsDecreasingLife",       "IsResetOneCoinChallenge",  "LastPlayedGid",
      "LastQuestResetTime",     "HowManyTimesInAWeekResetQuest", "LastResetQuestCountTime"};
  const int i = static_cast<int>(index);
  // An enum class can hold any int through a cast, and Max itself has no name.
  if (i < 0 || i >= static_cast<int>(StringIndex::Max)) return {};
  return names[i];
}

}  // namespace zoble

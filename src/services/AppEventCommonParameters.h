#pragma once
// The parameters many analytics events share, each under a fixed key with a fixed rule for its
// value, and the small conversions (calendar days, booster, item and coin-category names) that the
// senders and a few screens use.
#include <chrono>
#include <initializer_list>
#include <string>

#include "data/GameEnums.h"
#include "services/AnalyticsSink.h"
#include "services/AppEventManager.h"

namespace zoble {

struct AppEventCommonParam {
  /// Keys computed without a level; the key written is the member's name.
  enum class ParamType : int {
    TIME_STAMP_DAY = 0, TIME_STAMP_TIME_IN_A_DAY, PLATFORM, PLAYER_UID, PLAYER_LOGGED_IN_AS, PLAYER_LIFE_REMAINS,
    PLAYER_ITEM_REMAINS_MAGICHAMMER, PLAYER_ITEM_REMAINS_CANDYCRANE, PLAYER_ITEM_REMAINS_CANDYBOMB,
    PLAYER_TOTAL_SPENT_IN_DOLLAR, PLAYER_TOTAL_PURCHASE_COUNT, PLAYER_AVERAGE_PRICE_PER_PURCHASE,
    PLAYER_DAYS_SINCE_INSTALL, PLAYER_DAYS_SINCE_LAST_PURCHASE, PLAYER_DAYS_SINCE_LAST_LOGIN, PLAYER_DATE_OF_INSTALL,
    PLAYER_LEVEL_HIGHEST_PLAYABLE, PLAYER_STAGE_HIGHEST_PLAYABLE, PLAYER_NUMBER_OF_GAME_FRIENDS, DID_PLAYER_EVER_PAY,
    IS_FIRST_SESSION, SESSION_TIME_IN_SECONDS, SESSION_COUNT_PLAY, SESSION_COUNT_CLEAR, SESSION_COUNT_FAIL,
    SESSION_SPENT_COIN, SESSION_SPENT_INGAME_ITEMS, BUFFS_APPLIED, ORIENTATION, NEEDED_COINS_FOR_WHAT, WHERE,
    OS_VERSION, DEVICE_MODEL, SCREEN_RESOLUTION, PLAYER_HOURS_SINCE_LAST_SESSION_END,
    PLAYER_DAYS_SINCE_LAST_SESSION_END, VERSION_MOBILE_CLIENT, AVERAGE_STARS_EARNED, PREVIOUSLY_CLEARED_COUNT,
    PREVIOUSLY_FAIL_COUNT, IS_ORGANIC_PRESUMABLY, AD_NETWORK, AD_CAMPAIGN_NAME, PLAYER_COIN_BALANCE_BEFORE_EVENT,
    PLAYER_WATER_REMAINS_BEFORE_EVENT, PLAYER_STARCANDY_REMAINS_BEFORE_EVNET, PLAYER_RESOURCE_REMAINS_WATER,
    PLAYER_RESOURCE_REMAINS_STARCANDY, DYNAMIC_BALANCING, NUMBER_OF_ITEMS_USED, SESSION_TIME_IN_MINUTES, Max,
  };
  /// Keys computed from a level id.
  enum class ParamTypeIncGID : int {
    STAGE_NUMBER = 0, LEVEL_NUMBER, STAGE_NUMBER_LAST_PLAYED, LEVEL_NUMBER_LAST_PLAYED, LEVEL_GAME_MODE,
    LEVEL_PLAY_TYPE, IS_FIRST_CLEAR, IS_THIS_LEVEL_EVER_CLEARED, Max,
  };
  static const char* Name(ParamType t);
  static const char* Name(ParamTypeIncGID t);
};

class AppEventCommonParameters {
 public:
  using ParamType = AppEventCommonParam::ParamType;
  using ParamTypeIncGID = AppEventCommonParam::ParamTypeIncGID;
  using DateTime = std::chrono::system_clock::time_point;  ///< local unless named UTC

  /// Where the player came from; nothing sets them.
  static inline std::string adNetworkName;
  static inline std::string adCampaignName;

  static void SetParam(AppEventParams& dicParam, ParamType paramType);
  static void SetParamIncGID(AppEventParams& dicParam, ParamTypeIncGID paramType, int gid);
  static void SetCommonParamList(AppEventParams& dicParam, std::initializer_list<ParamType> paramList,
                                 std::initializer_list<ParamTypeIncGID> paramGidList = {}, int gid = -1);

  /// The highest level the player can play: the current level, plus one once the last level is reached.
  static int HighestPlayableLevel();
  /// The session seconds: elapsed since the manager started, rounded up to tens.
  static int SessionSeconds();

  /// True exactly when `oldDateTime` lies on an earlier local calendar day.
  static bool IsDifferentDay(DateTime oldDateTime);
  /// Days since install: -1 without a stored install time; otherwise elapsed 24-hour periods plus one.
  static int GetDurationAfterAccountCreated();
  /// Calendar days between a UTC Unix time and today (UTC); never negative.
  static int GetDurationDays(int oldUnixTimeStamp);
  /// Calendar days between a local date-time and today; never negative.
  static int GetDurationLocalDays(DateTime oldDateTime);

  static std::string GetPlatformName();
  static std::string GetCoinCategroyString(AppEventManager::CoinCategory byWhere);
  static std::string GetWhereSceneType(int sceneType);
  static std::string GetBoosterName(BoosterType boosterType);
  static std::string GetServerItemIndexName(ServerItemIndex itemIndex);
  static std::string GetServerItemRewardType(ServerItemIndex itemIndex, bool forStepSpin);
  static std::string GerServerItemNameForAppEvent(ServerItemIndex itemIndex);
  static std::string GetServerItemRewardTypeSpecific(ServerItemIndex itemIndex, int rewardCount, int buffTime = 0);
  static std::string GetServerItemRewardTypeSpecificV2(ServerItemIndex itemIndex, int rewardCount);
  static std::string GetYesOrNo(bool value);

  /// The local time now, and the UTC Unix seconds now (the game's wall clock).
  static DateTime LocalNow();
  static long long UtcSecondsNow();
};

}  // namespace zoble

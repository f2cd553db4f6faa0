#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/GameEnums.h"
#include "services/AnalyticsSink.h"

namespace zoble {

struct AppEventTempBox;

/// Analytics senders, one per named event. Every app event passes the gate of `SendAppEvent` and is
/// appended to the app-event sink; attribution events go ungated to the attribution sink. Each
/// sender builds its parameter table from the context, the player's state and the clock, in the
/// order the analytics back end expects.
class AppEventManager {
 public:
  /// How a session started.
  enum class SessionStartedAs : int { Resumed = 0, Relaunched = 1, First_Launch = 2 };
  /// What coins were spent on.
  enum class CoinCategory : int {
    Null = 0, InGameItem, Life, Move, DailySpin, PlayBonusGame, EventPopup, AutomaticPopup, PreBooster,
    DailyBonusLevel, RandomBox, BonusBox,
  };
  /// Where an ad or a shop was offered.
  enum class AdAccessedBy : int {
    Life_Icon_from_Lobby = 0, No_more_life_Popup, No_more_life_Automatic_Popup, BounsLevelBall_from_Lobby,
    BounsLevelBall_Automatic_Popup, Levelball_from_Lobby, GameStart_Automatic_Popup, Coin_Store_Popup,
    Coin_Store_Automatic_Popup, Coin_ADReward_Popup, AD_Booster_Icon_from_Ingame, AD_Package_Popup, AlienMessage,
    OneCoin_RewardAD_Retry_popup, AD_Help_Popup, Level_Result_Popup, LevelReward_Popup,
    Guest_GameStartPopup_RankingUI, LifeMessage, StepSpinPopup, StepSpinTutorialPopup,
    Level_Clear_Click_Next_Button, Game_Continue, Game_Start_HV_Booster, Game_Retry, Game_Exit, Game_Start,
    Game_Fail, Game_Clear, DailySpin, DailyFreeCoin, Etc,
  };

  /// Where coins or items came from.
  enum class ItemEarnedBy : int {
    Initial_Coin_for_New_Player = 0, Timed_Replenish__x__While_Gone, Timed_Replenish__x__While_Playing,
    Free_Replenish__x__First_Time_No_More_Lives, Free_Lives_for_New_Player, Free_Replenish,
    Initial_Water_for_New_Player, Initial_Items_When_Unlocked, Initial_Star_Candy_for_New_Player, Level_Clear_Reward,
    Viral_Alien, Daily_Bonus_Level_Reward, Purchased_with_Real_Money, Purchased_with_Coins, Bonus_Level_Reward,
    Daily_Bonus, Daily_Bonus_Double_Watch_AD, Event_Reward, CS_Reward, Fanpange_Reward, Welcome_Back_Bonus,
    Become_a_Hero_Reward, Facebook_Login_Reward, Daily_Spin_Bonus, AD_Watching_Reward, Package_Product,
    Fast_Level_Achievement_Reward, Friends_Help, Hard_Level_Reward, Metagame__x__Tree_Reward, Rating_Reward, OneCoin,
    Step_Spin_Bonus, Reward_Life_Message, Guest_Bonus, Random_Box, League, Second_Level_Clear_Reward, Quest_Reward,
    Quest_All_Clear_Reward, Step_Spin_Tutorial, BonusBox, Free_Coin, Other_Reward,
  };
  /// How the level-clear popup was left.
  enum class StageClearPopupClosedAction : int { None = 0, Next = 1, Invite = 2, Close = 3 };
  /// Steps of a rewarded-video offer.
  enum class AdCompletedStepReached : int { None = 0, Popup_Opened = 1, Clicked_ADWatching_Button = 2, Completed = 3 };

  /// Which selling popup an event comes from.
  enum class PurchaseTypeOfPopup : int {
    Regual_Coin_Store = 0, Starter_Pack_Popup, Cohort_Sale_Popup__x__2nd_Purchase, Unlimited_Life_Pack, Buyback_Pack,
    Ingame_Item_Pack, Push__x__1_More_Expensive_Proposal, Push__x__1_More_Ingame_Item_Pack,
    Push__x__1_Regular_Coin_Store, Double_Coin_Store, Step_Double_Coin_Store, BoosterPackBomb, BoosterPackHammer,
    BoosterPackHBomb, BoosterPackVBomb, BoosterPackBomb2, PeriodEventChristmasPack, StepSalePackage, Others,
  };
  /// How far a selling popup got.
  enum class PurchaseReachedStep : int { PopupOpened = 0, ClickedPurchaseButton = 1, Purchased = 2 };
  /// What kind of product was bought.
  enum class CoinPurchasedProductType : int {
    Regular_Coin_Pack = 0, Starter_Pack_1, Cohort_Sale_Pack, Cohort_Bonus_Item_Pack, Unlimited_Life_Pack,
    Buyback_Pack, Ingame_Item_Pack, Push__x__1_More_Expensive_Proposal, Push__x__1_More_Ingame_Item_Pack,
    Push__x__1_Regular_Coin_Pack, Double_Coin_Pack, Step_Double_Coin_Pack, Super_Sale_Coin_Pack, BoosterPackBomb,
    BoosterPackHammer, BoosterPackHBomb, BoosterPackVBomb, BoosterPackBomb2, PeriodEventChristmasPack,
    Candy_Bundle, Zoble_Bundle, Sweet_Bundle, VIP_Bundle, VVIP_Bundle, StepSalePack_1, StepSalePack_2,
    StepSalePack_3, StepSalePack_4, StepSalePack_5, Etc,
  };
  /// Where lives were asked for or sent from.
  enum class LifeAccessedBy : int {
    Life_Icon_from_Lobby = 0, No_more_life_Automatic_Popup, Message_Center, Friends_Ranking_UI, Etc,
  };
  /// How a level ended for the lives.
  enum class PlayerAction : int { Game_Over = 0, Player_Did_Quit = 1, Terminated_Unfinished = 2 };
  /// Kinds of level play.
  enum class LevelPlayType : int {
    Normal = 0, Hard_Level, Bonus_Level, Friend_Help__y__Normal, Friend_Help__y__Hard_Level, One_Coin, Etc,
    Daily_Bonus_Level, NULL_ = 8, Max,
  };
  /// Free move packs.
  enum class FreeMovePackPurchasedBy : int { Free__z_5_Moves_for_First_Time_Failure = 0 };
  /// Where a rewarded ad was placed (the attribution "ca_scene").
  enum class AdPlacement : int { GameClear = 0, ETC = 1 };
  /// What a rewarded ad pays.
  enum class AdRewardType : int {
    Life = 0, BonusLevelKey, PlayWithItem, Coin, PreBooster, Package, ViralTime, OneCoin, Help, Star, SpecificTime,
    GuestBonus, MessageLife, Spin, StartMove3,
  };

  /// Where a social-network login was started.
  enum class FacebookLoginFromWhere : int {
    Auto_Popup__x__Cleared_Level_ = 0, Auto_Popup__x__No_More_Lives, Title_Screen, Message_Center,
    Heart_Request_Popup, Bonus_Level_Popup, Leader_Board__x__Game_Start_Popup, Leader_Board__x__Game_Result_Popup,
    Leader_Board__x__Lobby_Popup, Option_Popup, Get_Help_Request_Popup, ETC,
  };
  /// Steps of a permission request.
  enum class GetPermissionActionType : int { Impression = 0, Response_Confirm = 1, Response_Later = 2 };
  /// Where a permission was asked for.
  enum class GetPermissionAccessedBy : int {
    AcceptDialog = 0, AutomaticPopup, InvitePopup, LeaderBoard_GameStart, LeaderBoard_GameEnd, LeaderBoard_LobbyIcon,
    GetHelp, AskForLives, MessageCenter, ETC,
  };

  /// Names of the members above, as the back end receives them ("enum name").
  static std::string Name(SessionStartedAs v);
  static std::string Name(CoinCategory v);
  static std::string Name(AdAccessedBy v);
  static std::string Name(ItemEarnedBy v);
  static std::string Name(StageClearPopupClosedAction v);
  static std::string Name(AdCompletedStepReached v);
  static std::string Name(PurchaseTypeOfPopup v);
  static std::string Name(PurchaseReachedStep v);
  static std::string Name(CoinPurchasedProductType v);
  static std::string Name(LifeAccessedBy v);
  static std::string Name(PlayerAction v);
  static std::string Name(FacebookLoginFromWhere v);
  static std::string Name(GetPermissionActionType v);
  static std::string Name(GetPermissionAccessedBy v);
  static std::string Name(FreeMovePackPurchasedBy v);
  static std::string Name(AdPlacement v);
  static std::string Name(BoosterType v);

  /// Unix seconds (UTC) stamped when the manager starts: the base of the session time.
  static inline long long startTimeAfterLogin = 0;
  /// The one analytics context of the process.
  static AppEventTempBox m_TempBox;

  static AppEventManager* Instance();
  /// The start step: stamps the session start and loads the stored parts of the context. The first
  /// scene runs it once; tests run it again after changing the store.
  void Start();

  /// When true, no app event is sent; recomputed by `CheckCheater` at each session start.
  bool isCheater = false;
  /// Whether the process runs as the level editor (installed by the editor; none means no).
  static inline std::function<bool()> isLevelEditor;
  /// The type of the top popup (installed by the popup manager; -1 none).
  static inline std::function<int()> currentPopupType;
  static constexpr int kPopupGameOver = 7;

  /// The one exit of every app event. Dropped silently (not kept, not retried) for a cheater, in
  /// the level editor and while the social-network SDK is not initialised; otherwise a present
  /// table gets "VERSION_MOBILE_CLIENT" set to the app-content version, and the event is appended
  /// to the app-event sink (and queued for the collector when one is set). Returns whether it was
  /// delivered.
  bool SendAppEvent(const std::string& appEventName, std::optional<float> valueToSum, AppEventParams* parameters);
  /// An attribution event: never gated.
  void AppsFlyerAppEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& eventValue);
  /// A cheater holds 1000 or more of any of the eight boosters.
  void CheckCheater();
  /// The analytics text of an enumeration member's name ("NULL" gives "N/A"; underscores become
  /// blanks; " x ", " y ", " z " become ":", "-", "+"; the cleared-level login source gets the
  /// last cleared level appended).
  static std::string GetLogTypeString(const std::string& enumString);
  /// "N/A" for no level (gid 0 or less), else "Normal".
  static std::string GetLevelPlayType(int gid);
  static std::string GetLevelPlayTypeWithoutMapDataMain(int gid);
  /// The push id of a local notification index (empty for an unknown one).
  static std::string GetLocalNotiPushID(int index);

  // ---- session and player ----
  void SendAppEventDailyPlayerStatus();
  void SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs);
  void SendAppEventPlayerADSource();
  /// Time spent in a scene since the last measurement; more than ten minutes sends nothing.
  void SendAppEventTimeSpent(int sceneTypeWhere, int gid);

  // ---- levels ----
  void SendAppEventLevelStart(int gid, int prevPlayCount, int prevClearCount, int prevFailCount, int prevStar,
                              int prevHighScore);
  void SendAppEventLevelClear(int gid, int getStarCount, int getScore, int remainMoveCount);
  void SendAppEventLevelClearScore(int gid, int getStarCount, int getScore, int remainMoveCount);
  /// `remainingGoals`: the sum of what is still to be collected.
  void SendAppEventLevelFail(int gid, int getStarCount, int getScore, int remainMoveCount, int remainingGoals);
  void SendAppEventFirstTimeLevelFailed(int gid);
  void SendAppEventLevelResetWithoutUsingMove(int gid);
  void SendAppEventPopupLevelCleared();
  /// `resultReason`: the play controller's `GameFailResultReason` (1 Clear, 2 the player quit).
  void SendAppEventMISCUnMatchedMove(int resultReason, int gid);
  void SendAppEventShuffleOccurred(int gid, bool isClearStage, int shuffleCount);
  /// Builds the special-block parameters; no event carries them.
  void SendAppEventCreateSpecialBlock(int gid, bool isClearStage);
  void SendAppEventPreBoosterUsed(int gid, int boosterTypeIndex);

  // ---- ads ----
  void SendAppEventShowIntetstitialAD(AdAccessedBy adAccessedBy);
  void SendAppEventAdCompleteSimple(AdAccessedBy adAccessedBy);
  void SendAppEventAdCompleted(int beforeLife, int beforeCoin, AdRewardType adRewardType, int rewardCount,
                               AdAccessedBy adAccessedBy);
  void SendAppEventAdWatchingFunnel(AdCompletedStepReached step, int popupOpenDurationTimeSec, int beforeLife,
                                    int beforeCoin, AdRewardType adRewardType, int rewardCount,
                                    AdAccessedBy adAccessedBy);
  void SendAppsFlyerEventRewardADRequest(AdPlacement adPlacement = AdPlacement::GameClear);
  void SendAppsFlyerEventRewardADInitiated(AdPlacement adPlacement = AdPlacement::GameClear);
  void SendAppsFlyerADImpression(const std::string& adType);
  void SendAppsFlyerEventRewardADCompleted(AdPlacement adPlacement = AdPlacement::GameClear);
  void SendAppsFlyerEventRewardADPrompt(AdPlacement adPlacement);
  void SendAppsFlyerEventInterstitalADReqeust(AdPlacement adPlacement);
  void SendAppsFlyerEventInterstitalADCompleted(AdPlacement adPlacement);
  void SendAppsFlyerEventInterstitalADExit(AdPlacement adPlacement);

  // ---- age gate, social ----
  void SendAppEventAgeGateStart();
  void SendAppEventAgeGateResponse(int age);
  /// The friends-permission step of a social login: builds its parameters; no event carries them
  /// ("GetPermissionFriendList:" + the step is noted in `sent`).
  void SendAppEventGetPermissionFriendList(GetPermissionActionType actionType);
  void SendAppEventGetPermissionPublish(GetPermissionActionType actionType);
  void SendAppEventLoginWithFacebook();

  // ---- lives, misc, push, rating (no caller in the game yet) ----
  void SendAppEventFreeMovePackPurchased(int gid, int moveCount, int userCoinBefore, FreeMovePackPurchasedBy by);
  void SendAppEventFirstTimeNoMoreLives(int gid);
  void SendAppEventLifeEarned(int getLife, ItemEarnedBy earnedBy);
  void SendAppEventLifeConsumed(PlayerAction playerAction, int gid);
  void SendAppEventLifePurchased(int getLife, int userCoinBefore, int price, int lastPlayedLevel);
  void SendAppEventLifeNoMoreLives(int lastPlayedLevel);
  void SendAppEventLifeRequestToFriends(int requestCount, int requestAvailableCount, int isAll, bool isManualSelect);
  void SendAppEventLifeSendSent(int sentCount, int sentAvailableCount, int isCheckAll);
  void SendAppEventMISCWorldMapObjectClicked(int episodeNo, const std::string& clickedObjectName);
  void SendAppEventMISCUseIOSShortcutItemMenu(int shortCutIndex);
  void SendAppEventMISCExceptionGretelsTreeTutorial();
  void SendAppEventMISCUpdatePopup(bool DidPushUpdateButton);
  void SendAppEventMISCUnexpectedRewardItem(int rewardItemIndex, ItemEarnedBy earnedBy);
  void SendAppEventMISCOfflinePlayOccured(int playOfflineCount);
  void SendAppEventQuorvaneCrossPromotionConversionRate(bool isClose, const std::string& accessBy);
  void SendAppEventMISCUpdateSlideConversionRate(bool DidUpdate, const std::string& storeVersion);
  void SendAppEventMISCTryToQuitByBackButton();
  void SendAppEventMISCPlayerRespondToQuitPopup(const std::string& respond);
  void SendAppEventPushRemoteNoti(const std::string& pushId, const std::string& title, const std::string& message,
                                  const std::vector<std::pair<std::string, std::string>>& dict);
  void SendAppEventPushNoti(int index, const std::string& message);
  void SendAppEventPreBoosterBuyAndStock();
  void SendAppEventLevelRatingAnswer(int gid, bool isGood, int getStar);
  void SendAppEventLevelRatingConversionRate(int gid, bool isRespond, int getStar);
  void SendAppEventRandomBoxClosedByX();

  // ---- coins, items, purchases ----
  void SendAppEventCoinPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition, float priceDollar);
  void SendAppEventPurchased(int gid, int userCoinBefore, int getCoin, int listIndexByPosition, float priceDollar);
  void SendAppEventCoinEarned(int gid, int userCoinBefore, int getCoin, int userCoinAfter, ItemEarnedBy rewardEarnedBy);
  void SendAppEventCoinConsumed(int usedCoin, int gid, int userCoinBefore, int userCoinAfter, CoinCategory byWhere,
                                const std::string& specific_type, int iid);
  void SendAppEventFirstTimePurchase(int gid, int userCoinBefore, int getCoin, int listIndexByPosition,
                                     float priceDollar, int iid);
  void SendAppEventMovePackPurchased(BoosterType type, int gid, int movePackPriceCoin, int continueCount,
                                     int userCoinBefore, int userCoinAfter, int remainingGoals);
  /// `prevNumOfItem`: the stock of that booster.
  void SendAppEventInGameItemUsed(int gid, int price, int prevNumOfItem, BoosterType itemType, int givenMoveCount,
                                  int remainMoveCount, int remainingGoals);
  void SendAppEventFreeInGameItemUsed(int gid, int prevNumOfItem, BoosterType itemType, int givenMoveCount,
                                      int remainMoveCount, int remainingGoals);
  void SendAppEventInGameItemEarned(BoosterType itemType, ItemEarnedBy earnedBy, int NumOfEarnedItem, int price,
                                    int prevNumOfItem);
  void SendAppEventPreBoosterPurchased(int gid, const std::string& boosterType);
  void SendAppEventDailySpinBonusCollected(bool isAutoPopup, int spinIndex, int iid, int rewardValue, bool spinByCoin);
  void SendAppEventRandomBoxResult(int howManyBoxesOpened, int gid, bool openByCoin, int ownedCoin, int iid,
                                   int rewardValue);
  /// The purchase-funnel steps. The seconds since the previous step are read from the context just
  /// before it is restamped.
  void SendAppEventPurchaseFunnelPopupShown(PurchaseTypeOfPopup popupType);
  void SendAppEventPurchaseFunnelButtonClicked(PurchaseTypeOfPopup popupType, int listIndexByPosition, float priceDollar);
  void SendAppEventPurchaseFunnelCanceled(PurchaseTypeOfPopup popupType, int listIndexByPosition, float priceDollar);
  void SendAppEventPurchaseFunnelConfirmed(PurchaseTypeOfPopup popupType, int userCoinBefore, int listIndexByPosition,
                                           float priceDollar);
  void SendAppEventPurchaseFunnelConversionRate(PurchaseTypeOfPopup popupType, PurchaseReachedStep step,
                                                int userCoinBefore, int listIndexByPosition, float priceDollar,
                                                int popupOpenDurationTimeSec);
  /// Whole seconds since the context's purchase-funnel stamp (what a funnel step reports).
  static int FunnelSeconds();
  /// One step of the purchase funnel after the popup was shown: the step's seconds since the last one,
  /// then the clock restarted for the next step.
  void SendFunnelStep(const char* name, PurchaseTypeOfPopup popupType, int coinBefore, int listIndexByPosition,
                      float priceDollar);

  /// The event names the senders asked for, in order, whether or not the gate let them through
  /// (tests read it).
  std::vector<std::string> sent;

  // Call counts, read by tests.
  int sessionStartSent = 0;
  int adSourceSent = 0;
  int lastSessionStartHours = 0;

 private:
  /// Records the name in `sent` and sends.
  void Send(const std::string& name, std::optional<float> value, AppEventParams* params);
  void Attribute(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values);
};

/// The analytics context of the process: one plain record that play, lobby, shop and social code
/// fill while the player acts and the senders read. Date-times are local.
struct AppEventTempBox {
  using DateTime = std::chrono::system_clock::time_point;
  using M = AppEventManager;
  AppEventTempBox();

  M::AdAccessedBy adAccessedBy = M::AdAccessedBy::Etc;
  M::StageClearPopupClosedAction stageClearedPopupClosedAction = M::StageClearPopupClosedAction::None;
  M::CoinCategory coinCategory = M::CoinCategory::Null;
  M::CoinPurchasedProductType coinProductType = M::CoinPurchasedProductType::Regular_Coin_Pack;
  int countFailStreak = 0;
  DateTime dateTimeGameStart;
  DateTime dateTimeSpendStart;
  int didAreaTutorialPlay = 0;
  int didClearLastPlayedLevel = -1;
  int didPlayerQuit = 0;
  M::FacebookLoginFromWhere fbLoginWhere = M::FacebookLoginFromWhere::ETC;
  int gameContinueCount = 0;
  int GameUnMatchedMoveBlockCount = 0;
  bool IsFirstLevelFail = false;
  bool IsFirstLifeZero = false;
  bool isOpenedUpdatePopup = false;
  bool isPurchaseInGameOver = false;
  int isUseDeviceIDForADID = 0;
  BoosterType itemTypeUsedRightBefore = BoosterType::NONE;
  std::vector<BoosterType> listUsedBoosterOrder;
  int NumOfItemsAlreadyUsedInLevel = 0;
  M::GetPermissionAccessedBy permissionAccessedBy = M::GetPermissionAccessedBy::ETC;
  bool permissionPublishActions = false;
  bool permissionUserFriends = false;
  int prevGameBestScore = 0, prevGameClearCount = 0, prevGameFailCount = 0, prevGamePlayCount = 0, prevGameStar = 0;
  M::SessionStartedAs remotePushAs = M::SessionStartedAs::Relaunched;
  DateTime PurchaseFunnelStepElapsedTime;
  int sessionGameClearCount = 0;
  int sessionGameFailCount = 0;
  int sessionGamePlayCount = 0;
  int totalCollectCount = 0;
  int TotalSpendInGameItemsCount = 0;
  int TotalSpentCoin = 0;
  int UsedMoveCount = 0;
  bool firstSessionFailCheck = true;

  // Kept for the senders and the stored keys; nothing in the game changes them.
  M::LifeAccessedBy askLifeAccessedBy = M::LifeAccessedBy::Etc, sendLifeAccessedBy = M::LifeAccessedBy::Etc;
  bool AutoDailyRewardPopup = false;
  bool AutoStepSpinPopup = false;
  DateTime dateTimeLoadGame;
  bool forceUpdate = false;
  int howManyMakeBlock2x2 = 0, howManyMakeBlock3x3 = 0, howManyMakeBlock4x1 = 0, howManyMakeBlock5x1 = 0;
  int isExistFacebookAcount = 0, isExistPlayerAccount = 0, loggedInType = -1;
  int GetTokenCountInLevel = 0;
  bool CompleteToGetToken = false;
  int DungeonOpenCount = 0, FirstGetTokenTime = 0, LevelCountForTokenTime = 1, DungeonLevelPlayCount = 0,
      DungeonLevelFailCount = 0, MidRewardCountInDungeon = 0, MidRewardCountInEvent = 0, MidRewardFailedCount = 0;
  bool TokenCountSwitch = false;

  /// A level starts: the per-level part goes back to its start values.
  void InitGamePlay();
  /// The level's goal counts, summed.
  template <class Counts>
  void SetTotalCollectCount(const Counts& countOfEachTargetCount) {
    totalCollectCount = 0;
    for (int c : countOfEachTargetCount) totalCollectCount += c;
  }
  /// Loads the stored parts (the one-time flags, the fail streak and the counters of the token
  /// events) from the persistent store.
  void LoadStored();
  static AppEventTempBox& m_TempBox() { return AppEventManager::m_TempBox; }
};

}  // namespace zoble

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/AnalyticsSink.h"

namespace zoble {

/// Analytics senders, one per named event. Every app event passes the gate of `SendAppEvent` and is
/// appended to the app-event sink; attribution events go ungated to the attribution sink. Most
/// senders do not build their parameter tables yet (they send the name alone).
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
    Regual_Coin_Store = 0, Starter_Pack_Popup = 1, Double_Coin_Store = 9, BoosterPackBomb = 11,
    BoosterPackHammer = 12, BoosterPackHBomb = 13, BoosterPackVBomb = 14, PeriodEventChristmasPack = 16,
    StepSalePackage = 17,
  };
  /// How far a selling popup got.
  enum class PurchaseReachedStep : int { PopupOpened = 0, ClickedPurchaseButton = 1, Purchased = 2 };
  /// What kind of product was bought.
  enum class CoinPurchasedProductType : int {
    Regular_Coin_Pack = 0, Starter_Pack_1 = 1, Double_Coin_Pack = 10, BoosterPackBomb = 13, BoosterPackHammer = 14,
    BoosterPackHBomb = 15, BoosterPackVBomb = 16, PeriodEventChristmasPack = 18, Candy_Bundle = 19,
    Zoble_Bundle = 20, Sweet_Bundle = 21, VIP_Bundle = 22, VVIP_Bundle = 23, StepSalePack_1 = 24,
    StepSalePack_2 = 25, StepSalePack_3 = 26, StepSalePack_4 = 27, StepSalePack_5 = 28,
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

  /// The process-wide analytics context that callers fill before they send.
  struct AppEventTempBox {
    AdAccessedBy adAccessedBy = AdAccessedBy::Etc;
    CoinCategory coinCategory = CoinCategory::Null;
    SessionStartedAs remotePushAs = SessionStartedAs::Relaunched;
    StageClearPopupClosedAction stageClearedPopupClosedAction = StageClearPopupClosedAction::None;
    bool isPurchaseInGameOver = false;
    int continueCount = 0;  ///< continues bought in this level
    std::vector<std::string> usedBoosterOrder;
    CoinPurchasedProductType coinProductType = CoinPurchasedProductType::Regular_Coin_Pack;
    bool AutoDailyRewardPopup = false;
    float purchaseFunnelTime = 0;  ///< real time of the last purchase-funnel event
    FacebookLoginFromWhere fbLoginWhere = FacebookLoginFromWhere::ETC;
    GetPermissionAccessedBy permissionAccessedBy = GetPermissionAccessedBy::ETC;
    bool permissionUserFriends = false;  ///< the friends permission before the login started
  };
  /// UTC seconds of the last completed social login.
  static inline long long startTimeAfterLogin = 0;
  static AppEventTempBox m_TempBox;

  static AppEventManager* Instance();

  /// When true, no app event is sent; recomputed by `CheckCheater` at each session start.
  bool isCheater = false;
  /// Whether the process runs as the level editor (installed by the editor; none means no).
  static inline std::function<bool()> isLevelEditor;

  /// The one exit of every app event. Dropped silently (not kept, not retried) for a cheater, in
  /// the level editor and while the social-network SDK is not initialised; otherwise a present
  /// table gets "VERSION_MOBILE_CLIENT" set to the app-content version, and the event is appended
  /// to the app-event sink. Returns whether it was delivered.
  bool SendAppEvent(const std::string& appEventName, std::optional<float> valueToSum, AppEventParams* parameters);
  /// An attribution event: never gated.
  void AppsFlyerAppEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& eventValue);
  /// A cheater holds 1000 or more of any of the eight boosters.
  void CheckCheater();
  /// The analytics text of an enumeration member's name ("NULL" gives "N/A"; underscores become
  /// blanks; " x ", " y ", " z " become ":", "-", "+").
  static std::string GetLogTypeString(const std::string& enumString);

  void SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs);
  /// The friends-permission step of a social login. Placeholder: records "GetPermissionFriendList:" + the step.
  void SendAppEventGetPermissionFriendList(GetPermissionActionType actionType);
  /// The age gate shown, and the age it was given. Placeholders: record "PLAYER_AGE_GATE_START" and
  /// "PLAYER_AGE" in `sent`.
  void SendAppEventAgeGateStart();
  void SendAppEventAgeGateResponse(int age);
  void SendAppEventPlayerADSource();
  /// The older cross-promotion popup closed or its download pressed. Placeholder: records
  /// "CROSS_PROMOTION_CONVERSION_RATE_M" in `sent`.
  void SendAppEventQuorvaneCrossPromotionConversionRate(bool isClose, const std::string& accessBy);

  // Senders of the level-flow popups. Placeholder bodies: each records its event name in `sent`.
  void SendAppEventAdCompleteSimple(AdAccessedBy accessedBy);
  void SendAppEventAdWatchingFunnel(AdCompletedStepReached step, int beforeLife, const std::string& rewardType,
                                    int count, AdAccessedBy accessedBy);
  void SendAppEventPopupLevelCleared();
  /// The three events of a continue bought with coins: move pack purchased, coin consumed, item used.
  void SendAppEventContinueForCoins(int gid, int price, int coinsBefore, int coinsAfter);
  /// A booster used in a level (price: one booster in the in-game item store).
  void SendAppEventInGameItemUsed(int gid, int price, int stockAfter, const std::string& booster, int levelMoves,
                                  int movesLeft);
  /// A booster used in a tutorial.
  void SendAppEventFreeInGameItemUsed(int gid, int stockAfter, const std::string& booster, int levelMoves,
                                      int movesLeft);
  void SendAppEventPreBoosterPurchased(int gid, const std::string& booster);
  /// One reward box of a bonus level opened.
  void SendAppEventRandomBoxResult(int openedCount, int gid, bool byCoin, int coinsBefore, int item, int count);
  // Senders of the ads and of the purchase flow. Placeholder bodies: each records its event name in
  // `sent` and its values in `sentDetail`.
  void SendAppsFlyerEventRewardADRequest();
  void SendAppsFlyerEventRewardADInitiated();
  void SendAppsFlyerEventRewardADCompleted();
  void SendAppEventShowIntetstitialAD(AdAccessedBy accessedBy);
  void SendAppEventPurchaseFunnelPopupShown(PurchaseTypeOfPopup type);
  void SendAppEventPurchaseFunnelButtonClicked(PurchaseTypeOfPopup type, int listPosition, float price);
  void SendAppEventCoinPurchased(int gid, int before, int gained, int listPosition, float price);
  void SendAppEventPurchased(int gid, int before, int gained, int listPosition, float price);
  void SendAppEventCoinEarned(int gid, int before, int gained, int after, ItemEarnedBy earnedBy);
  void SendAppEventFirstTimePurchase(int gid, int before, int gained, int listPosition, float price, int itemId);
  void SendAppEventPurchaseFunnelConfirmed(PurchaseTypeOfPopup type, int before, int listPosition, float price);
  void SendAppEventPurchaseFunnelCanceled(PurchaseTypeOfPopup type, int listPosition, float price);
  void SendAppEventPurchaseFunnelConversionRate(PurchaseTypeOfPopup type, PurchaseReachedStep step, int before,
                                                int listPosition, float price, int secondsOpen);
  void SendAppEventCoinConsumed(int amount, int gid, int before, int after, CoinCategory category,
                                const std::string& specificType, int itemId);
  void SendAppEventDailySpinBonusCollected(bool automatic, int slotNo, int item, int count, bool paid);
  /// Whole seconds since the purchase funnel's time, which it then restarts.
  int FunnelSecondsAndRestart();

  std::vector<std::string> sent;
  std::vector<std::string> sentDetail;

  // Call counts, read by tests until the real senders exist.
  int sessionStartSent = 0;
  int adSourceSent = 0;
  int lastSessionStartHours = 0;
};

}  // namespace zoble

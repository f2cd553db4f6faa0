#pragma once

#include <string>

namespace zoble {

/// Analytics senders, one per named event. Placeholder: the senders only count their calls
/// until the analytics subsystem gives them their events and parameters.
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

  /// The process-wide analytics context that callers fill before they send.
  struct AppEventTempBox {
    AdAccessedBy adAccessedBy = AdAccessedBy::Etc;
    CoinCategory coinCategory = CoinCategory::Null;
    SessionStartedAs remotePushAs = SessionStartedAs::Relaunched;
  };
  static AppEventTempBox m_TempBox;

  static AppEventManager* Instance();

  void SendAppEventPlayerSessionStart(int durationHour, SessionStartedAs sessionStartedAs);
  void SendAppEventPlayerADSource();

  // Call counts, read by tests until the real senders exist.
  int sessionStartSent = 0;
  int adSourceSent = 0;
  int lastSessionStartHours = 0;
};

}  // namespace zoble

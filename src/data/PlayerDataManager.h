#pragma once
// The player's saved state for the whole run: progress, score and star tables, coins, booster stock,
// purchase summary, sound switches, first-launch, login and session dates and the device id. Every
// value lives in the persistent store under the keys below.
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "foundation/MonoSingleton.h"

namespace zoble {

/// Why an item was earned (`AppEventManager.ItemEarnedBy`), passed through to the analytics.
using ItemEarnedBy = int;

/// Calls the player data makes into the subsystems above it; each is set by its owner when it starts.
/// An unset hook does nothing (or answers the neutral value).
struct PlayerDataHooks {
  /// The scene type that is current (`SceneControlManager.CurrentSceneType`); -1 none.
  std::function<int()> currentSceneType;
  /// Refreshes the in-game panel's booster counts.
  std::function<void()> updateTextBoosterCount;
  /// Sets `UIManager.holdOnUpdateCoin`.
  std::function<void(bool)> setHoldOnUpdateCoin;
  /// The item-earned analytics event: booster type, earned by, amount, price, stock before.
  std::function<void(BoosterType, ItemEarnedBy, int amount, int price, int before)> sendInGameItemEarned;
  /// The coin-earned analytics event: gid, balance before, amount, balance after, earned by.
  std::function<void(int gid, int before, int amount, int after, ItemEarnedBy)> sendCoinEarned;
  /// Music volume (0 or 1) and the effects-off switch of the sound package.
  std::function<void(float musicVolume, bool effectsOff)> applySound;
  /// Stops every playing sound effect.
  std::function<void()> stopAllEffects;
  /// The platform's unique device identifier. Unset: the machine's own (`SystemInfo`), else a random
  /// identifier made once.
  std::function<std::string()> deviceUniqueIdentifier;
};

class PlayerDataManager : public MonoSingleton<PlayerDataManager> {
 public:
  using DateTime = std::chrono::system_clock::time_point;  ///< a local date-time (local seconds)

  static constexpr const char* KEY_DEVICE_ID = "Device";
  static constexpr int SceneTypeGame = 3;
  static constexpr int SceneTypeMapTool = 4;
  static inline PlayerDataHooks hooks;
  static inline int firstGameLaunchTick = 0;
  static inline std::string deviceID;

  int lastLevelStreakFailCount = 0;
  int adsCount = 0;
  std::map<int, int> dicPlayedLevelScore;
  std::map<int, int> dicPlayedLevelStarPoint;
  int lastPlayedLevel = -1;
  bool IsFirstAppInstall = true;
  DateTime lastLoginDateTime;
  std::vector<BoosterType> enableBoosterIndexes = {BoosterType::Hammer, BoosterType::CandyPack, BoosterType::HBomb,
                                                   BoosterType::VBomb, BoosterType::Shuffle};
  std::vector<BoosterType> enablePreBoosterIndexes = {BoosterType::PrePlusMove, BoosterType::PreHBomb,
                                                      BoosterType::PreSimpleBomb};
  std::vector<bool> markPreBooster;
  std::vector<bool> runPreBooster;
  bool IsFirstPlayer = true;
  bool IsFirstSession = true;
  bool IsIPad = false;
  DateTime lastRecvDailyBonusDateTime;
  int StepPackageIndex = 0;
  bool isBonusLevelClear = false;
  int PayCount = 0;
  float PayTotalDollar = 0;
  int LastPayUnixTimeStamp = 0;
  bool EnabledDoubleShopCoin = false;
  bool AllLevelCleared = false;
  int CurrentLevelNo = 1;
  bool IsOnSoundBGM = true;
  bool IsOnSoundEffect = true;
  int BoosterCount[8] = {1, 1, 1, 1, 1, 1, 1, 1};

  bool IsNewMember() const { return isNewMember_; }
  void IsNewMember(bool v) { isNewMember_ = v; }
  void SetIsNewMember(int v) { isNewMember_ = v != 0; }

  int Coin() const { return coin_; }
  void Coin(int v) { coin_ = v; }
  void IncreaseCoin(int incCoin);
  void DecreaseCoin(int decCoin);
  void SetCoin(int coin);
  void SaveCoinData();

  void RewardServerItem(ServerItemIndex itemIndex, int count, ItemEarnedBy earnedBy, int gid, bool holdOnUpdateCoin);
  void IncreaseBoosterData(ServerItemIndex itemIndex, int incValue, ItemEarnedBy earnedBy);
  void IncreaseBoosterData(BoosterType boosterType, int incValue, ItemEarnedBy earnedBy);
  void UpdateBoosterData(BoosterType boosterType, int count);
  void SaveBoosterData();

  void UpdateLevelScore(int gid, int score, int starPoint);
  void SaveLocalScoreAndStarPoint();
  void SaveCurrentLevel();
  void SaveOptionSound();
  void SavePayInfo();
  bool IsPayUser() const { return PayCount > 0; }
  void IncStepPackageIndex();
  void LoadLastDailyBonusDate();
  void SetDailyBonusReceived();

  static void SetSessionStartDateTimeString();
  static void SetSessionEndDateTimeString();
  static std::string GetSessionStartDateTimeString();
  static std::string GetSessionEndDateTimeString();
  static std::string GetDeviceID();

  /// The slot a pre-level booster's effect takes on the board (0 when it takes none).
  static int GetPreBoosterIndex(BoosterType type);
  int GetBoosterUiIndexesFromBoosterType(BoosterType type, bool needException) const;
  static std::string GetRewardCountValue(ServerItemIndex itemIndex, int count);
  void CheatGetMoreBooster();
  std::string GetJsonSaveDataForBackup() const;

  /// The start step's loading (run by Start; callable again by tests to read a fresh store).
  void LoadPlayerData();

  /// Date texts of the store: "yyyy-MM-dd HH:mm:ss", read back strictly (none for anything else).
  static std::string FormatDateText(DateTime local);
  static std::optional<DateTime> ParseDateText(const std::string& text);
  /// Now on the local clock.
  static DateTime LocalNow();

 protected:
  void Start() override;

 private:
  bool isNewMember_ = false;
  int coin_ = 0;
};

}  // namespace zoble

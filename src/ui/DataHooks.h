#pragma once

#include <functional>
#include <string>

#include "net/IRVManager.h"

namespace zoble {

/// The calls of the UI shell, the scenes and the popups into the player data, the game tables and the
/// game-server layer and the level, gathered in one table so the start-up order can be observed in tests.
/// Each entry defaults to the owning layer's own operation.
struct DataHooks {
  struct Table {
    std::function<std::string()> GetDeviceID;
    std::function<int()> Coin;
    std::function<bool()> EnabledDoubleShopCoin;
    std::function<void()> SetSessionStartDateTimeString;
    std::function<void()> SetSessionEndDateTimeString;
    std::function<void(bool)> SetIsFirstSession;
    std::function<double()> SessionTimeMinute;
    std::function<void()> LoadConfigData;
    std::function<void()> LoadLangTableFromLocalFile;
    std::function<void()> MoveToLobbyScene;
    std::function<void()> StartLoadData;
    std::function<NetStatus()> CurrentNetStatus;
    std::function<void()> RequestResume;
    std::function<void()> SaveStore;
    std::function<std::string()> FaqCsUrl;
    std::function<std::string(const std::string&)> ServerLangValue;
    std::function<bool()> EnableAndroidAppQuitCrossPromotionPopup;
    std::function<std::string()> BundleName;
    std::function<bool()> IsGameResultDecided;  // a level exists and its result is decided
    std::function<bool()> LevelBlocksBackKey;   // in a level: the end bonus runs or the level was left
    std::function<bool()> HasLevel;             // the level's play controller exists
    std::function<void()> OnPressButtonExit;    // the level's quit request
    std::function<void()> StartStoreVersionCheck;
  };

  /// The table in use.
  static Table& Get();
  /// Puts every entry back to the data layer's operation.
  static void Reset();
  /// Installs the player data's calls into the shell, the panel and the sound (before it starts).
  static void InstallPlayerDataHooks();

  static std::string GetDeviceID() { return Get().GetDeviceID(); }
  static int Coin() { return Get().Coin(); }
  static bool EnabledDoubleShopCoin() { return Get().EnabledDoubleShopCoin(); }
};

}  // namespace zoble

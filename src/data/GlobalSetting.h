#pragma once
// Fixed settings of the build: frame rates, store market, app version (from the packaged app
// configuration), the app's identity and the game-server base address, and the build labels.
#include <string>

namespace zoble {

enum class StoreMarket { Unknown = 0, GooglePlay = 1, AppStore = 2, AmazonStore = 3, OneStore = 4 };

/// The app configuration record ("config.json.android").
struct ConfigJson {
  std::string AppContentVersion = "1.0.0";
  std::string AppVersion = "1.0.0";
  int AppVersionCode = 0;
  int AppVersionNumber = 100000;
};

class GlobalSetting {
 public:
  static inline ConfigJson ConfigData;
  static constexpr int FPS = 50;
  static constexpr int LOW_FPS = 30;
  static constexpr StoreMarket storeMarket = StoreMarket::GooglePlay;

  /// Reads the packaged "config.json.android"; a missing or unreadable one keeps the defaults.
  static void LoadConfigData();
  /// Reads a configuration text into ConfigData; false (ConfigData unchanged) when it is not one.
  static bool ApplyConfigText(const std::string& text);
  /// The device language as the engine reports it (a language name such as "English").
  static std::string GetSystemLanguage();
};

/// The app's identity settings and the game-server base address.
class ZobleGameSettings {
 public:
  static inline std::string BundleName = "com.zoble.match3";
  static inline std::string iOSAppID = "0000000000";
  static inline std::string OneSignalAppID;
  static inline std::string QXCrossPromotionAppID = "KVL";
  static inline std::string amazonUrlID = "B000000000";

  /// The address of the local game server, the default.
  static constexpr const char* DefaultGameServerURL = "http://127.0.0.1:8787/";
  /// The game-server base address, ending with "/": ZOBLE_SERVER_URL when it is set and allowed,
  /// else the default.
  static std::string GameServerURL();
  /// Sets the base address; false (unchanged) when it is not allowed.
  static bool SetGameServerURL(const std::string& url);
  /// An address is allowed when it is https, or http on a loopback host (127.0.0.1, ::1, localhost).
  static bool IsAllowedServerURL(const std::string& url);
  /// Whether the address names a loopback host.
  static bool IsLoopbackURL(const std::string& url);
};

/// Build labels read once from packaged texts (an empty result is read again next time).
class BuildNumber {
 public:
  static std::string GetJenkinsBuildVersion();
  static std::string GetGitLashHash();
  static std::string GetSVNRevision();
  static std::string GetSVNRevisionDate();
  /// "Ver : " + AppVersion + "-" + build number + "." + source revision.
  static std::string GetVersionLabel();
  /// Forgets the cached labels (tests).
  static void ResetCache();
};

}  // namespace zoble

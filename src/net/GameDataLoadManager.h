#pragma once
// Moves the app from its first scene to the lobby and keeps the game tables current: asks the game
// server for the table versions, fetches the tables that are newer (or missing locally), stores and
// loads them, and announces new levels once the lobby shows.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "data/Packets.h"
#include "engine/Routine.h"
#include "foundation/MonoSingleton.h"

namespace zoble {

/// Calls into the scenes, popups, lobby and analytics, set by their owners; unset ones do nothing.
struct GameDataLoadHooks {
  std::function<void()> sendDailyPlayerStatus;  ///< the daily player-status analytics event
  /// The session-start analytics event (hours since the last session, how it started: 1 Relaunched,
  /// 2 First_Launch) followed by the traffic-source event.
  std::function<void(int hours, int startedAs)> sendSessionStart;
  std::function<void()> sendAdSource;  ///< the traffic-source analytics event alone
  std::function<void()> hideLoading;            ///< `UIManager.HideLoading`
  std::function<void()> requestLobby;           ///< LoadScene(Lobby, Color, all zeros)
  std::function<int()> currentSceneType;        ///< `SceneControlManager.CurrentSceneType` (-1 none)
  std::function<bool()> isLoadingScene;         ///< `SceneControlManager.IsLoadingScene`
  /// Close all popups without their actions, remove the current scene and load Lobby without a fade.
  std::function<void()> rebuildLobby;
  /// `UIManager.refreshLobby`: read it and clear it.
  std::function<bool()> takeRefreshLobby;
  std::function<void()> onEventRecvLevelData;   ///< `LobbyManager.OnEventRecvLevelData`
  /// Opens the information popup (title, message) whose close and OK run `onClose`.
  std::function<void(const std::string& title, const std::string& message, std::function<void()> onClose)>
      openInfoPopup;
  /// A built-in UI text by key (`LocalizingStringManager.GetLangValue`). Unset: the packaged sheets.
  std::function<std::string(const std::string& key)> getLangValue;
};

class GameDataLoadManager : public MonoSingleton<GameDataLoadManager> {
 public:
  static constexpr int SceneTypeLobby = 2;
  static constexpr int SceneTypeTitle = 1;
  static inline GameDataLoadHooks hooks;

  int LobbyLoadedLevelBallCount = 0;
  bool allTableReload = false;

  void MoveToLobbyScene();
  /// The session-start events of a start from the title scene.
  void SendSessionStart();
  void StartLoadData() { NetworkCheckTableVersion(); }
  void NetworkCheckTableVersion();
  void WaitNetworkCheckTableVersion(std::shared_ptr<ResPacketCheckTableVersion> res);
  void WaitNetworkLoadSpecCommonTable(std::shared_ptr<ResPacketLoadGameTable> res);
  engine::Routine waitLobbyScene();
  void OnEventCloseNewLevelPopup();

  /// Whether the new-levels announcement is due (tests read it).
  bool WaitOpenPopupNewLevel() const { return waitOpenPopupNewLevel; }
  /// Times the announcement opened (tests read it).
  int announcementsOpened = 0;
  /// Usable replies taken of the version check and of the table download (a start screen that
  /// waits for a load tells by them whether the server answered).
  int versionChecksAnswered = 0, tableLoadsAnswered = 0;

  /// Whether a stored local time lies on an earlier local calendar day than now.
  static bool IsDifferentDay(long long storedLocalSeconds, long long nowLocalSeconds);

 private:
  bool waitOpenPopupNewLevel = false;
  /// The version list of the download in flight: recorded once its tables are stored.
  std::shared_ptr<ResPacketCheckTableVersion> pendingVersions_;
  std::set<std::string> requested_;
};

}  // namespace zoble

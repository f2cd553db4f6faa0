#pragma once
#include "foundation/MonoSingleton.h"

namespace zoble {

/// The lobby's single instance: writes the first installed version and starts the current level directly.
class LobbyManager : public MonoSingleton<LobbyManager> {
 public:
  bool isFirstLoad = true;
  bool isInit = false;
  /// The lobby is entered after a lost or quit level.
  static inline bool afterFailed = false;

  /// Starts the player's current level without the start popup.
  void OnPressStartLevel();
  /// Called by the table synchronisation once level data arrived; nothing to do here.
  void OnEventRecvLevelData() {}
  engine::Routine processStageClearEffect();

 protected:
  void Start() override;
  void OnEnable() override;
};

}  // namespace zoble

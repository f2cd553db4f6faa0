/*
 * Records the app version, sets the lobby flags whenever the object is enabled, and hands a start
 * press on with the player's current level.
 */
#include "lobby/LobbyManager.h"

#include "data/GlobalSetting.h"
#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "lobby/UILevelBallButtonEvent.h"
#include "ui/SoundSFX.h"

namespace zoble {

using namespace zoble::engine;

void LobbyManager::Start() {
  // Written only while the key is absent, so a later app version does not replace the first one
  // recorded.
  if (!store::HasKey("FirstInstalledVersion")) store::SetString("FirstInstalledVersion", GlobalSetting::ConfigData.AppVersion);
}

void LobbyManager::OnEnable() {
  StopAllCoroutines();
  StartCoroutine(RoutineOf([this]() -> Routine {
    isInit = true;
    isFirstLoad = false;
    co_await NextFrame{};
  }));
}

void LobbyManager::OnPressStartLevel() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  UILevelBallButtonEvent::StartLevel(PlayerDataManager::Instance()->CurrentLevelNo);
}

Routine LobbyManager::processStageClearEffect() {
  co_await NextFrame{};
  co_await NextFrame{};
}

}  // namespace zoble

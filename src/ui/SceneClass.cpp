/*
 * Scene roots register with SceneControlManager in Awake, and the two roots here carry the app
 * through start-up. SceneFirstLoad runs the data hooks in a fixed order, and SceneTitle goes
 * straight on to the lobby.
 */
#include "ui/SceneClass.h"

#include "engine/Time.h"
#include "ui/QXCrossPromotion.h"
#include "ui/DataHooks.h"
#include "data/GlobalSetting.h"
#include "ui/SceneControlManager.h"
#include "ui/UIManager.h"

namespace zoble {

using namespace zoble::engine;

void SceneClass::Awake() { SceneControlManager::Instance()->CurrentScene = this; }

Routine SceneClass::OnSceneShow() { co_await NextFrame(); }

void SceneFirstLoad::Start() {
  Application::targetFrameRate(GlobalSetting::FPS);
  DataHooks::Get().LoadConfigData();
  auto* scenes = SceneControlManager::Instance();
  scenes->CurrentScene = this;
  // Set by hand, as LoadScene did not lead here; LoadSceneAsync checks for FirstLoad to skip the
  // cover.
  scenes->CurrentSceneType = SceneType::FirstLoad;
  QXCrossPromotion::Instance()->LoadData();
  UIManager::Instance()->HideCoinCurrentMenuLayer();
  DataHooks::Get().LoadLangTableFromLocalFile();
  DataHooks::Get().MoveToLobbyScene();
  DataHooks::Get().StartLoadData();
}

void SceneTitle::Start() {
  if (versionText && versionString) versionText->text(versionString());
  SceneControlManager::Instance()->LoadScene(SceneType::Lobby, SceneChangeEffect::None, Color(0, 0, 0, 0));
}

}  // namespace zoble

/*
 * Starts the current level when its scene shows and clears the board and pooled objects once
 * hiding ends. The pool and flow host are made ready before the level starts.
 */
#include "ui/ingame/SceneGame.h"

#include "board/BoardEngine.h"
#include "board/SpawnString.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "services/AdNetworkManager.h"
#include "data/GlobalSetting.h"
#include "ui/popups/levelflow/GameFlowHost.h"

namespace zoble {

using namespace zoble::engine;

Routine SceneGame::OnSceneShow() {
  Application::targetFrameRate(GlobalSetting::LOW_FPS);
  // The pool outlives a single visit, so it is created only if not yet registered.
  if (!boardfx::IsPoolRegistered(poolname::GamePlaying)) boardfx::CreatePool(poolname::GamePlaying);
  GameFlowHost::Get().Sync();
  if (GameMain::main && MapData::main) GameMain::main->StartProto(MapData::main);
  AdNetworkManager::Instance()->HideBanner();
  co_await NextFrame{};
}

void SceneGame::OnSceneHideEnd() {
  GameMain::ResetBoard();
  for (const char* pool : {poolname::Blocks, poolname::GameEffect, poolname::GamePlaying}) boardfx::DespawnAll(pool);
}

}  // namespace zoble

#include "play/SceneGame.h"

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/SpawnString.h"
#include "data/GlobalSetting.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

Routine SceneGame::OnSceneShow() {
    Application::targetFrameRate(GlobalSetting::LOW_FPS);
    if (!boardfx::IsPoolRegistered(poolname::GamePlaying)) boardfx::CreatePool(poolname::GamePlaying);
    if (Transform* root = boardfx::PoolRoot(poolname::GamePlaying)) ObjPoolGamePlaying = root->gameObject();
    auto& host = PlayHost::Get();
    // Play reads the player's level, stock and the scene we came from before the level starts.
    host.Sync();
    if (GameMain::main && MapData::main) {
        // The editor hands over a record of its own; any other way in rebuilds the level from the catalogue.
        if (host.oldSceneType == scenetype::MapTool) GameMain::main->StartProto(MapData::main);
        else GameMain::main->StartProto(MapData::main->gid);
    }
    host.HideBanner();
    co_await NextFrame{};
}

void SceneGame::OnSceneHideStart() {
    if (BoardManager::main) BoardManager::main->RemoveBoard();
    if (boardfx::IsPoolRegistered(poolname::GameEffect)) boardfx::DespawnAll(poolname::GameEffect);
    if (boardfx::IsPoolRegistered(poolname::Blocks)) boardfx::DespawnAll(poolname::Blocks);
}

void SceneGame::OnSceneHideEnd() {
    // No milk fill may stay counted busy into the next level.
    GameMain::ResetBoard();
    for (const char* pool : {poolname::Blocks, poolname::GameEffect, poolname::GamePlaying})
        if (boardfx::IsPoolRegistered(pool)) boardfx::DespawnAll(pool);
    if (ObjPoolGamePlaying) Destroy(ObjPoolGamePlaying.get());
    if (ObjPoolGameCharacterEffectGretel) Destroy(ObjPoolGameCharacterEffectGretel.get());
    if (ObjPoolGameCharacterEffectWitch) Destroy(ObjPoolGameCharacterEffectWitch.get());
}

}  // namespace zoble

#include "play/SceneGame.h"

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/SpawnString.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"
#include "ui/SceneControlManager.h"

namespace zoble {

using namespace zoble::engine;

Routine SceneGame::OnSceneShow() {
    Application::targetFrameRate(GameMain::LOW_FPS);
    if (!boardfx::IsPoolRegistered(poolname::GamePlaying)) boardfx::CreatePool(poolname::GamePlaying);
    if (Transform* root = boardfx::PoolRoot(poolname::GamePlaying)) ObjPoolGamePlaying = root->gameObject();
    auto& host = PlayHost::Get();
    host.oldSceneType = static_cast<int>(SceneControlManager::Instance()->OldSceneType);
    if (GameMain::main && MapData::main) {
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
    if (ObjPoolGamePlaying) Destroy(ObjPoolGamePlaying.get());
    if (ObjPoolGameCharacterEffectGretel) Destroy(ObjPoolGameCharacterEffectGretel.get());
    if (ObjPoolGameCharacterEffectWitch) Destroy(ObjPoolGameCharacterEffectWitch.get());
}

}  // namespace zoble

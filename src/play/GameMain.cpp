#include "play/GameMain.h"

#include <algorithm>
#include <cmath>

#include "board/BoardEngine.h"
#include "board/BoardEnums.h"
#include "board/BoardManager.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "leveldata/MapData.h"

namespace zoble {

using namespace zoble::engine;

void GameMain::Awake() { main = this; }

void GameMain::OnDestroy() {
    if (main.get() == this) main = nullptr;
}

void GameMain::Update() {
    soundBlockCrushCap = false;
    soundBlockDropCap = false;
}

void GameMain::Score(int v) { score = v; }
void GameMain::MoveCount(int v) { moveCount = std::max(0, v); }

void GameMain::Reset() {
    boardfx::DespawnAll(poolname::GameEffect);
    boardfx::DespawnAll(poolname::Blocks);
    GameMain* g = main.get();
    if (!g) return;
    g->animate = g->gravity = g->matching = g->rolling = 0;
    g->isTurnResultEnd = true;
    g->eventCount = g->lastMovementId = 0;
    g->score = 0;
    g->fillingMilkEffectCount = 0;
    g->isPlaying = true;
    g->isGameResult = false;
    g->MoveCount(MapData::main ? MapData::main->moveCount : 0);
    g->isBonusTime = false;
    g->PauseControl = false;
    g->countOfEachTargetCount.fill(0);
    g->countOfEachTargetCountPreValue.fill(0);
}

void GameMain::ResetBoard() {
    if (main) main->fillingMilkEffectCount = 0;
}

void GameMain::PlaySoundBlockRemove() {
    if (soundBlockCrushCap) return;
    soundBlockCrushCap = true;
    boardfx::PlaySfxCapped(sfx::BlockRemove);
}

void GameMain::PlaySoundBlockDrop() {
    if (soundBlockDropCap) return;
    soundBlockDropCap = true;
    boardfx::PlaySfxCapped(sfx::BlockDrop);
}

void GameMain::PrevThrowCollectItem(int kind) {
    if (kind < 0 || kind >= kCollectKinds) return;
    if (countOfEachTargetCountPreValue[std::size_t(kind)] > 0) --countOfEachTargetCountPreValue[std::size_t(kind)];
}

void GameMain::DecreaseCollect(int kind, bool countPrevValue) {
    if (kind < 0 || kind >= kCollectKinds) return;
    if (countPrevValue) PrevThrowCollectItem(kind);
    if (countOfEachTargetCount[std::size_t(kind)] > 0) --countOfEachTargetCount[std::size_t(kind)];
}

void GameMain::DecreaseCollectCandy(Vector3, int id) {
    if (id < 0 || id > 5 || countOfEachTargetCountPreValue[std::size_t(id)] <= 0) return;
    PrevThrowCollectItem(id);
    DecreaseCollect(id, false);
}

float GameMain::CalculateThrowingTime(Vector3 startPos, Vector3 targetPos) const {
    const float d = Vector3::Distance(startPos, targetPos) / 68.f;
    return throwFlyingTime * std::cbrt(d);
}

void GameMain::ThrowCollectItem(GameObject* obj, int kind, float, const char*) {
    if (obj) boardfx::Despawn(obj);
    DecreaseCollect(kind, false);
}

void GameMain::ActiveNumberChocolate(int) {}

}  // namespace zoble

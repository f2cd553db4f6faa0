// The board moving on to its next part: the next board of a milk-road level, built beside the old one
// while the camera pans over to it.

#include <vector>

#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"

namespace zoble {

using namespace zoble::engine;

namespace {

GameMain* GM() { return GameMain::main.get(); }

Vector3 GateOffset(Side g) {
    switch (g) {
        case Side::Top: return {0, 1, 0};
        case Side::Bottom: return {0, -1, 0};
        case Side::Right: return {1, 0, 0};
        case Side::Left: return {-1, 0, 0};
        default: return {};
    }
}

}  // namespace

Routine BoardManager::GoNextMapOrClear() {
    Ref<BoardManager> self(this);
    ++CurrentMapIndex;
    if (!MapData::main || CurrentMapIndex >= MapData::main->SubMapCount()) co_return;
    co_await MoveNextMap();
    (void)self;
}

Routine BoardManager::MoveNextMap() {
    Ref<BoardManager> self(this);
    co_await WaitHeld([] { return !GM() || GM()->CanIWait(); }, 0.1f);
    if (!self || !MapData::main) co_return;
    if (GameMain* gm = GM()) gm->IsMovingNextMap = true;
    co_await WaitForSeconds(0.75f);
    if (!self || !MapData::main) co_return;

    BoardHooks::EnableGameCameraMasking(0);
    if (slotGroup) {
        // The old board stops falling and refilling at once.
        for (SlotGravity* g : slotGroup->GetComponentsInChildren<SlotGravity>(true)) Destroy(g);
    }
    oldSlotGroup = slotGroup;
    slotGroup = nullptr;
    co_await NextFrame{};
    if (!self || !MapData::main) co_return;

    if (GameMain* gm = GM()) gm->SetBestMovesNull();
    const Side g = boardData ? Side(GetGateDirection(boardData->gateExitX, boardData->gateExitY)) : Side::Null;
    MapData::main->currentBoardDataIndex += 1;
    MapData::main->currentLineDataIndex = 0;
    Ref<GameObject> oldOutline = BoardOutlineGroup;
    BoardOutlineGroup = nullptr;
    // The old board's rescue figures and gates stay with it until it is gone; the new board makes
    // its own (building would otherwise take the old ones away before the pan, or share a group).
    Ref<GameObject> oldRescue = rescueGingerManGroup;
    rescueGingerManGroup = nullptr;
    ObjRescueGingerMan.clear();
    objTansymoorGateEnter = objTansymoorGateExit = objTansymoorGateExitArrow = nullptr;
    CreateBoard();
    if (GameMain* gm = GM()) gm->OnNextBoardBuilt();

    const Vector3 v = GateOffset(g);
    const float D = slotoffset * 9 + slotoffset;
    if (slotGroup) {
        const Vector3 base = oldSlotGroup ? oldSlotGroup->transform()->position() : slotGroup->transform()->position();
        slotGroup->transform()->position(base + v * D);
    }
    if (Camera* cam = Camera::main()) DOMove(cam->transform(), cam->transform()->position() + v * D, 1.f);
    co_await WaitForSeconds(1.f);
    if (!self) co_return;

    if (oldOutline) Destroy(oldOutline.get());
    if (GameObject* old = oldSlotGroup.get()) {
        boardfx::ReturnPooledBelow(old->transform());
        Destroy(old);
    }
    oldSlotGroup = nullptr;
    if (oldRescue) Destroy(oldRescue.get());
    BoardHooks::DisableGameCameraMasking();
    if (GameMain* gm = GM()) gm->IsMovingNextMap = false;
}

}  // namespace zoble

/*
 * Feeds new pieces into empty generator cells and moves resting pieces from teleport cells to
 * their targets. Each frame a generator first checks that its cell is free, then chooses between a
 * goal piece, a weighted draw, the next entry of a fixed list and a plain piece, and starts it one
 * cell upstream so that it travels in. Both components look up their cell in Awake; a teleport
 * resolves its target in Start, and its Update does nothing without one.
 */
#include "board/SlotGenerator.h"

#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#if __has_include("play/AnimationAssistant.h")
#include "play/AnimationAssistant.h"
#define ZOBLE_HAS_ANIMATION_ASSISTANT 1
#endif

namespace zoble {

using namespace zoble::engine;

void SlotGenerator::Awake() {
    slot = GetComponent<Slot>();
    slotForChip = GetComponent<SlotForChip>();
    if (slot) {
        slot->generator = true;
        // The offset points against the fall, so a piece in a Down cell starts 68 units above it.
        // It is worked out only here: a later change of drop direction does not move the entry
        // point.
        switch (slot->dropDirection) {
            case DropDirection::Down: vCreateOffset = {0, 68, 0}; break;
            case DropDirection::Right: vCreateOffset = {-68, 0, 0}; break;
            case DropDirection::Left: vCreateOffset = {68, 0, 0}; break;
            case DropDirection::Up: vCreateOffset = {0, -68, 0}; break;
        }
    }
}

void SlotGenerator::Update() {
    GameMain* gm = GameMain::main.get();
    BoardManager* board = BoardManager::main.get();
    MapData* level = MapData::main.get();
    if (!gm || !board || !level || !slot || !slotForChip || !board->boardData) return;
    // Cleared before the early return, so a blocked or occupied generator also resets this flag on
    // the shared GameMain.
    gm->isJustGenerateChip = false;
    if (!gm->CanIGravity() || slotForChip->GetChip() || slot->GetBlock() || slot->isPausingGravity) return;

    const int x = slot->x, y = slot->y;
    const Vector3 P = slot->Position() + vCreateOffset;
    MapBoardData& data = *board->boardData;

    // The range test must come first, as it guards the array indexing.
    const bool marked = x >= 0 && x < 9 && y >= 0 && y < 9 && board->bringDownGenerator[std::size_t(x)][std::size_t(y)];
    // Created pieces minus those no longer remaining gives the number still in play: 4 created, 3
    // remaining of 5 gives 4 + 3 - 5 = 2, so another enters only if the level keeps more than 2
    // shown.
    if (gm->createdBringDownCount + gm->targetBringDownRemainCount - gm->targetBringDownCount <
            level->keepShowBringDownObjectCount &&
        gm->createdBringDownCount < gm->targetBringDownCount && marked) {
        if (level->target == GoalTarget::BringDown) {
            board->GetBringDownChip(x, y, P);
            return;
        }
        if (level->target == GoalTarget::CollectCracker && gm->canMakeOreoCracker) {
            board->GetOreoCrackerChip(x, y, P);
            return;
        }
    }

    // AddPowerup is not given the entry position, so its piece is moved there afterwards.
    auto placeAt = [&](Chip* c) {
        if (c) c->transform()->position(P);
    };
    const auto key = std::make_pair(x, y);
    if (auto it = board->dicGeneratorSpecialDrop.find(key); it != board->dicGeneratorSpecialDrop.end() && it->second) {
        MapDataGeneratorSpecialDrop& drop = *it->second;
        if (drop.totalProb == 0 || gm->isGameResult) {
            board->GetNewSimpleChip(x, y, P);
        } else {
            // Weighted draw by running sum: with weights 20 and 30, a roll of 19 takes the first
            // entry and 20 the second.
            const int r = Random::Range(0, drop.totalProb);
            int sum = 0;
            for (int i = 0; i < MapData::MaxDropProbList; ++i) {
                const MapDataDropProbBlock& e = drop.dropBlocks[std::size_t(i)];
                sum += e.prob;
                if (r < sum && e.prob > 0) {
                    // Stored colours count from 1; here 0 also becomes index 0, while in the fixed
                    // list below it means a random colour.
                    const int c = std::max(0, e.chipColor - 1);
                    const Powerup p = MapData::ChipTypeToPowerup(e.chipType);
                    if (p == Powerup::Chameleon)
                        board->GetNewSimpleChip(x, y, P, data.GetRandomChip());
                    else if (p != Powerup::None)
                        placeAt(board->AddPowerup(x, y, p, c));
                    else
                        board->GetNewSimpleChip(x, y, P, c);
                    break;
                }
            }
        }
    } else if (generatorDropIndex >= MapData::MaxDropList) {
        board->GetNewSimpleChip(x, y, P);
    } else if (auto jt = board->dicGeneratorDrop.find(key); jt != board->dicGeneratorDrop.end() && jt->second) {
        const MapDataDropBlock& e = jt->second->dropBlocks[std::size_t(generatorDropIndex)];
        const int c = e.chipColor != 0 ? e.chipColor - 1 : data.GetRandomChip();
        const Powerup p = MapData::ChipTypeToPowerup(e.chipType);
        if (p != Powerup::None)
            placeAt(board->AddPowerup(x, y, p, c));
        else
            board->GetNewSimpleChip(x, y, P, c);
        // Advances once per piece taken from the list; at MaxDropList the branch above switches to
        // plain pieces, which keeps the index within the array.
        ++generatorDropIndex;
    }
    board->SetChipPositionNextDownChip(x, y);
    gm->isJustGenerateChip = true;
}

// ---------------------------------------------------------------- SlotTeleport

void SlotTeleport::Awake() { slot = GetComponent<Slot>(); }

void SlotTeleport::Start() { Initialize(); }

// Id 14 gives 13 % 12 = 1 and 13 / 12 = 1, so cell (1, 1).
void SlotTeleport::ConvertIDtoPosition(int teleportID, int& x, int& y) {
    x = (teleportID - 1) % 12;
    y = (teleportID - 1) / 12;
}

void SlotTeleport::Initialize() {
    int tx = 0, ty = 0;
    ConvertIDtoPosition(targetID, tx, ty);
    BoardManager* board = BoardManager::main.get();
    // Id 0 would convert to x = -1, so only positive ids are looked up.
    target = (board && targetID > 0) ? board->GetSlot(tx, ty) : nullptr;
    // SlotGravity::ComputeShading reads this mark: an unblocked target cell ends its scan of that
    // column.
    if (target) target->teleportTarget = true;
}

void SlotTeleport::Update() {
    Slot* t = target.get();
    GameMain* gm = GameMain::main.get();
    if (!t || !gm || !slot || !gm->CanIGravity()) return;
    Chip* c = slot->GetChip();
    if (!c || !c->canMove || t->GetChip() || slot->GetBlock()) return;
    // The piece must have settled on the cell, within 0.00001 units, before it can be moved on.
    if ((c->transform()->position() - slot->Position()).sqrMagnitude() >= 1e-10f) return;
    if (Time::time() < lastTime + delay) return;
    lastTime = Time::time();
#ifdef ZOBLE_HAS_ANIMATION_ASSISTANT
    if (AnimationAssistant* aa = AnimationAssistant::main.get()) aa->TeleportChip(c, t);
#endif
}

}  // namespace zoble

// The digging board's scroll: the line at the leading edge slides off and goes, every other cell moves
// one line on, and a new line of cells, obstacles, pieces and power-ups enters at the trailing edge
// from the level's dig area; it repeats while the dig blocks lie close to the entering edge.

#include <vector>

#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/MatchInputs.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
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
// Falls back to the board's own constant when there is no GameMain. The slide tweens and the waits
// that follow them all take their length from here, so a wait ends together with the slides it
// covers.
float StepTime() { return GM() ? GM()->movingSlotTime : BoardManager::MOVING_SLOT_TIME; }
const char* StepEase() { return GM() ? GM()->movingSlotEase : "Linear"; }

int2 Delta() { return MapData::main ? MapData::main->GetDiggingDirectionXYDelta() : int2{0, 0}; }

// Relies on the numeric values of IBlockType, with both ends of each range included: 35 and 42
// count, 36 and 41 do not. Renumbering the enum changes which blocks are dig blocks.
bool IsDigType(IBlockType t) {
    const int v = int(t);
    return (v >= 21 && v <= 35) || (v >= 42 && v <= 50);
}

}  // namespace

bool BoardManager::IsDigBlock(int x, int y) const {
    return boardData && boardData->GetSlot(x, y) && IsDigType(boardData->blocks.Get(x, y, IBlockType::None));
}

// Gives the distance, in cells, of the farthest dig block from the edge where new lines enter.
// With direction 2 a dig block at y = 3 gives 8 - 3 = 5. A board without dig blocks gives 0, the
// same as one whose dig blocks all lie on that edge.
int BoardManager::SearchHighestDigBlock() const {
    if (!MapData::main) return 0;
    const int dir = MapData::main->diggingScrollDirection;
    int h = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (!IsDigBlock(x, y)) continue;
            switch (dir) {
                case 1: h = std::max(h, y); break;
                case 2: h = std::max(h, 8 - y); break;
                case 3: h = std::max(h, x); break;
                case 4: h = std::max(h, 8 - x); break;
                default: break;
            }
        }
    return h;
}

// Tells whether one step takes the cell off the 9 x 9 board, which marks the leading line. If the
// step is (0, 1), y = 8 leads to 9 and is out, while y = 7 stays in.
bool BoardManager::DigCheckRangeOut(int x, int y) const {
    const int2 d = Delta();
    const int nx = x + d.x, ny = y + d.y;
    return nx < 0 || ny < 0 || nx > 8 || ny > 8;
}

// An index equal to the dig size still counts as inside: with heightDig 12, index 12 goes on and
// index 13 ends the scroll.
bool BoardManager::DigCheckLineDataIndexEnd() const {
    const MapData* m = MapData::main.get();
    if (!m) return false;
    switch (m->diggingScrollDirection) {
        case 1:
        case 2: return m->currentLineDataIndex > m->heightDig;
        case 3:
        case 4: return m->currentLineDataIndex > m->widthDig;
        default: return false;
    }
}

void BoardManager::DigAddUpLineDataIndex() {
    if (MapData::main) ++MapData::main->currentLineDataIndex;
}

// Empties the cell table and the level grid together so that they keep agreeing. The table is
// stored column by column: cell (2, 5) is entry 5 + 9 * 2 = 23. The Slot object itself is not
// destroyed here.
void BoardManager::DigDestroySlotData(int x, int y) {
    if (x < 0 || y < 0 || x > 8 || y > 8) return;
    slots[std::size_t(y + 9 * x)] = nullptr;
    if (!boardData) return;
    boardData->slots.Set(x, y, false);
    boardData->chips.Set(x, y, 0);
    boardData->blocks.Set(x, y, IBlockType::None);
    boardData->tunnel.Set(x, y, 0);
}

void BoardManager::DigDestroySlot(Slot* fromSlot, Slot* toSlot) {
    if (!fromSlot) return;
    if (toSlot && fromSlot->GetComponent<SlotGenerator>()) {
        // Generator drops are keyed by board position, and the leaving slot still carries its
        // position on the edge. The slot that slides into that place takes over the generator
        // role, or the drops listed there would be left without a generator.
        const auto key = std::make_pair(fromSlot->x, fromSlot->y);
        if ((dicGeneratorDrop.count(key) || dicGeneratorSpecialDrop.count(key)) && !toSlot->GetComponent<SlotGenerator>())
            toSlot->gameObject()->AddComponent<SlotGenerator>();
    }
    // A leaving cell with nothing behind it goes as well: it is already out of the cell table and
    // the level grid, and would otherwise stay on screen beyond the board's edge.
    boardfx::ReturnPooledBelow(fromSlot->transform());
    Destroy(fromSlot->gameObject());
}

Routine BoardManager::ProcessDigDestroySlot(int x, int y) {
    Ref<BoardManager> self(this);
    const int2 d = Delta();
    // Both slots are fetched before the data is cleared, because afterwards the table no longer
    // gives the leaving slot at this position.
    Ref<Slot> from = GetSlot(x, y);
    Ref<Slot> to = GetSlot(x - d.x, y - d.y);
    DigDestroySlotData(x, y);
    if (!from) co_return;
    const float t = StepTime();
    DOMove(from->transform(), GetSlotPosition(x + d.x, y + d.y), t).SetEase(std::string(StepEase()));
    co_await WaitForSeconds(t);
    // The board or the slot can be gone once the wait is over, so both references are tested
    // again.
    if (!self || !from) co_return;
    DigDestroySlot(from.get(), to.get());
}

Slot* BoardManager::DigCreateSlot(int x, int y) {
    // The place must already be vacated: a cell still marked in the level grid gives null, which
    // is why MoveSlot runs before this.
    if (!boardData || !MapData::main || !slotGroup || boardData->GetSlot(x, y)) return nullptr;
    MapData& m = *MapData::main;
    MapBoardData& b = *boardData;
    const int2 d = Delta();
    const int2 p = m.TransformXYConsiderCurrentLineDataIndex(x, y);
    GameObject* go = boardfx::MakeItem("SlotEmpty");
    if (!go) return nullptr;
    Slot* s = go->GetComponent<Slot>();
    if (!s) {
        Destroy(go);
        return nullptr;
    }
    go->name("Slot_" + std::to_string(x) + "x" + std::to_string(y));
    go->transform()->SetParent(slotGroup->transform(), false);
    const float W = float(b.width), H = float(b.height);
    // Starts one step behind its place, so that the tween in DigExecuteForLoopContents slides it
    // in. With H = 9 and a step of (0, 1), y = 0 starts at 68 * (-1 - 4) = -340, one 68-unit cell
    // short of -272, where y = 0 itself falls.
    go->transform()->localPosition({68.f * (float(x - d.x) - (W - 1) / 2.f), 68.f * (float(y - d.y) - (H - 1) / 2.f), 0});
    s->x = x;
    s->y = y;
    // The shade follows the dig-area coordinates. New lines enter at the same board coordinates
    // each time, so a parity taken from x and y would give neighbouring lines the same pattern.
    s->SetSlotBackground((p.x + p.y) % 2);
    b.rockCandyTile.Set(x, y, m.rockCandyTileDig.Get(p.x, p.y, 0));
    s->GenerateRockCandy(b.rockCandyTile.Get(x, y, 0));
    b.dropDirection.Set(x, y, m.dropDirectionDig.Get(p.x, p.y, DropDirection::Down));
    s->SetDropDirection(b.dropDirection.Get(x, y, DropDirection::Down));
    b.dropLock.Set(x, y, m.dropLockDig.Get(p.x, p.y, false));
    s->SetDropLock(b.dropLock.Get(x, y, false));
    s->Initialize();
    b.slots.Set(x, y, true);
    slots[std::size_t(y + 9 * x)] = s;
    MatchInputs::Note();
    return s;
}

void BoardManager::DigCreateBlock(int x, int y) {
    if (!MapData::main || !GetSlot(x, y)) return;
    const int2 p = MapData::main->TransformXYConsiderCurrentLineDataIndex(x, y);
    const IBlockType t = MapData::main->blocksDig.Get(p.x, p.y, IBlockType::None);
    if (boardData) boardData->blocks.Set(x, y, t);
    CompatibleCreateBlock(x, y, t);
}

void BoardManager::DigCreateChip(int x, int y) {
    if (!MapData::main) return;
    MapData& m = *MapData::main;
    const int2 p = m.TransformXYConsiderCurrentLineDataIndex(x, y);
    const IBlockType t = m.blocksDig.Get(p.x, p.y, IBlockType::None);
    const bool holding = MapData::IsBlockTypeIncludingChip(t);
    Slot* s = GetSlot(x, y);
    // Changes the level's dig data, not just the board: a block that cannot hold a piece, or a
    // place without a slot, becomes -1, and a block that holds one turns -1 into 0. Both writes
    // must precede the GetChipDig call.
    if (!s || (t != IBlockType::None && !holding)) m.chipsDig.Set(p.x, p.y, -1);
    if (holding && m.chipsDig.Get(p.x, p.y, 0) == -1) m.chipsDig.Set(p.x, p.y, 0);
    const int c = boardData ? boardData->GetChipDig(p.x, p.y) : 0;
    if (!s || c < 0 || c == 9 || c == 10 || !(t == IBlockType::None || holding)) return;
    if (Chip* chip = GetNewSimpleChip(x, y, s->Position())) {
        chip->transform()->localPosition({0, 0, 0});
        if (auto* simple = dynamic_cast<SimpleChip*>(chip)) simple->AttachOCCToken();
    }
}

void BoardManager::DigCreatePowerups(int x, int y) {
    if (!MapData::main || !GetSlot(x, y)) return;
    const int2 p = MapData::main->TransformXYConsiderCurrentLineDataIndex(x, y);
    const Powerup pw = MapData::main->powerUpsDig.Get(p.x, p.y, Powerup::None);
    if (int(pw) > 0) AddPowerup(x, y, pw, -1);
}

// Handles one cell of the step. A cell on the leading line only starts its own removal; any other
// moves one step on, and if it lay on the entering line its old place is refilled at once. The
// slot comes first in that refill, since block, piece and power-up are created only where GetSlot
// finds one.
void BoardManager::DigExecuteForLoopContents(int x, int y) {
    if (!MapData::main) return;
    if (DigCheckRangeOut(x, y)) {
        StartCoroutine(ProcessDigDestroySlot(x, y));
        return;
    }
    const int2 d = Delta();
    MoveSlot(x, y, x + d.x, y + d.y, StepTime(), StepEase());
    if (!MapData::main->DigCheckLastLine(x, y)) return;
    Slot* s = DigCreateSlot(x, y);
    DigCreateBlock(x, y);
    DigCreateChip(x, y);
    DigCreatePowerups(x, y);
    RefreshNearSlots();
    SlotGravity::Reshading();
    if (s) DOMove(s->transform(), GetSlotPosition(x, y), StepTime()).SetEase(std::string(StepEase()));
}

Routine BoardManager::ProcessDigBoard() {
    Ref<BoardManager> self(this);
    isProcessDigBoard = true;
    // The board is held for the slide: nothing falls, matches or is swapped while cells move.
    Ref<GameMain> gm = GM();
    if (gm) ++gm->animate;
    boardfx::PlaySfx(sfx::DigLine);
    const int dir = MapData::main ? MapData::main->diggingScrollDirection : 0;
    // Cells ahead must be handled before the cells behind them, so that each destination is empty
    // when its new slot arrives. Directions 1 and 3 therefore start from index 8 along their axis,
    // and the others from 0.
    switch (dir) {
        case 1:
            for (int x = 0; x < 9; ++x)
                for (int y = 8; y >= 0; --y) DigExecuteForLoopContents(x, y);
            break;
        case 3:
            for (int x = 8; x >= 0; --x)
                for (int y = 0; y < 9; ++y) DigExecuteForLoopContents(x, y);
            break;
        default:
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) DigExecuteForLoopContents(x, y);
            break;
    }
    co_await WaitForSeconds(StepTime());
    // Lowered before the test of the board, so that a board destroyed during the slide does not
    // leave GameMain's count raised.
    if (gm) --gm->animate;
    if (!self) co_return;
    RefreshNearSlots();
    BoardHooks::DisableGameCameraMasking();
    isProcessDigBoard = false;
}

Routine BoardManager::ProcessDigMoveNextLine() {
    Ref<BoardManager> self(this);
    if (isProcessDigBoard) co_return;
    co_await NextFrame{};
    if (!self || !MapData::main) co_return;
    // The index advances before anything is created, because the dig-area lookups depend on it. At
    // the end of the dig area it has already moved past the last line when the routine stops.
    DigAddUpLineDataIndex();
    if (DigCheckLineDataIndexEnd()) co_return;
    BoardHooks::EnableGameCameraMasking(1);
    co_await ProcessDigBoard();
    if (!self) co_return;
    // Each further line is a nested call awaited by this one. It passes the guard at the top only
    // because ProcessDigBoard has cleared isProcessDigBoard by now.
    if (GameMain* gm = GM(); gm && gm->CheckDiggingCondition()) co_await ProcessDigMoveNextLine();
}

}  // namespace zoble

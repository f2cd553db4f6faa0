// The milk road: milk runs from the entrance gate into every cell it can reach (rock candy and rail
// cells stop it), frees the rescue friends it meets, and once it reaches the exit gate with no friend
// left the board is finished and the level moves on to its next board.

#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/OtherBlocks.h"
#include "board/Slot.h"
#include "foundation/Utils.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/PlayBoardAccess.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {

bool IsDiagonal(Side s) { return s == Side::TopLeft || s == Side::TopRight || s == Side::BottomRight || s == Side::BottomLeft; }

bool BegunFilling(const Slot* s) { return s && s->isFillSweet; }

// Milk turns a corner only when one of the two straight cells beside that corner has begun filling.
bool DiagonalOpen(const Slot& s, Side side) {
    switch (side) {
        case Side::TopRight: return BegunFilling(s.Near(Side::Top)) || BegunFilling(s.Near(Side::Right));
        case Side::TopLeft: return BegunFilling(s.Near(Side::Top)) || BegunFilling(s.Near(Side::Left));
        case Side::BottomRight: return BegunFilling(s.Near(Side::Bottom)) || BegunFilling(s.Near(Side::Right));
        case Side::BottomLeft: return BegunFilling(s.Near(Side::Bottom)) || BegunFilling(s.Near(Side::Left));
        default: return true;
    }
}

bool Blocks(const Slot& s) { return s.IsExistRockCandy() || s.isRailRoad; }

int Index(int x, int y) { return y + MapData::MaxHeight * x; }

// BoardManager::GetSlot read in place: the road asks for every neighbour of every cell it reaches,
// every frame.
[[gnu::always_inline]] inline Slot* CellAt(const BoardManager& bm, int x, int y) {
    const MapBoardData* d = bm.boardData.get();
    if (!d || x < 0 || y < 0 || x >= d->width || y >= d->height || !d->slots.Get(x, y, false)) return nullptr;
    const int key = y + 9 * x;
    return key < BoardManager::kCells ? bm.slots[std::size_t(key)].get() : nullptr;
}

// Utils::SideOffsetX and SideOffsetY by Side.
constexpr int kOffsetX[9] = {0, 0, 0, 1, -1, 1, -1, 1, -1};
constexpr int kOffsetY[9] = {0, 1, -1, 0, 0, 1, 1, -1, -1};

}  // namespace

Routine GameMain::TansymoorRoutine() {
    co_await WaitForSeconds(0.6f);
    for (;;) {
        isChecked.fill(false);
        if (isConnectedTansymoor && isTurnResultEnd) co_await waitConnectedTansymoor();
        if (!isConnectedTansymoor) {
            BoardManager* bm = BoardManager::main.get();
            if (bm && bm->boardData && bm->slotGroup &&
                (CheckTansymoor(bm->boardData->gateEnterX, bm->boardData->gateEnterY) || RemainCheckTansymoor()))
                isConnectedTansymoor = true;
        }
        CheckRemainSlotHaveToFillMilk();
        co_await NextFrame{};
    }
}

bool GameMain::CheckTansymoor(int x, int y) {
    if (!isPlaying) return false;
    BoardManager* bm = BoardManager::main.get();
    if (!bm || !bm->boardData || x < 0 || y < 0 || x >= MapData::MaxWidth || y >= MapData::MaxHeight) return false;
    isChecked[std::size_t(Index(x, y))] = true;
    Slot* s = CellAt(*bm, x, y);
    if (!s || Blocks(*s)) return false;
    if (!s->IsFilledSweet) s->FillMilk();  // a full cell's fill is over
    if (BlockInterface* b = s->GetBlock())
        if (auto* friendBlock = dynamic_cast<RescueFriend*>(b)) friendBlock->Rescue();
    // Only a cell whose fill has gone on for a moment passes the milk on; the test of each neighbour
    // has no effect of its own, so a cell that does not pass it on leaves them all.
    if (s->IsEnableContinuousDiagonalFill()) {
        for (Side side : Utils::allSides) {
            const int nx = x + kOffsetX[int(side)], ny = y + kOffsetY[int(side)];
            if (nx < 0 || ny < 0 || nx >= MapData::MaxWidth || ny >= MapData::MaxHeight) continue;
            if (isChecked[std::size_t(Index(nx, ny))] || !s->Near(side) || !CellAt(*bm, nx, ny)) continue;
            if (IsDiagonal(side) && !DiagonalOpen(*s, side)) continue;
            if (s->IsEnableContinuousDiagonalFill() && CheckTansymoor(nx, ny)) return true;
        }
    }
    if (bm->boardData->IsExitPosition(x, y)) {
        if (!isConnectedOnlyTansymoor) {
            isConnectedOnlyTansymoor = true;
            // The goal panel's milk-road icon shows its check mark from now on.
            DecreaseCollect(int(CollectBlockType::TansymoorConnect), false);
        }
        return bm->remainRescueFriendInBoard == 0;
    }
    return false;
}

bool GameMain::RemainCheckTansymoor() {
    BoardManager* bm = BoardManager::main.get();
    if (!bm) return false;
    for (int i = 0; i < MapData::MaxWidth * MapData::MaxHeight; ++i) {
        if (isChecked[std::size_t(i)]) continue;
        const int x = i / MapData::MaxWidth, y = i % MapData::MaxWidth;
        Slot* s = CellAt(*bm, x, y);
        if (s && s->IsFilledSweet && CheckTansymoor(x, y)) return true;
    }
    return false;
}

bool GameMain::CheckRemainSlotHaveToFillMilk() {
    BoardManager* bm = BoardManager::main.get();
    if (!bm) return true;
    bool filled = false;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            Slot* s = CellAt(*bm, x, y);
            if (!s || s->IsFilledSweet || Blocks(*s)) continue;
            for (Side side : Utils::allSides) {
                const Slot* n = s->Near(side);
                if (!n || !n->IsFilledSweet || (IsDiagonal(side) && !DiagonalOpen(*s, side))) continue;
                s->FillMilk();
                filled = true;
                break;
            }
        }
    // Without a fill the scan above changed nothing and found no open cell beside a full one, which is
    // what the scan below looks for.
    if (!filled) return true;
    for (int x = 0; x < MapData::MaxWidth; ++x)
        for (int y = 0; y < MapData::MaxHeight; ++y) {
            Slot* s = CellAt(*bm, x, y);
            if (!s || s->IsFilledSweet || Blocks(*s)) continue;
            for (Side side : Utils::straightSides)
                if (const Slot* n = s->Near(side); n && n->IsFilledSweet) return false;
        }
    return true;
}

Routine GameMain::waitConnectedTansymoor() {
    if (playaccess::LevelTarget() != GoalTarget::Tansymoor) co_return;
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    while (!(CheckRemainSlotHaveToFillMilk() && IsCompletedThrowCollectItem())) co_await NextFrame{};
    if (!isConnectedTansymoor) co_return;
    // A level decided meanwhile (its goals met on this board) stays on the board it was decided on.
    if (isGameResult) co_return;
    if (BoardManager* bm = BoardManager::main.get()) co_await bm->GoNextMapOrClear();
    isConnectedOnlyTansymoor = false;
    isConnectedTansymoor = false;
}

void GameMain::OnNextBoardBuilt() {
    // The panel's rescue icon counts the friends on the board in play, which is now the new one.
    const int kind = int(CollectBlockType::RescueFriend);
    PlayHost::Get().UpdateCollect(kind, countOfEachTargetCount[kind]);
}

}  // namespace zoble

// The moving parts of the board in the turn-end phase: rails shift what they carry one cell along
// their loop, moving cell groups slide between their two places, rotating groups turn a quarter.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/MatchInputs.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapDataRecords.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// A piece or obstacle held across frames, with the spawn generation it had when taken: pooled objects
// are handed out again as other pieces, and a recycled one must not be moved or turned.
struct Held {
    // A weak handle paired with the spawn count read at the moment of taking; neither part keeps
    // the object alive, so `get()` must be asked again after each wait.
    Ref<GameObject> obj;
    int generation = 0;
    Held() = default;
    explicit Held(GameObject* o) : obj(o), generation(o ? o->spawnGeneration() : 0) {}
    // Null both when the object is gone and when its spawn generation has moved on. A piece taken
    // at generation 3 and handed out again as generation 4 no longer matches.
    GameObject* get() const {
        GameObject* o = obj.get();
        return o && o->spawnGeneration() == generation ? o : nullptr;
    }
};

// Slides an object to a world position (the tween library's default ease), leaving it alone once it
// was recycled.
void SlideTo(GameObject* obj, Vector3 to, float duration) {
    if (!obj) return;
    Transform* t = obj->transform();
    const Held h(obj);
    // An earlier tween on this transform would go on writing positions against the new one.
    // `SetTarget(t)` below files the new tween under the same key, so that the next `Kill` finds
    // it.
    DOTween::Kill(t);
    // Getter and setter each carry their own copy of the handle, because the tween runs on after
    // this function returns. The zero vector returned for a recycled object does no harm: the
    // setter then writes nothing.
    DOTween::To(std::function<Vector3()>([h] {
                    GameObject* o = h.get();
                    return o ? o->transform()->position() : Vector3{};
                }),
                std::function<void(Vector3)>([h](Vector3 v) {
                    if (GameObject* o = h.get()) o->transform()->position(v);
                }),
                to, duration)
        .SetTarget(t);
}

// What one rail cell carries.
struct RailLoad {
    Chip* chip = nullptr;
    BlockInterface* block = nullptr;
    // The gravity flag travels with the load, so a cell takes over the flag of the cell before it
    // on the rail.
    bool gravity = true;
};

// Where carried things appear when they pass a rail jump: beside the exit cell, on the side its rail
// picture names, so they slide in from there.
Vector3 RailEntryPosition(const BoardManager& bm, const Slot& cur) {
    // A picture number outside the cases, or no board data, leaves both offsets at 0, and the load
    // then appears on the exit cell itself. With picture 1 at cell (4, 2) it appears at the
    // position of (3, 2) and slides right.
    const int image = bm.boardData ? bm.boardData->railImage.Get(cur.x, cur.y, 0) : 0;
    int dx = 0, dy = 0;
    switch (image) {
        case 1: case 6: case 11: dx = -1; break;
        case 2: case 8: case 9: dx = 1; break;
        case 3: case 7: case 10: dy = 1; break;
        case 4: case 5: case 12: dy = -1; break;
        default: break;
    }
    return bm.GetSlotPosition(cur.x + dx, cur.y + dy);
}

bool RescueGoalOpen(const GameMain& gm) {
    return gm.countOfEachTargetCount[std::size_t(CollectBlockType::RescueGingerMan)] > 0;
}

// Scans the whole board, since a moved or turned group can change what lies on many cells at once.
// Once the rescue counter is at 0 the scan is skipped.
void CheckRescueEverywhere(GameMain& gm, const BoardManager& bm) {
    if (!RescueGoalOpen(gm) || !bm.boardData) return;
    for (int x = 0; x < bm.boardData->width; ++x)
        for (int y = 0; y < bm.boardData->height; ++y) gm.CheckRescueGingerMan(x, y);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rails

std::vector<Slot*> GameMain::GetRailPath(Slot* start) {
    // A null start gives an empty path. The search through the cells already taken is what ends a
    // rail such as A, B, C, B: it yields A, B, C instead of running for ever.
    std::vector<Slot*> path;
    // A loop returns to its start; a chain that ends, breaks off at a missing cell or runs into a loop
    // without its start stops at its last new cell.
    for (Slot* c = start; c;) {
        path.push_back(c);
        Slot* n = c->railNextSlot.get();
        if (!n || n == start || std::find(path.begin(), path.end(), n) != path.end()) break;
        c = n;
    }
    return path;
}

void GameMain::ShiftRail(BoardManager& bm, Slot* start) {
    std::vector<Slot*> path = GetRailPath(start);
    const std::size_t n = path.size();
    // Covers the empty path as well as a lone cell, which has no neighbour to take a load from.
    if (n < 2) return;
    std::vector<RailLoad> load(n);
    // All loads are read before any cell is written. Reading them during the shift would pick up
    // the piece just moved in and drag it along the whole rail.
    for (std::size_t i = 0; i < n; ++i) load[i] = {path[i]->GetChip(), path[i]->GetBlock(), path[i]->gravity};
    // Every cell takes what the cell before it carried; the start takes the last cell's load, so the
    // loop turns by one and no piece is lost or held by two cells (an open chain turns the same way).
    for (std::size_t k = 1; k <= n; ++k) {
        // With four cells, k runs 1, 2, 3, 4 and i becomes 1, 2, 3, 0, so the last round gives the
        // start cell the load of path[3].
        const std::size_t i = k % n;
        Slot* cur = path[i];
        Slot* prev = path[k - 1];
        const RailLoad& carried = load[k - 1];
        // The block's link back to its cell is set by hand, next to the cell's link to the block;
        // the two must agree. Null loads are passed on too, so an empty place moves along the rail
        // like a piece.
        if (carried.block) carried.block->slot = cur;
        cur->SetChip(carried.chip);
        cur->SetBlock(carried.block);
        cur->gravity = carried.gravity;
        const Vector3 target = cur->Position();
        // Neighbouring cells differ by 1 in total, so a larger sum is a jump: (2, 3) to (6, 3)
        // gives 4. The step from the last cell back to the start is tested in the same way. The
        // load is put at the entry place before its slide is started, otherwise it would glide
        // across the board.
        if (std::abs(cur->x - prev->x) + std::abs(cur->y - prev->y) > 1) {
            const Vector3 entry = RailEntryPosition(bm, *cur);
            if (carried.chip) carried.chip->transform()->position(entry);
            if (carried.block) carried.block->transform()->position(entry);
        }
        if (carried.chip) SlideTo(carried.chip->gameObject(), target, MoveRailAnimationDuration);
        if (carried.block) SlideTo(carried.block->gameObject(), target, MoveRailAnimationDuration);
    }
}

Routine GameMain::DoMoveRailBoard() {
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    // A raised `animate` keeps matching and new falls away while cells and pieces disagree on
    // screen. It is paired with the decrement below, with no exit in between.
    ++animate;
    HoldDropLock();
    if (BoardManager* bm = BoardManager::main.get()) {
        const std::vector<Ref<Slot>> starts = bm->listRailStartSlot;
        for (const Ref<Slot>& s : starts)
            if (Slot* start = s.get()) ShiftRail(*bm, start);
    }
    // Same length as the slides started in `ShiftRail`, so the lock is held until the pieces have
    // arrived.
    co_await WaitForSeconds(MoveRailAnimationDuration);
    SlotGravity::Reshading();
    // Must come before the last wait: `CanIWait` needs `animate` at 0, and the routine would
    // otherwise wait for itself. That wait lets falls and matches set off by the shift settle
    // before the caller goes on.
    --animate;
    ReleaseDropLock();
    // Once the level is decided play stays off.
    if (isGameResult) isPlaying = false;
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
}

// ---------------------------------------------------------------------------------------------
// Moving groups

std::vector<GameMain::FromToCoordinate> GameMain::GetMovingPathEachSlot(const MapDataMovingSlot& g) {
    // `startX`, `startY` name the left column and the top row of the group. On the way back the
    // two ends are swapped, and the rest of the calculation stays the same.
    int fx = g.startX, fy = g.startY, tx = g.targetX, ty = g.targetY;
    if (g.isMoveReverse()) {
        std::swap(fx, tx);
        std::swap(fy, ty);
    }
    const int dx = tx - fx, dy = ty - fy;
    std::vector<FromToCoordinate> out;
    out.reserve(std::size_t(std::max(0, g.width * g.height)));
    for (int col = 0; col < g.width; ++col)
        for (int row = 0; row < g.height; ++row) {
            FromToCoordinate c;
            // The leading edge goes first, so each cell enters a place that is outside the group
            // or already left. A group 2 wide and 1 high going from (3, 5) to (4, 5) gives (4, 5)
            // to (5, 5), then (3, 5) to (4, 5); the reverse order would run into the cell still
            // standing at (4, 5).
            c.FromX = dx <= 0 ? fx + col : fx + g.width - 1 - col;
            c.FromY = dy >= 0 ? fy - row : fy - g.height + 1 + row;
            c.ToX = c.FromX + dx;
            c.ToY = c.FromY + dy;
            out.push_back(c);
        }
    return out;
}

// Slides the cells through `BoardManager::MoveSlot` and records each step in
// `moveGeneratorPosition`; after the slide the generator tables are re-keyed from that record, in
// the same order.
Routine GameMain::DoMoveBoard(bool firstMove) {
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    // The level can be decided during the wait, so this is asked after it. Both early exits come
    // before `animate` and the drop lock are taken and have nothing to give back.
    if (isGameResult) co_return;
    BoardManager* bm = BoardManager::main.get();
    if (!bm || !bm->boardData) co_return;
    ++animate;
    HoldDropLock();
    moveGeneratorPosition.clear();
    // The copied list lives in the routine's frame across the wait; the raw pointers in `moved`
    // are taken from it.
    const auto groups = bm->boardData->listMovingSlot;
    std::vector<MapDataMovingSlot*> moved;
    for (const auto& g : groups) {
        if (!g || !(g->IsTriggerOnGamePlay() || firstMove)) continue;
        moved.push_back(g.get());
        PlayHost::Get().PlaySound("GameBoardMove");
        for (const FromToCoordinate& c : GetMovingPathEachSlot(*g)) {
            // Each call overwrites the wait time, so the wait below lasts as long as the last
            // moved cell reported. It is used only if some cell moved, never with a value left
            // from an earlier turn.
            waitingTimeOfMoveBoard =
                bm->MoveSlot(c.FromX, c.FromY, c.ToX, c.ToY, waitingTimeMovingBoardByOne, "OutQuad");
            moveGeneratorPosition.emplace_back(BoardPosition(c.FromX, c.FromY), BoardPosition(c.ToX, c.ToY));
        }
    }
    if (!moveGeneratorPosition.empty()) {
        bm->OffBoardOutline();
        co_await WaitForSeconds(waitingTimeOfMoveBoard);
        // The board manager may have gone during the wait, so the pointer is fetched again. The
        // counter and the lock are given back further down in either case.
        bm = BoardManager::main.get();
        if (bm && bm->boardData) {
            bm->DrawBoardOutline();
            bm->FadeBoardOutline(true);
            for (MapDataMovingSlot* g : moved) {
                g->MoveEndGamePlay();
                bm->DrawMovingSlotOutlineEffect(*g);
            }
            // The recorded order matters here too. When the entry of (3, 5) arrives at (4, 5), the
            // one that stood there has already gone on to (5, 5); in reverse order the two would
            // meet on one key.
            for (const auto& [from, to] : moveGeneratorPosition) {
                const auto fk = std::make_pair(from.x, from.y), tk = std::make_pair(to.x, to.y);
                // `bringDownGenerator` is indexed directly and needs the range 0 to 8; the two
                // maps below take any key.
                auto inside = [](const BoardPosition& p) { return p.x >= 0 && p.x < 9 && p.y >= 0 && p.y < 9; };
                if (inside(from) && inside(to) && bm->bringDownGenerator[std::size_t(from.x)][std::size_t(from.y)]) {
                    bm->bringDownGenerator[std::size_t(to.x)][std::size_t(to.y)] = true;
                    bm->bringDownGenerator[std::size_t(from.x)][std::size_t(from.y)] = false;
                }
                // An entry moves only if the destination key is free, so an existing one is not
                // overwritten. The value is taken out before `erase`, which makes the iterator
                // invalid.
                if (auto it = bm->dicGeneratorDrop.find(fk);
                    it != bm->dicGeneratorDrop.end() && !bm->dicGeneratorDrop.count(tk)) {
                    auto drop = it->second;
                    bm->dicGeneratorDrop.erase(it);
                    bm->dicGeneratorDrop[tk] = std::move(drop);
                }
                if (auto it = bm->dicGeneratorSpecialDrop.find(fk);
                    it != bm->dicGeneratorSpecialDrop.end() && !bm->dicGeneratorSpecialDrop.count(tk)) {
                    auto drop = it->second;
                    bm->dicGeneratorSpecialDrop.erase(it);
                    bm->dicGeneratorSpecialDrop[tk] = std::move(drop);
                }
            }
            bm->RefreshNearSlots();
            CheckRescueEverywhere(*this, *bm);
        }
    }
    --animate;
    ReleaseDropLock();
    if (isGameResult) isPlaying = false;
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
}

// ---------------------------------------------------------------------------------------------
// Rotating groups

std::vector<GameMain::FromToCoordinate> GameMain::GetRotationPath(const MapDataRotationSlot& g) {
    // The square's left column and top row.
    const int sx = g.centerX - g.size / 2;
    // Size 3 around (4, 4) covers columns 3 to 5 and rows 3 to 5. Size 2 with `isGrid` covers 3 to
    // 4 both ways: the centre is then a corner between cells, and the top row lies one lower.
    const int ty = g.centerY + g.size / 2 - (g.isGrid ? 1 : 0);
    const int n = g.size;
    std::vector<FromToCoordinate> out;
    out.reserve(std::size_t(std::max(0, n * n)));
    if (g.isClockwork) {
        // For size 3 around (4, 4) the first step takes the bottom left cell (3, 3) to the top
        // left (3, 5), and f = i = 1 leaves the middle where it is. The other branch starts by
        // taking the top right cell to the top left.
        for (int f = 0; f < n; ++f)
            for (int i = 0; i < n; ++i) out.push_back({sx + i, ty - n + 1 + f, sx + f, ty - i});
    } else {
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) out.push_back({sx + n - 1 - j, ty - i, sx + i, ty - j});
    }
    return out;
}

Routine GameMain::DoRotationBoard(bool firstMove) {
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
    if (!isGameResult) {
        if (BoardManager* bm = BoardManager::main.get(); bm && bm->boardData) {
            const auto groups = bm->boardData->listRotationSlot;
            // Each group's routine raises `animate` for itself and lowers it at its end, so the
            // wait after the loop lasts until the last of them is done.
            for (const auto& g : groups)
                if (g) StartCoroutine(DoRotationBoardEachBoard(g, firstMove));
        }
    }
    co_await WaitHeld([this] { return CanIWait(); }, 0.1f);
}

// The record is taken by value as a shared pointer, which keeps it alive through the waits; it is
// still used after the last one.
Routine GameMain::DoRotationBoardEachBoard(std::shared_ptr<MapDataRotationSlot> group, bool firstMove) {
    if (!group || !(group->IsTriggerOnGamePlay() || firstMove)) co_return;
    BoardManager* bm = BoardManager::main.get();
    if (!bm || !bm->boardData || !bm->slotGroup) co_return;
    ++animate;
    isPlaying = false;
    // This reference does not keep the board data alive. After the waits it may be written through
    // only once the address has been compared with the current board's data.
    MapBoardData& d = *bm->boardData;
    const MapDataRotationSlot& g = *group;

    GameObject* center = GameObject::Create("rotation_center", bm->slotGroup->transform());
    Vector3 cpos = bm->GetSlotPosition(g.centerX, g.centerY);
    // Moves the pivot back by half a cell on both axes. A size 2 square over cells 3 to 4 turns
    // around 3.5, not around the middle of cell 4.
    if (g.isGrid) cpos -= (bm->GetSlotPosition(1, 1) - bm->GetSlotPosition(0, 0)) * 0.5f;
    center->transform()->position(cpos);
    Ref<GameObject> centerRef = center;
    PlayHost::Get().PlaySoundCapped("GameBoardRotate");
    // 270 degrees about z ends at the same angle as a quarter turn clockwise, matching the cell
    // order from `GetRotationPath`.
    const float targetZ = g.isClockwork ? 270.f : 90.f;

    // A turning cell with its new coordinates, and the piece and obstacle it held when the turn
    // began.
    struct Carried {
        Ref<Slot> slot;
        int x = 0, y = 0;
        Held chip, block;
    };
    // Piece and obstacle codes of the level data under their new cell. They are written back after
    // the turn: writing (3, 5) while collecting would destroy its code before it had been read for
    // its own move.
    struct Remembered {
        int x = 0, y = 0, chip = 0;
        IBlockType block = IBlockType::None;
    };
    std::vector<Carried> carried;
    std::vector<Remembered> remembered;
    // Column by column: cell (4, 2) has index 2 + 9 * 4 = 38. The formula is valid only for
    // coordinates that pass `inTable`.
    auto key = [](int x, int y) { return std::size_t(y + 9 * x); };
    auto inTable = [](int x, int y) { return x >= 0 && x < 9 && y >= 0 && y < 9; };
    for (const FromToCoordinate& c : GetRotationPath(g)) {
        if (!inTable(c.FromX, c.FromY) || !inTable(c.ToX, c.ToY)) continue;
        Slot* s = bm->slots[key(c.FromX, c.FromY)].get();
        if (!s || !d.slots.Get(c.FromX, c.FromY, false)) {
            d.slots.Set(c.ToX, c.ToY, false);
            continue;
        }
        s->x = c.ToX;
        s->y = c.ToY;
        // Keeps the world position, so nothing jumps when the pivot takes the cell over.
        s->transform()->SetParent(center->transform(), true);
        Carried k;
        k.slot = s;
        k.x = c.ToX;
        k.y = c.ToY;
        if (Chip* ch = s->GetChip()) k.chip = Held(ch->gameObject());
        if (BlockInterface* b = s->GetBlock()) k.block = Held(b->gameObject());
        carried.push_back(k);
        d.slots.Set(c.ToX, c.ToY, true);
        MatchInputs::Note();
        remembered.push_back({c.ToX, c.ToY, d.chips.Get(c.FromX, c.FromY, 0),
                              d.blocks.Get(c.FromX, c.FromY, IBlockType::None)});
        // The old entry is emptied now, the new one filled after the turn; filling it here could
        // overwrite a cell not yet picked up. While the square turns, the table therefore has no
        // entry for the carried cells.
        bm->slots[key(c.FromX, c.FromY)] = nullptr;
    }

    bm->FadeBoardOutline(false);
    // Only sprites on "Default" are raised over the rest of the board; those on other layers keep
    // their place.
    for (SpriteRenderer* r : center->GetComponentsInChildren<SpriteRenderer>(true))
        if (r->sortingLayerName() == "Default") r->sortingLayerName("GameEffect");
    // Each stage waits for its tween; a done flag shared with the tween outlives this routine if the
    // board goes away meanwhile.
    auto done = std::make_shared<bool>(false);
    // Each stage gets a fresh flag, so the wait that follows cannot see the finished flag of the
    // stage before.
    auto stage = [&done](Tween t) {
        done = std::make_shared<bool>(false);
        std::shared_ptr<bool> flag = done;
        t.OnComplete([flag] { *flag = true; });
    };
    stage(DOScale(center->transform(), 1.2f, 0.24f).SetEase(engine::Ease::OutBack));
    {
        // The bare pointer stays valid because `done` holds the flag until the next stage replaces
        // it, which happens after this wait. The second condition ends the wait if the pivot is
        // destroyed and its tween can no longer report.
        bool* flag = done.get();
        WaitUntil w([flag, &centerRef] { return *flag || !centerRef; });
        co_await w;
    }
    if (centerRef) stage(DORotate(centerRef->transform(), Vector3{0, 0, targetZ}, RoationBoardAnimationDuration));
    // Pieces and obstacles stay upright while the square turns: each turns back by the square's own
    // angle with the same time and ease, so in every frame the two cancel, whichever is applied first.
    for (const Carried& k : carried)
        for (GameObject* o : {k.chip.get(), k.block.get()})
            if (o) DOLocalRotate(o->transform(), Vector3{0, 0, -targetZ}, RoationBoardAnimationDuration);
    {
        bool* flag = done.get();
        WaitUntil w([flag, &centerRef] { return *flag || !centerRef; });
        co_await w;
    }
    // With its delay this stage takes 0.34 seconds. Together with 0.24 for the swelling and 0.5
    // for the default turn that makes about 1.08 seconds, before the closing pause of 0.2.
    if (centerRef) stage(DOScale(centerRef->transform(), 1.f, 0.24f).SetDelay(0.1f));
    {
        bool* flag = done.get();
        WaitUntil w([flag, &centerRef] { return *flag || !centerRef; });
        co_await w;
    }
    if (centerRef)
        for (SpriteRenderer* r : centerRef->GetComponentsInChildren<SpriteRenderer>(true))
            if (r->sortingLayerName() == "GameEffect") r->sortingLayerName("Default");

    bm = BoardManager::main.get();
    // Another board may have been built during the waits; the results belong only to the one the
    // turn began on.
    if (bm && bm->boardData && bm->boardData.get() == &d) {
        for (const Remembered& r : remembered) {
            d.chips.Set(r.x, r.y, r.chip);
            d.blocks.Set(r.x, r.y, r.block);
        }
        for (const Carried& k : carried) {
            Slot* s = k.slot.get();
            if (!s) continue;
            bm->slots[key(k.x, k.y)] = s;
            MatchInputs::Note();
            const BoardPosition pos(k.x, k.y);
            // Generators stay with the board position and do not turn with the cell. The component
            // is switched on or off by what the level data holds for the new position.
            const bool isGenerator =
                d.dicGeneratorDropBlock.Find(pos) != nullptr || d.dicGeneratorSpecialDropBlock.Find(pos) != nullptr;
            SlotGenerator* gen = s->GetComponent<SlotGenerator>();
            if (isGenerator) {
                // A component switched off by an earlier turn is used again; a new one is added
                // only to a cell that has none.
                if (!gen) gen = s->gameObject()->AddComponent<SlotGenerator>();
                gen->enabled(true);
                gen->slot = s;
                gen->slotForChip = s->slotForChip;
                s->generator = true;
            } else if (gen) {
                gen->enabled(false);
                s->generator = false;
            }
            Transform* t = s->transform();
            // The cell goes back under the board's group before the pivot is destroyed below.
            if (bm->slotGroup) t->SetParent(bm->slotGroup->transform(), true);
            Vector3 lp = t->localPosition();
            // Turning and scaling leave small fractions, such as 69.9999 for 70, which would add
            // up from turn to turn. Only x and y are rounded; z keeps the drawing depth.
            t->localPosition({std::nearbyint(lp.x), std::nearbyint(lp.y), lp.z});
            t->localEulerAngles({0, 0, 0});
            // The cell's own angle has just gone back to 0, so the piece's counter-turn has
            // nothing left to cancel and would show as a tilt. Its tween is stopped first, or it
            // could write the angle once more.
            for (GameObject* o : {k.chip.get(), k.block.get()})
                if (o) {
                    DOTween::Kill(o->transform());
                    o->transform()->localEulerAngles({0, 0, 0});
                }
        }
        bm->DrawBoardOutline();
        bm->FadeBoardOutline(true);
        group->ClearEffects();
        bm->DrawRotationSlotOutlineEffect(*group);
        bm->RefreshNearSlots();
    }
    // Stands outside the board test, so the pivot is removed even when the board has changed
    // meanwhile.
    if (GameObject* c = centerRef.get()) Destroy(c);
    if (bm) CheckRescueEverywhere(*this, *bm);
    co_await WaitForSeconds(0.2f);
    group->MoveEndGamePlay();
    // Reached on each path after the increment; `DoRotationBoard` waits for this. Play is switched
    // on again only while the level is undecided.
    --animate;
    if (!isGameResult) isPlaying = true;
}

}  // namespace zoble

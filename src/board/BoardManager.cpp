/*
 * Builds the board of cells for the current map, tears it down again, answers cell lookups,
 * applies crushes and scores, and makes the chips that fill the cells. CreateBoard drives
 * construction: the cells come first, then blocks, walls and drop walls, then chips, and powerups
 * last, because later steps find cells through GetSlot and replace what earlier ones placed. The
 * steps share boardData, the level's description, and slots, a 9 by 9 array indexed by y + 9 * x.
 * During play SlotCrush is the entry for a hit on a cell: it scores and destroys the chip, then
 * hands over to BlockCrush for the block. The chip factories go through MakeChip, which spawns a
 * pooled object and attaches it to its cell.
 */
#include "board/BoardManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/MatchInputs.h"
#include "board/ScoreEffect.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "play/ScoreManager.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// Joins prefix and coordinates, so CellName("Slot_", 3, 4) gives "Slot_3x4". The object names and
// the fall-circle warning both use this form.
std::string CellName(const char* prefix, int x, int y) {
    return std::string(prefix) + std::to_string(x) + "x" + std::to_string(y);
}

// Can be null when no game is running, so callers test the result before using it.
GameMain* GM() { return GameMain::main.get(); }

}  // namespace

void BoardManager::Awake() {
    // Wall::Initialize and the special drop hook reach the board through this static reference, so
    // it has to be set before either runs.
    main = this;
    for (int i = 0; i < 18; ++i) PrefabBoardOutlines[std::size_t(i)] = "BoardOutline_" + std::to_string(i);
}

void BoardManager::OnDestroy() {
    // Clears the reference only while it still points here; a manager that registered itself later
    // keeps its place.
    if (main.get() == this) main = nullptr;
}

// With no map loaded the target falls back to Score, so callers need no null test of their own.
GoalTarget BoardManager::Target() const { return MapData::main ? MapData::main->target : GoalTarget::Score; }

// ---------------------------------------------------------------- construction

void BoardManager::StartBoard() {
    // Has to be reset before CreateBoard, which reads the index to decide whether the whole game
    // state is reset.
    CurrentMapIndex = 0;
    CreateBoard();
}

void BoardManager::CreateBoard() {
    // The old board goes before the data is checked, so a missing map or board leaves an empty
    // board rather than a stale one.
    RemoveBoard();
    if (!MapData::main) return;
    boardData = MapData::main->CurrentMapBoardData();
    if (!boardData) return;
    boardData->InitForGamePlay();
    GameMain::ResetBoard();
    // ResetBoard runs for each board built, but the full reset only for the first map, so moving
    // on to a later map does not go through Reset again.
    if (CurrentMapIndex == 0) GameMain::Reset();
    // Must precede the other Generate steps: they attach their pieces to cells found with GetSlot,
    // which answers null until the cells are registered.
    GenerateSlots();
    GenerateBlocks();
    SetYarnBlocks();
    RefreshTunnelWall();
    GenerateWalls();
    GenerateDropWalls();
    // Runs after the drop walls are set, because a drop wall ends a fall path and may already open
    // what would otherwise be a circle.
    BreakFallCircles();
    GenerateChips();
    // Follows GenerateChips because AddPowerup takes the colour of the chip already in the cell
    // and then replaces that chip.
    GeneratePowerups();
    SetRailSlot();
    switch (Target()) {
        case GoalTarget::Tansymoor: GenerateTansymoorGate(); break;
        case GoalTarget::Jelly: GenerateJelly(); break;
        case GoalTarget::CollectCracker: GenerateMilkTileFirst(); break;
        default: break;
    }
    if (MapData::main->GetRescueGingerManCount() >= 1) GenerateRescueGingerMan();
    if (Target() == GoalTarget::Digging && BoardHooks::initGameCameraMasking) BoardHooks::initGameCameraMasking(1);
    DrawTutorialOutlineEffect();
    if (GameMain* gm = GM()) {
        gm->enabled(true);
        ++gm->eventCount;
    }
}

void BoardManager::RemoveBoard() {
    RemoveTutorialOutlineEffect();
    listRailStartSlot.clear();
    if (slotGroup) {
        // The cells live on to the end of the frame, and a board built in the same frame takes the
        // same pieces from the pool: unlink them now, so none of them can take a piece of the new one.
        for (auto& ref : slots)
            if (Slot* s = ref.get()) {
                if (s->slotForChip) s->slotForChip->chip = nullptr;
                s->nearSlot.fill(nullptr);
                GravityInputs::Changed();
                s->gravity = false;
            }
        // Pooled pieces go back to their pools before the group is destroyed; one still hanging
        // under the group would be destroyed along with it.
        boardfx::DespawnAll(poolname::GameEffect);
        boardfx::DespawnAll(poolname::Blocks);
        Destroy(slotGroup.get());
        slotGroup = nullptr;
    }
    if (rescueGingerManGroup) {
        Destroy(rescueGingerManGroup.get());
        rescueGingerManGroup = nullptr;
    }
    // Cleared outside the test for slotGroup, so the array is empty after this call even when
    // there was no group to destroy.
    slots.fill(nullptr);
    BoardOutlineGroup = nullptr;
}

void BoardManager::GenerateSlots() {
    MapBoardData& d = *boardData;
    // The slots array has a fixed stride of 9, so larger sizes in the data are cut to 9 here.
    const int W = std::clamp(d.width, 0, 9), H = std::clamp(d.height, 0, 9);
    GameObject* root = GameObject::Create("Slots", transform());
    slotGroup = root;
    root->transform()->position(BoardHooks::BoardPosition());

    // Centring: the root moves half a pitch down when the board's rows of cells are even in number,
    // and half a pitch toward the side with more empty columns when the empty columns differ by an
    // odd number, so every shape sits in the middle of the panel.
    int top = -1, bottom = H;
    // Finds the lowest and highest row holding a cell. With no cell at all, top stays -1 and the
    // vertical shift below is skipped.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (d.GetSlot(x, y)) {
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    // L counts the empty columns on the left and T those on the right. Both start at W, so a board
    // without cells has a difference of 0 and does not shift sideways.
    int L = W, T = W;
    for (int x = 0; x < W; ++x) {
        bool any = false;
        for (int y = 0; y < H; ++y) any = any || d.GetSlot(x, y);
        if (any) {
            L = x;
            break;
        }
    }
    // Scans from the right edge: with W = 9 and the last used column 6, T becomes 2.
    for (int x = W - 1; x >= 0; --x) {
        bool any = false;
        for (int y = 0; y < H; ++y) any = any || d.GetSlot(x, y);
        if (any) {
            T = W - 1 - x;
            break;
        }
    }
    Vector3 p = root->transform()->position();
    if (top >= 0) {
        // Empty rows below and above: the same rule as the columns.
        const int B = bottom, A = H - 1 - top;
        // 34 is half the 68 pitch. With H = 9 and rows 0 to 7 in use, B = 0 and A = 1, so the
        // difference is odd and the root moves up by 34, toward the empty row.
        if (std::abs(A - B) % 2 == 1) p.y += (B > A ? -34.f : 34.f);
    }
    // The same rule sideways: with only column 0 empty, L = 1 and T = 0, so the root moves 34 to
    // the left.
    if (std::abs(T - L) % 2 == 1) p.x += (L > T ? -34.f : 34.f);
    root->transform()->position(p);

    // Both tables belong to the previous board until cleared. They are refilled with (x, y) pairs
    // as keys, which the cell loop below uses for its lookups.
    dicGeneratorDrop.clear();
    dicGeneratorSpecialDrop.clear();
    for (auto& [pos, rec] : d.dicGeneratorDropBlock) dicGeneratorDrop[{pos.x, pos.y}] = rec;
    for (auto& [pos, rec] : d.dicGeneratorSpecialDropBlock) dicGeneratorSpecialDrop[{pos.x, pos.y}] = rec;
    // The level model brings a missing colour into the weighted lists of the board in play.
    MapData::hooks.specialDropListsInUse = [] {
        std::vector<std::shared_ptr<MapDataGeneratorSpecialDrop>> lists;
        // Looks the manager up at call time instead of capturing it, so the hook stays usable
        // after this manager is gone and then returns an empty list.
        if (BoardManager* b = BoardManager::main.get())
            for (auto& [pos, rec] : b->dicGeneratorSpecialDrop) lists.push_back(rec);
        return lists;
    };
    for (auto& col : bringDownGenerator) col.fill(false);
    slots.fill(nullptr);

    const GoalTarget target = Target();
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            // For the digging goal each hole in the map becomes a real cell holding a DiggingBlank
            // block, written into the board data so that GetSlot accepts it from now on. The
            // centring above has already used the original shape.
            if (target == GoalTarget::Digging && !d.GetSlot(x, y)) {
                d.slots.Set(x, y, true);
                d.blocks.Set(x, y, IBlockType::DiggingBlank);
            }
            if (!d.GetSlot(x, y)) continue;
            // Cell centres are spread evenly around the root: with W = 9, column 0 lies at -272,
            // column 4 at 0 and column 8 at 272.
            Vector3 local{68.f * (float(x) - float(W - 1) / 2.f), 68.f * (float(y) - float(H - 1) / 2.f), 0};
            const bool rail = d.rail.Get(x, y, false);
            GameObject* go = boardfx::MakeItem(rail ? "SlotEmptyRail" : "SlotEmpty");
            // A cell whose object cannot be made stays null in slots, so GetSlot returns null for
            // it although the data lists the cell.
            if (!go) continue;
            go->name(CellName("Slot_", x, y));
            go->transform()->SetParent(root->transform(), false);
            go->transform()->localPosition(local);
            Slot* s = go->GetComponent<Slot>();
            if (!s) {
                Destroy(go);
                continue;
            }
            s->x = x;
            s->y = y;
            if (!rail) {
                // The parity of x + y alternates the two backgrounds like a chessboard. Rail cells
                // skip both this and the rock candy.
                s->SetSlotBackground((x + y) % 2);
                s->GenerateRockCandy(d.rockCandyTile.Get(x, y, 0));
            }
            s->SetDropDirection(d.dropDirection.Get(x, y, DropDirection::Down));
            s->SetDropLock(d.dropLock.Get(x, y, false));
            const auto key = std::make_pair(x, y);
            auto special = dicGeneratorSpecialDrop.find(key);
            // One generator component serves the cell even when both tables name it.
            if (dicGeneratorDrop.count(key) || special != dicGeneratorSpecialDrop.end()) go->AddComponent<SlotGenerator>();
            if (special != dicGeneratorSpecialDrop.end() && special->second) {
                // Sums the weights once for the whole record: entries with prob 30, 50 and 20 give
                // a totalProb of 100. It starts from 0, so building the board again does not add
                // up twice.
                int total = 0;
                for (auto& e : special->second->dropBlocks) total += e.prob;
                special->second->totalProb = total;
            }
            const bool bdGen = d.bringDownGenerator.Get(x, y, false);
            // The unsigned comparison rejects negative and too large indexes in one test, since a
            // negative int turns into a huge unsigned value.
            if (unsigned(x) < 9u && unsigned(y) < 9u) bringDownGenerator[unsigned(x)][unsigned(y)] = bdGen;
            if (int id = d.teleport.Get(x, y, 0); id > 0) go->AddComponent<SlotTeleport>()->targetID = id;
            if (int t = d.tunnel.Get(x, y, 0); t != 0)
                if (GameObject* mark = boardfx::MakeItem("TunnelMark")) {
                    mark->transform()->SetParent(go->transform(), false);
                    mark->transform()->localPosition({0, 0, 0});
                }
            const DropDirection dir = s->DropDir();
            // These tables are indexed by the numeric value of DropDirection, so their order must
            // follow that enumeration. End markers sit 48 from the centre on the side a piece
            // leaves by, start markers on the opposite side where it enters.
            static const Vector3 kEndPos[4] = {{0, -48, 0}, {48, 0, 0}, {-48, 0, 0}, {0, 48, 0}};
            static const Vector3 kStartPos[4] = {{0, 48, 0}, {-48, 0, 0}, {48, 0, 0}, {0, -48, 0}};
            static const float kRot[4] = {0, 90, -90, 180};
            const int di = std::clamp(int(dir), 0, 3);
            // Makes a named marker as a child of the cell, and returns null when the item cannot
            // be made, which the cow bell branch below tests.
            auto marker = [&](const char* name, Vector3 at, float rot) -> GameObject* {
                GameObject* m = boardfx::MakeItem(name);
                if (!m) return nullptr;
                m->name(name);
                m->transform()->SetParent(go->transform(), false);
                m->transform()->localPosition(at);
                m->transform()->localEulerAngles({0, 0, rot});
                return m;
            };
            const bool goal = d.bringDownGoal.Get(x, y, false);
            if (target == GoalTarget::BringDown && goal) {
                s->bringDownEndSlot = true;
                marker("BringDownEndInfo", kEndPos[di], kRot[di]);
            }
            if ((target == GoalTarget::BringDown || target == GoalTarget::CollectCracker) && bdGen)
                marker("BringDownStartInfo", kStartPos[di], kRot[di]);
            if (target == GoalTarget::CollectCracker && goal) {
                s->bringDownEndSlot = true;
                // Keeps the highest goal row: goals in rows 2 and 5 leave 5.
                if (GameMain* gm = GM()) gm->targetOreoMilkHeight = std::max(gm->targetOreoMilkHeight, y);
                if (GameObject* bell = marker("CowBell", {0, 23, 0}, 0)) listCowBell.push_back(bell);
            }
            s->isSafeObs = d.safeObsSlot.Get(x, y, false);
            // Registered as the last step of the cell's setup; the index for (3, 4) is 4 + 27 =
            // 31.
            slots[std::size_t(y + 9 * x)] = s;
        }
    }
    MatchInputs::Note();
    DrawBoardOutline();
    for (auto& g : d.listMovingSlot)
        if (g) DrawMovingSlotOutlineEffect(*g);
    for (auto& g : d.listRotationSlot)
        if (g) DrawRotationSlotOutlineEffect(*g);
    // A separate pass, so that GetSlot already answers for every registered cell when the first
    // one initializes, whatever the build order.
    for (auto& ref : slots)
        if (Slot* s = ref.get()) s->Initialize();
}

// Makes the wall objects first and applies them afterwards. A wallsV entry at (2, 3) stands
// between (2, 3) and (3, 3), a wallsH entry there between (2, 3) and (2, 4), which is why each
// loop stops one short in its own direction.
void BoardManager::GenerateWalls() {
    listWall.clear();
    MapBoardData& d = *boardData;
    for (int x = 0; x + 1 < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            if (!d.wallsV.Get(x, y, false)) continue;
            Slot* s = GetSlot(x, y);
            if (!s) continue;
            GameObject* go = boardfx::MakeItem("Wall");
            if (!go) continue;
            go->name(CellName("WallV_", x, y));
            go->transform()->SetParent(s->transform(), false);
            // Half a pitch from the centre puts the wall on the border with the right-hand
            // neighbour.
            go->transform()->localPosition({34, 0, 0});
            Wall* w = go->GetComponent<Wall>();
            if (!w) w = go->AddComponent<Wall>();
            w->x = x;
            w->y = y;
            w->h = false;
            listWall.push_back(w);
        }
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y + 1 < d.height; ++y) {
            if (!d.wallsH.Get(x, y, false)) continue;
            Slot* s = GetSlot(x, y);
            if (!s) continue;
            GameObject* go = boardfx::MakeItem("Wall");
            if (!go) continue;
            go->name(CellName("WallH_", x, y));
            go->transform()->SetParent(s->transform(), false);
            go->transform()->localPosition({0, 34, 0});
            // Horizontal walls use the same item as vertical ones, turned by a quarter.
            go->transform()->localEulerAngles({0, 0, -90});
            Wall* w = go->GetComponent<Wall>();
            if (!w) w = go->AddComponent<Wall>();
            w->x = x;
            w->y = y;
            w->h = true;
            listWall.push_back(w);
        }
    // Initialize may destroy a wall's object, so the pass runs over a copy and tests each
    // reference before use.
    auto walls = listWall;
    for (auto& w : walls)
        if (Wall* wall = w.get()) wall->Initialize();
}

// Closes the two cells on either side of the wall and two diagonal steps that would pass its ends.
// A horizontal wall at (2, 3) closes the top of (2, 3), the bottom of (2, 4), the bottom right of
// (1, 4) and the bottom left of (3, 4).
void Wall::Initialize() {
    BoardManager* b = BoardManager::main.get();
    if (!b) return;
    Slot* a = b->GetSlot(x, y);
    Slot* other = h ? b->GetSlot(x, y + 1) : b->GetSlot(x + 1, y);
    // A wall needs a cell on both sides; without one it removes its own object and closes nothing.
    if (!a || !other) {
        Destroy(gameObject());
        return;
    }
    // Cells beside the wall may not exist at the board's edge or next to a hole, so missing ones
    // are skipped.
    auto cut = [&](int cx, int cy, Side side) {
        if (Slot* s = b->GetSlot(cx, cy)) s->SetWall(side);
    };
    if (h) {
        cut(x, y + 1, Side::Bottom);
        cut(x, y, Side::Top);
        cut(x - 1, y + 1, Side::BottomRight);
        cut(x + 1, y + 1, Side::BottomLeft);
    } else {
        cut(x + 1, y, Side::Left);
        cut(x, y, Side::Right);
        cut(x, y + 1, Side::BottomRight);
        cut(x, y - 1, Side::TopRight);
    }
}

// Applies the surviving walls again after RefreshNearSlots has refilled the neighbour links;
// references to destroyed walls are passed over.
void BoardManager::RefreshWall() {
    auto walls = listWall;
    for (auto& w : walls)
        if (Wall* wall = w.get()) wall->Initialize();
}

// Closes the sides of tunnel cells by their code. All diagonals are shut, then two straight sides:
// code 1 shuts top and bottom and leaves the way from left to right, while code 3 shuts top and
// right and leaves a bend between left and bottom. Other nonzero codes shut only the diagonals.
void BoardManager::RefreshTunnelWall() {
    if (!boardData) return;
    MapBoardData& d = *boardData;
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            const int code = d.tunnel.Get(x, y, 0);
            if (code == 0) continue;
            Slot* s = GetSlot(x, y);
            if (!s) continue;
            for (Side side : {Side::TopLeft, Side::TopRight, Side::BottomLeft, Side::BottomRight}) s->SetWall(side);
            switch (code) {
                case 1: s->SetWall(Side::Top), s->SetWall(Side::Bottom); break;
                case 2: s->SetWall(Side::Left), s->SetWall(Side::Right); break;
                case 3: s->SetWall(Side::Top), s->SetWall(Side::Right); break;
                case 4: s->SetWall(Side::Top), s->SetWall(Side::Left); break;
                case 5: s->SetWall(Side::Left), s->SetWall(Side::Bottom); break;
                case 6: s->SetWall(Side::Right), s->SetWall(Side::Bottom); break;
                default: break;
            }
        }
}

void BoardManager::BreakFallCircles() {
    // Fall directions that lead back to where they started would hand a piece round for ever and the
    // turn would never settle. Each circle is walked once and the cell that closes it falls no further.
    std::array<int, 81> state{};  // 0 not walked, 1 on the walk in progress, 2 done
    // The same index as in slots, which keeps state within its 81 entries.
    auto index = [](const Slot* s) { return s->y + 9 * s->x; };
    for (auto& ref : slots) {
        Slot* start = ref.get();
        if (!start || state[std::size_t(index(start))] != 0) continue;
        std::vector<Slot*> walk;
        Slot* s = start;
        // The walk stops at the end of a fall path, at a cell of this same walk (state 1, a
        // circle), or at a cell of a finished walk (state 2), whose circles are already dealt
        // with.
        while (s && state[std::size_t(index(s))] == 0) {
            state[std::size_t(index(s))] = 1;
            walk.push_back(s);
            Slot* next = s->GetNearSlotDropDown();
            // A next cell without gravity or a drop wall on the current cell ends the path, so
            // neither can be part of a circle.
            s = next && next->gravity && !s->IsExistDropWall() ? next : nullptr;
        }
        if (s && state[std::size_t(index(s))] == 1) {
            // The last cell walked is the one that falls back onto s. If A falls to B, B to C and
            // C to B, the walk is A, B, C, s is B, and C is cut.
            Slot* closer = walk.back();
            std::string cells;
            // Starts listing at the cell met twice, so cells that merely lead into the circle,
            // like A above, stay out of the warning.
            for (auto it = std::find(walk.begin(), walk.end(), s); it != walk.end(); ++it)
                cells += (cells.empty() ? "" : ", ") + CellName("", (*it)->x, (*it)->y);
            closer->fallCut = true;
            Debug::LogWarning("Fall directions of the cells " + cells + " close a circle; cell " +
                              CellName("", closer->x, closer->y) + " falls no further");
        }
        // Marked done only after the circle test, which relies on state 1 meaning the current
        // walk. Later walks that run into these cells stop there and cut nothing more.
        for (Slot* w : walk) state[std::size_t(index(w))] = 2;
    }
}

// Sets each drop wall on both cells it separates. If either cell is missing, the entry is erased
// from the board data, so later readers of the data do not find a wall with only one side.
void BoardManager::GenerateDropWalls() {
    MapBoardData& d = *boardData;
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            if (d.dropWallsH.Get(x, y, false)) {
                Slot* a = GetSlot(x, y);
                Slot* b = GetSlot(x, y + 1);
                if (a && b) {
                    b->SetDropWall(Side::Bottom);
                    a->SetDropWall(Side::Top);
                } else {
                    d.dropWallsH.Set(x, y, false);
                }
            }
            if (d.dropWallsV.Get(x, y, false)) {
                Slot* a = GetSlot(x, y);
                Slot* b = GetSlot(x + 1, y);
                if (a && b) {
                    b->SetDropWall(Side::Left);
                    a->SetDropWall(Side::Right);
                } else {
                    d.dropWallsV.Set(x, y, false);
                }
            }
        }
}

void BoardManager::GenerateChips() {
    MapBoardData& d = *boardData;
    // Has to come before the loop, which reads the chip values from the same board data.
    d.FirstChipGeneration();
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            const int v = d.GetChip(x, y);
            // Values passing this test still have to be 0 to 5, or GetNewSimpleChip returns null
            // and the cell stays without a chip.
            if (v < 0 || v == 9 || v == 10) continue;
            const IBlockType b = d.blocks.Get(x, y, IBlockType::None);
            // A block keeps the cell free of a chip unless its type is one that holds a chip as
            // well.
            if (b != IBlockType::None && !MapData::IsBlockTypeIncludingChip(b)) continue;
            Slot* s = GetSlot(x, y);
            if (!s) continue;
            if (Chip* c = GetNewSimpleChip(x, y, s->Position(), v)) c->transform()->localPosition({0, 0, 0});
        }
}

void BoardManager::GeneratePowerups() {
    MapBoardData& d = *boardData;
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            const Powerup p = d.powerUps.Get(x, y, Powerup::None);
            // The -1 asks AddPowerup to keep the colour of the chip placed by GenerateChips.
            if (int(p) > 0 && GetSlot(x, y)) AddPowerup(x, y, p, -1);
        }
}

// Rebuilds the neighbour links from grid position alone, which ignores walls. The tunnel and wall
// passes must therefore follow, or pieces could pass through closed sides.
void BoardManager::RefreshNearSlots() {
    if (!boardData) return;
    for (int x = 0; x < boardData->width; ++x)
        for (int y = 0; y < boardData->height; ++y)
            if (Slot* s = GetSlot(x, y))
                for (Side side : Utils::allSides) s->nearSlot[std::size_t(side)] = GetNearSlot(x, y, side);
    GravityInputs::Changed();
    RefreshTunnelWall();
    RefreshWall();
    SlotGravity::Reshading();
}

// ---------------------------------------------------------------- queries

Slot* BoardManager::GetSlot(int x, int y) const {
    // Null covers both a missing board and a position that is no cell, so callers can ask for
    // neighbours beyond the edge without checking first.
    if (!boardData || !boardData->GetSlot(x, y)) return nullptr;
    const int key = y + 9 * x;
    if (key < 0 || key >= kCells) return nullptr;
    return slots[std::size_t(key)].get();
}

Slot* BoardManager::GetNearSlot(int x, int y, Side side) const {
    return GetSlot(x + Utils::SideOffsetX(side), y + Utils::SideOffsetY(side));
}

BlockInterface* BoardManager::GetBlock(int x, int y) const {
    Slot* s = GetSlot(x, y);
    return s ? s->GetBlock() : nullptr;
}

bool BoardManager::IsInvalidCoordi(int x, int y) const {
    // True means that (x, y) lies inside the board's width and height; false means outside, or no
    // board data. A hole inside the rectangle still gives true.
    return boardData && x >= 0 && x < boardData->width && y >= 0 && y < boardData->height;
}

Vector3 BoardManager::GetSlotPosition(int x, int y) const { return GetSlotPosition(float(x), float(y)); }

// Uses the same pitch as GenerateSlots and the root's shifted position, so results match the real
// cells. Fractions give points between cells, and the cell need not exist; with no board it
// assumes 9 by 9 around the origin.
Vector3 BoardManager::GetSlotPosition(float x, float y) const {
    const float W = boardData ? float(boardData->width) : 9.f, H = boardData ? float(boardData->height) : 9.f;
    Vector3 root = slotGroup ? slotGroup->transform()->position() : Vector3{};
    return root + Vector3(68.f * (x - (W - 1) / 2.f), 68.f * (y - (H - 1) / 2.f), 0);
}

// Compares the coordinates stored in each Slot instead of the array index, so it finds a cell by
// what it says of itself. It costs up to 81 lookups and returns null when none matches.
Slot* BoardManager::GetSlotFromSlotPosition(int x, int y) const {
    for (int i = 0; i < 9; ++i)
        for (int k = 0; k < 9; ++k)
            if (Slot* s = GetSlot(i, k); s && s->x == x && s->y == y) return s;
    return nullptr;
}

// Rows are tested before columns, so the corner (0, 0) answers Bottom and not Left. Anything on
// none of the first three edges answers Right.
int BoardManager::GetGateDirection(int x, int y) const {
    const int H = boardData ? boardData->height : 9;
    if (y == 0) return int(Side::Bottom);
    if (y == H - 1) return int(Side::Top);
    if (x == 0) return int(Side::Left);
    return int(Side::Right);
}

// ---------------------------------------------------------------- crush and score

bool BoardManager::SlotCrush(int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                             int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly, int subId) {
    // Moving and rotating groups are told of the hit before any other test, so they count it even
    // when the cell itself refuses to be crushed.
    if (boardData) {
        for (auto& g : boardData->listMovingSlot)
            if (g) g->CheckTriggerCrushSlot(x, y);
        for (auto& g : boardData->listRotationSlot)
            if (g) g->CheckTriggerCrushSlot(x, y);
    }
    Slot* s = GetSlot(x, y);
    if (s) {
        if (!s->canBeCrush) return false;
        BlockInterface* block = s->GetBlock();
        // BlockCrush spreads only from a cell without a block, so this matters if destroying the
        // chip below removes the block first: the neighbours are still spared.
        if (block && (block->blockType == IBlockType::ChocolateJail || block->blockType == IBlockType::GreenSlimeChild))
            radius = false;
        // A block shields the floor under it. On a bare cell the jelly goal paints, if asked to,
        // and the other goals crush the rock candy instead.
        if (!block) {
            if (Target() == GoalTarget::Jelly) {
                if (doPaintJelly) s->PaintJelly(true);
            } else {
                s->RockCandyCrush();
            }
        }
        Chip* c = includeCrushChip ? s->GetChip() : nullptr;
        // A chip in its muteki time is neither scored nor destroyed, though the block on the cell
        // is still hit below.
        if (c && !c->IsMuteki()) {
            // Scored first, because the colour is read from the chip and the steps below may
            // replace it or destroy it.
            SetScore(x, y, scoreType, c->id, addScoreBlockCount);
            if (c->gameObject()->activeInHierarchy()) {
                // The direction first: most crushes come from no side, and then neither type test is due.
                if ((crushDir == Side::Right || crushDir == Side::Left) && dynamic_cast<ColorHBomb*>(c)) {
                    // A line bomb hit along this axis is swapped for the other kind in the same
                    // colour. AddPowerup despawns the old chip, so c must move to the replacement,
                    // which is then the one destroyed.
                    if (Chip* r = AddPowerup(x, y, Powerup::ColorVBomb, -1)) c = r;
                } else if ((crushDir == Side::Top || crushDir == Side::Bottom) && dynamic_cast<ColorVBomb*>(c)) {
                    if (Chip* r = AddPowerup(x, y, Powerup::ColorHBomb, -1)) c = r;
                }
                c->DestroyChip(fromCrushId, crushDir, false);
            }
        }
    }
    // The result speaks only of a block on this cell; a destroyed chip or a neighbour's block does
    // not make it true.
    return BlockCrush(x, y, radius, fromCrushId, subId);
}

void BoardManager::DelaySlotCrush(float delay, int x, int y, bool radius, ScoreType scoreType, bool includeCrushChip,
                                  int addScoreBlockCount, int fromCrushId, Side crushDir, bool doPaintJelly,
                                  int subId) {
    StartCoroutine(DelaySlotCrushRoutine(delay, x, y, radius, scoreType, includeCrushChip, addScoreBlockCount,
                                         fromCrushId, crushDir, doPaintJelly, subId));
}

Routine BoardManager::DelaySlotCrushRoutine(float delay, int x, int y, bool radius, ScoreType scoreType,
                                            bool includeCrushChip, int addScoreBlockCount, int fromCrushId,
                                            Side crushDir, bool doPaintJelly, int subId) {
    // Only the coordinates and options are kept during the wait. The cell is looked up afterwards,
    // so whatever occupies it by then takes the hit.
    co_await WaitForSeconds(delay);
    SlotCrush(x, y, radius, scoreType, includeCrushChip, addScoreBlockCount, fromCrushId, crushDir, doPaintJelly,
              subId);
}

bool BoardManager::BlockCrush(int x, int y, bool radius, int fromCrushId, int subId) {
    Slot* s = GetSlot(x, y);
    if (s && !s->canBeCrush) return false;
    BlockInterface* own = s ? s->GetBlock() : nullptr;
    // A block on the cell takes the hit alone. Without one, and with radius set, the hit passes to
    // the four straight neighbours, even from a position that is no cell.
    if (!own && radius) {
        for (Side side : Utils::straightSides) {
            const int nx = x + Utils::SideOffsetX(side), ny = y + Utils::SideOffsetY(side);
            Slot* n = GetSlot(nx, ny);
            if (n && !n->canBeCrush) continue;
            BlockInterface* b = n ? n->GetBlock() : nullptr;
            // Neighbours are hit only if their block accepts hits from the side, and their own
            // return value is not reported.
            if (b && b->CanBeCrushedByNearSlot()) b->BlockCrush(fromCrushId, subId);
        }
    }
    if (own) {
        // Read before the hit, which may change it. The result is true for a block that was not
        // yet being destroyed, even if this hit does not finish it.
        const bool was = own->destroying;
        own->BlockCrush(fromCrushId, subId);
        return !was;
    }
    return false;
}

void BoardManager::SetScore(int x, int y, ScoreType scoreType, int colorId, int addScoreBlockCount) {
    if (scoreType == ScoreType::None || !GetSlot(x, y)) return;
    GameMain* gm = GM();
    if (!gm) return;
    // The extra blocks are added before the combo factor, so they are multiplied too: a unit of 50
    // with no extras at combo 3 gives 150. Combo 0 counts as 1, and bonus time leaves the factor
    // out.
    int score = ScoreManager::Instance().GetScoreUnit(scoreType);
    if (addScoreBlockCount > 0) score += addScoreBlockCount * ScoreManager::baseBlockScore;
    if (!gm->isBonusTime) score *= std::max(1, gm->ComboCount());
    gm->Score(gm->Score() + score);
    ScoreEffect::SetScoreEffect(score, GetSlotPosition(x, y), colorId);
}

// ---------------------------------------------------------------- factories

Chip* BoardManager::MakeChip(int templ, const std::string& name, int x, int y, Vector3 position) {
    // The template number selects the prefab. Coloured kinds take six numbers in a row from a
    // base: 0 simple, 6 bomb, 12 horizontal, 18 vertical and 46 plus-move, so colour 3 as a bomb
    // is template 9.
    GameObject* go = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType(templ));
    if (!go) return nullptr;
    go->transform()->position(position);
    go->name(name);
    Chip* c = go->GetComponent<Chip>();
    // An object without a Chip goes back to the pool at once, so a failed call leaves nothing
    // behind in the scene.
    if (!c) {
        boardfx::Despawn(go);
        return nullptr;
    }
    // Without a cell at (x, y) the chip is still returned, but attached to none, and stays at the
    // given position.
    if (Slot* s = GetSlot(x, y)) s->SetChip(c);
    return c;
}

Chip* BoardManager::GetNewSimpleChip(int x, int y, Vector3 position, int id) {
    // The unsigned test also rejects negative ids, keeping both the chipTypes index and the
    // template inside their six entries. The other coloured factories guard themselves alike.
    if (unsigned(id) > 5u) return nullptr;
    return MakeChip(id, std::string("Chip_") + chipTypes[id], x, y, position);
}

Chip* BoardManager::GetNewSimpleChip(int x, int y, Vector3 position) {
    return GetNewSimpleChip(x, y, position, boardData ? boardData->GetRandomChip() : 0);
}

Chip* BoardManager::GetNewPlusMoveChip(int x, int y, Vector3 position, int id) {
    if (unsigned(id) > 5u) return nullptr;
    Chip* c = MakeChip(46 + id, std::string("PMChip_") + chipTypes[id], x, y, position);
    if (c) c->ShowCreateEffect();
    return c;
}

namespace {
// Shared last step of the bomb factories; null passes through. Only a piece made by a combination
// gets muteki time, during which SlotCrush leaves it in place.
Chip* Finish(Chip* c, bool isCombination, float muteki) {
    if (!c) return nullptr;
    c->ShowCreateEffect();
    if (isCombination) c->SetMutekiTime(muteki);
    return c;
}
}  // namespace

Chip* BoardManager::GetNewBomb(int x, int y, Vector3 position, int id, bool isCombination) {
    if (unsigned(id) > 5u) return nullptr;
    return Finish(MakeChip(6 + id, std::string("Bomb_") + chipTypes[id], x, y, position), isCombination,
                  defaultMutekiTime);
}

Chip* BoardManager::GetNewColorHBomb(int x, int y, Vector3 position, int id, bool isCombination) {
    if (unsigned(id) > 5u) return nullptr;
    return Finish(MakeChip(12 + id, std::string("ColorHBomb") + chipTypes[id], x, y, position), isCombination,
                  defaultMutekiTime);
}

Chip* BoardManager::GetNewColorVBomb(int x, int y, Vector3 position, int id, bool isCombination) {
    if (unsigned(id) > 5u) return nullptr;
    return Finish(MakeChip(18 + id, std::string("ColorVBomb") + chipTypes[id], x, y, position), isCombination,
                  defaultMutekiTime);
}

Chip* BoardManager::GetNewRainbowBomb(int x, int y, Vector3 position, bool isCombination) {
    return Finish(MakeChip(24, "RainbowBomb", x, y, position), isCombination, defaultMutekiTime);
}

Chip* BoardManager::GetBringDownChip(int x, int y, Vector3 position) {
    // The clamp keeps the template within 27 to 29; the same number then serves as the sprite
    // type.
    const int kind = std::clamp(boardData ? boardData->GetRandomBringDown() : 0, 0, 2);
    Chip* c = MakeChip(27 + kind, "BringDownObject", x, y, position);
    if (!c) return nullptr;
    if (auto* b = dynamic_cast<BringDownChip*>(c)) b->spriteType = BringDownChip::BringDownSpriteType(kind);
    // Counted only once the chip exists, so a failed spawn does not use up one of the pieces to
    // bring down. Oreo chips add to the same counter.
    if (GameMain* gm = GM()) ++gm->createdBringDownCount;
    return c;
}

Chip* BoardManager::GetOreoCrackerChip(int x, int y, Vector3 position) {
    Chip* c = MakeChip(82, "Oreo", x, y, position);
    if (!c) return nullptr;
    if (GameMain* gm = GM()) ++gm->createdBringDownCount;
    return c;
}

Chip* BoardManager::AddPowerup(int x, int y, Powerup p, int setChipId) {
    Slot* s = GetSlot(x, y);
    if (!s || !s->slotForChip) return nullptr;
    Chip* old = s->GetChip();
    int colour = setChipId;
    // With -1 the new piece inherits the colour of the chip it replaces, or gets a random one in
    // an empty cell.
    if (setChipId == -1) colour = old ? old->id : (boardData ? boardData->GetRandomChip() : 0);
    const Vector3 pos = s->Position();
    // Unsupported kinds are turned away here, before the old chip is removed; the second switch
    // would reject them too late.
    switch (p) {
        case Powerup::SimpleBomb:
        case Powerup::RainbowBomb:
        case Powerup::ColorHBomb:
        case Powerup::ColorVBomb:
        case Powerup::ColorRandomLineBomb:
        case Powerup::Plus5Move:
        case Powerup::BringDownObject:
        case Powerup::Chameleon:
        case Powerup::OreoCracker: break;
        default: return nullptr;  // kinds without a factory leave the cell as it is
    }
    // The old chip is detached from its cell before it returns to the pool, so the cell does not
    // keep pointing at an object that may be handed out again.
    if (old && boardfx::IsSpawned(poolname::Blocks, old->gameObject())) {
        old->ParentRemove();
        boardfx::Despawn(old->gameObject());
    }
    switch (p) {
        case Powerup::SimpleBomb: return GetNewBomb(s->x, s->y, pos, colour, false);
        case Powerup::RainbowBomb: return GetNewRainbowBomb(s->x, s->y, pos, false);
        case Powerup::ColorHBomb: return GetNewColorHBomb(s->x, s->y, pos, colour, false);
        case Powerup::ColorVBomb: return GetNewColorVBomb(s->x, s->y, pos, colour, false);
        case Powerup::ColorRandomLineBomb:
            return Random::Range(0, 2) == 0 ? GetNewColorHBomb(s->x, s->y, pos, colour, false)
                                            : GetNewColorVBomb(s->x, s->y, pos, colour, false);
        case Powerup::Plus5Move: return GetNewPlusMoveChip(s->x, s->y, pos, colour);
        case Powerup::BringDownObject: return GetBringDownChip(s->x, s->y, pos);
        case Powerup::Chameleon: {
            // A chameleon is an ordinary coloured chip that is switched over after it is made.
            Chip* c = GetNewSimpleChip(s->x, s->y, pos, colour);
            if (auto* simple = dynamic_cast<SimpleChip*>(c)) simple->SetPowerupChameleon();
            return c;
        }
        case Powerup::OreoCracker: return GetOreoCrackerChip(s->x, s->y, pos);
        default: return nullptr;
    }
}

// Lines a chip up exactly one pitch behind the moving chip in the next cell of its fall path, so
// the two travel without gap or overlap. It does nothing if either chip is missing or the one
// ahead is at rest.
void BoardManager::SetChipPositionNextDownChip(int x, int y) {
    Slot* s = GetSlot(x, y);
    if (!s) return;
    Chip* n = s->GetChip();
    Slot* down = s->GetNearSlotDropDown();
    Chip* d = down ? down->GetChip() : nullptr;
    if (!n || !d || !d->move) return;
    Vector3 p = d->transform()->position();
    // Behind means against the fall: falling down with the chip ahead at y = 100 gives y = 168,
    // falling right with it at x = 100 gives x = 32.
    switch (s->DropDir()) {
        case DropDirection::Down: p.y += 68; break;
        case DropDirection::Right: p.x -= 68; break;
        case DropDirection::Left: p.x += 68; break;
        case DropDirection::Up: p.y -= 68; break;
    }
    n->transform()->position(p);
    // Equal speed keeps the distance just set; with different speeds the two would drift apart or
    // run into each other.
    n->velocity = d->velocity;
}

}  // namespace zoble

// What sits on or under the cells besides walls and pieces: obstacles, rails and portals, the road
// gates, the jelly and milk layers and the rescue overlays.

#include <algorithm>
#include <string>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/OtherBlocks.h"
#include "board/TurnBlocks.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"

namespace zoble {

using namespace zoble::engine;

namespace {
// Builds the object names by cell, for example "Block_" with 3 and 4 gives "Block_3x4".
std::string CellName(const char* prefix, int x, int y) {
    return std::string(prefix) + std::to_string(x) + "x" + std::to_string(y);
}
}  // namespace

// The lists and the friend counter are emptied first because `CompatibleCreateBlock` appends to
// them cell by cell; a second build would otherwise keep the old entries. The shading is
// recomputed once, after all cells are filled.
void BoardManager::GenerateBlocks() {
    listCrowBlock.clear();
    listCandyFactory.clear();
    listPastryBag.clear();
    listSlime.clear();
    remainRescueFriendInBoard = 0;
    MapBoardData& d = *boardData;
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y)
            if (GetSlot(x, y)) CompatibleCreateBlock(x, y, d.blocks.Get(x, y, IBlockType::None));
    SlotGravity::Reshading();
}

// Returns null when the template cannot be made, and the callers then leave the cell without an
// obstacle. `prefix` is used as the whole object name, so callers pass it with the cell already
// added.
GameObject* BoardManager::MakeBlockObject(const std::string& templ, const std::string& prefix, Slot* slot) {
    GameObject* go = boardfx::MakeItem(templ);
    if (!go) return nullptr;
    go->transform()->position(slot->Position());
    go->name(prefix);
    go->transform()->SetParent(slot->transform(), true);
    return go;
}

// Both orders set `block->slot` before `Initialize`, which reads it. They differ in what
// `Initialize` finds on the cell: with `orderA` the slot already holds the block, without it the
// slot gets the block only afterwards.
void BoardManager::LinkBlock(BlockInterface* block, Slot* slot, bool orderA) {
    if (orderA) {
        slot->SetBlock(block);
        block->slot = slot;
        block->Initialize();
    } else {
        block->slot = slot;
        block->Initialize();
        slot->SetBlock(block);
    }
}

// Turns a level's block number into an obstacle: the number or its range picks the template, and
// the offset inside the range picks the colour or strength. A missing slot or the type `None` is
// ignored. Each matched range returns, so only numbers no branch takes reach `createOtherBlock`.
void BoardManager::CompatibleCreateBlock(int x, int y, IBlockType type, int, int) {
    Slot* slot = GetSlot(x, y);
    if (!slot || type == IBlockType::None) return;
    const int t = int(type);
    if (type == IBlockType::ChocolateJail) {
        if (GameObject* go = MakeBlockObject("ChocolateJail", CellName("ChocolateJail_", x, y), slot))
            if (auto* b = go->GetComponent<ChocolateJail>()) LinkBlock(b, slot, true);
        return;
    }
    if (t >= 9 && t <= 11) {
        // Types 9 to 11 map to the templates lv1 to lv3, so type 10 makes "Obstacle_Crunky_lv2".
        if (GameObject* go = MakeBlockObject("Obstacle_Crunky_lv" + std::to_string(t - 8), CellName("Block_", x, y), slot))
            if (auto* b = go->GetComponent<Crunky>()) LinkBlock(b, slot, true);
        return;
    }
    if (type == IBlockType::MilkCarton) {
        if (GameObject* go = MakeBlockObject("Obstacle_MilkCarton", CellName("MilkCorton_", x, y), slot))
            if (auto* b = go->GetComponent<MilkCarton>()) {
                LinkBlock(b, slot, false);
                // The hit that reaches the target milk height goes through this list to remove all
                // cartons, so a carton left out of it would stay on the board.
                listMilkCarton.push_back(b);
            }
        return;
    }
    if (t >= 51 && t <= 68) {
        // Undoes the numbering used by `SpriteDrink`: type 58 is offset 7, giving colour 2 and
        // level 1, which the drink stores as two remaining hits. The range 51 to 68 keeps the
        // colour within 0 to 5.
        const int colour = (t - 51) / 3, level = (t - 51) % 3;
        if (GameObject* go = MakeBlockObject(std::string("Obstacle_Sprite_Drink_") + chipTypesSimple[colour],
                                             CellName("SpriteDrink_", x, y), slot))
            if (auto* b = go->GetComponent<SpriteDrink>()) {
                // Linked by hand instead of through `LinkBlock`, because the drink needs the
                // `Initialize` that takes colour and level. The slot still has to come first, as
                // that call turns off its gravity.
                b->slot = slot;
                b->Initialize(colour, level);
                slot->SetBlock(b);
            }
        return;
    }
    if (t >= 3 && t <= 8) {
        // Types 3 to 8 give colour indices 0 to 5 for the template name.
        if (GameObject* go = MakeBlockObject(std::string("Eff_jam_") + chipTypesSimple[t - 3], CellName("JamBottle_", x, y), slot))
            if (auto* b = go->GetComponent<CandyFactory>()) {
                listCandyFactory.push_back(b);
                LinkBlock(b, slot, true);
            }
        return;
    }
    if (type == IBlockType::Crow || type == IBlockType::MagicalCrow) {
        const bool magical = type == IBlockType::MagicalCrow;
        if (GameObject* go = MakeBlockObject(magical ? "Eff_MC_idle" : "Eff_Crow_idle", CellName("Block_", x, y), slot))
            if (auto* b = go->GetComponent<Crow>()) {
                listCrowBlock.push_back(b);
                LinkBlock(b, slot, true);
            }
        return;
    }
    if (type == IBlockType::PastryBag) {
        if (GameObject* go = MakeBlockObject("Obstacle_pastrybag_idle", CellName("PastryBag_", x, y), slot))
            if (auto* b = go->GetComponent<PastryBag>()) {
                // Both counts are set before `LinkBlock`, so they are already in place when it
                // calls `Initialize`.
                b->makeTurnCount = boardData ? boardData->param1.Get(x, y, 0) : 0;
                b->makeChocolateCount = boardData ? boardData->param2.Get(x, y, 0) : 0;
                listPastryBag.push_back(b);
                LinkBlock(b, slot, true);
            }
        return;
    }
    if (type == IBlockType::GreenSlime) {
        if (GameObject* go = MakeBlockObject("Obstacle_Slime_body_idle", CellName("Slime_", x, y), slot))
            if (auto* b = go->GetComponent<GreenSlimeParent>()) {
                listSlime.push_back(b);
                LinkBlock(b, slot, false);
            }
        return;
    }
    if (type == IBlockType::RescueFriend) {
        // Counts the cells the level marks, before the object itself is made.
        ++remainRescueFriendInBoard;
        if (GameObject* go = MakeBlockObject("Obstacle_gingerman_idle", CellName("RescueFriend", x, y), slot))
            if (auto* b = go->GetComponent<RescueFriend>()) LinkBlock(b, slot, true);
        return;
    }
    if ((t >= 21 && t <= 35) || (t >= 42 && t <= 50)) {
        std::string templ;
        // Each test relies on the ones before it having ruled out lower numbers. Type 25 gives
        // "Obstacle_D_normal_Candy_lv2"; type 46 is offset 4 from 42, so group 4 / 3 + 1 = 2 and
        // level 4 % 3 + 1 = 2, giving "Obstacle_D_normal_Treasure_G2_lv2".
        if (t <= 23) templ = "Obstacle_D_normal_lv" + std::to_string(t - 20);
        else if (t <= 26) templ = "Obstacle_D_normal_Candy_lv" + std::to_string(t - 23);
        else if (t <= 29) templ = "Obstacle_D_Question_b1_lv" + std::to_string(t - 26);
        else if (t <= 32) templ = "Obstacle_D_Question_b2_lv" + std::to_string(t - 29);
        else if (t <= 35) templ = "Obstacle_D_Question_b3_lv" + std::to_string(t - 32);
        else
            templ = "Obstacle_D_normal_Treasure_G" + std::to_string((t - 42) / 3 + 1) + "_lv" + std::to_string((t - 42) % 3 + 1);
        if (GameObject* go = MakeBlockObject(templ, CellName("Block_", x, y), slot)) {
            if (t <= 23) {
                go->SetActive(false);
                go->SetActive(true);
            }
            if (auto* b = go->GetComponent<Dig>()) {
                // The treasure kinds get their exact type before `LinkBlock`, so `Initialize` can
                // already read it.
                if (t >= 42) b->blockType = type;
                LinkBlock(b, slot, true);
            }
        }
        return;
    }
    if (type == IBlockType::Pocket) {
        if (GameObject* go = MakeBlockObject("Obstacle_Pocket", CellName("Pocket_", x, y), slot))
            if (auto* b = go->GetComponent<Pocket>()) {
                b->blockType = IBlockType::Pocket;
                LinkBlock(b, slot, false);
            }
        return;
    }
    if (t >= 69 && t <= 75) {
        if (GameObject* go = MakeBlockObject("Obstacle_Number_Chocolate", CellName("NumberChocolate_", x, y), slot))
            if (auto* b = go->GetComponent<NumberChocolateBlock>()) {
                // Type 69 takes a random chip from the level, while 70 to 75 stand for the fixed
                // colours 0 to 5, so 73 gives colour 3. The number comes from `inOrder` and falls
                // back to 1.
                const int colour = t == 69 ? (boardData ? boardData->GetRandomChip() : 0) : t - 70;
                b->slot = slot;
                b->Initialize(colour, boardData ? boardData->inOrder.Get(x, y, 1) : 1);
                slot->SetBlock(b);
                listNumberChocolate.push_back(b);
            }
        return;
    }
    if (type == IBlockType::DiggingBlank) {
        // A blank dig cell is neither crushable nor controllable and closed on its four sides.
        if (GameObject* go = MakeBlockObject("Obstacle_D_Blank", CellName("DigBlank_", x, y), slot)) {
            // The cell is closed only once its object exists; if the template cannot be made, the
            // slot keeps its normal settings.
            slot->canBeCrush = false;
            slot->canBeControl = false;
            for (Side s : {Side::Top, Side::Bottom, Side::Left, Side::Right}) slot->SetWall(s);
            if (auto* b = go->GetComponent<DigBlank>()) LinkBlock(b, slot, true);
        }
        return;
    }
    // The other kinds are built by the parts of the game that make their classes.
    if (createOtherBlock) createOtherBlock(*this, x, y, type);
}

// Works in two passes because the links are made between `Yarn` blocks, which have to be on the
// cells first. The first pass lays the threads, the second connects each piece to its neighbours.
void BoardManager::SetYarnBlocks() {
    if (!boardData) return;
    MapBoardData& d = *boardData;
    // Despite its name, `IsInvalidCoordi` is used here as the test that a cell can be used: the
    // walks go on while it returns true.
    auto isYarn = [&](int x, int y) { return IsInvalidCoordi(x, y) && d.yarn.Get(x, y, false); };
    // Threads: from every button along every straight side that leads through yarn to another button.
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            if (d.clothButton.Get(x, y, 0) <= 0 || !d.yarn.Get(x, y, false)) continue;
            for (Side s : Utils::straightSides) {
                const int nx = x + Utils::SideOffsetX(s), ny = y + Utils::SideOffsetY(s);
                if (!isYarn(nx, ny)) continue;
                // With buttons at columns 1 and 4 of a row of yarn, the search starts at column 2
                // with distance 1 and returns 3 at column 4. The run from column 1 then covers
                // columns 1 to 3, and the run from the other button covers 4 back to 2.
                const int distance = FindYarnPath(s, nx, ny, 1);
                if (distance != -1) CreateYarnAndClothButton(s, x, y, distance);
            }
        }
    // Links: each button to its threads, and along each thread to the button at its far end.
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            if (d.clothButton.Get(x, y, 0) <= 0) continue;
            auto* yarn = dynamic_cast<Yarn*>(GetBlock(x, y));
            if (!yarn) continue;
            for (Side s : Utils::straightSides) {
                const int nx = x + Utils::SideOffsetX(s), ny = y + Utils::SideOffsetY(s);
                if (!IsInvalidCoordi(nx, ny)) continue;
                auto* other = dynamic_cast<Yarn*>(GetBlock(nx, ny));
                if (!other) continue;
                yarn->SetSideYarn(s, other);
                // A neighbour that carries a button ends the thread at once. Otherwise the link is
                // carried on in the same direction; the opposite links are made when the button at
                // the far end has its turn.
                if (other->clothButtonLevel <= 0) LinkYarns(other, s, nx, ny);
            }
        }
}

// Walks from the given cell towards `side` and returns the distance at which it meets a button, or
// -1 when it leaves the board or the yarn. The starting cell must already be known to be yarn,
// since only the cells after it are tested.
int BoardManager::FindYarnPath(Side side, int x, int y, int distance) {
    MapBoardData& d = *boardData;
    for (;;) {
        if (d.clothButton.Get(x, y, 0) > 0) return distance;
        x += Utils::SideOffsetX(side);
        y += Utils::SideOffsetY(side);
        if (!IsInvalidCoordi(x, y)) return -1;
        ++distance;
        if (!d.yarn.Get(x, y, false)) return -1;
    }
}

void BoardManager::CreateYarnAndClothButton(Side side, int x, int y, int distance) {
    MapBoardData& d = *boardData;
    for (int step = 0; step < distance; ++step) {
        Slot* s = GetSlot(x, y);
        // Threads from several directions can cross a cell, above all a button. Only the first one
        // creates the `Yarn` object; later ones find it in the slot and just add their own side
        // below.
        if (s && !s->GetBlock()) {
            if (GameObject* go = boardfx::MakeItem("Yarn")) {
                go->transform()->position(s->Position());
                go->transform()->localScale({1, 1, 1});
                go->name(CellName("Yarn_", x, y));
                go->transform()->SetParent(s->transform(), true);
                if (auto* yarn = go->GetComponent<Yarn>()) {
                    s->SetBlock(yarn);
                    yarn->slot = s;
                    yarn->Initialize();
                    const int level = d.clothButton.Get(x, y, 0);
                    if (level > 0) yarn->CreateClothButton(level);
                } else {
                    Destroy(go);
                }
            }
        }
        // A cell whose obstacle is not yarn is stepped over.
        if (auto* yarn = s ? dynamic_cast<Yarn*>(s->GetBlock()) : nullptr) yarn->CreateYarn(side);
        x += Utils::SideOffsetX(side);
        y += Utils::SideOffsetY(side);
    }
}

// Expects `x` and `y` to be the cell of `curYarn`. Each step links the current piece to the next
// and moves on; the walk stops after linking to a button, or at the first cell without yarn.
void BoardManager::LinkYarns(Yarn* curYarn, Side side, int x, int y) {
    for (;;) {
        x += Utils::SideOffsetX(side);
        y += Utils::SideOffsetY(side);
        if (!IsInvalidCoordi(x, y)) return;
        auto* next = dynamic_cast<Yarn*>(GetBlock(x, y));
        if (!next) return;
        curYarn->SetSideYarn(side, next);
        if (next->clothButtonLevel > 0) return;
        curYarn = next;
    }
}

// Follows the level's next-cell table from each unvisited rail cell, marks the slots as rail road
// and stores each one's successor. Steps that jump across the board get a pair of portals. The
// tracks are drawn last because they read the stored successors.
void BoardManager::SetRailSlot() {
    listRailStartSlot.clear();
    if (!boardData) return;
    MapBoardData& d = *boardData;
    std::vector<Slot*> visited;
    // The first portal colour is random, and each jump moves on by one, so the two ends of a jump
    // share a colour and neighbouring pairs differ. The modulo repeats the colours after six
    // jumps.
    int a = Random::Range(0, 6);
    auto isVisited = [&](Slot* s) { return std::find(visited.begin(), visited.end(), s) != visited.end(); };
    // Turns in degrees, indexed by the cell's rail image from 1 to 16; entry 0 is never read,
    // because the portal code checks the range first. Image 1, for example, turns an entry portal
    // by 270 and an exit portal by 90.
    static const float kEntry[17] = {0, 270, 90, 180, 0, 270, 180, 90, 0, 180, 270, 0, 90, 270, 90, 180, 0};
    static const float kExit[17] = {0, 90, 270, 0, 180, 180, 90, 0, 270, 270, 0, 90, 180, 90, 270, 0, 180};
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            Slot* start = GetSlot(x, y);
            if (!start || !d.rail.Get(x, y, false) || isVisited(start)) continue;
            listRailStartSlot.push_back(start);
            Slot* c = start;
            // The walk stops on a missing next cell and on a chain that runs into itself without
            // passing its start again, so any rail text ends.
            while (c) {
                const BoardPosition* next = d.dicRailNextPosition.Find(BoardPosition(c->x, c->y));
                if (!next) {
                    // A chain that ends without a next cell takes its start off the visited list
                    // again, so a chain found later can still step onto that start.
                    visited.erase(std::remove(visited.begin(), visited.end(), start), visited.end());
                    break;
                }
                visited.push_back(c);
                c->isRailRoad = true;
                Slot* n = GetSlot(next->x, next->y);
                // The successor may be null when the next position has no slot; the walk then ends
                // further down, after the link has been stored.
                c->railNextSlot = n;
                // More than one column or row apart counts as a jump: from (2,3) to (6,3) the
                // difference is 4, so both cells get a portal.
                if (std::abs(next->x - c->x) > 1 || std::abs(next->y - c->y) > 1) {
                    const std::string name = std::string("EffPotal") + chipTypesSimple[a % 6];
                    auto portal = [&](Slot* at, int image, const float* table) {
                        if (!at) return;
                        GameObject* p = boardfx::MakeItem(name);
                        if (!p) return;
                        p->transform()->SetParent(at->transform(), false);
                        p->transform()->localPosition({0, 0, 0});
                        if (image >= 1 && image <= 16) p->transform()->localEulerAngles({0, 0, table[image]});
                    };
                    portal(c, d.railImage.Get(c->x, c->y, 0), kEntry);
                    if (n) portal(n, d.railImage.Get(n->x, n->y, 0), kExit);
                    ++a;
                }
                // Ends on a missing cell, on a closed loop back at the start, or on a cell some
                // chain has already walked.
                if (!n || n == start || isVisited(n)) break;
                c = n;
            }
        }
    // Needs `isRailRoad` and `railNextSlot` of the whole board, so it must come after the scan.
    DrawRailTracks();
}

void BoardManager::DrawRailTracks() {
    if (!boardData) return;
    MapBoardData& d = *boardData;
    auto add = [](const char* templ, Slot* at, Vector3 local, float turn) {
        GameObject* o = boardfx::MakeItem(templ);
        if (!o) return;
        o->transform()->SetParent(at->transform(), false);
        o->transform()->localPosition(local);
        o->transform()->localEulerAngles({0, 0, turn});
    };
    // The horizontal direction is tested first, so a step right gives 0, left 180, up in y 90 and
    // down 270 degrees.
    auto turnOf = [](int dx, int dy) { return dx > 0 ? 0.f : dx < 0 ? 180.f : dy > 0 ? 90.f : 270.f; };
    for (int x = 0; x < d.width; ++x)
        for (int y = 0; y < d.height; ++y) {
            Slot* c = GetSlot(x, y);
            if (!c) continue;
            // The bed depends only on the level's rail flag, so a rail cell without a successor
            // still shows it.
            if (d.rail.Get(x, y, false)) add("RailBed", c, {0, 0, 0}, 0);
            Slot* n = c->railNextSlot.get();
            if (!c->isRailRoad || !n) continue;
            const int dx = n->x - c->x, dy = n->y - c->y;
            if (std::abs(dx) + std::abs(dy) != 1) continue;  // jumps show portals instead
            // Each link adds one track piece to both of its cells, facing each other: for a step
            // right, this cell's piece is turned 0 degrees and the next cell's 180. The arrow is
            // shifted 34 units towards the next cell.
            add("RailTrack", c, {0, 0, 0}, turnOf(dx, dy));
            add("RailTrack", n, {0, 0, 0}, turnOf(-dx, -dy));
            add("RailArrow", c, {34.f * float(dx), 34.f * float(dy), 0}, turnOf(dx, dy));
        }
}

void BoardManager::GenerateTansymoorGate() {
    if (!boardData || !MapData::main) return;
    MapBoardData& d = *boardData;
    // The last board leads nowhere, so its exit is removed from the level data: with three boards
    // this happens at index 2. It has to come before the comparison below, which treats equal
    // entry and exit cells as no gates at all.
    if (CurrentMapIndex + 1 == MapData::main->SubMapCount()) d.gateExitX = d.gateExitY = -1;
    if (d.gateEnterX == d.gateExitX && d.gateEnterY == d.gateExitY) return;
    // Puts a gate on its cell and moves it outwards over the nearest edge. On a missing cell it
    // destroys the gate and returns false, so the caller must then drop its reference.
    auto place = [&](GameObject* gate, int gx, int gy) -> bool {
        Slot* s = GetSlot(gx, gy);
        if (!gate) return false;
        if (!s) {
            Destroy(gate);
            return false;
        }
        gate->transform()->SetParent(slotGroup->transform(), true);
        Vector3 p = s->Position();
        float rot = 0;
        // The rows are tested before the columns, so a gate in the corner (0,0) is moved along y
        // and turned 180 degrees. A gate away from the edges is neither moved nor turned.
        if (gy == 0) p += Vector3(0, -arrowOffset, 0), rot = 180;
        else if (gy == d.height - 1) p += Vector3(0, arrowOffset, 0);
        else if (gx == 0) p += Vector3(-arrowOffset, 0, 0), rot = 90;
        else if (gx == d.width - 1) p += Vector3(arrowOffset, 0, 0), rot = -90;
        gate->transform()->position(p);
        gate->transform()->localEulerAngles({0, 0, rot});
        return true;
    };
    // A gate kept from an earlier call is destroyed before its reference is overwritten, otherwise
    // the old object would stay in the scene.
    if (objTansymoorGateEnter) Destroy(objTansymoorGateEnter.get());
    objTansymoorGateEnter = boardfx::MakeItem("TansymoorGate");
    if (place(objTansymoorGateEnter.get(), d.gateEnterX, d.gateEnterY)) StartEffectTansymoorGateFillMilk(true);
    else objTansymoorGateEnter = nullptr;
    if (d.gateExitX != -1 && d.gateExitY != -1) {
        if (objTansymoorGateExit) Destroy(objTansymoorGateExit.get());
        objTansymoorGateExit = boardfx::MakeItem("TansymoorGate");
        if (objTansymoorGateExitArrow) Destroy(objTansymoorGateExitArrow.get());
        objTansymoorGateExitArrow = nullptr;
        if (place(objTansymoorGateExit.get(), d.gateExitX, d.gateExitY)) {
            if (GameObject* arrow = boardfx::MakeItem("Eff_straw_arrow2")) {
                arrow->transform()->SetParent(objTansymoorGateExit->transform(), false);
                arrow->transform()->localPosition({0, 0, 0});
                arrow->transform()->localEulerAngles({0, 0, 180});
                objTansymoorGateExitArrow = arrow;
            }
            StartEffectTansymoorGateFillMilk(true);
        } else {
            objTansymoorGateExit = nullptr;
        }
    }
}

// Adds the milk filling as a child of the chosen gate, turned by 180 degrees for the exit. For the
// exit it first removes the arrow, even when there is no gate left to fill.
void BoardManager::StartEffectTansymoorGateFillMilk(bool isEnterGate) {
    if (!isEnterGate && objTansymoorGateExitArrow) {
        Destroy(objTansymoorGateExitArrow.get());
        objTansymoorGateExitArrow = nullptr;
    }
    GameObject* gate = isEnterGate ? objTansymoorGateEnter.get() : objTansymoorGateExit.get();
    if (!gate) return;
    GameObject* eff = boardfx::MakeItem("Eff_TMmode_fillmilk");
    if (!eff) return;
    eff->transform()->SetParent(gate->transform(), false);
    eff->transform()->localPosition({0, 0, 0});
    eff->transform()->localScale({1, 1, 1});
    eff->transform()->localEulerAngles({0, 0, isEnterGate ? 0.f : 180.f});
}

void BoardManager::GenerateJelly() {
    // The flag is shared by all slots, so it is reset once before any of them builds its layer.
    Slot::isFirstJellyComplete = false;
    for (auto& ref : slots)
        if (Slot* s = ref.get()) s->GenerateJellyLayer();
}

void BoardManager::GenerateJellyFirst() {
    if (!boardData) return;
    for (int x = 0; x < boardData->width; ++x)
        for (int y = 0; y < boardData->height; ++y)
            if (boardData->jellyTile.Get(x, y, false))
                if (Slot* s = GetSlot(x, y)) s->PaintJellyFirst();
}

void BoardManager::GenerateMilkTileFirst() {
    GameMain* gm = GameMain::main.get();
    if (gm) gm->curOreoMilkHeight = 0;
    if (!boardData) return;
    for (int x = 0; x < boardData->width; ++x)
        for (int y = 0; y < boardData->height; ++y)
            if (boardData->milkTile.Get(x, y, false)) {
                // The height becomes the highest row holding milk at the start, and carton hits
                // count on from there: milk up to row 2 makes the first hit fill row 3. Without
                // any milk tile it stays 0.
                if (gm) gm->curOreoMilkHeight = std::max(gm->curOreoMilkHeight, y);
                if (Slot* s = GetSlot(x, y)) s->FillMilkTile();
            }
}

void BoardManager::GenerateMilkTileRow(int h) {
    // Rows outside the board are ignored, so a milk height that grows past the top row does no
    // harm here.
    if (!boardData || h < 0 || h >= boardData->height) return;
    for (int x = 0; x < boardData->width; ++x)
        if (Slot* s = GetSlot(x, h)) s->FillMilkTile();
}

// Rebuilds the rescue overlays from the level data. An anchor is a cell with a size and both
// sub-offsets 0; from it the rectangle runs to the right and towards lower y. The old overlays are
// destroyed first, since clearing the map alone would leave them in the scene.
void BoardManager::GenerateRescueGingerMan() {
    for (auto& [key, obj] : ObjRescueGingerMan)
        if (GameObject* go = obj.get()) Destroy(go);
    ObjRescueGingerMan.clear();
    if (!boardData) return;
    MapBoardData& d = *boardData;
    // The anchors are gathered before anything is written, because the loop below changes the very
    // size and offset grids this scan reads.
    std::vector<std::pair<int, int>> anchors;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (d.rescueGinerManSize.Get(x, y, RescueGingerManSize::Null) != RescueGingerManSize::Null &&
                d.rescueGingerManSubPosX.Get(x, y, 0) == 0 && d.rescueGingerManSubPosY.Get(x, y, 0) == 0)
                anchors.emplace_back(x, y);
    for (auto [x, y] : anchors) {
        {
            const RescueGingerManSize size = d.rescueGinerManSize.Get(x, y, RescueGingerManSize::Null);
            const int w = Utils::GetRescueGingerManSizeWidth(size), h = Utils::GetRescueGingerManSizeHeight(size);
            // For width 2 and height 4, the anchor (3,5) covers columns 3 to 4 and rows 5 down to
            // 2, and cell (4,3) gets the offsets 1 and 2. The offsets are stored only where
            // setting the size succeeded.
            for (int i = 0; i < w; ++i)
                for (int k = 0; k < h; ++k)
                    if (d.rescueGinerManSize.Set(x + i, y - k, size)) {
                        d.rescueGingerManSubPosX.Set(x + i, y - k, i);
                        d.rescueGingerManSubPosY.Set(x + i, y - k, k);
                    }
            const char* templ = nullptr;
            // Both orientations of a size share one template; the wider one is turned by 90
            // degrees after it is placed. The default covers the remaining sizes.
            switch (size) {
                case RescueGingerManSize::Size1x2:
                case RescueGingerManSize::Size2x1: templ = "Eff_Saveginger_21"; break;
                case RescueGingerManSize::Size2x4:
                case RescueGingerManSize::Size4x2: templ = "Eff_Saveginger_42"; break;
                case RescueGingerManSize::Size3x6:
                case RescueGingerManSize::Size6x3: templ = "Eff_Saveginger_63"; break;
                default: templ = "Eff_Saveginger_84"; break;
            }
            GameObject* overlay = boardfx::MakeItem(templ);
            if (!overlay) continue;
            overlay->name(std::to_string(x) + "x" + std::to_string(y));
            // The common parent is made on first use and kept for later rebuilds.
            if (!rescueGingerManGroup) {
                GameObject* g = GameObject::Create("RescueGingerMan", slotGroup ? slotGroup->transform() : nullptr);
                g->transform()->localPosition({0, 0, 0});
                rescueGingerManGroup = g;
            }
            overlay->transform()->SetParent(rescueGingerManGroup->transform(), false);
            // Moves the overlay from the anchor's cell to the middle of its rectangle: width 2 and
            // height 4 give a shift of 34 in x and -102 in y.
            overlay->transform()->position(GetSlotPosition(x, y) + Vector3(34.f * float(w - 1), -34.f * float(h - 1), 0));
            if (h < w) overlay->transform()->localEulerAngles({0, 0, 90});
            ObjRescueGingerMan[std::to_string(x) + "x" + std::to_string(y)] = overlay;
        }
    }
}

}  // namespace zoble

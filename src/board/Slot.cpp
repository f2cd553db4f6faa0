/*
 * Runs one board cell: its links to neighbours, the chip and block it holds, its rock candy, jelly
 * and milk layers, and pauses of its gravity. Changes of chip or block are also written to the
 * grids of the board data, so cell and grid must be changed together through the setters here.
 * Layers change their logical state at once or after a short wait, while routines and tweens catch
 * the picture up. Initialize has to run before walls are set, because it rebuilds the neighbour
 * links. Chip moves also wake the gravity cells that sleep on a held piece.
 */
#include "board/Slot.h"

#include <algorithm>

#include "board/BlockInterface.h"
#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/MatchInputs.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "board/BoardHooks.h"

namespace zoble {

using namespace zoble::engine;

namespace {

MapBoardData* Board() {
    BoardManager* b = BoardManager::main.get();
    return b ? b->boardData.get() : nullptr;
}

// A value of -1 marks a cell without a chip. Without a board or its data the write is skipped.
void WriteChipGrid(int x, int y, int v) {
    if (MapBoardData* d = Board()) d->chips.Set(x, y, v);
}

// With no map loaded the goal counts as Score, which keeps the milk layer from being made and
// jelly from being painted.
GoalTarget LevelTarget() { return MapData::main ? MapData::main->target : GoalTarget::Score; }

// Straight sides (Top, Bottom, Right, Left) by drop direction: up, down, left, right, then the two
// diagonals down-left and down-right.
constexpr Side kDropSides[4][6] = {
    {Side::Top, Side::Bottom, Side::Left, Side::Right, Side::BottomLeft, Side::BottomRight},
    {Side::Left, Side::Right, Side::Bottom, Side::Top, Side::BottomRight, Side::TopRight},
    {Side::Right, Side::Left, Side::Top, Side::Bottom, Side::TopLeft, Side::BottomLeft},
    {Side::Bottom, Side::Top, Side::Right, Side::Left, Side::TopRight, Side::TopLeft},
};

// Column 0 is the side pieces come from, 1 the side they drop to, 4 and 5 the two forward
// diagonals. In the second row pieces enter from Left and leave to Right, so the diagonals are
// BottomRight and TopRight. A direction outside 0 to 3 gives Null, which callers must test before
// using it as a side.
Side DropSide(DropDirection d, int column) {
    int i = int(d);
    if (i < 0 || i > 3) return Side::Null;
    return kDropSides[i][column];
}

}  // namespace

// ---------------------------------------------------------------- RockCandy

void RockCandy::ShowLevel() {
    // Level n shows sprites[n - 1] and level 0 hides the layer. The overlay effSr is hidden each
    // time, since it is only wanted while a change is animated.
    GameObject* go = gameObject();
    if (level >= 1 && level <= int(sprites.size())) boardfx::SetSprite(go, sprites[std::size_t(level - 1)]);
    boardfx::EnableAllSprites(go, level != 0, false);
    if (effSr) boardfx::EnableAllSprites(effSr.get(), false, true);
}

// Sets the level and animates the step. Going from 3 to 2 puts the old sprite on the overlay and
// shrinks it away over the new one; going to 0 shrinks the layer itself. Rising from 0 grows the
// layer, while rising from 1 to 2 grows the new sprite on the overlay. Levels above the number of
// sprites are clamped, so 5 with three sprites becomes 3.
void RockCandy::Level(int v) {
    const int cap = std::max(0, int(sprites.size()));
    if (v == level) {
        ShowLevel();
        return;
    }
    // A change still under way is stopped, or its late cleanup would kill the tween of the new
    // one.
    if (change_) StopCoroutine(change_);
    if (v < level) {
        bool overlay = level >= 2 && v >= 1 && effSr;
        int old = level;
        if (overlay && old <= cap) boardfx::SetSprite(effSr.get(), sprites[std::size_t(old - 1)]);
        // The level is stored before the animation ends, which is why Crush can test for 0 right
        // after calling this.
        level = std::min(v, cap);
        if (overlay) {
            ShowLevel();
            boardfx::EnableAllSprites(effSr.get(), true, true);
            effSr->transform()->localScale({1, 1, 1});
            boardfx::TweenScale(effSr->transform(), {0, 0, 0}, effSpeed);
        } else {
            boardfx::TweenScale(transform(), {0, 0, 0}, effSpeed);
        }
        // The delayed redraw is a coroutine and needs an active object; otherwise the new level is
        // shown directly.
        if (gameObject()->activeInHierarchy()) change_ = StartCoroutine(ChangeRoutine(overlay, level));
        else ShowLevel();
    } else {
        int old = level;
        level = std::min(v, cap);
        if (old == 0) {
            transform()->localScale({0, 0, 0});
            ShowLevel();
            boardfx::TweenScale(transform(), {1, 1, 1}, effSpeed);
        } else if (level != old) {
            if (effSr) {
                boardfx::SetSprite(effSr.get(), sprites[std::size_t(level - 1)]);
                boardfx::EnableAllSprites(effSr.get(), true, true);
                effSr->transform()->localScale({0, 0, 0});
                boardfx::TweenScale(effSr->transform(), {1, 1, 1}, effSpeed);
            }
            if (gameObject()->activeInHierarchy()) change_ = StartCoroutine(ChangeRoutine(true, level));
            else ShowLevel();
        }
    }
}

// Ends a change after effSpeed seconds. The scale goes back to 1 in the same step as the redraw,
// so a layer shrunk to nothing is hidden at full size and not seen to pop back.
Routine RockCandy::ChangeRoutine(bool overlay, int shownLevel) {
    co_await WaitForSeconds(effSpeed);
    if (overlay) {
        if (effSr) {
            boardfx::KillTweens(effSr->transform());
            effSr->transform()->localScale({1, 1, 1});
        }
    } else {
        boardfx::KillTweens(transform());
        transform()->localScale({1, 1, 1});
    }
    ShowLevel();
}

// Takes one level off and returns true only when the last one goes. From level 2 the first call
// returns false, the second returns true and lowers the rock candy goal by one.
bool RockCandy::Crush() {
    if (level < 1) return false;
    Level(level - 1);
    if (level == 0) {
        if (GameMain* gm = GameMain::main.get()) gm->DecreaseCollect(int(CollectBlockType::RockCandy), true);
        return true;
    }
    return false;
}

// Clears all levels at once without counting toward the goal, unlike Crush.
void RockCandy::Remove() {
    if (level >= 1) Level(0);
}

// ---------------------------------------------------------------- Slot

void Slot::Awake() {
    slotForChip = GetComponent<SlotForChip>();
    slotGravity = GetComponent<SlotGravity>();
}

Vector3 Slot::Position() const { return transform()->position(); }

void Slot::OnDestroy() { GravityInputs::Changed(); }

// Works once; later calls return at the top. It refills the neighbour links from the board and
// clears both wall masks, so a wall set earlier would be lost, on this cell or through a neighbour
// that is initialized later.
void Slot::Initialize() {
    if (initialized) return;
    GravityInputs::Changed();
    BoardManager* board = BoardManager::main.get();
    for (Side s : Utils::allSides) nearSlot[std::size_t(s)] = board ? board->GetNearSlot(x, y, s) : nullptr;
    wallMask.fill(false);
    dropWallMask.fill(false);
    GoalTarget t = LevelTarget();
    // Only these two goals get a milk layer. It starts hidden with its first child off, and the
    // milk methods have to cope with MilkLayer being null.
    if (t == GoalTarget::Tansymoor || t == GoalTarget::CollectCracker) {
        if (GameObject* milk = boardfx::MakeItem("MilkLayer")) {
            milk->transform()->SetParent(transform(), false);
            milk->transform()->localPosition({0, 0, 0});
            MilkLayer = milk;
            boardfx::EnableAllSprites(milk, false, true);
            if (Transform* child = milk->transform()->GetChild(0)) child->gameObject()->SetActive(false);
        }
    }
    isPausingGravity = false;
    initialized = true;
}


// Puts a chip in the cell, or empties it for null. The id written here is provisional:
// SlotForChip::SetChip writes the grid again and stores 2 in its place for a BringDown chip.
void Slot::SetChip(Chip* c) {
    if (!slotForChip) return;
    if (c) {
        WriteChipGrid(x, y, c->id);
        slotForChip->SetChip(c);
    } else {
        WriteChipGrid(x, y, -1);
        slotForChip->chip = nullptr;
    }
}

// Null only drops the link and writes None to the grid; the block object that was here is not
// touched.
void Slot::SetBlock(BlockInterface* b) {
    if (b) b->transform()->SetParent(transform(), true);
    block = b;
    if (MapBoardData* d = Board()) d->blocks.Set(x, y, b ? b->blockType : IBlockType::None);
}

Slot* Slot::GetNearSlotDropUp() const {
    Side s = DropSide(dropDirection, 0);
    return s == Side::Null ? nullptr : Near(s);
}
Slot* Slot::GetNearSlotDropDown() const {
    // The cut stops the straight fall only; the two diagonal lookups below do not test it.
    if (fallCut) return nullptr;
    Side s = DropSide(dropDirection, 1);
    return s == Side::Null ? nullptr : Near(s);
}
Slot* Slot::GetNearSlotDropDownLeft() const {
    Side s = DropSide(dropDirection, 4);
    return s == Side::Null ? nullptr : Near(s);
}
Slot* Slot::GetNearSlotDropDownRight() const {
    Side s = DropSide(dropDirection, 5);
    return s == Side::Null ? nullptr : Near(s);
}

// Finds the neighbour that drops into this cell, going by the neighbour's direction and not by
// this cell's own as GetNearSlotDropUp does. At a bend, a cell dropping Down may be fed by a Left
// neighbour that drops Right. If several qualify, the order Top, Bottom, Right, Left decides.
Slot* Slot::GetNearSlotDropHead() const {
    if (Slot* n = Near(Side::Top); n && n->dropDirection == DropDirection::Down) return n;
    if (Slot* n = Near(Side::Bottom); n && n->dropDirection == DropDirection::Up) return n;
    if (Slot* n = Near(Side::Right); n && n->dropDirection == DropDirection::Left) return n;
    if (Slot* n = Near(Side::Left); n && n->dropDirection == DropDirection::Right) return n;
    return nullptr;
}

// Cuts the link between two cells in both directions. Sides 1 to 4 are straight and are also
// recorded in wallMask; diagonals 5 to 8 only lose their links.
void Slot::SetWall(Side side) {
    int i = int(side);
    if (i <= 0 || i > 8) return;
    if (i <= 4) wallMask[std::size_t(i)] = true;
    GravityInputs::Changed();
    // The neighbour is looked up before this cell's own link to it is cleared on the next line.
    if (Slot* n = Near(side)) n->nearSlot[std::size_t(Utils::MirrorSide(side))] = nullptr;
    nearSlot[std::size_t(i)] = nullptr;
}

// Only marks a straight side and leaves the links alone; diagonal sides are ignored.
void Slot::SetDropWall(Side side) {
    int i = int(side);
    if (i >= 1 && i <= 4) dropWallMask[std::size_t(i)] = true;
}

// Tests the side this cell drops to, so a mark on another side does not count.
bool Slot::IsExistDropWall() const {
    Side s = DropSide(dropDirection, 1);
    return s != Side::Null && dropWallMask[std::size_t(s)];
}

void Slot::SetSlotBackground(int index) {
    if (!BoardManager::main || index < 0 || index > 1) return;
    backgroundIndex_ = index;
    backgroundCorners_ = 0;  // square until the board's frame rounds it
    ShowBackground();
}

void Slot::SetBackgroundCorners(int corners) {
    // Four bits, one per corner. A value of 5 picks the sprite whose name ends in "_round5", and 0
    // the square one.
    corners &= 15;
    if (corners == backgroundCorners_) return;
    backgroundCorners_ = corners;
    ShowBackground();
}

void Slot::ShowBackground() {
    BoardManager* b = BoardManager::main.get();
    if (!b || backgroundIndex_ < 0) return;
    // The rounded variants are named after the square one and the bits of their rounded corners.
    const std::string& square = b->SpritesSlotBackground[std::size_t(backgroundIndex_)];
    boardfx::SetSprite(gameObject(), backgroundCorners_ ? square + "_round" + std::to_string(backgroundCorners_) : square);
}

void Slot::GenerateRockCandy(int level) {
    // A layer of level 0 behaves as none at all; it is only made when it has a level to show.
    if (level <= 0 && !rockCandy) return;
    if (rockCandy) {
        rockCandy->Level(level);
        return;
    }
    GameObject* go = boardfx::MakeItem("RockCandy");
    if (!go) return;
    go->transform()->SetParent(transform(), false);
    go->transform()->localPosition({0, 0, 0});
    rockCandy = go->GetComponent<RockCandy>();
    if (rockCandy) rockCandy->Level(level);
}

// The rescue check follows only the hit that clears the last level; a hit that leaves a level
// behind does not trigger it.
void Slot::RockCandyCrush() {
    if (rockCandy && rockCandy->Crush()) {
        BoardHooks::CheckRescueGingerMan(x, y);
    }
}

void Slot::RockCandyRemove() {
    if (rockCandy) rockCandy->Remove();
}

bool Slot::IsExistRockCandy() const { return rockCandy && rockCandy->level > 0; }

void Slot::GenerateJellyLayer() {
    GameObject* go = boardfx::MakeItem("JellyLayer");
    if (!go) return;
    go->transform()->SetParent(transform(), false);
    go->transform()->localPosition({0, 0, 0});
    JellyLayer = go;
    boardfx::EnableAllSprites(go, false, true);
}

// Paints the cell once, and only on jelly levels off the rail road. The flag is set before the
// effect starts, so a second hit during the delay neither counts toward the goal nor plays the
// effect again. The layer itself appears delayPaintJellyTime later, when the effect despawns.
void Slot::PaintJelly(bool decreaseCollect) {
    if (isRailRoad || IsPaintedJelly || LevelTarget() != GoalTarget::Jelly) return;
    IsPaintedJelly = true;
    if (decreaseCollect)
        if (GameMain* gm = GameMain::main.get()) gm->DecreaseCollect(int(CollectBlockType::Jelly), false);
    if (GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JellyLayerMake)) {
        boardfx::SetSortingLayer(eff, "Default");
        eff->transform()->SetParent(transform(), false);
        eff->transform()->localPosition({0, 0, 0});
        eff->transform()->localScale({1, 1, 1});
        boardfx::Despawn(eff, delayPaintJellyTime);
    }
    boardfx::PlaySfxCapped(sfx::JellyMake);
    if (gameObject()->activeInHierarchy()) StartCoroutine(PaintJellyLayerLater());
}

Routine Slot::PaintJellyLayerLater() {
    co_await WaitForSeconds(delayPaintJellyTime);
    if (JellyLayer) boardfx::EnableAllSprites(JellyLayer.get(), true, true);
}

// Paints the starting jelly with a shot flying in from the goal panel, without lowering the goal.
// As the flag is set at once, a PaintJelly call during the flight does nothing.
void Slot::PaintJellyFirst() {
    if (isRailRoad || IsPaintedJelly || LevelTarget() != GoalTarget::Jelly) return;
    IsPaintedJelly = true;
    if (gameObject()->activeInHierarchy()) StartCoroutine(PaintJellyFirstRoutine());
}

Routine Slot::PaintJellyFirstRoutine() {
    co_await WaitForSeconds(1.f);
    boardfx::PlaySfxCapped(sfx::JellyMake);
    Ref<GameObject> shot = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JamShootPurple);
    BoardManager* board = BoardManager::main.get();
    Vector3 target = board ? board->GetSlotPosition(x, y) : Position();
    if (shot) {
        Vector3 start = BoardHooks::CollectObjectGameCameraPosition(int(CollectBlockType::Jelly));
        shot->transform()->SetParent(transform(), true);
        shot->transform()->position(start);
        shot->transform()->localScale({0, 0, 0});
        boardfx::TweenScale(shot->transform(), {1, 1, 1}, 0.74f, "OutBack");
        // The shot follows a quadratic curve whose control point lies 300 above the target.
        // Halfway, at t = 0.5, its position is a quarter start, half control and a quarter target.
        Vector3 control = target + Vector3(0, 300, 0);
        float t = 0;
        // The shot is tested again each frame because it may be gone after the wait.
        while (t < 1.f && shot) {
            Vector3 p = Vector3::LerpUnclamped(Vector3::LerpUnclamped(start, control, t),
                                               Vector3::LerpUnclamped(control, target, t), t);
            shot->transform()->position(p);
            // Gives a scale of 1 at both ends of the flight and 2 in the middle.
            float s = Mathf::LerpUnclamped(Mathf::LerpUnclamped(1, 3, t), Mathf::LerpUnclamped(3, 1, t), t);
            shot->transform()->localScale({s, s, s});
            t += Time::deltaTime() * jellyEffectSpeed;
            co_await NextFrame{};
        }
        if (shot) {
            // The growth tween is killed before the despawn so that it does not go on scaling the
            // object afterwards.
            boardfx::KillTweens(shot->transform());
            boardfx::Despawn(shot.get());
        }
    }
    if (GameObject* spread = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JamSpreadPurple)) {
        spread->transform()->position(target);
        boardfx::Despawn(spread, 1.9f);
    }
    boardfx::PlaySfxCapped(sfx::JamDrop);
    if (JellyLayer) boardfx::EnableAllSprites(JellyLayer.get(), true, true);
    // Set after the layer is shown, and also reached when no shot could be spawned.
    Slot::isFirstJellyComplete = true;
}

// Shows the milk at once, with no effect and without marking the cell as filled.
void Slot::FillMilkTile() {
    if (!MilkLayer) return;
    boardfx::EnableAllSprites(MilkLayer.get(), true, false);
    if (Transform* child = MilkLayer->transform()->GetChild(0)) child->gameObject()->SetActive(true);
}

namespace {
float StraightAngle(Side s) {
    switch (s) {
        case Side::Top: return 180;
        case Side::Bottom: return 0;
        case Side::Right: return 90;
        case Side::Left: return -90;
        default: return 0;
    }
}
float DiagonalAngle(Side s) {
    switch (s) {
        case Side::TopRight: return 90;
        case Side::TopLeft: return 180;
        case Side::BottomRight: return 0;
        case Side::BottomLeft: return -90;
        default: return 0;
    }
}
bool IsDiagonal(Side s) { return int(s) >= 5; }
}  // namespace

// Called again until the cell is full. It collects the sides milk comes in from, plays one effect
// for each new side and starts the fill on the first call. Two flags matter: isFillSweet means the
// fill has begun, IsFilledSweet that it is complete. Sides already used stay in fillingSide, so
// their effects are not repeated.
void Slot::FillMilk() {
    if (IsFilledSweet) return;
    BoardManager* board = BoardManager::main.get();
    MapBoardData* d = Board();
    std::vector<float> straight, diagonal;
    // The entrance cell has no filled neighbour to draw from, so the gate's side counts as one.
    if (d && board && x == d->gateEnterX && y == d->gateEnterY) {
        Side g = Side(board->GetGateDirection(x, y));
        if (std::find(fillingSide.begin(), fillingSide.end(), g) == fillingSide.end()) {
            fillingSide.push_back(g);
            straight.push_back(StraightAngle(g));
        }
    }
    for (Side s : Utils::allSides) {
        Slot* n = Near(s);
        if (!n || !n->IsFilledSweet) continue;
        if (std::find(fillingSide.begin(), fillingSide.end(), s) != fillingSide.end()) continue;
        if (!IsDiagonal(s)) {
            fillingSide.push_back(s);
            straight.push_back(StraightAngle(s));
            continue;
        }
        // A diagonal counts only while no straight side was found in this call, and only if a
        // straight cell beside it has begun to fill. For TopRight that is Top or, failing that,
        // Right.
        if (!straight.empty()) continue;
        Slot* side = nullptr;
        if (s == Side::TopRight || s == Side::TopLeft) {
            side = Near(Side::Top);
            if (!side || !side->isFillSweet) side = Near(s == Side::TopRight ? Side::Right : Side::Left);
        } else {
            side = Near(Side::Bottom);
            if (!side || !side->isFillSweet) side = Near(s == Side::BottomRight ? Side::Right : Side::Left);
        }
        if (side && side->isFillSweet) {
            fillingSide.push_back(s);
            diagonal.push_back(DiagonalAngle(s));
        }
    }
    if (MilkLayer) {
        boardfx::EnableAllSprites(MilkLayer.get(), false, false);
        if (Transform* child = MilkLayer->transform()->GetChild(0)) child->gameObject()->SetActive(false);
    }
    const bool diag = !diagonal.empty();
    // If a diagonal was collected, only the diagonals are drawn.
    for (float angle : diag ? diagonal : straight) {
        GameObject* eff = SpawnStringEffect::GetSpawnEffectObject(diag ? SpawnStringEffectType::FillingSweetMilkDiagonal
                                                                        : SpawnStringEffectType::FillingSweetMilk);
        if (!eff) continue;
        eff->transform()->position(Position());
        eff->transform()->localEulerAngles({0, 0, angle});
        boardfx::Despawn(eff, fillingMilkEffectTime);
        if (GameMain* gm = GameMain::main.get()) {
            ++gm->fillingMilkEffectCount;
            Ref<GameMain> ref = gm;
            // The count belongs to the play controller; it is lowered even if this cell goes away.
            GlobalScheduler::Start(RoutineOf([ref, t = fillingMilkEffectTime]() -> Routine {
                co_await WaitForSeconds(t);
                if (GameMain* g = ref.get()) g->fillingMilkEffectCount = std::max(0, g->fillingMilkEffectCount - 1);
            }));
        }
    }
    // The road reaches a cell again every frame until it is full: its fill runs once (starting it
    // again would hold the cell at the start of its fill and the milk would never go on from it).
    if (!fillStarted_ && gameObject()->activeInHierarchy()) {
        fillStarted_ = true;
        StartCoroutine(FillRoutine());
        StartCoroutine(MarkFillSweet());
    }
}

// Fills the cell in two steps of 0.12 seconds. After 0.24 seconds IsFilledSweet becomes true, and
// from then on neighbours can take milk from this cell in FillMilk. The exit cell also starts the
// gate effect.
Routine Slot::FillRoutine() {
    fillMilkFrameCount = 0;
    IsFilledSweet = false;
    co_await WaitForSeconds(0.12f);
    fillMilkFrameCount = 1;
    co_await WaitForSeconds(0.12f);
    if (MilkLayer) {
        boardfx::SetSprite(MilkLayer.get(), BoardHooks::SpriteFilledMilk);
        boardfx::EnableAllSprites(MilkLayer.get(), true, false);
        if (Transform* child = MilkLayer->transform()->GetChild(0)) child->gameObject()->SetActive(true);
    }
    IsFilledSweet = true;
    MapBoardData* d = Board();
    if (d && d->IsExitPosition(x, y))
        if (BoardManager* b = BoardManager::main.get()) b->StartEffectTansymoorGateFillMilk(false);
}

Routine Slot::MarkFillSweet() {
    // Waiting for the end of the frame keeps cells handled later in the same frame from seeing
    // this one as begun, so their order does not matter.
    co_await WaitForEndOfFrame{};
    isFillSweet = true;
}

// A positive time pauses for that long; zero or less pauses until ResumeGravity or a later timed
// call. The latest call replaces the earlier one: a pause of 2 seconds followed one second later
// by one of 0.5 ends 1.5 seconds after the first.
void Slot::PauseGravity(float time) {
    ++pauseToken_;
    if (pauseEnd_) StopCoroutine(pauseEnd_);
    pauseEnd_ = {};
    isPausingGravity = true;
    if (time > 0) {
        isInfinityPauseGravity = false;
        if (gameObject()->activeInHierarchy()) pauseEnd_ = StartCoroutine(PauseEnd(time, pauseToken_));
    } else {
        isInfinityPauseGravity = true;
    }
}

Routine Slot::PauseEnd(float time, int token) {
    co_await WaitForSeconds(time);
    // The token must still be the one this pause was given, so an outdated timer cannot end a
    // newer pause.
    if (token == pauseToken_ && !isInfinityPauseGravity) isPausingGravity = false;
}

void Slot::ResumeGravity() {
    ++pauseToken_;
    if (pauseEnd_) StopCoroutine(pauseEnd_);
    pauseEnd_ = {};
    isPausingGravity = false;
    isInfinityPauseGravity = false;
}

bool Slot::GetShadow() const { return slotGravity && slotGravity->shadow; }

// Tells whether a chip can still arrive along the chain of cells feeding this one. Two empty cells
// with a chip behind them give true, but a paused cell or one without gravity before the chip
// gives false. A chain that runs back to its first cell counts as true.
bool Slot::GetChipShadow() const {
    Slot* h = GetNearSlotDropHead();
    Slot* c = h;
    // A chain of feeding cells is at most one per cell; the bound also ends a broken loop.
    for (int guard = 0; c && guard <= BoardManager::kCells; ++guard) {
        if (!c->gravity || c->isPausingGravity) return false;
        if (c->GetChip()) return true;
        c = c->GetNearSlotDropHead();
        if (c == h) return true;
    }
    return false;
}

// ---------------------------------------------------------------- SlotForChip

HeldPiece& HeldPiece::operator=(Chip* c) {
    ref_ = c;
    GravityInputs::PieceMoved();
    if (!sleepers_.empty()) {
        std::vector<Sleeper> wake;
        // The list is swapped out before the loop because a woken cell may call Watch again, and
        // adding to the list being walked would invalidate the iteration.
        wake.swap(sleepers_);
        for (const Sleeper& s : wake)
            if (SlotGravity* g = s.cell.get()) g->Wake(s.ticket);
    }
    return *this;
}

void HeldPiece::Watch(SlotGravity* cell, unsigned ticket) {
    // Cells woken by something else and gone back to sleep leave their old entries: drop those now and
    // then, so a piece that stays put does not gather them.
    if (sleepers_.size() >= 8)
        std::erase_if(sleepers_, [](const Sleeper& s) {
            const SlotGravity* g = s.cell.get();
            return !g || !g->Asleep(s.ticket);
        });
    if (sleepers_.empty()) sleepers_.reserve(4);
    sleepers_.push_back({cell, ticket});
}

void SlotForChip::Awake() { slot = GetComponent<Slot>(); }

Slot* SlotForChip::operator[](Side side) const { return slot ? slot->Near(side) : nullptr; }
Slot* SlotForChip::Near(Side side) const { return slot ? slot->Near(side) : nullptr; }

// Moves a chip into this cell and clears the cell it came from. A move from (2,3) to (2,4) writes
// -1 at the first and the chip's value at the second. Null is ignored here; Slot::SetChip does the
// emptying.
void SlotForChip::SetChip(Chip* c) {
    if (!c) return;
    // A different chip being replaced loses its parentSlot, so it no longer claims this cell.
    if (Chip* old = chip.get(); old && old != c) old->parentSlot = nullptr;
    chip = c;
    MatchInputs::Note();
    if (c->transform()->parent()) c->transform()->SetParent(transform(), true);
    // The former cell has to be read before parentSlot is overwritten below, or it could not be
    // emptied.
    SlotForChip* other = c->parentSlot.get();
    if (other && other != this) {
        other->chip = nullptr;
        if (other->slot) WriteChipGrid(other->slot->x, other->slot->y, -1);
    }
    c->parentSlot = this;
    if (slot) WriteChipGrid(slot->x, slot->y, c->chipType == ChipType::BringDown ? 2 : c->id);
}

}  // namespace zoble

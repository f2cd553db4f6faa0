/*
 * Runs the obstacles that hold a board cell and switch its gravity off in Initialize. A hit, a
 * called number or a neighbour's unravelling sets `destroying`, which turns away repeated
 * requests; effects and goal flights follow, then LeaveCell frees the cell and the object is
 * destroyed. Pocket is the exception: it takes in balls and stays. Yarn blocks also hold links to
 * their neighbours, and a broken button travels along them from block to block. Pooled objects
 * kept across a wait are checked by their spawn generation before use.
 */
#include "board/OtherBlocks.h"

#include <algorithm>
#include <string>

#include "board/BoardEngine.h"
#include "board/BoardHooks.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/ChipKinds.h"
#include "board/Slot.h"
#include "board/SlotGravity.h"
#include "board/SpawnString.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/Utils.h"
#include "leveldata/MapBoardData.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"

namespace zoble {

using namespace zoble::engine;

namespace {
GameMain* GM() { return GameMain::main.get(); }
BoardManager* BM() { return BoardManager::main.get(); }

// A `life` of 0 or less sets no despawn timer, so the caller must see that the object gets back to
// its pool. Returns null when no effect could be spawned.
GameObject* Effect(SpawnStringEffectType t, Vector3 at, float life) {
    GameObject* go = SpawnStringEffect::GetSpawnEffectObject(t);
    if (!go) return nullptr;
    go->transform()->position(at);
    if (life > 0) boardfx::Despawn(go, life);
    return go;
}

// An effect drawn over a cell's other children, at the cell.
GameObject* CellEffect(SpawnStringEffectType t, Slot* cell, float life) {
    GameObject* go = SpawnStringEffect::GetSpawnEffectObject(t);
    if (!go) return nullptr;
    // Without a cell the effect stays where the spawn left it, but still gets its sorting order
    // and timed despawn.
    if (cell) {
        go->transform()->SetParent(cell->transform(), false);
        go->transform()->localPosition({0, 0, -10});
    }
    boardfx::SetSortingOrder(go, 60);
    if (life > 0) boardfx::Despawn(go, life);
    return go;
}

// Prefix "NumberChocolate_" with x 3 and y 4 gives "NumberChocolate_3x4".
std::string CellName(const char* prefix, int x, int y) {
    return std::string(prefix) + std::to_string(x) + "x" + std::to_string(y);
}

// The shared removal of an obstacle from its cell (block grid, gravity, cell, shading).
void LeaveCell(BlockInterface* b) {
    b->Crush();
    b->ReleaseCell();
}
}  // namespace

// ================================================================ NumberChocolateBlock

void NumberChocolateBlock::Initialize() {
    // The cell takes no part in gravity while the block holds it; LeaveCell undoes this on
    // removal. A block without a cell is left as it is.
    if (Slot* s = slot.get()) s->gravity = false;
}

void NumberChocolateBlock::Initialize(int id, int order) {
    Initialize();
    colorID = id;
    inOrder = order;
    // The block type follows from the colour: id 4 gives type 74.
    blockType = IBlockType(70 + id);
}

void NumberChocolateBlock::Start() {
    BlockInterface::Start();
    // Numbers count from 1 and the list from 0, so number 1 shows entry 0. A number outside the
    // list keeps the sprite the object already has. The number must be set before Start runs,
    // since it is read here once.
    if (inOrder >= 1 && inOrder <= int(deactiveBlockSprites.size()))
        boardfx::SetSprite(gameObject(), deactiveBlockSprites[std::size_t(inOrder - 1)]);
}

void NumberChocolateBlock::ActiveNumberChocolate(int n) {
    // A block that already turned (or is going) makes no second piece over its cell.
    if (inOrder != n || destroying) return;
    Slot* s = slot.get();
    if (!s) return;
    // Set before anything is spawned, so a call that comes back here during the change stops at
    // the check above.
    destroying = true;
    if (GameObject* go = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::NumberChocolate)) {
        go->transform()->position(transform()->position());
        go->name(CellName("NumberChocolate_", s->x, s->y));
        if (auto* piece = go->GetComponent<NumberChocolateChip>()) {
            // The piece gets its colour and number before SetChip, so the cell never holds a
            // half-set piece.
            piece->Initialize(colorID, inOrder);
            s->SetChip(piece);
        } else {
            // An object without the piece component is of no use to the cell and goes straight
            // back to the pool.
            boardfx::Despawn(go);
        }
    }
    // Reached even when no piece could be made, so the block leaves its cell either way. When
    // there is a piece, it is already in the cell by now.
    LeaveCell(this);
    Destroy(gameObject());
}

void NumberChocolateBlock::OnDestroy() {
    // A destroyed block leaves the board's list: nothing answers for it afterwards.
    if (BoardManager* b = BM()) {
        auto& l = b->listNumberChocolate;
        // References that have gone dead are dropped along with this block's own.
        l.erase(std::remove_if(l.begin(), l.end(),
                               [this](const Ref<BlockInterface>& r) { return !r || r.get() == this; }),
                l.end());
    }
}

// ================================================================ Pocket

void Pocket::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
}

void Pocket::GoalIn(Side direction) { StartCoroutine(GoalInRoutine(direction)); }

Routine Pocket::GoalInRoutine(Side direction) {
    GameMain* gm = GM();
    if (!gm) co_return;
    gm->PrevThrowCollectItem(int(CollectBlockType::PocketCandy));
    const Vector3 at = transform()->position();
    SpawnStringEffectType entry = SpawnStringEffectType::PocketGoalInLeft;
    // `direction` is the way the ball travels, so the splash belongs on the opposite side: a ball
    // moving up enters from the bottom. Any other value keeps the left-hand effect.
    switch (direction) {
        case Side::Top: entry = SpawnStringEffectType::PocketGoalInBottom; break;
        case Side::Bottom: entry = SpawnStringEffectType::PocketGoalInTop; break;
        case Side::Right: entry = SpawnStringEffectType::PocketGoalInLeft; break;
        case Side::Left: entry = SpawnStringEffectType::PocketGoalInRight; break;
        default: break;
    }
    Effect(entry, at, 1.667f);
    const Vector3 target = BoardHooks::CollectObjectGameCameraPosition(int(CollectBlockType::PocketCandy));
    boardfx::PlaySfxCapped(sfx::PocketballGoalIn);
    GameObject* ball = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::PocketCollect);
    if (ball) {
        ball->transform()->position(at);
        ball->transform()->localScale({1, 1, 1});
    }
    const float f = gm->CalculateThrowingTime(at, target);
    // The arrival sound starts 0.15 s before the ball lands: a flight of 1 s plays it at 0.85 s.
    // Flights shorter than 0.15 s are clamped to no delay instead of a negative one.
    Invoke([] { boardfx::PlaySfxCapped(sfx::PocketballReachedTarget); }, std::max(0.f, f - 0.15f));
    gm->ThrowCollectItem(ball, int(CollectBlockType::PocketCandy), 0.1f, poolname::GamePlaying);
    // The wait equals the flight time, so the finishing effect appears at the goal when the ball
    // gets there.
    co_await WaitForSeconds(f);
    Effect(SpawnStringEffectType::PocketCollectFinish, target, 0.8f);
}

// ================================================================ RescueFriend

void RescueFriend::Initialize() {
    if (Slot* s = slot.get()) {
        s->gravity = false;
        s->RockCandyRemove();
    }
    // Puts the friend in the same idle-animation group as the gingerman tile.
    aniType = IdleAnimationType::GingermanUnderTile;
}

void RescueFriend::Rescue() {
    if (destroying) return;
    // Set before the routine starts, because the routine waits a second and another Rescue call in
    // that time would count the friend twice.
    destroying = true;
    StartCoroutine(RescueRoutine());
}

Routine RescueFriend::RescueRoutine() {
    if (GameMain* gm = GM()) gm->PrevThrowCollectItem(int(CollectBlockType::RescueFriend));
    // The block only becomes invisible here. It has to stay alive, since this routine runs on it
    // and still has to free the cell at the end.
    Utils::DisableAllSpriteRenderer(gameObject());
    const Vector3 at = transform()->position();
    GameObject* crush = Effect(SpawnStringEffectType::RescueFriendCrush, at, 1.f);
    boardfx::PlaySfx(sfx::RescueBlockRemove);
    if (crush) {
        // Spawned with no lifetime: the throw returns the figure to its pool, and a timed despawn
        // could take it away in mid-flight.
        GameObject* fly = Effect(SpawnStringEffectType::RescueFriendCollect, at, 0);
        Ref<GameObject> flyRef = fly;
        // The pool may take the figure back and hand it out again during the wait. The reference
        // would still be valid, but the generation would differ, say 5 instead of 4, and the
        // figure is then treated as gone.
        const int gen = fly ? fly->spawnGeneration() : 0;
        co_await WaitForSeconds(1.f);
        GameObject* f = flyRef.get();
        if (f && f->spawnGeneration() != gen) f = nullptr;
        // The figure flies from the effect pool it came from, and is returned there.
        if (GameMain* gm = GM()) gm->ThrowCollectItem(f, int(CollectBlockType::RescueFriend), 0.1f, poolname::GameEffect);
    } else if (GameMain* gm = GM()) {
        // No effect to fly: the friend still counts, at once.
        gm->DecreaseCollect(int(CollectBlockType::RescueFriend), false);
    }
    // The cell is given up only now, so in the animated case it stays blocked for the full second
    // the friend takes to break free.
    LeaveCell(this);
    Destroy(gameObject());
}

// ================================================================ Yarn

void Yarn::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
}

// Draws the thread that runs from this block towards `side`, one picture per side. It sits 17
// units off centre; for Top that is (0, 17), turned by 270 degrees because the picture is drawn
// for the horizontal sides. A second call while the picture is alive does nothing.
void Yarn::CreateYarn(Side side) {
    if (dicYarnImg.count(side) && dicYarnImg[side]) return;
    GameObject* img = boardfx::MakeItem("YarnImg");
    if (!img) return;
    img->transform()->SetParent(transform(), false);
    Vector3 p{};
    bool turned = false;
    switch (side) {
        case Side::Top: p = {0, 17, 0}, turned = true; break;
        case Side::Bottom: p = {0, -17, 0}, turned = true; break;
        case Side::Right: p = {17, 0, 0}; break;
        case Side::Left: p = {-17, 0, 0}; break;
        default: break;
    }
    img->transform()->localPosition(p);
    if (turned) img->transform()->localEulerAngles({0, 0, 270});
    dicYarnImg[side] = img;
}

void Yarn::SetSideYarn(Side side, Yarn* yarn) {
    // The first link set for a side stays; later calls for that side are ignored.
    if (dicYarn.count(side)) return;
    dicYarn[side] = yarn;
}

void Yarn::ShowButtonImage(int level) {
    // Levels run from 1 to 3, and level 2 loads "ribbon_02_before". A level whose picture is still
    // alive is not drawn twice.
    if (level < 1 || level > 3 || (dicClothButton.count(level) && dicClothButton[level])) return;
    GameObject* img = boardfx::MakeItem("ribbon_0" + std::to_string(level) + "_before");
    if (!img) return;
    img->transform()->SetParent(transform(), false);
    img->transform()->localPosition({0, 0, 0});
    boardfx::SetSortingOrder(img, 25);
    dicClothButton[level] = img;
}

void Yarn::CreateClothButton(int level) {
    if (level < 1 || level > 3) return;
    // The points are stored before the picture is made, so the button keeps its strength even if
    // the picture cannot be created.
    clothButtonLevel = level;
    ShowButtonImage(level);
}

void Yarn::RemoveImage(Side side) {
    auto it = dicYarnImg.find(side);
    if (it == dicYarnImg.end()) return;
    if (GameObject* img = it->second.get()) {
        Effect(SpawnStringEffectType::RemoveYarn, img->transform()->position(), 5.f);
        boardfx::PlaySfx(sfx::YarnBreak);
        Destroy(img);
    }
    // The entry goes even when its picture was already gone, because Unravel reads the presence of
    // entries, and an empty map, as the state of the threads.
    dicYarnImg.erase(it);
}

// One hit takes one point off the button. A block without a button has level 0 and ignores hits;
// it goes only when a neighbour unravels through it.
void Yarn::BlockCrush(int, int) {
    if (clothButtonLevel < 1 || destroying) return;
    auto it = dicClothButton.find(clothButtonLevel);
    if (it != dicClothButton.end()) {
        if (GameObject* img = it->second.get()) Destroy(img);
        dicClothButton.erase(it);
    }
    --clothButtonLevel;
    // Crack gets the points that are left: a hit on a level 3 button passes 2, and the last hit
    // passes 0.
    StartCoroutine(Crack(clothButtonLevel));
}

Routine Yarn::Crack(int level) {
    boardfx::PlaySfx(sfx::ClothButtonBreak);
    // The effect is chosen by its offset from the HP1 entry, so the last hit, with 0 left, shows
    // that entry itself and stays half a second longer.
    CellEffect(SpawnStringEffectType::RemoveClothButtonHP1 + level, slot.get(), level == 0 ? 1.5f : 1.f);
    if (level > 0) {
        co_await WaitForSeconds(1.f);
        // Only the picture comes back, and only while the button still has that many points: a
        // second hit meanwhile has its own picture on the way.
        if (clothButtonLevel == level && !destroying) ShowButtonImage(level);
        co_return;
    }
    co_await WaitForSeconds(0.5f);
    boardfx::PlaySfx(sfx::ClothButtonBreakFinal);
    // The four sides unravel side by side; whichever reaches DestroyBlock first removes the block.
    for (Side s : Utils::straightSides) StartCoroutine(Unravel(s));
}

// Pulls the thread out towards side `s`: first this block's half, then a tenth of a second later
// the neighbour's facing half, then this block goes and the neighbour decides how it continues. In
// a row A, B, C with buttons on A and C, breaking A's button unravels B to the right, and B in
// turn reaches C.
Routine Yarn::Unravel(Side s) {
    const Side m = Utils::MirrorSide(s);
    auto linked = [this](Side side) -> Yarn* {
        auto it = dicYarn.find(side);
        return it == dicYarn.end() ? nullptr : it->second.get();
    };
    co_await WaitForSeconds(0.1f);
    if (dicYarnImg.count(s) && linked(s)) RemoveImage(s);
    co_await WaitForSeconds(0.1f);
    // Kept in a local, so nothing after DestroyBlock needs this block's own link map.
    Ref<Yarn> next = linked(s);
    if (Yarn* n = next.get(); n && n->dicYarnImg.count(m)) n->RemoveImage(m);
    // A side that was never linked, or whose link a neighbour has removed, ends here and does not
    // destroy the block.
    if (!dicYarn.count(s)) co_return;
    DestroyBlock();
    Yarn* n = next.get();
    if (!n || n->destroying) co_return;
    // No button on the neighbour: it is a mere link in the chain, so the unravelling runs on
    // through it in the same direction.
    if (n->clothButtonLevel == 0) {
        n->StartCoroutine(n->Unravel(s));
    } else if (n->dicYarnImg.empty()) {
        n->StartCoroutine(n->ProcessCrushClothButtonAllLevel());
    } else {
        // Other threads still hold the neighbour. It only forgets this side, so its own later
        // unravelling does not turn back towards a block that is gone.
        n->dicYarn.erase(m);
    }
}

Routine Yarn::ProcessCrushClothButtonAllLevel() {
    for (auto& [lv, img] : dicClothButton)
        if (GameObject* o = img.get()) Destroy(o);
    dicClothButton.clear();
    // Read before the level is cleared below, because it picks both the effect and how long that
    // stays.
    const int lv = clothButtonLevel;
    const SpawnStringEffectType e = lv == 1   ? SpawnStringEffectType::RemoveClothButtonHP1
                                    : lv == 2 ? SpawnStringEffectType::RemoveClothButtonHP2Finish
                                              : SpawnStringEffectType::RemoveClothButtonHP3Finish;
    CellEffect(e, slot.get(), lv == 3 ? 1.433f : 1.5f);
    // Cleared before the first wait: BlockCrush ignores a level below 1, so hits during the next
    // 0.7 s cannot start a second Crack.
    clothButtonLevel = 0;
    co_await WaitForSeconds(0.5f);
    boardfx::PlaySfx(sfx::ClothButtonBreakFinal);
    co_await WaitForSeconds(0.2f);
    DestroyBlock();
}

void Yarn::DestroyBlock() {
    // Up to four Unravel routines and a neighbour's chain can all end here; the first one does the
    // removal and the rest return.
    if (destroying) return;
    destroying = true;
    LeaveCell(this);
    Destroy(gameObject());
}

// ================================================================ Dig

void Dig::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
    RememberBirth();
}

void DigBlank::Initialize() {
    if (Slot* s = slot.get()) s->gravity = false;
    RememberBirth();
}

// Groups the block types by what the block hides; after 24 to 26, three neighbouring types share a
// variant. Type 30 gives 2 + 3 / 3 = 3, type 35 gives 2 + 8 / 3 = 4 and type 46 gives 5 + 4 / 3 =
// 6. Types outside the ranges give 0, for which Destruction has no special content.
int Dig::Variant() const {
    const int t = int(blockType);
    if (t >= 24 && t <= 26) return 1;
    if (t >= 27 && t <= 35) return 2 + (t - 27) / 3;
    if (t >= 42 && t <= 50) return 5 + (t - 42) / 3;
    return 0;
}

void Dig::ShowLevel() {
    // Variant 3 at level 2 shows "board/dig_3_2". At level 0 the last sprite stays while
    // Destruction runs.
    if (level >= 1 && level <= 3)
        boardfx::SetSprite(gameObject(), "board/dig_" + std::to_string(Variant()) + "_" + std::to_string(level));
}

void Dig::BlockCrush(int, int) {
    // A block on its way out returns before AcceptHit is asked, so blasts that come back to it
    // during Destruction change nothing.
    if (destroying || !AcceptHit()) return;
    --level;
    // The sound follows the level that is left after the hit, not the one before it.
    switch (level) {
        case 0: boardfx::PlaySfx(sfx::DigLastBlock); break;
        case 1: boardfx::PlaySfx(sfx::DigBlock); break;
        case 2: boardfx::PlaySfx(blockType == IBlockType::Digging_HP3_Bomb2 ? sfx::Dig5Move : sfx::DigBlock); break;
        default: break;
    }
    // The state is read before any trigger is set. If the animator is in one of these four states
    // it is told to skip ahead, otherwise to play the normal step down.
    const std::string state = boardfx::CurrentState(gameObject());
    const bool skip = state == "Obstacle_D_normal_lv3_Candy" || state == "Obstacle_D_normal_lv2_Candy" ||
                      state == "Obstacle_D_normal_lv3" || state == "Obstacle_D_normal_lv2";
    boardfx::SetTrigger(gameObject(), skip ? "SetSkip" : "SetLevelDown");
    boardfx::SetTrigger(gameObject(), "SetLevelDownComplete");
    ShowLevel();
    if (level <= 0 && !destroying) {
        destroying = true;
        StartCoroutine(Destruction());
    }
}

// The larger offset decides: (1, -3) gives Bottom. On an equal diagonal one of the two is drawn at
// random, so (2, 2) gives Right or Top. (0, 0) gives Null, since both candidates are Null.
Side Dig::FindRollingDirection(int x, int y) {
    const Side h = x >= 1 ? Side::Right : x == 0 ? Side::Null : Side::Left;
    const Side v = y >= 1 ? Side::Top : y == 0 ? Side::Null : Side::Bottom;
    if (std::abs(x) > std::abs(y)) return h;
    if (std::abs(x) < std::abs(y)) return v;
    return Random::Range(0, 2) == 0 ? h : v;
}

// Crushes one cell with a push away from this block. Cells off the board are skipped, so callers
// may pass them freely. It needs the block's own cell for the direction and therefore has to run
// before Removal.
void Dig::SlotClushDig(int x, int y, int id, bool isPaintJelly) {
    BoardManager* b = BM();
    Slot* own = slot.get();
    if (!b || !own || x < 0 || y < 0 || x >= BoardManager::width() || y >= BoardManager::height()) return;
    b->SlotCrush(x, y, false, ScoreType::ChipCrushByItemBlock, true, 0, id, FindRollingDirection(x - own->x, y - own->y),
                 isPaintJelly, -1);
}

void Dig::Removal() {
    LeaveCell(this);
    // The block plays its breaking look meanwhile.
    boardfx::EnableAllSprites(gameObject(), false);
    // The cell is free at once, while the object lives on for two more seconds.
    Destroy(gameObject(), 2.f);
}

// Releases what the block was hiding, chosen by Variant, and then removes the block. Removal comes
// last, so the cell stays occupied during the half-second waits and the blasts below still have a
// cell to start from.
Routine Dig::Destruction() {
    Slot* s = slot.get();
    BoardManager* b = BM();
    // Without a cell or a board nothing can be released, so the block is just taken away.
    if (!s || !b) {
        Removal();
        co_return;
    }
    // The cell's values are copied up front, so the branches do not depend on what the cell holds
    // after a blast or a wait.
    const int sx = s->x, sy = s->y;
    const bool jelly = s->IsPaintedJelly;
    const Vector3 at = transform()->position();
    const int variant = Variant();
    switch (variant) {
        case 1: {
            GameObject* candy = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::EffectDiggingCollect);
            if (candy) {
                candy->transform()->position(at);
                // A pooled candy may come back turned from an earlier flight.
                candy->transform()->localEulerAngles({0, 0, 0});
                candy->transform()->localScale({1, 1, 1});
                boardfx::TintOwnSprite(candy, Color::white());
            }
            Ref<GameObject> ref = candy;
            // Same check as for the rescued friend: a candy that was recycled during the wait is
            // passed on as null, and the goal throw is still made.
            const int gen = candy ? candy->spawnGeneration() : 0;
            co_await WaitForSeconds(0.5f);
            GameObject* c = ref.get();
            if (c && c->spawnGeneration() != gen) c = nullptr;
            if (GameMain* gm = GM()) {
                gm->PrevThrowCollectItem(int(CollectBlockType::DiggingCandy));
                gm->ThrowCollectItem(c, int(CollectBlockType::DiggingCandy), 0, poolname::GamePlaying);
            }
            break;
        }
        case 2: {
            Effect(SpawnStringEffectType::BombCrushRed, at, 1.f);
            Effect(SpawnStringEffectType::SmallCandyBombMixRemoveRed, at, 1.f);
            // The blast covers the 3 x 3 square and one more cell along each axis, 13 in all. From
            // (4, 4) that is 3 to 5 both ways plus (6, 4), (2, 4), (4, 6) and (4, 2).
            for (int y = sy - 1; y <= sy + 1; ++y)
                for (int x = sx - 1; x <= sx + 1; ++x) SlotClushDig(x, y, 0, jelly);
            SlotClushDig(sx + 2, sy, 0, jelly);
            SlotClushDig(sx - 2, sy, 0, jelly);
            SlotClushDig(sx, sy + 2, 0, jelly);
            SlotClushDig(sx, sy - 2, 0, jelly);
            b->SlotCrush(sx, sy, false, ScoreType::CrushItem3x3, false, 0, 0, Side::Null, jelly, -1);
            break;
        }
        case 3:
            PlayHost::Get().ThrowPurchasedItemEffectForDigging(5, at);
            if (GameMain* gm = GM()) gm->IsGettingItem = true;
            break;
        case 4: {
            Effect(SpawnStringEffectType::VBombCrushRed, at, 1.2f);
            const int height = b->boardData ? b->boardData->height : 9;
            // Works outwards in both directions at once, nearest cells first. Going up to height -
            // 1 reaches the whole column from any row: with height 9 and row 2, `i` covers rows 3
            // to 10 and 1 to -6, so the coordinate test has to come before each crush.
            for (int i = 1; i < height; ++i) {
                if (b->IsInvalidCoordi(sx, sy + i))
                    b->SlotCrush(sx, sy + i, false, ScoreType::ChipCrushByItemBlock, true, 0, 0, Side::Top, jelly, -1);
                if (b->IsInvalidCoordi(sx, sy - i))
                    b->SlotCrush(sx, sy - i, false, ScoreType::ChipCrushByItemBlock, true, 0, 0, Side::Bottom, jelly, -1);
            }
            b->SlotCrush(sx, sy, false, ScoreType::CrushItem4x1, false, 0, 0, Side::Null, jelly, -1);
            break;
        }
        case 5:
        case 6:
        case 7: {
            static const SpawnStringGamePlayingType kEffect[3] = {SpawnStringGamePlayingType::EffectDiggingCollectTreasureG1,
                                                                   SpawnStringGamePlayingType::EffectDiggingCollectTreasureG2,
                                                                   SpawnStringGamePlayingType::EffectDiggingCollectTreasureG3};
            // Runs against the variants: 5 is kind 26, 6 is 25 and 7 is 24. Both tables are
            // indexed by variant - 5, so their order must stay matched.
            static const int kKind[3] = {26, 25, 24};
            const int kind = kKind[variant - 5];
            // The treasure first appears on the block's own sorting layer; for the flight it moves
            // to the layer of its trail.
            const std::string layer = boardfx::GetSortingLayer(gameObject());
            GameObject* treasure = SpawnStringGamePlaying::GetSpawnObject(kEffect[variant - 5]);
            if (treasure) {
                treasure->transform()->position(at);
                treasure->transform()->localScale({1, 1, 1});
                boardfx::SetSortingLayer(treasure, layer);
            }
            Ref<GameObject> ref = treasure;
            const int gen = treasure ? treasure->spawnGeneration() : 0;
            co_await WaitForSeconds(0.5f);
            GameObject* t = ref.get();
            if (t && t->spawnGeneration() != gen) t = nullptr;
            GameMain* gm = GM();
            // The trail needs a live treasure to hang on, and the game for the flight time;
            // without either it is left out.
            if (t && gm) {
                if (GameObject* trail = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownEffectTrail)) {
                    trail->transform()->SetParent(t->transform(), false);
                    trail->transform()->localPosition({0, 0, 0});
                    boardfx::SetSortingLayer(t, boardfx::GetSortingLayer(trail));
                    // The trail lasts the flight to this treasure's own goal icon.
                    const Vector3 icon = BoardHooks::CollectObjectGameCameraPosition(kind);
                    boardfx::Despawn(trail, gm->CalculateThrowingTime(t->transform()->position(), icon));
                }
            }
            if (gm) {
                // Made even when the treasure is gone, so the item is still reported to the game
                // under its kind.
                gm->PrevThrowCollectItem(kind);
                gm->ThrowCollectItem(t, kind, 0, poolname::GamePlaying);
            }
            break;
        }
        default: break;
    }
    Removal();
}

}  // namespace zoble

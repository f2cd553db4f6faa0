// The board's frame, the frames of moving and rotating cell groups, and the tutorial highlight.

#include <algorithm>

#include "board/BoardEngine.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SpawnString.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapData.h"

namespace zoble {

using namespace zoble::engine;

namespace {

// Indexed by the mask from `GetOutlineType`: 1 is the cell up-left of a grid corner point, 2
// up-right, 4 down-left, 8 down-right. One cell gives a rounded outer turn, two side by side a
// straight piece, two diagonal cells a double turn and three an inner turn. Mask 1 has only the
// up-left cell, so the point is that cell's bottom right corner, RoundRB; mask 3 has both upper
// cells, so a bottom edge, HB. Masks 0 and 15 have no border. The order must follow the bits.
constexpr BoardOutlineType kOutlineByMask[16] = {
    BoardOutlineType::Null,    BoardOutlineType::RoundRB, BoardOutlineType::RoundLB, BoardOutlineType::HB,
    BoardOutlineType::RoundRT, BoardOutlineType::VR,      BoardOutlineType::LT_RB,   BoardOutlineType::LT,
    BoardOutlineType::RoundLT, BoardOutlineType::RT_LB,   BoardOutlineType::VL,      BoardOutlineType::RT,
    BoardOutlineType::HT,      BoardOutlineType::LB,      BoardOutlineType::RB,      BoardOutlineType::Null,
};

// Group effects are kept per group record here; the level model keeps only the groups themselves.
std::vector<std::pair<const void*, std::vector<Ref<GameObject>>>>& GroupEffects() {
    // The key is the address of the group record, so a redraw finds its earlier effects only while
    // that record stays at the same place in memory.
    static std::vector<std::pair<const void*, std::vector<Ref<GameObject>>>> effects;
    return effects;
}

// Finds the group's list by a linear search and adds an empty one on first use, so it needs no
// registration. The returned reference points into the outer vector: a later call that adds
// another group may move the lists, so don't hold it across such a call.
std::vector<Ref<GameObject>>& EffectsOf(const void* group) {
    auto& all = GroupEffects();
    for (auto& [g, list] : all)
        if (g == group) return list;
    all.emplace_back(group, std::vector<Ref<GameObject>>{});
    return all.back().second;
}

void ClearEffects(const void* group) {
    // The list stays registered after clearing, ready for the next draw. Each reference is tested
    // first because the effects hang under cells and may have gone with them.
    auto& list = EffectsOf(group);
    for (auto& e : list)
        if (GameObject* go = e.get()) boardfx::Despawn(go);
    list.clear();
}

}  // namespace

// Takes a corner point, not a cell: (x, y) is the bottom left corner of cell (x, y), so on a board
// W wide x runs from 0 to W. With cells (0, 0) and (1, 0) only, point (1, 1) has both lower cells,
// mask 4 + 8 = 12, which is HT.
BoardOutlineType BoardManager::GetOutlineType(int x, int y) const {
    // Reads the level model instead of the cell table, so the frame follows the board's shape even
    // where no cell object stands.
    auto has = [&](int cx, int cy) { return boardData && boardData->GetSlot(cx, cy); };
    int m = 0;
    if (has(x - 1, y)) m |= 1;
    if (has(x, y)) m |= 2;
    if (has(x - 1, y - 1)) m |= 4;
    if (has(x, y - 1)) m |= 8;
    return kOutlineByMask[m];
}

// Works in passes: classify every corner point, open the frame at the gates, place one piece per
// point while noting which cell corners to round, then hand the corners to the cells. The types
// are stored first so that the gates can change them before anything is made.
void BoardManager::DrawBoardOutline() {
    // The reference is cleared before the early return, so without a slot group or level data the
    // board is left with no outline instead of a reference to the old one.
    if (BoardOutlineGroup) Destroy(BoardOutlineGroup.get());
    BoardOutlineGroup = nullptr;
    if (!slotGroup || !boardData) return;
    GameObject* group = GameObject::Create("outline", slotGroup->transform());
    group->transform()->localPosition({0, 0, 0});
    BoardOutlineGroup = group;
    MapBoardData& d = *boardData;
    const int W = d.width, H = d.height;
    // One entry per corner point, one more than the cells in each direction: a 9 by 9 board has 10
    // by 10 = 100 entries.
    std::vector<BoardOutlineType> types(std::size_t((W + 1) * (H + 1)));
    auto T = [&](int x, int y) -> BoardOutlineType& { return types[std::size_t(x * (H + 1) + y)]; };
    for (int x = 0; x <= W; ++x)
        for (int y = 0; y <= H; ++y) T(x, y) = GetOutlineType(x, y);

    const GoalTarget target = Target();
    if (target == GoalTarget::Tansymoor) {
        // Opens the frame at a gate cell by turning the rounded turns on its outer side into
        // straight pieces that run on outwards. On a 9 by 9 board a gate at (4, 8) changes point
        // (5, 9) from RoundRT to VR and point (4, 9) from RoundLT to VL. A negative coordinate
        // means there is no gate to open.
        auto open = [&](int gx, int gy) {
            if (gx < 0 || gy < 0) return;
            // Changes a point only if it still has the expected rounded turn; where neighbouring
            // cells already make it a straight or inner piece, it stays.
            auto change = [&](int px, int py, BoardOutlineType from, BoardOutlineType to) {
                if (px >= 0 && px <= W && py >= 0 && py <= H && T(px, py) == from) T(px, py) = to;
            };
            // The top and bottom rows are tested before the side columns, so a gate in a corner
            // cell of the board opens upwards or downwards, not sideways.
            if (gy == H - 1) {
                change(gx + 1, gy + 1, BoardOutlineType::RoundRT, BoardOutlineType::VR);
                change(gx, gy + 1, BoardOutlineType::RoundLT, BoardOutlineType::VL);
            } else if (gy == 0) {
                change(gx + 1, 0, BoardOutlineType::RoundRB, BoardOutlineType::VR);
                change(gx, 0, BoardOutlineType::RoundLB, BoardOutlineType::VL);
            } else if (gx == 0) {
                change(0, gy + 1, BoardOutlineType::RoundLT, BoardOutlineType::HT);
                change(0, gy, BoardOutlineType::RoundLB, BoardOutlineType::HB);
            } else if (gx == W - 1) {
                change(gx + 1, gy + 1, BoardOutlineType::RoundRT, BoardOutlineType::HT);
                change(gx + 1, gy, BoardOutlineType::RoundRB, BoardOutlineType::HB);
            }
        };
        open(d.gateEnterX, d.gateEnterY);
        // The last board of the level keeps its exit closed. With two boards, index 1 is the last,
        // since 1 + 1 == 2.
        const bool last = MapData::main && CurrentMapIndex + 1 == MapData::main->SubMapCount();
        if (!last) open(d.gateExitX, d.gateExitY);
    }
    // Distances from a cell's centre: R for inner and diagonal turns, O for rounded turns, S for
    // straight pieces. S is half of the 68 cell spacing, so straight pieces sit exactly on the
    // corner point.
    constexpr float R = 15, O = 20, S = 34;
    // The cell inside each rounded outer turn has that corner of its background rounded along the turn,
    // so no square corner of it shows past the frame; every other corner of the board is square.
    std::vector<int> corners(std::size_t(W * H), 0);
    // Bits are joined with OR because one cell can have several outer turns; a cell standing alone
    // gets all four.
    auto roundCorner = [&](int cx, int cy, int bit) {
        if (cx >= 0 && cx < W && cy >= 0 && cy < H) corners[std::size_t(cx * H + cy)] |= bit;
    };
    for (int x = 0; x <= W; ++x)
        for (int y = 0; y <= H; ++y) {
            BoardOutlineType t = T(x, y);
            if (t == BoardOutlineType::Null) continue;
            Vector3 p;
            // Each position is measured from a cell next to the point. Inner and diagonal turns
            // use an empty cell and sit inside it: LT is the case where only (x, y - 1) is
            // missing, so the piece goes 15 left and 15 up from that place's centre. Rounded turns
            // use the one cell that exists.
            switch (t) {
                case BoardOutlineType::LT: p = GetSlotPosition(x, y - 1) + Vector3(-R, R, 0); break;
                case BoardOutlineType::RT: p = GetSlotPosition(x - 1, y - 1) + Vector3(R, R, 0); break;
                case BoardOutlineType::RB:
                case BoardOutlineType::LT_RB: p = GetSlotPosition(x - 1, y) + Vector3(R, -R, 0); break;
                case BoardOutlineType::LB:
                case BoardOutlineType::RT_LB: p = GetSlotPosition(x, y) + Vector3(-R, -R, 0); break;
                case BoardOutlineType::VL: p = GetSlotPosition(x, y) + Vector3(-S, -S, 0); break;
                case BoardOutlineType::VR: p = GetSlotPosition(x - 1, y) + Vector3(S, -S, 0); break;
                case BoardOutlineType::HT: p = GetSlotPosition(x, y - 1) + Vector3(-S, S, 0); break;
                case BoardOutlineType::HB: p = GetSlotPosition(x, y) + Vector3(-S, -S, 0); break;
                case BoardOutlineType::RoundLT: p = GetSlotPosition(x, y - 1) + Vector3(-O, O, 0); break;
                case BoardOutlineType::RoundRT: p = GetSlotPosition(x - 1, y - 1) + Vector3(O, O, 0); break;
                case BoardOutlineType::RoundLB: p = GetSlotPosition(x, y) + Vector3(-O, -O, 0); break;
                case BoardOutlineType::RoundRB: p = GetSlotPosition(x - 1, y) + Vector3(O, -O, 0); break;
                default: break;
            }
            BoardOutlineType templ = t;
            // Digging boards swap the rounded turns for the edge templates. Only the template
            // changes; the position was already chosen from the original type.
            if (target == GoalTarget::Digging) {
                if (t == BoardOutlineType::RoundLT) templ = BoardOutlineType::LT_Edge;
                if (t == BoardOutlineType::RoundRT) templ = BoardOutlineType::RT_Edge;
                if (t == BoardOutlineType::RoundLB) templ = BoardOutlineType::LB_Edge;
                if (t == BoardOutlineType::RoundRB) templ = BoardOutlineType::RB_Edge;
            }
            // Tests the final template, not the type, so the cells of a digging board keep square
            // corners to match their edge pieces.
            switch (templ) {
                case BoardOutlineType::RoundLT: roundCorner(x, y - 1, BackgroundCorner::TopLeft); break;
                case BoardOutlineType::RoundRT: roundCorner(x - 1, y - 1, BackgroundCorner::TopRight); break;
                case BoardOutlineType::RoundLB: roundCorner(x, y, BackgroundCorner::BottomLeft); break;
                case BoardOutlineType::RoundRB: roundCorner(x - 1, y, BackgroundCorner::BottomRight); break;
                default: break;
            }
            // The index is within 0 to 17 here, because Null points were skipped above and the
            // table never yields Max.
            GameObject* piece = boardfx::MakeItem(PrefabBoardOutlines[std::size_t(int(templ))]);
            if (!piece) continue;
            piece->transform()->SetParent(group->transform(), false);
            piece->transform()->position(p);
            if (target == GoalTarget::Digging) boardfx::SetSortingOrder(piece, 0);
        }
    // Every cell is set, also with 0, so a redraw takes back roundings that the new shape no
    // longer has.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (Slot* s = GetSlot(x, y)) s->SetBackgroundCorners(corners[std::size_t(x * H + y)]);
}

// Hides the frame through its alpha and keeps the objects, so `FadeBoardOutline` can bring it back
// without a redraw.
void BoardManager::OffBoardOutline() {
    if (BoardOutlineGroup) boardfx::TintAllSprites(BoardOutlineGroup.get(), Color(1, 1, 1, 0));
}

void BoardManager::FadeBoardOutline(bool isFadeIn) {
    // Two fades running together would write opposing alphas each frame, so the earlier one is
    // stopped. The new fade starts from its own start value, not from the alpha reached so far.
    if (fade_) StopCoroutine(fade_);
    fade_ = StartCoroutine(ProcessFadeBoardOutline(isFadeIn));
}

Routine BoardManager::ProcessFadeBoardOutline(bool isFadeIn) {
    constexpr float kTime = 0.42f;
    float t = 0;
    // The first pass paints before waiting, so the start alpha shows at once. Halfway, at t =
    // 0.21, alpha is 0.5 in both directions. The group is tested on each pass because the outline
    // may be removed or redrawn during the fade.
    do {
        float alpha = isFadeIn ? t / kTime : (kTime - t) / kTime;
        if (BoardOutlineGroup) boardfx::TintAllSprites(BoardOutlineGroup.get(), Color(1, 1, 1, alpha));
        t += Time::deltaTime();
        co_await NextFrame{};
    } while (t < kTime);
    // The fade ends exactly at its end value.
    if (BoardOutlineGroup) boardfx::TintAllSprites(BoardOutlineGroup.get(), Color(1, 1, 1, isFadeIn ? 1.f : 0.f));
}

// A side is open when the neighbour is not in the group's own grid, even if the board has a cell
// there. For a group of (3, 4) and (4, 4), the left cell gets Left + Top + Bottom = 1 + 4 + 8 = 13
// and the right one 2 + 4 + 8 = 14. The grid's rim counts as open; x and y must be within 0 to 8.
int BoardManager::GetOutlineSideType(const std::array<std::array<bool, 9>, 9>& B, int x, int y) {
    int r = SideCheckFill::None;
    if (x == 0 || !B[std::size_t(x - 1)][std::size_t(y)]) r |= SideCheckFill::Left;
    if (x + 1 == 9 || !B[std::size_t(x + 1)][std::size_t(y)]) r |= SideCheckFill::Right;
    if (y == 0 || !B[std::size_t(x)][std::size_t(y - 1)]) r |= SideCheckFill::Bottom;
    if (y + 1 == 9 || !B[std::size_t(x)][std::size_t(y + 1)]) r |= SideCheckFill::Top;
    return r;
}

GameObject* BoardManager::CreateMovableBoardEffect(Slot* parent) {
    GameObject* eff = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::MovableBoardEffect);
    if (!eff || !parent) return eff;
    eff->transform()->SetParent(parent->transform(), false);
    eff->transform()->localEulerAngles({0, 0, 0});
    return eff;
}

// Puts one effect on each open side, as a child of the cell so that it travels with the cell when
// the group moves. A null list is accepted, but then the caller has no record for removing the
// effects.
void BoardManager::DrawOutlineEffect(std::vector<Ref<GameObject>>* list, Slot* parentSlot, int sides) {
    if (sides == SideCheckFill::None || !parentSlot) return;
    struct Edge {
        int bit;
        Vector3 pos;
        float rot;
    };
    // The effect is used unturned for the left side; the other sides turn the same template, and
    // 34 is half a cell, the cell's border.
    const Edge edges[4] = {{SideCheckFill::Left, {-34, 0, 0}, 0},
                           {SideCheckFill::Right, {34, 0, 0}, 180},
                           {SideCheckFill::Top, {0, 34, 0}, 270},
                           {SideCheckFill::Bottom, {0, -34, 0}, 90}};
    for (const Edge& e : edges) {
        if (!(sides & e.bit)) continue;
        GameObject* eff = CreateMovableBoardEffect(parentSlot);
        if (!eff) continue;
        eff->transform()->localPosition(e.pos);
        eff->transform()->localEulerAngles({0, 0, e.rot});
        if (list) list->push_back(eff);
    }
}

// Needs `boardData` to be set. The old effects go first, so repeated calls don't stack frames on
// the group.
void BoardManager::DrawMovingSlotOutlineEffect(MapDataMovingSlot& g) {
    ClearEffects(&g);
    auto& list = EffectsOf(&g);
    // The anchor is the group's top left cell: columns run right and rows run down from it. A
    // reversed group is taken at its target place. Anchor (2, 6) with width 2 and height 3 covers
    // x 2 to 3 and y 6 to 4.
    const int ax = g.isMoveReverse() ? g.targetX : g.startX;
    const int ay = g.isMoveReverse() ? g.targetY : g.startY;
    std::array<std::array<bool, 9>, 9> B{};
    for (int x = ax; x < ax + g.width; ++x)
        for (int y = ay; y > ay - g.height; --y)
            if (x >= 0 && x < 9 && y >= 0 && y < 9) B[std::size_t(x)][std::size_t(y)] = boardData->GetSlot(x, y);
    // A second pass is needed because the side test looks at neighbours on all sides, so the whole
    // group must be marked before the first cell is drawn.
    for (int x = ax; x < ax + g.width; ++x)
        for (int y = ay; y > ay - g.height; --y)
            if (x >= 0 && x < 9 && y >= 0 && y < 9)
                if (Slot* s = GetSlot(x, y)) DrawOutlineEffect(&list, s, GetOutlineSideType(B, x, y));
}

void BoardManager::DrawRotationSlotOutlineEffect(MapDataRotationSlot& g) {
    ClearEffects(&g);
    auto& list = EffectsOf(&g);
    // For an odd size the centre is a cell: size 3 at (4, 4) covers 3 to 5 both ways. With
    // `isGrid` the centre is a corner point, so the top row drops by one: size 2 at (4, 4) covers
    // columns 3 to 4 and rows 4 to 3.
    const int topRow = g.centerY + g.size / 2 - (g.isGrid ? 1 : 0);
    const int left = g.centerX - g.size / 2;
    std::array<std::array<bool, 9>, 9> B{};
    for (int y = topRow; y > topRow - g.size; --y)
        for (int x = left; x < left + g.size; ++x)
            if (x >= 0 && x < 9 && y >= 0 && y < 9) B[std::size_t(x)][std::size_t(y)] = boardData->GetSlot(x, y);
    for (int y = topRow; y > topRow - g.size; --y)
        for (int x = left; x < left + g.size; ++x)
            if (x >= 0 && x < 9 && y >= 0 && y < 9)
                if (Slot* s = GetSlot(x, y)) DrawOutlineEffect(&list, s, GetOutlineSideType(B, x, y));
}

// ---------------------------------------------------------------- tutorial highlight

void BoardManager::DrawTutorialOutlineEffect() {
    objTutorialEffects.clear();
    enabledTutorialOutlineEffect = false;
    if (!boardData) return;
    const int x1 = boardData->tutorial1X, y1 = boardData->tutorial1Y, x2 = boardData->tutorial2X,
              y2 = boardData->tutorial2Y;
    // -1 in any coordinate means that the level has no tutorial move; a pair that isn't directly
    // adjacent is refused below in the same way, leaving the flag off.
    if (x1 == -1 || y1 == -1 || x2 == -1 || y2 == -1) return;
    const bool horizontal = std::abs(x1 - x2) == 1 && y1 == y2;
    const bool vertical = std::abs(y1 - y2) == 1 && x1 == x2;
    if (!horizontal && !vertical) return;
    enabledTutorialOutlineEffect = true;
    // Sorts the pair so that s is the left or lower cell, whatever order the level gives: (4, 3)
    // and (3, 3) become s = (3, 3) and e = (4, 3). The choice of sides below relies on this.
    const int sx = horizontal ? std::min(x1, x2) : x1, sy = horizontal ? y1 : std::min(y1, y2);
    const int ex = horizontal ? std::max(x1, x2) : x1, ey = horizontal ? y1 : std::max(y1, y2);
    if (GameObject* cursor = boardfx::MakeItem(PrefabTutorialGuideCursor)) {
        cursor->transform()->position(GetSlotPosition(sx, sy));
        cursor->transform()->localPosition(cursor->transform()->localPosition() + Vector3(10, 10, 0));
        objTutorialGuideCursor = cursor;
    }
    // Six sides frame the pair as one shape; the border shared by the two cells is left out.
    createTutorialOutlineEffect(sx, sy, Side::Bottom);
    createTutorialOutlineEffect(sx, sy, Side::Left);
    createTutorialOutlineEffect(sx, sy, horizontal ? Side::Top : Side::Right);
    createTutorialOutlineEffect(ex, ey, horizontal ? Side::Bottom : Side::Left);
    createTutorialOutlineEffect(ex, ey, Side::Right);
    createTutorialOutlineEffect(ex, ey, Side::Top);
    if (objTutorialGuideCursor) {
        // The cursor's stroke goes from left to right for a horizontal pair and from the upper to
        // the lower cell for a vertical one.
        Vector3 a = horizontal ? GetSlotPosition(sx, sy) : GetSlotPosition(ex, ey);
        Vector3 b = horizontal ? GetSlotPosition(ex, ey) : GetSlotPosition(sx, sy);
        StartCoroutine(doTutorialCursorAnimation(a, b));
    }
}

void BoardManager::createTutorialOutlineEffect(int x, int y, Side side) {
    if (side == Side::Null) return;
    Slot* s = GetSlot(x, y);
    Vector3 pos;
    float rot = 0;
    // The template is used upright for left and right and turned by 90 degrees for top and bottom.
    switch (side) {
        case Side::Top: pos = {0, 34, 0}, rot = 90; break;
        case Side::Bottom: pos = {0, -34, 0}, rot = 90; break;
        case Side::Right: pos = {34, 0, 0}; break;
        case Side::Left: pos = {-34, 0, 0}; break;
        default: return;
    }
    if (!s) return;
    GameObject* eff = boardfx::MakeItem(PrefabTutorialOutlineEffect);
    if (!eff) return;
    eff->transform()->SetParent(s->transform(), false);
    eff->transform()->localPosition(pos);
    eff->transform()->localEulerAngles({0, 0, rot});
    objTutorialEffects.push_back(eff);
}

// Repeats the swipe hint until the cursor is gone: shrink to normal size, move to b, grow to 1.3,
// move back to a. One round lasts 0.2 + 0.7 + 1 + 0.2 + 0.74 = 2.84 seconds. The cursor is tested
// again after each wait because it may be removed meanwhile; the remaining waits of that round
// still run before the loop ends.
Routine BoardManager::doTutorialCursorAnimation(Vector3 a, Vector3 b) {
    while (objTutorialGuideCursor) {
        co_await WaitForSeconds(0.2f);
        if (objTutorialGuideCursor) boardfx::TweenScale(objTutorialGuideCursor->transform(), {1, 1, 1}, 0.2f);
        co_await WaitForSeconds(0.7f);
        if (objTutorialGuideCursor) boardfx::TweenMove(objTutorialGuideCursor->transform(), b, 1.f);
        // This wait equals the length of the move before it, as does the 0.74 below; change them
        // together, or the next step starts before the cursor has arrived.
        co_await WaitForSeconds(1.f);
        if (objTutorialGuideCursor) boardfx::TweenScale(objTutorialGuideCursor->transform(), {1.3f, 1.3f, 1.3f}, 0.2f);
        co_await WaitForSeconds(0.2f);
        if (objTutorialGuideCursor) boardfx::TweenMove(objTutorialGuideCursor->transform(), a, 0.74f);
        co_await WaitForSeconds(0.74f);
    }
}

void BoardManager::RemoveTutorialOutlineEffect() {
    enabledTutorialOutlineEffect = false;
    // An effect may already have gone with its cell, so each one is tested before it is destroyed.
    for (auto& e : objTutorialEffects)
        if (GameObject* go = e.get()) Destroy(go);
    objTutorialEffects.clear();
    if (GameObject* c = objTutorialGuideCursor.get()) Destroy(c);
    // Clearing the reference is what ends the loop of `doTutorialCursorAnimation`.
    objTutorialGuideCursor = nullptr;
}

}  // namespace zoble

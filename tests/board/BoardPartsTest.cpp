// The moving parts of the board at turn end: rail loops and jumps, moving groups, rotating groups,
// driven through the play controller's steps on a headless board.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BoardTestUtil.h"
#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Transform.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapDataRecords.h"
#include "play/GameMain.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using boardtest::Put;
using boardtest::Rows;
using test::BoardHarness;
using test::BoardSpec;
using Coord = GameMain::FromToCoordinate;

void ExpectAtRest(BoardHarness& h) {
    GameMain& g = h.gm();
    EXPECT_EQ(g.animate, 0);
    EXPECT_EQ(g.matching, 0);
    EXPECT_EQ(g.gravity, 0);
    EXPECT_EQ(g.rolling, 0);
    EXPECT_EQ(g.dropLockHolders, 0);
    EXPECT_FALSE(g.isLockDrop);
    EXPECT_TRUE(g.isPlaying);
}

float Dist(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude(); }

// ---------------------------------------------------------------- rails

// Only a four-cell loop (1,1) -> (2,1) -> (2,2) -> (1,2) -> (1,1), of four colours, a jail on C.
BoardSpec RailLoop() {
    BoardSpec spec;
    spec.rows = Rows("0");
    Put(spec.rows, 1, 1, "N1:RAIL21");
    Put(spec.rows, 2, 1, "N2:RAIL22");
    Put(spec.rows, 2, 2, "N3:O1:RAIL12");
    Put(spec.rows, 1, 2, "N4:RAIL11");
    return spec;
}

TEST(Rails, ALoopShiftsPiecesObstaclesAndGravityByOneCell) {
    BoardHarness h(RailLoop());
    const std::pair<int, int> cells[4] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};  // A B C D from the start
    ASSERT_EQ(h.board().listRailStartSlot.size(), 1u);
    ASSERT_EQ(h.board().listRailStartSlot[0].get(), h.SlotAt(1, 1));
    Chip* before[4];
    for (int i = 0; i < 4; ++i) before[i] = h.ChipAt(cells[i].first, cells[i].second);
    for (Chip* c : before) ASSERT_NE(c, nullptr);
    BlockInterface* jail = h.SlotAt(2, 2)->GetBlock();
    ASSERT_NE(jail, nullptr);
    h.SlotAt(2, 1)->gravity = false;  // B's flag

    ASSERT_GT(h.RunToEnd(h.gm().DoMoveRailBoard()), 0);
    // A B C D became D A B C.
    for (int i = 0; i < 4; ++i) {
        Slot* s = h.SlotAt(cells[i].first, cells[i].second);
        EXPECT_EQ(s->GetChip(), before[(i + 3) % 4]) << i;
        EXPECT_LT(Dist(s->GetChip()->transform()->position(), s->Position()), 0.01f) << i;
        EXPECT_EQ(h.Grid(cells[i].first, cells[i].second), before[(i + 3) % 4]->id) << i;
    }
    // The jail rode from C to D, the flag from B to C.
    EXPECT_EQ(h.SlotAt(1, 2)->GetBlock(), jail);
    EXPECT_EQ(jail->slot.get(), h.SlotAt(1, 2));
    EXPECT_EQ(h.SlotAt(2, 2)->GetBlock(), nullptr);
    EXPECT_EQ(h.data().blocks.Get(1, 2, IBlockType::None), IBlockType::ChocolateJail);
    EXPECT_EQ(h.data().blocks.Get(2, 2, IBlockType::Crow), IBlockType::None);
    EXPECT_LT(Dist(jail->transform()->position(), h.SlotAt(1, 2)->Position()), 0.01f);
    EXPECT_TRUE(h.SlotAt(2, 1)->gravity);
    EXPECT_FALSE(h.SlotAt(2, 2)->gravity);
    ExpectAtRest(h);
}

TEST(Rails, AChainThatDoesNotCloseTurnsWithoutLosingAPiece) {
    BoardSpec spec;
    spec.rows = Rows("0");
    Put(spec.rows, 1, 1, "N1:RAIL21");
    Put(spec.rows, 2, 1, "N2:RAIL31");
    Put(spec.rows, 3, 1, "N3");  // the chain's end: no next position
    // A chain that runs into a small loop without passing its start.
    Put(spec.rows, 1, 5, "N1:RAIL25");
    Put(spec.rows, 2, 5, "N2:RAIL35");
    Put(spec.rows, 3, 5, "N3:RAIL25");
    BoardHarness h(spec);
    std::map<Chip*, int> seen;
    ASSERT_GT(h.RunToEnd(h.gm().DoMoveRailBoard()), 0);
    ASSERT_GT(h.RunToEnd(h.gm().DoMoveRailBoard()), 0);
    for (int y : {1, 5})
        for (int x = 1; x <= 3; ++x) {
            Chip* c = h.ChipAt(x, y);
            ASSERT_NE(c, nullptr) << x << "," << y;
            EXPECT_EQ(c->GetSlot(), h.SlotAt(x, y));
            ++seen[c];
        }
    EXPECT_EQ(seen.size(), 6u);  // no piece in two cells, none lost
    ExpectAtRest(h);
}

TEST(Rails, APiecePassingAJumpEntersBesideTheExitByItsRailPicture) {
    struct Case {
        int image, dx, dy;
    };
    const Case cases[] = {{1, -1, 0}, {6, -1, 0}, {11, -1, 0}, {2, 1, 0},  {8, 1, 0},  {9, 1, 0},  {3, 0, 1},
                          {7, 0, 1},  {10, 0, 1}, {4, 0, -1},  {5, 0, -1}, {12, 0, -1}, {0, 0, 0}, {13, 0, 0}};
    // Portal turns of the entry and exit portals by rail picture.
    const float entryTurn[17] = {0, 270, 90, 180, 0, 270, 180, 90, 0, 180, 270, 0, 90, 270, 90, 180, 0};
    const float exitTurn[17] = {0, 90, 270, 0, 180, 180, 90, 0, 270, 270, 0, 90, 180, 90, 270, 0, 180};
    for (const Case& c : cases) {
        BoardSpec spec;
        spec.rows = Rows("0");
        // A two-cell loop through a jump each way: (1,4) -> (5,4) -> (1,4).
        char a[16], b[16];
        std::snprintf(a, sizeof a, "N1:RAIL54%02d", c.image);
        std::snprintf(b, sizeof b, "N2:RAIL14%02d", c.image);
        Put(spec.rows, 1, 4, a);
        Put(spec.rows, 5, 4, b);
        BoardHarness h(spec);
        Slot* exit = h.SlotAt(5, 4);
        Chip* moving = h.ChipAt(1, 4);
        ASSERT_NE(moving, nullptr);
        // Portals at the exit: first the one the jump into it made, then the one of its own jump out.
        std::vector<float> turns;
        for (engine::Transform* t : exit->transform()->children())
            if (t->gameObject()->name().rfind("EffPotal", 0) == 0) turns.push_back(t->localEulerAngles().z);
        ASSERT_EQ(turns.size(), 2u);
        const bool listed = c.image >= 1 && c.image <= 16;
        EXPECT_NEAR(turns[0], listed ? exitTurn[c.image] : 0.f, 0.01f) << c.image;
        EXPECT_NEAR(turns[1], listed ? entryTurn[c.image] : 0.f, 0.01f) << c.image;

        engine::Coroutine r = h.gm().StartCoroutine(h.gm().DoMoveRailBoard());
        for (int i = 0; i < 100 && h.gm().animate == 0; ++i) h.Step();
        ASSERT_EQ(h.gm().animate, 1);
        // One frame into the slide: still about a cell away, on the side the picture names.
        const engine::Vector3 off = moving->transform()->position() - exit->Position();
        if (c.dx == 0 && c.dy == 0) {
            EXPECT_LT(off.magnitude(), 0.01f) << c.image;
        } else {
            EXPECT_GT(off.magnitude(), 40.f) << c.image;
            EXPECT_LE(off.magnitude(), 68.01f) << c.image;
            EXPECT_NEAR(off.x / off.magnitude(), float(c.dx), 0.01f) << c.image;
            EXPECT_NEAR(off.y / off.magnitude(), float(c.dy), 0.01f) << c.image;
        }
        for (int i = 0; i < 200 && r.IsRunning(); ++i) h.Step();
        EXPECT_EQ(exit->GetChip(), moving);
        EXPECT_LT(Dist(moving->transform()->position(), exit->Position()), 0.01f) << c.image;
        ExpectAtRest(h);
    }
}

// ---------------------------------------------------------------- moving groups

TEST(MovingGroups, CellsMoveNearestTheDestinationFirst) {
    struct Case {
        MapDataMovingSlot group;
        bool reverse;
        std::vector<Coord> firstMoves;
    };
    const Case cases[] = {
        // 3 x 2 from (2,6) right by three: rightmost column first, top cell first.
        {MapDataMovingSlot(2, 6, 5, 6, 3, 2), false, {{4, 6, 7, 6}, {4, 5, 7, 5}, {3, 6, 6, 6}, {3, 5, 6, 5}}},
        // ... and back: leftmost column first.
        {MapDataMovingSlot(2, 6, 5, 6, 3, 2), true, {{5, 6, 2, 6}, {5, 5, 2, 5}, {6, 6, 3, 6}, {6, 5, 3, 5}}},
        // One right and one down: right column first, bottom cell first.
        {MapDataMovingSlot(2, 6, 3, 5, 2, 2), false, {{3, 5, 4, 4}, {3, 6, 4, 5}, {2, 5, 3, 4}, {2, 6, 3, 5}}},
        // Up and to the left: left column first, top cell first.
        {MapDataMovingSlot(4, 4, 3, 6, 2, 2), false, {{4, 4, 3, 6}, {4, 3, 3, 5}, {5, 4, 4, 6}, {5, 3, 4, 5}}},
    };
    for (const Case& c : cases) {
        MapDataMovingSlot g = c.group;
        g.isMoveReverse(c.reverse);
        const auto path = GameMain::GetMovingPathEachSlot(g);
        ASSERT_EQ(path.size(), std::size_t(g.width * g.height));
        for (std::size_t i = 0; i < c.firstMoves.size(); ++i) {
            EXPECT_EQ(path[i].FromX, c.firstMoves[i].FromX) << i;
            EXPECT_EQ(path[i].FromY, c.firstMoves[i].FromY) << i;
            EXPECT_EQ(path[i].ToX, c.firstMoves[i].ToX) << i;
            EXPECT_EQ(path[i].ToY, c.firstMoves[i].ToY) << i;
        }
    }
}

// A board whose group of 3 x 2 cells at (2..4, 5..6) can move right by three into (5..7, 5..6).
BoardSpec GroupBoard() {
    BoardSpec spec;
    spec.rows = {"0 0 0 0 0 0 0 0 0",      // y 8
                 "0 0 0 0 0 0 0 0 0",      // y 7
                 "0 0 N1:G N2 N3 0 0 0 0",  // y 6
                 "0 0 N4 N5 N6 0 0 0 0",    // y 5
                 "0 0 N1 N2 N3 N4 N5 N6 0",  // y 4
                 "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0", "0 0 0 0 0 0 0 0 0"};
    return spec;
}

TEST(MovingGroups, SlideToTheOtherEndWithTheirGeneratorsAndBackWhenHit) {
    BoardHarness h(GroupBoard());
    auto group = std::make_shared<MapDataMovingSlot>(2, 6, 5, 6, 3, 2);
    h.data().listMovingSlot.push_back(group);
    std::map<std::pair<int, int>, Slot*> cellsAt;
    for (int x = 2; x <= 4; ++x)
        for (int y = 5; y <= 6; ++y) cellsAt[std::make_pair(x, y)] = h.SlotAt(x, y);
    ASSERT_NE(cellsAt[std::make_pair(2, 6)], nullptr);
    ASSERT_TRUE(h.board().dicGeneratorDrop.count({2, 6}));
    h.board().bringDownGenerator[2][6] = true;
    const auto dropList = h.board().dicGeneratorDrop[std::make_pair(2, 6)];

    // Opening step: it moves whether hit or not, right by three, in one slide of 0.4 x cbrt(3) s.
    const int frames = h.RunToEnd(h.gm().DoMoveBoard(true));
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(h.gm().waitingTimeOfMoveBoard, 0.4f * std::cbrt(3.f), 1e-3f);
    EXPECT_TRUE(group->isMoveReverse());
    for (auto& [p, s] : cellsAt) {
        EXPECT_EQ(h.SlotAt(p.first + 3, p.second), s) << p.first << "," << p.second;
        EXPECT_EQ(h.SlotAt(p.first, p.second), nullptr);
        EXPECT_LT(Dist(s->transform()->position(), h.board().GetSlotPosition(p.first + 3, p.second)), 0.01f);
    }
    EXPECT_EQ(h.gm().moveGeneratorPosition.size(), 6u);
    EXPECT_FALSE(h.board().dicGeneratorDrop.count({2, 6}));
    ASSERT_TRUE(h.board().dicGeneratorDrop.count({5, 6}));
    EXPECT_EQ(h.board().dicGeneratorDrop[std::make_pair(5, 6)], dropList);
    EXPECT_TRUE(h.board().bringDownGenerator[5][6]);
    EXPECT_FALSE(h.board().bringDownGenerator[2][6]);
    // Neighbour links follow: the moved cell (5,5) now stands on (5,4).
    EXPECT_EQ(h.SlotAt(5, 5)->Near(Side::Bottom), h.SlotAt(5, 4));
    ExpectAtRest(h);

    // Not hit: the next step leaves it.
    h.RunToEnd(h.gm().DoMoveBoard(false));
    EXPECT_TRUE(group->isMoveReverse());
    // A hit on one of its cells at its new place sends it back.
    h.board().SlotCrush(6, 5, false, ScoreType::Match3, false, 0, -1, Side::Null, false, 0);
    EXPECT_TRUE(group->IsTriggerOnGamePlay());
    h.StepUntilIdle();
    h.RunToEnd(h.gm().DoMoveBoard(false));
    EXPECT_FALSE(group->isMoveReverse());
    for (auto& [p, s] : cellsAt) EXPECT_EQ(h.SlotAt(p.first, p.second), s) << p.first << "," << p.second;
    EXPECT_TRUE(h.board().dicGeneratorDrop.count({2, 6}));
    ExpectAtRest(h);
}

// The rounded corners of the cells' backgrounds (bits: 1 top left, 2 top right, 4 bottom left, 8 bottom
// right) that each cell of the board shows, read from the picture it draws; -1 for no cell.
std::map<std::pair<int, int>, int> BackgroundCorners(BoardHarness& h) {
    std::map<std::pair<int, int>, int> out;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (Slot* s = h.SlotAt(x, y)) {
                const std::string& sprite = s->GetComponent<engine::SpriteRenderer>()->sprite();
                const size_t at = sprite.rfind("_round");
                out[{x, y}] = at == std::string::npos ? 0 : std::stoi(sprite.substr(at + 6));
            }
    return out;
}

// The backgrounds follow the frame's rounded turns to wherever the group's slide leaves the board's
// outer corners: a moved cell rounds the corner it comes to, and the cells it left square theirs again.
TEST(MovingGroups, CellBackgroundsRoundTheOuterCornersTheBoardHasAfterASlide) {
    BoardHarness h(GroupBoard());
    auto group = std::make_shared<MapDataMovingSlot>(2, 6, 5, 6, 3, 2);
    h.data().listMovingSlot.push_back(group);
    h.Step(2);
    auto expected = [](std::initializer_list<std::pair<std::pair<int, int>, int>> rounded, int groupX) {
        std::map<std::pair<int, int>, int> m;
        for (int x = 2; x <= 7; ++x) m[{x, 4}] = 0;
        for (int x = groupX; x < groupX + 3; ++x) m[{x, 5}] = m[{x, 6}] = 0;
        for (const auto& [cell, corners] : rounded) m[cell] = corners;
        return m;
    };
    EXPECT_EQ(BackgroundCorners(h), expected({{{2, 6}, 1}, {{4, 6}, 2}, {{2, 4}, 4}, {{7, 4}, 2 | 8}}, 2));
    Slot* topLeft = h.SlotAt(2, 6);
    h.RunToEnd(h.gm().DoMoveBoard(true));
    ASSERT_EQ(h.SlotAt(5, 6), topLeft);
    EXPECT_EQ(BackgroundCorners(h), expected({{{5, 6}, 1}, {{7, 6}, 2}, {{2, 4}, 1 | 4}, {{7, 4}, 8}}, 5));
}

TEST(MovingGroups, ABoosterBeforeTheNextSwapMovesAHitGroupAgain) {
    BoardHarness h(GroupBoard());
    auto group = std::make_shared<MapDataMovingSlot>(2, 6, 5, 6, 3, 2);
    h.data().listMovingSlot.push_back(group);
    h.board().SlotCrush(3, 6, false, ScoreType::Match3, false, 0, -1, Side::Null, false, 0);
    h.StepUntilIdle();
    ASSERT_TRUE(group->IsTriggerOnGamePlay());
    // The move's own phase.
    Slot::isFirstJellyComplete = true;  // as the session start sets it outside jelly levels
    ASSERT_GT(h.RunToEnd(h.gm().waitDynamicBoard(false, 0)), 0);
    EXPECT_TRUE(group->isMoveReverse());
    // The booster's shortened phase: still marked, so it goes back; the new turn clears the mark.
    h.RunToEnd(h.gm().waitPlayResultAfterUsingBooster(false));
    EXPECT_FALSE(group->isMoveReverse());
    EXPECT_FALSE(group->IsTriggerOnGamePlay());
    h.RunToEnd(h.gm().waitPlayResultAfterUsingBooster(false));
    EXPECT_FALSE(group->isMoveReverse());
    ExpectAtRest(h);
}

TEST(MovingGroups, ADecidedLevelMovesNothingAndKeepsPlayOff) {
    BoardHarness h(GroupBoard());
    auto group = std::make_shared<MapDataMovingSlot>(2, 6, 5, 6, 3, 2);
    h.data().listMovingSlot.push_back(group);
    h.data().listRotationSlot.push_back(std::make_shared<MapDataRotationSlot>(false, 3, 5, 3, true));
    Slot* corner = h.SlotAt(2, 6);
    h.gm().isGameResult = true;
    h.gm().isPlaying = false;
    h.RunToEnd(h.gm().DoMoveBoard(true));
    h.RunToEnd(h.gm().DoRotationBoard(true));
    EXPECT_FALSE(group->isMoveReverse());
    EXPECT_EQ(h.SlotAt(2, 6), corner);
    EXPECT_FALSE(h.gm().isPlaying);
    // The rail step runs on a decided level, but does not switch play back on either.
    BoardHarness r(RailLoop());
    r.gm().isGameResult = true;
    r.gm().isPlaying = false;
    Chip* a = r.ChipAt(1, 1);
    r.RunToEnd(r.gm().DoMoveRailBoard());
    EXPECT_EQ(r.ChipAt(2, 1), a);
    EXPECT_FALSE(r.gm().isPlaying);
    EXPECT_EQ(r.gm().animate, 0);
    EXPECT_FALSE(r.gm().isLockDrop);
}

// ---------------------------------------------------------------- rotating groups

TEST(RotatingGroups, TurnAQuarterAndRebindGeneratorsToTheirBoardPlaces) {
    struct Case {
        bool grid;
        int cx, cy, size;
        bool clockwise;
    };
    const Case cases[] = {{true, 4, 4, 2, true}, {true, 4, 4, 2, false}, {false, 4, 4, 3, true}, {false, 4, 4, 3, false}};
    for (const Case& c : cases) {
        BoardSpec spec;
        spec.rows = Rows("N1");
        const int n = c.size, sx = c.cx - n / 2, ty = c.cy + n / 2 - (c.grid ? 1 : 0);
        // Colours by position inside the square, so nothing inside matches; the generator at the
        // square's top-left cell.
        // Inside, three colours none of the cells outside have, in lines that never hold one twice.
        const char* inside[3] = {"N2", "N3", "N4"};
        for (int u = 0; u < n; ++u)
            for (int v = 0; v < n; ++v) Put(spec.rows, sx + u, ty - v, inside[(u + 2 * v) % 3]);
        Put(spec.rows, sx, ty, std::string(inside[0]) + ":G");
        // Outside, the other three colours in the same kind of pattern.
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (x < sx || x >= sx + n || y > ty || y <= ty - n)
                    Put(spec.rows, x, y, (x + 2 * y) % 3 == 0 ? "N1" : (x + 2 * y) % 3 == 1 ? "N6" : "N5");
        BoardHarness h(spec);
        auto group = std::make_shared<MapDataRotationSlot>(c.grid, c.cx, c.cy, c.size, c.clockwise);
        h.data().listRotationSlot.push_back(group);
        std::map<std::pair<int, int>, Slot*> before;
        std::map<std::pair<int, int>, Chip*> chips;
        for (int u = 0; u < n; ++u)
            for (int v = 0; v < n; ++v) {
                before[std::make_pair(u, v)] = h.SlotAt(sx + u, ty - v);
                chips[std::make_pair(u, v)] = h.ChipAt(sx + u, ty - v);
            }
        Slot* oldGenerator = before[std::make_pair(0, 0)];
        ASSERT_NE(oldGenerator->GetComponent<SlotGenerator>(), nullptr);

        const int frames = h.RunToEnd(h.gm().DoRotationBoard(true));
        ASSERT_GT(frames, 0);
        // 0.24 + 0.5 + 0.1 + 0.24 + 0.2 s of the turn, at 50 frames a second, plus the quiet waits.
        EXPECT_GE(frames, 64);
        for (int u = 0; u < n; ++u)
            for (int v = 0; v < n; ++v) {
                const int nu = c.clockwise ? n - 1 - v : v, nv = c.clockwise ? u : n - 1 - u;
                Slot* s = h.SlotAt(sx + nu, ty - nv);
                EXPECT_EQ(s, before[std::make_pair(u, v)]) << n << c.clockwise << " " << u << "," << v;
                if (!s) continue;
                EXPECT_EQ(s->x, sx + nu);
                EXPECT_EQ(s->y, ty - nv);
                EXPECT_EQ(s->GetChip(), chips[std::make_pair(u, v)]);
                EXPECT_EQ(h.Grid(sx + nu, ty - nv), chips[std::make_pair(u, v)]->id);
                EXPECT_LT(Dist(s->transform()->position(), h.board().GetSlotPosition(sx + nu, ty - nv)), 0.01f);
                EXPECT_NEAR(s->transform()->localEulerAngles().z, 0.f, 0.01f);
                EXPECT_EQ(s->transform()->parent(), h.board().slotGroup->transform());
            }
        // The generator stays at the top-left place: the cell turned onto it makes pieces, the one
        // that left it no longer does.
        Slot* newGenerator = h.SlotAt(sx, ty);
        ASSERT_NE(newGenerator, oldGenerator);
        auto* gen = newGenerator->GetComponent<SlotGenerator>();
        ASSERT_NE(gen, nullptr);
        EXPECT_TRUE(gen->enabled());
        EXPECT_TRUE(newGenerator->generator);
        EXPECT_FALSE(oldGenerator->GetComponent<SlotGenerator>()->enabled());
        EXPECT_FALSE(oldGenerator->generator);
        EXPECT_TRUE(h.board().dicGeneratorDrop.count({sx, ty}));
        for (engine::Transform* t : h.board().slotGroup->transform()->children())
            EXPECT_NE(t->gameObject()->name(), "rotation_center");
        ExpectAtRest(h);
        // Not hit: no turn; hit: a turn again.
        h.RunToEnd(h.gm().DoRotationBoard(false));
        EXPECT_EQ(h.SlotAt(sx, ty), newGenerator);
        h.board().SlotCrush(sx, ty, false, ScoreType::Match3, false, 0, -1, Side::Null, false, 0);
        h.StepUntilIdle();
        h.RunToEnd(h.gm().DoRotationBoard(false));
        EXPECT_NE(h.SlotAt(sx, ty), newGenerator);
        ExpectAtRest(h);
    }
}

TEST(RotatingGroups, PiecesStayUprightAndTheCellsAreMissingWhileTheSquareTurns) {
    BoardSpec spec;
    spec.rows = Rows("R");
    BoardHarness h(spec);
    h.StepUntilIdle();
    h.data().listRotationSlot.push_back(std::make_shared<MapDataRotationSlot>(false, 4, 4, 3, true));
    Chip* corner = h.ChipAt(3, 5);
    Slot* cell = h.SlotAt(3, 5);
    ASSERT_NE(corner, nullptr);
    engine::Coroutine c = h.gm().StartCoroutine(h.gm().DoRotationBoard(true));
    for (int i = 0; i < 300 && h.gm().animate == 0; ++i) h.Step();
    ASSERT_EQ(h.gm().animate, 1);
    EXPECT_EQ(h.SlotAt(3, 5), nullptr);  // out of the cell table until the turn is over
    float worstTilt = 0, cellTurn = 0;
    for (int i = 0; i < 60; ++i) {
        h.Step();
        float z = corner->transform()->eulerAngles().z;
        if (z > 180) z -= 360;
        worstTilt = std::max(worstTilt, std::fabs(z));
        float t = cell->transform()->eulerAngles().z;
        if (t > 180) t -= 360;
        cellTurn = std::max(cellTurn, std::fabs(t));
    }
    EXPECT_LT(worstTilt, 0.5f);
    EXPECT_GT(cellTurn, 45.f);  // the square itself did turn
    for (int i = 0; i < 300 && c.IsRunning(); ++i) h.Step();
    EXPECT_EQ(h.SlotAt(5, 5), cell);
    EXPECT_EQ(cell->GetChip(), corner);
    ExpectAtRest(h);
}

}  // namespace
}  // namespace zoble

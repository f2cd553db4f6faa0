#include <gtest/gtest.h>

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
#include "leveldata/MapData.h"
#include "play/AnimationAssistant.h"
#include "play/AnimationController.h"
#include "play/Lightning.h"
#include "play/GameMain.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using boardtest::Put;
using boardtest::Rows;
using test::BoardHarness;
using test::BoardSpec;

TEST(Rails, WalkMarksLoopsAndStopsOnBrokenChains) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    // A closed loop of four cells.
    Put(spec.rows, 1, 1, "N1:RAIL21");
    Put(spec.rows, 2, 1, "N1:RAIL22");
    Put(spec.rows, 2, 2, "N1:RAIL12");
    Put(spec.rows, 1, 2, "N1:RAIL11");
    // An open chain: its last cell has no next position and is not marked.
    Put(spec.rows, 5, 5, "N1:RAIL65");
    // A chain that runs into a loop without its start, and one whose next cell is missing.
    Put(spec.rows, 3, 7, "N1:RAIL47");
    Put(spec.rows, 4, 7, "N1:RAIL57");
    Put(spec.rows, 5, 7, "N1:RAIL47");
    Put(spec.rows, 7, 1, "N1:RAIL72");
    Put(spec.rows, 7, 2, "0");
    // A jump between distant cells gets a portal at each end.
    Put(spec.rows, 0, 4, "N1:RAIL4401");
    Put(spec.rows, 4, 4, "N1:RAIL0402");
    BoardHarness h(spec);
    for (auto [x, y] : {std::pair{1, 1}, {2, 1}, {2, 2}, {1, 2}}) EXPECT_TRUE(h.SlotAt(x, y)->isRailRoad) << x << y;
    EXPECT_EQ(h.SlotAt(1, 1)->railNextSlot.get(), h.SlotAt(2, 1));
    EXPECT_TRUE(h.SlotAt(5, 5)->isRailRoad);
    EXPECT_FALSE(h.SlotAt(6, 5)->isRailRoad);
    EXPECT_TRUE(h.SlotAt(3, 7)->isRailRoad);
    EXPECT_TRUE(h.SlotAt(5, 7)->isRailRoad);
    EXPECT_TRUE(h.SlotAt(7, 1)->isRailRoad);
    EXPECT_EQ(h.SlotAt(7, 1)->railNextSlot.get(), nullptr);
    int portals = 0;
    for (auto* t : {h.SlotAt(0, 4)->transform(), h.SlotAt(4, 4)->transform()})
        for (engine::Transform* c : t->children()) portals += c->gameObject()->name().rfind("EffPotal", 0) == 0;
    EXPECT_EQ(portals, 4);  // both directions of the jump, one portal at each end each way
    EXPECT_GE(h.board().listRailStartSlot.size(), 4u);
}

TEST(Outline, FadeEndsExactlyAtItsEndValue) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    auto alphas = [&] {
        std::vector<float> out;
        for (auto* r : h.board().BoardOutlineGroup->GetComponentsInChildren<engine::SpriteRenderer>(true))
            out.push_back(r->color().a);
        return out;
    };
    h.board().FadeBoardOutline(false);
    h.Step(2);
    h.board().FadeBoardOutline(true);  // a new fade takes over at once
    h.Step(40);
    for (float a : alphas()) EXPECT_EQ(a, 1.f);
    h.board().FadeBoardOutline(false);
    h.Step(40);
    for (float a : alphas()) EXPECT_EQ(a, 0.f);
    EXPECT_FALSE(alphas().empty());
}

TEST(RescueOverlay, FootprintRunsRightAndDown) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 2, 7, "N1:RB24");
    BoardHarness h(spec);
    MapData::main->collectBlocks[0] = MapDataCollectBlock("RB", 1);
    h.Rebuild();
    MapBoardData& d = h.data();
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(d.rescueGinerManSize(2 + i, 7 - k), RescueGingerManSize::Size2x4);
            EXPECT_EQ(d.rescueGingerManSubPosX(2 + i, 7 - k), i);
            EXPECT_EQ(d.rescueGingerManSubPosY(2 + i, 7 - k), k);
        }
    ASSERT_EQ(h.board().ObjRescueGingerMan.size(), 1u);
    engine::GameObject* overlay = h.board().ObjRescueGingerMan["2x7"].get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->transform()->position(), h.board().GetSlotPosition(2, 7) + engine::Vector3(34, -102, 0));
    EXPECT_EQ(overlay->transform()->localEulerAngles().z, 0.f);
}

TEST(TutorialHighlight, PairsOfNeighboursOnly) {
    struct Case {
        int x1, y1, x2, y2;
        bool shown;
    };
    for (Case c : {Case{3, 5, 4, 5, true}, Case{3, 5, 3, 6, true}, Case{3, 5, 5, 5, false}, Case{-1, 5, 4, 5, false}}) {
        BoardSpec spec;
        spec.rows = Rows("N1");
        BoardHarness h(spec);
        h.data().tutorial1X = c.x1, h.data().tutorial1Y = c.y1, h.data().tutorial2X = c.x2, h.data().tutorial2Y = c.y2;
        h.Rebuild();
        EXPECT_EQ(h.board().enabledTutorialOutlineEffect, c.shown);
        EXPECT_EQ(h.board().objTutorialEffects.size(), c.shown ? 6u : 0u);
        EXPECT_EQ(h.board().objTutorialGuideCursor.get() != nullptr, c.shown);
        h.board().RemoveTutorialOutlineEffect();
        EXPECT_FALSE(h.board().enabledTutorialOutlineEffect);
    }
}

TEST(Teleport, IdsNameCellsRowByRowTwelveAPiece) {
    int x = 0, y = 0;
    SlotTeleport::ConvertIDtoPosition(1, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
    SlotTeleport::ConvertIDtoPosition(12, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(11, 0));
    SlotTeleport::ConvertIDtoPosition(13, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 1));

    BoardSpec spec;
    spec.rows = Rows("N1");
    BoardHarness h(spec);
    h.data().teleport(0, 0) = 13 + 4;  // (4, 1)
    h.data().teleport(8, 0) = 12;      // (11, 0): outside the board, no target
    h.Rebuild();
    h.Step();
    auto* source = h.SlotAt(0, 0)->GetComponent<SlotTeleport>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->target.get(), h.SlotAt(4, 1));
    EXPECT_TRUE(h.SlotAt(4, 1)->teleportTarget);
    EXPECT_EQ(h.SlotAt(8, 0)->GetComponent<SlotTeleport>()->target.get(), nullptr);
}

TEST(IdleQueue, GoalObstaclesTakeTurnsFiveAtATime) {
    for (int jails : {8, 3}) {
        BoardSpec spec;
        spec.rows = Rows("N1");
        for (int i = 0; i < jails; ++i) Put(spec.rows, i, 4, "N2:O1");
        BoardHarness h(spec);
        h.Step(2);
        AnimationController& q = AnimationController::Instance();
        q.animationQueueGoal.clear();
        q.RegistGoalAnimation({int(CollectBlockType::ChocolateJail)});
        ASSERT_EQ(q.animationQueueGoal.size(), 3u);
        EXPECT_FLOAT_EQ(q.animationQueueGoal[0].second->time, 3.f);
        EXPECT_FLOAT_EQ(q.animationQueueGoal[1].second->time, 3.f);
        auto prop = q.animationQueueGoal[0].second;
        q.PlayAnimation(q.animationQueueGoal[0]);
        h.Step(100);
        // Each chosen jail plays twice; five jails at most are chosen, all different.
        EXPECT_EQ(prop->aniCount, 2 * std::min(jails, 5));
        EXPECT_TRUE(q.IsRegistedLoopAnimation(IdleAnimationType::ColorHVBomb));
        EXPECT_FALSE(q.IsRegistedLoopAnimation(IdleAnimationType::ChocolateJail));
    }
}

TEST(BlockNames, ObstaclesAreNamedByTheirCell) {
    BoardSpec spec;
    spec.rows = Rows("N1");
    Put(spec.rows, 3, 4, "O2.2");
    Put(spec.rows, 4, 4, "N1:O1");
    Put(spec.rows, 5, 4, "O10");
    Put(spec.rows, 6, 4, "O11.2.H3");
    BoardHarness h(spec);
    EXPECT_EQ(h.SlotAt(3, 4)->GetBlock()->gameObject()->name(), "Block_3x4");
    EXPECT_EQ(dynamic_cast<Crunky*>(h.SlotAt(3, 4)->GetBlock())->level, 2);
    EXPECT_EQ(h.SlotAt(4, 4)->GetBlock()->gameObject()->name(), "ChocolateJail_4x4");
    EXPECT_EQ(h.SlotAt(5, 4)->GetBlock()->gameObject()->name(), "MilkCorton_5x4");
    EXPECT_EQ(h.SlotAt(6, 4)->GetBlock()->gameObject()->name(), "SpriteDrink_6x4");
    EXPECT_EQ(h.data().blocks(6, 4), IBlockType::SpriteDrink_2_HP3);
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

TEST(Teleport, PiecesPassFromTheSourceIntoItsTargetOneAtATime) {
    BoardSpec spec;
    spec.rows = Rows("0");
    for (int y = 0; y < 9; ++y) {
        Put(spec.rows, 2, y, "N" + std::to_string(1 + y % 6));
        Put(spec.rows, 6, y, "E");
    }
    BoardHarness h(spec);
    h.data().teleport(2, 0) = 8 * 12 + 6 + 1;  // into (6, 8)
    h.Rebuild();
    Chip* first = h.ChipAt(2, 0);
    ASSERT_NE(first, nullptr);
    // A board rebuilt in the frame of its removal keeps its piece grid in step with its pieces.
    for (int y = 0; y < 9; ++y) EXPECT_EQ(h.Grid(2, y), h.ChipAt(2, y) ? h.ChipAt(2, y)->id : -1) << y;
    h.Step();
    ASSERT_TRUE(h.SlotAt(6, 8)->teleportTarget);
    h.Step(11);
    // The first piece has gone through; the next ones follow at most one every 0.15 s.
    int moved = 0;
    for (int y = 0; y < 9; ++y) moved += h.ChipAt(6, y) != nullptr;
    EXPECT_GE(moved, 1);
    EXPECT_LE(moved, 2);
    // Teleports wait between pieces while the board is quiet, so step a fixed time.
    h.Step(300);
    int inTarget = 0, inSource = 0;
    for (int y = 0; y < 9; ++y) inTarget += h.ChipAt(6, y) != nullptr, inSource += h.ChipAt(2, y) != nullptr;
    EXPECT_EQ(inTarget, 9);
    EXPECT_EQ(inSource, 0);
    EXPECT_EQ(h.ChipAt(6, 0), first);
    EXPECT_EQ(h.gm().gravity, 0);
}

// A teleported piece comes back to its size at rest: after one pass; after two passes in a row (it lands
// on the source of a second teleport); and when the teleport takes it in the very frame it falls into the
// source cell, still at its falling scale.
TEST(Teleport, APieceComesBackToItsSizeAtRestAfterEachPass) {
    struct Case {
        const char* name;
        int startY;    // where the piece starts in column 2 (the source is the cell (2, 0))
        bool chained;  // the first target is the source of a second teleport
        bool late;     // a second teleport takes it on while it grows back in the first target
    };
    const Case cases[] = {{"one pass", 0, false, false},
                          {"two passes in a row", 0, true, false},
                          {"sent on while growing back", 0, false, true},
                          {"falls into the source", 3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardSpec spec;
        spec.rows = Rows("0");
        for (int y = 0; y < c.startY; ++y) Put(spec.rows, 2, y, "E");
        Put(spec.rows, 2, c.startY, "N3");
        Put(spec.rows, 4, 8, "E");
        Put(spec.rows, 6, 0, "E");
        BoardHarness h(spec);
        // Cells are numbered row by row, twelve a row, from 1.
        const auto cell = [](int x, int y) { return y * 12 + x + 1; };
        h.data().teleport(2, 0) = c.chained || c.late ? cell(4, 8) : cell(6, 0);
        if (c.chained) h.data().teleport(4, 8) = cell(6, 0);
        h.Rebuild();
        Chip* piece = h.ChipAt(2, c.startY);
        ASSERT_NE(piece, nullptr);
        float smallest = piece->transform()->localScale().x;
        bool sentOn = false;
        for (int f = 0; f < 150; ++f) {
            h.Step();
            const float now = piece->transform()->localScale().x;
            smallest = std::min(smallest, now);
            if (c.late && !sentOn && h.ChipAt(4, 8) == piece && now > 0.5f && now < 0.9f) {
                AnimationAssistant::main->TeleportChip(piece, h.SlotAt(6, 0));
                sentOn = true;
            }
        }
        EXPECT_EQ(sentOn, c.late);
        EXPECT_EQ(h.ChipAt(6, 0), piece);
        EXPECT_LT(smallest, 0.3f) << "it shrank on its way";
        EXPECT_FLOAT_EQ(piece->transform()->localScale().x, Chip::baseScale.x);
        EXPECT_FLOAT_EQ(piece->transform()->localScale().y, Chip::baseScale.y);
    }
}

// A piece passing through a teleport draws a flickering line from its cell to the target cell in its own
// colour; the line loses its end a frame after the move and fades away.
TEST(Teleport, APassDrawsALightningInThePiecesColourThatFadesAway) {
    using engine::Color;
    using engine::Ref;
    using engine::Vector3;
    BoardSpec spec;
    spec.rows = Rows("0");
    Put(spec.rows, 2, 0, "N3");
    for (int y = 0; y < 9; ++y) Put(spec.rows, 6, y, "E");
    BoardHarness h(spec);
    h.data().teleport(2, 0) = 8 * 12 + 6 + 1;  // into (6, 8)
    h.Rebuild();
    Chip* piece = h.ChipAt(2, 0);
    ASSERT_NE(piece, nullptr);
    const Vector3 from = h.SlotAt(2, 0)->transform()->position(), to = h.SlotAt(6, 8)->transform()->position();
    const Color colour = Chip::colors[piece->id];
    Lightning* seen = nullptr;
    Vector3 first, last;
    for (int f = 0; f < 120 && !seen; ++f) {
        h.Step();
        for (auto* l : h.board().slotGroup->GetComponentsInChildren<Lightning>())
            if (l->line && l->line->positionCount() == l->bend + 2) {
                seen = l;
                first = l->line->GetPosition(0);
                last = l->line->GetPosition(l->bend + 1);
            }
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->bend, 5);
    EXPECT_LT(Vector3::Distance(first, from), 0.01f);
    EXPECT_LT(Vector3::Distance(last, to), 0.01f);
    EXPECT_FLOAT_EQ(seen->line->startColor.r, colour.r);
    EXPECT_FLOAT_EQ(seen->line->startColor.g, colour.g);
    EXPECT_FLOAT_EQ(seen->line->startColor.b, colour.b);
    Ref<Lightning> ref(seen);
    EXPECT_FALSE(seen->destroing);
    for (int f = 0; f < 120 && ref; ++f) h.Step();
    EXPECT_FALSE(ref) << "the lightning stays after the pass";
    h.Step(60);
    int inTarget = 0;
    for (int y = 0; y < 9; ++y) inTarget += h.ChipAt(6, y) == piece;
    EXPECT_EQ(inTarget, 1);
}

}  // namespace
}  // namespace zoble

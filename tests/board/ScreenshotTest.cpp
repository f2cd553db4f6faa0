#include <gtest/gtest.h>

#include <filesystem>

#include "BoardTestUtil.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/BoardEngine.h"
#include "board/TurnBlocks.h"
#include "board/SpawnString.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using test::BoardHarness;
using test::BoardSpec;

// A full board with every piece kind, jelly, rock candy and the hit-only obstacles, drawn headless.
TEST(BoardScreenshot, FullBoardWithEveryKindIsDrawn) {
    BoardSpec spec;
    spec.goal = GoalTarget::Jelly;
    spec.drawSize = 720;
    spec.rows = {
        "N1 N2 N3 N4 N5 N6 N1 N2 N3",
        "N1H N2H N3H N4H N5H N6H N0W N0L N0R",
        "N1V N2V N3V N4V N5V N6V N0W N0L N0R",
        "N1B N2B N3B N4B N5B N6B N1:B1 N2:B2 N3:B1",
        "N4:O1 N5:O1 O2.1 O2.2 O2.3 O10 N6 N1 N2",
        "O11.1.H3 O11.2.H2 O11.3.H1 O11.4.H3 O11.5.H2 O11.6.H1 N3 N4 N5",
        "N6 N1 N2 N3 N4 N5 N6 N1 N2",
        "N3:J N4:J N5:J N6:J N1:J N2:J N3 N4 N5",
        "N6 N1 N2 N3 N4 N5 N6 N1 N2",
    };
    BoardHarness h(spec);
    for (int x = 0; x < 6; ++x) h.SlotAt(x, 1)->PaintJelly(false);
    h.board().AddPowerup(7, 0, Powerup::Plus5Move, 3);
    h.board().AddPowerup(8, 0, Powerup::Plus5Move, 4);
    h.board().AddPowerup(6, 2, Powerup::BringDownObject, -1);
    // The small candy is made by play's rules only; put one in by hand.
    if (engine::GameObject* candy = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::SmallCandy)) {
        candy->transform()->position(h.SlotAt(7, 7)->Position());
        h.board().AddPowerup(7, 7, Powerup::Plus5Move, 1);
        h.SlotAt(7, 7)->GetChip()->HideChip(false);
        h.SlotAt(7, 7)->SetChip(candy->GetComponent<Chip>());
    }
    h.Step(100);
    const std::string path = std::string(ZOBLE_BINARY_DIR) + "/board_full.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(h.WritePng(path));
    // A drawn board is a picture of many colours; an empty frame compresses to a few kilobytes.
    EXPECT_GT(std::filesystem::file_size(path), 50000u);
}

// The obstacles that act every turn, each in its looks: crows both ways, the magical crow, the bag,
// slime body and child, the six jam bottles at different fillings.
TEST(BoardScreenshot, TurnObstaclesAreDrawn) {
    BoardSpec spec;
    spec.drawSize = 720;
    spec.rows = {
        "N1 N2 N3 N4 N5 N6 N1 N2 N3",
        "N2 O4 N3 O4 N4 O7 N5 E:O6.1.0 N6",
        "N3 N4 N5 N6 N1 N2 N3 N4 N5",
        "O3.1 O3.2 O3.3 O3.4 O3.5 O3.6 N1 O9 N2",
        "N4 N5 N6 N1 N2 N3 N4 N5 N6",
        "N5 N6 N1 N2 N3 N4 N5 N6 N1",
        "N6 N1 N2 N3 N4 N5 N6 N1 N2",
        "N1 N2 N3 N4 N5 N6 N1 N2 N3",
        "N2 N3 N4 N5 N6 N1 N2 N3 N4",
    };
    BoardHarness h(spec);
    h.Step(40);
    // Face the second crow right; fill the bottles 0 to 3 times; grow one slime child.
    auto* crow = dynamic_cast<Crow*>(h.SlotAt(3, 7)->GetBlock());
    ASSERT_NE(crow, nullptr);
    crow->ObjHide->transform()->localScale({-0.9f, 0.9f, 0.9f});
    for (int x = 0; x < 6; ++x) {
        auto* f = dynamic_cast<CandyFactory*>(h.SlotAt(x, 5)->GetBlock());
        ASSERT_NE(f, nullptr);
        for (int k = 0; k < x % 3; ++k) f->CrushedByNearSlot();
    }
    auto* body = dynamic_cast<GreenSlimeParent*>(h.SlotAt(7, 5)->GetBlock());
    ASSERT_NE(body, nullptr);
    if (engine::GameObject* go = boardfx::MakeItem("Obstacle_Slime_idle")) {
        auto* child = go->GetComponent<GreenSlimeChild>();
        go->transform()->position(h.SlotAt(7, 4)->Position());
        h.SlotAt(7, 4)->SetBlock(child);
        child->slot = h.SlotAt(7, 4);
        child->Initialize(body);
    }
    h.Step(30);
    const std::string path = std::string(ZOBLE_BINARY_DIR) + "/board_turn_obstacles.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(h.WritePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 50000u);
}

}  // namespace
}  // namespace zoble

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "BoardTestUtil.h"
#include "board/BoardManager.h"
#include "board/Chip.h"
#include "board/Slot.h"
#include "board/BoardEngine.h"
#include "board/TurnBlocks.h"
#include "play/GameMain.h"
#include "leveldata/MapBoardData.h"
#include "leveldata/MapDataRecords.h"
#include "board/SpawnString.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/render/Png.h"
#include "engine/Transform.h"
#include "support/board/BoardHarness.h"

namespace zoble {
namespace {

using test::BoardHarness;
using test::BoardSpec;

struct Rgb {
    int r = 0, g = 0, b = 0;
    int DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// The piece colours of the art, red to purple (colour ids 0 to 5).
const Rgb kPalette[6] = {{0xE5, 0x39, 0x35}, {0xFB, 0x8C, 0x00}, {0xFD, 0xD8, 0x35},
                         {0x43, 0xA0, 0x47}, {0x1E, 0x88, 0xE5}, {0x8E, 0x24, 0xAA}};

int NearestPaletteColour(Rgb c) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (c.DistanceTo(kPalette[i]) < c.DistanceTo(kPalette[best])) best = i;
    return best;
}

// The mean colour of a 7 by 7 square of the frame around a cell's centre moved by (dx, dy) pixels (y down).
Rgb CellPixel(const engine::Bitmap& frame, BoardHarness& h, int x, int y, int dx = 0, int dy = 0) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(h.SlotAt(x, y)->Position());
    const int cx = static_cast<int>(s.x) + dx, cy = frame.height - static_cast<int>(s.y) + dy;
    Rgb sum;
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j) {
            const std::uint32_t v = frame.At(cx + i, cy + j);
            sum.r += static_cast<int>(v >> 24), sum.g += static_cast<int>((v >> 16) & 255);
            sum.b += static_cast<int>((v >> 8) & 255);
        }
    return {sum.r / 49, sum.g / 49, sum.b / 49};
}

std::ostream& operator<<(std::ostream& o, Rgb c) { return o << c.r << "," << c.g << "," << c.b; }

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

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Bitmap frame;
    ASSERT_TRUE(engine::DecodePng(bytes, frame));
    ASSERT_EQ(frame.width, 720);
    // Above the board only the background shows.
    const std::uint32_t above = frame.At(frame.width / 2, frame.height / 10);
    const Rgb background{static_cast<int>(above >> 24), static_cast<int>((above >> 16) & 255),
                         static_cast<int>((above >> 8) & 255)};
    EXPECT_LT(background.DistanceTo({92, 61, 140}), 12) << background;
    // Every cell shows something but the rainbow pieces, whose dark sugar ball is the cell's own shade.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (!(x == 6 && (y == 6 || y == 7))) {
              EXPECT_GT(CellPixel(frame, h, x, y).DistanceTo(background), 60) << "cell " << x << "," << y << " shows nothing";
            }
    // The top row's plain pieces, red to purple, each in its own colour.
    for (int x = 0; x < 6; ++x) {
        const Rgb c = CellPixel(frame, h, x, 8, 0, 6);
        EXPECT_EQ(NearestPaletteColour(c), x) << "piece at " << x << ",8: " << c;
        EXPECT_LT(c.DistanceTo(kPalette[x]), 150) << "piece at " << x << ",8: " << c;
    }
    // The drinks: each bottle in its colour, below the bottle's neck.
    for (int x = 0; x < 6; ++x) {
        const Rgb c = CellPixel(frame, h, x, 3, 0, 18);
        EXPECT_EQ(NearestPaletteColour(c), x) << "drink at " << x << ",3: " << c;
    }
    // The crunchy blocks are biscuit: warm and light.
    for (int x = 2; x <= 4; ++x) {
        const Rgb c = CellPixel(frame, h, x, 4, 0, 20);
        EXPECT_TRUE(c.r > 160 && c.r > c.b + 40 && c.g > c.b) << "crunchy block at " << x << ",4: " << c;
    }
    // Jelly lies pink under the second row's first six pieces; the corners of the last three stay dark.
    for (int x = 0; x < 9; ++x) {
        const Rgb corner = CellPixel(frame, h, x, 1, -26, 26);
        if (x < 6) EXPECT_TRUE(corner.r > 120 && corner.r > corner.g + 40) << "jelly at " << x << ",1: " << corner;
        else EXPECT_LT(corner.r, 100) << "no jelly at " << x << ",1: " << corner;
    }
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

// A bottle's jam flies and splashes in the bottle's own colour, over pieces of another.
TEST(BoardScreenshot, JamFliesInItsBottlesColour) {
    BoardSpec spec;
    spec.drawSize = 720;
    spec.rows = boardtest::Rows("N1");
    boardtest::Put(spec.rows, 4, 4, "O3.4");  // a green bottle in the middle
    spec.dropBlockProb = "100,0,0,0,0,0";
    BoardHarness h(spec);
    ASSERT_TRUE(h.StepUntilIdle());
    auto* f = dynamic_cast<CandyFactory*>(h.SlotAt(4, 4)->GetBlock());
    ASSERT_NE(f, nullptr);
    for (int k = 0; k < 3; ++k) {
        h.gm().EventCounter();
        f->CrushedByNearSlot();
    }
    ASSERT_TRUE(h.StepUntilIdle());
    engine::Coroutine end = h.gm().StartCoroutine(h.gm().DoMatchEndProcess());
    engine::GameObject* drop = nullptr;
    ASSERT_TRUE(h.harness().StepUntil([&] {
        drop = engine::GameObject::Find("Eff_jam_shoot_G");
        return drop && drop->activeSelf();
    }, 300));
    h.Step(20);  // on its way, above the board's pieces
    const std::string path = std::string(ZOBLE_BINARY_DIR) + "/board_jam_throw.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(h.WritePng(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Bitmap frame;
    ASSERT_TRUE(engine::DecodePng(bytes, frame));
    const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(drop->transform()->position());
    Rgb sum;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const std::uint32_t v = frame.At(static_cast<int>(at.x) + i, frame.height - static_cast<int>(at.y) + j);
            sum.r += static_cast<int>(v >> 24), sum.g += static_cast<int>((v >> 16) & 255);
            sum.b += static_cast<int>((v >> 8) & 255);
        }
    const Rgb c{sum.r / 25, sum.g / 25, sum.b / 25};
    EXPECT_EQ(NearestPaletteColour(c), 3) << "jam drop: " << c;
    ASSERT_TRUE(h.harness().StepUntil([&] { return !end.IsRunning(); }, 1000));
}

// The hit-only kinds: every dig variant at its hit points, a blank dig cell, yarn with buttons of three
// levels, number chocolate, a pocket and a gingerman.
TEST(BoardScreenshot, HitOnlyObstaclesAreDrawn) {
    BoardSpec spec;
    spec.drawSize = 720;
    spec.rows = {
        "O8.H1 O8.H2 O8.H3 O8.H1.C1 O8.H2.C1 O8.H3.C1 O8.H1.B1 O8.H2.B2 O8.H3.B3",
        "O8.G1.T1 O8.G2.T1 O8.G3.T1 O8.S1.T1 O8.S2.T1 O8.B3.T1 N1 N2 N3",
        "N1 N2 N3 N4 N5 N6 N1 N2 N3",
        "E:YARN.1 E:YARN E:YARN E:YARN.2 E:YARN E:YARN.3 N2 N3 N4",
        "N3 N4 N5 E:YARN N1 N2 N3 N4 N5",
        "N4 N5 N6 E:YARN.1 N2 N3 N4 N5 N6",
        "O13.1:1 O13.2:2 O13.3:3 O13.4:4 O13.5:5 O13.6:6 N5 N6 N1",
        "O12 N1 N2 O5 N4 N5 N6 N1 N2",
        "N2 N3 N4 N5 N6 N1 N2 N3 N4",
    };
    BoardHarness h(spec);
    h.data().blocks(8, 0) = IBlockType::DiggingBlank;
    h.Rebuild();
    h.Step(60);
    const std::string path = std::string(ZOBLE_BINARY_DIR) + "/board_hit_obstacles.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(h.WritePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 50000u);
}

// Rails with their tracks and arrows, jumps through portals of six colours, and the outlines of a
// moving and a rotating group, drawn headless.
TEST(BoardScreenshot, MovingBoardPartsAreDrawn) {
    BoardSpec spec;
    spec.drawSize = 720;
    spec.rows = {
        "N1 N2 N3 N4 N5 N6 N1 N2 N3",
        "N2 N3:RAIL27 N4:RAIL37 N5:RAIL47 N6:RAIL46 N1 N2 N3 N4",
        "N3 N4:RAIL17 N5 N6 N1:RAIL45 N2 N3 N4 N5",
        "N4 N5:RAIL16 N6:RAIL15 N1:RAIL25 N2:RAIL35 N3 N4 N5 N6",
        "N5:RAIL4001 N6:RAIL4102 N1:RAIL4203 N2:RAIL0004 N3:RAIL1005 N4:RAIL2006 N5 N6 N1",
        "N6 N1 N2 N3 N4 N5 N6 N1 N2",
        "N1 N2 N3 N4 N5 N6 N1 N2 N3",
        "N2 N3 N4 N5 N6 N1 N2 N3 N4",
        "N3 N4 N5 N6 N1 N2 N3 N4 N5",
    };
    BoardHarness h(spec);
    auto moving = std::make_shared<MapDataMovingSlot>(5, 3, 5, 3, 3, 2);
    auto turning = std::make_shared<MapDataRotationSlot>(true, 2, 1, 2, true);
    h.data().listMovingSlot.push_back(moving);
    h.data().listRotationSlot.push_back(turning);
    h.board().DrawMovingSlotOutlineEffect(*moving);
    h.board().DrawRotationSlotOutlineEffect(*turning);
    h.Step(40);
    int portals = 0;
    for (int x = 0; x < 6; ++x)
        for (engine::Transform* t : h.SlotAt(x, 4)->transform()->children())
            portals += t->gameObject()->name().rfind("EffPotal", 0) == 0;
    EXPECT_EQ(portals, 6);
    const std::string path = std::string(ZOBLE_BINARY_DIR) + "/board_moving_parts.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(h.WritePng(path));
    EXPECT_GT(std::filesystem::file_size(path), 50000u);
}

// A board whose corners are cut: nothing of the frame floats in the missing corner cells; the frame keeps
// to the edges it follows (within the width of its line of them).
TEST(BoardScreenshot, TheFrameKeepsToTheEdgesAtCutCorners) {
    BoardSpec spec;
    spec.drawSize = 720;
    const std::string full = "N1 N2 N3 N4 N5 N6 N1 N2 N3";
    const std::string cut = "0 N2 N3 N4 N5 N6 N1 N2 0";
    spec.rows = {cut, full, full, full, full, full, full, full, cut};
    BoardHarness h(spec);
    h.Step(30);
    const std::string path = std::string(ZOBLE_BINARY_DIR) + "/board_cut_corners.png";
    ASSERT_TRUE(h.WritePng(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::Bitmap frame;
    ASSERT_TRUE(engine::DecodePng(bytes, frame));
    auto at = [&](int px, int py) {
        const std::uint32_t v = frame.At(px, py);
        return Rgb{static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
    };
    const Rgb background = at(frame.width / 2, frame.height / 10);
    // Each cut cell touches the board on two sides: (sx, sy) point from its centre toward them (y down).
    struct Cut { int x, y, sx, sy; };
    for (const Cut c : {Cut{0, 8, 1, 1}, Cut{8, 8, -1, 1}, Cut{0, 0, 1, -1}, Cut{8, 0, -1, -1}}) {
        const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(h.board().GetSlotPosition(c.x, c.y));
        const int cx = static_cast<int>(s.x), cy = frame.height - static_cast<int>(s.y);
        int stray = 0;
        for (int dx = -30; dx <= 30; ++dx)
            for (int dy = -30; dy <= 30; ++dy) {
                // Distance from the two sides the cell shares with the board.
                const int fromSideX = 34 - dx * c.sx, fromSideY = 34 - dy * c.sy;
                if (fromSideX <= 12 || fromSideY <= 12) continue;
                stray += at(cx + dx, cy + dy).DistanceTo(background) > 40;
            }
        EXPECT_EQ(stray, 0) << "frame pixels inside the cut cell " << c.x << "," << c.y;
    }
}

}  // namespace
}  // namespace zoble

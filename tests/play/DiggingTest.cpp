// The digging board's scroll in play: after a move the board advances line by line while the dig
// blocks lie next to the entering edge (fast linear steps, then one bouncing step), the leaving line
// slides off and goes, the entering line slides in with what the dig area holds, and the leading
// edge keeps its refill generators.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/BlockInterface.h"
#include "board/BoardManager.h"
#include "board/Slot.h"
#include "board/SlotGenerator.h"
#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "data/ServerDataTable.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "leveldata/MapData.h"
#include "play/GameMain.h"
#include "support/Harness.h"
#include "support/play/LevelRunner.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using playtest::LevelRunner;

// Pieces whose colours never line up, even after a column has fallen by a cell; the top row holds
// three reds and a green that one swap lines up: (3, 8) swapped left clears (0..2, 8).
std::string Piece(int x, int y) {
    if (y == 8 && x <= 3) return x == 2 ? "N4" : "N1";
    return "N" + std::to_string(1 + (x + 2 * y) % 4 + (y == 8 ? 1 : 0));
}

// A digging board scrolling upward: rows 0 and 1 are dig blocks, the top row has generators.
std::string DigBoard() {
    std::string out;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            std::string c = y <= 1 ? "O8.H3" : Piece(x, y);
            if (y == 8) c += ":G";
            out += (out.empty() ? "" : ",") + c;
        }
    return out;
}

std::string AreaBoard() {
    std::string out;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) out += (out.empty() ? "" : ",") + Piece(x, y);
    return out;
}

void StartDigging(LevelRunner& r) {
    PacketGameLevelData l;
    l.gid = 1;
    l.map_count = 2;
    l.game_mode = int(GoalTarget::Digging);
    l.move_count = 20;
    l.collect_data = "N1:500";
    l.map_mode = "Direction:1";
    l.star_point_1 = 1000;
    l.star_point_2 = 2000;
    l.star_point_3 = 3000;
    PacketGameMapData a, b;
    a.gid = b.gid = 1;
    a.mid = 1;
    b.mid = 2;
    a.board_data = DigBoard();
    b.board_data = AreaBoard();
    MapData::ReceiveServerGameData({l});
    MapData::ReceiveServerMapData({a, b});
    r.StartFromCatalogue(1);
}

struct Step {
    int line;
    float time;
    std::string ease;
    double began;
    double ended = -1;
};

class Digging : public ::testing::Test {
protected:
    test::Harness h;

    // Plays the one move and records every line step until the board has settled.
    std::vector<Step> PlayMoveAndRecordSteps(LevelRunner& r) {
        std::vector<Step> steps;
        r.Swipe(3, 8, Side::Left);
        bool was = false;
        int quiet = 0;
        r.StepUntil(
            [&] {
                const bool now = r.board().isProcessDigBoard;
                if (now && !was)
                    steps.push_back({MapData::main->currentLineDataIndex, r.gm().movingSlotTime, r.gm().movingSlotEase,
                                     Time::time()});
                if (!now && was) steps.back().ended = Time::time();
                was = now;
                quiet = r.gm().isTurnResultEnd && r.gm().CanIWait() && !now ? quiet + 1 : 0;
                return quiet > 30;
            },
            2000);
        return steps;
    }
};

TEST_F(Digging, UpwardScrollStepsFastThenBouncesOnceAndStopsAtTheThirdLine) {
    LevelRunner r(h);
    StartDigging(r);
    ASSERT_EQ(MapData::main->heightDig, 9);
    ASSERT_TRUE(r.WaitSettled());
    BoardManager& bm = r.board();
    EXPECT_EQ(bm.SearchHighestDigBlock(), 1);
    const int moves = r.Moves();
    const auto steps = PlayMoveAndRecordSteps(r);
    EXPECT_EQ(r.Moves(), moves - 1);
    // Dig blocks in rows 0 and 1: a fast linear step; then in rows 1 and 2: one step with a bounce;
    // then in rows 2 and 3: no more.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].line, 1);
    EXPECT_FLOAT_EQ(steps[0].time, 0.3f);
    EXPECT_EQ(steps[0].ease, "Linear");
    EXPECT_NEAR(steps[0].ended - steps[0].began, 0.3, 0.05);
    EXPECT_EQ(steps[1].line, 2);
    EXPECT_FLOAT_EQ(steps[1].time, 1.f);
    EXPECT_EQ(steps[1].ease, "OutBounce");
    EXPECT_NEAR(steps[1].ended - steps[1].began, 1.0, 0.05);
    for (int x = 0; x < 9; ++x) {
        EXPECT_FALSE(bm.IsDigBlock(x, 0) || bm.IsDigBlock(x, 1)) << x;
        EXPECT_TRUE(bm.IsDigBlock(x, 2) && bm.IsDigBlock(x, 3)) << x;
    }
    EXPECT_EQ(bm.SearchHighestDigBlock(), 3);
    EXPECT_FALSE(r.gm().CheckDiggingCondition());
    // The leading edge keeps its generators: the cells that moved into the top row make the pieces.
    int generators = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (Slot* s = bm.GetSlot(x, y); s && s->GetComponent<SlotGenerator>()) {
                ++generators;
                EXPECT_EQ(y, 8) << x;
            }
    EXPECT_EQ(generators, 9);
    // Every cell is where the table says, with its neighbours linked.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            Slot* s = bm.GetSlot(x, y);
            ASSERT_NE(s, nullptr) << x << "," << y;
            EXPECT_EQ(s->x, x);
            EXPECT_EQ(s->y, y);
            EXPECT_NEAR((s->Position() - bm.GetSlotPosition(x, y)).magnitude(), 0.f, 0.01f);
            if (y < 8) {
              EXPECT_EQ(s->Near(Side::Top), bm.GetSlot(x, y + 1));
            }
        }
    EXPECT_EQ(bm.slotGroup->transform()->childCount() >= 81, true);
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(Digging, TheEnteringLineSlidesInWithWhatTheDigAreaHolds) {
    LevelRunner r(h);
    StartDigging(r);
    ASSERT_TRUE(r.WaitSettled());
    MapData& m = *MapData::main;
    // The first line to enter comes from the dig area's row heightDig - 1.
    const int row = m.heightDig - 1;
    m.blocksDig.Set(0, row, IBlockType::ChocolateJail);
    m.chipsDig.Set(0, row, -1);  // a jail over no piece gets one
    m.chipsDig.Set(1, row, 9);
    m.chipsDig.Set(2, row, 10);
    m.chipsDig.Set(3, row, 0);
    BoardManager& bm = r.board();
    Ref<Slot> leaving = bm.GetSlot(4, 8);
    r.Swipe(3, 8, Side::Left);
    ASSERT_TRUE(r.StepUntil([&] { return bm.isProcessDigBoard; }, 400));
    // The new cell starts one cell below the board and the top cell slides one cell up and out.
    Slot* entering = bm.GetSlot(4, 0);
    ASSERT_NE(entering, nullptr);
    EXPECT_LT(entering->Position().y, bm.GetSlotPosition(4, 0).y - 50.f);
    ASSERT_TRUE(leaving);
    ASSERT_TRUE(r.StepUntil([&] { return !bm.isProcessDigBoard; }, 400));
    EXPECT_FALSE(leaving);  // gone with the line it led
    EXPECT_NEAR((entering->Position() - bm.GetSlotPosition(4, 0)).magnitude(), 0.f, 0.01f);
    // The cells of the first step stand in row 1 after the second.
    ASSERT_TRUE(r.WaitSettled());
    Slot* jail = bm.GetSlot(0, 1);
    ASSERT_NE(jail, nullptr);
    ASSERT_NE(jail->GetBlock(), nullptr);
    EXPECT_EQ(jail->GetBlock()->blockType, IBlockType::ChocolateJail);
    EXPECT_NE(jail->GetChip(), nullptr);
    EXPECT_EQ(m.chipsDig.Get(0, row, 99), 0);
    EXPECT_EQ(bm.GetSlot(1, 1)->GetChip(), nullptr);
    EXPECT_EQ(bm.GetSlot(2, 1)->GetChip(), nullptr);
    EXPECT_NE(bm.GetSlot(3, 1)->GetChip(), nullptr);
}

// A digging board's frame turns square at its corners, so no cell rounds its background there: not at
// the start, nor after the board has scrolled in a new line of cells.
TEST_F(Digging, TheCellsKeepSquareCornersUnderTheSquareFrame) {
    LevelRunner r(h);
    StartDigging(r);
    ASSERT_TRUE(r.WaitSettled());
    auto rounded = [&] {
        int n = 0, cells = 0;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Slot* s = r.board().GetSlot(x, y)) {
                    ++cells;
                    n += s->GetComponent<engine::SpriteRenderer>()->sprite().find("_round") != std::string::npos;
                }
        EXPECT_GT(cells, 0);
        return n;
    };
    EXPECT_EQ(rounded(), 0);
    PlayMoveAndRecordSteps(r);
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_EQ(rounded(), 0);
}

// A picture of the board halfway through a bouncing line step, to look at.
TEST_F(Digging, TheScrollIsDrawn) {
    auto renderer = std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(720, 1280));
    SceneRenderer* draw = renderer.get();
    h.engine().SetRenderer(std::move(renderer));
    LevelRunner r(h);
    StartDigging(r);
    ASSERT_TRUE(r.WaitSettled());
    r.Swipe(3, 8, Side::Left);
    ASSERT_TRUE(r.StepUntil([&] { return MapData::main->currentLineDataIndex == 2 && r.board().isProcessDigBoard; }, 600));
    r.Step(8);
    const std::string path = std::string(ZOBLE_BINARY_DIR) + "/digging_step.png";
    std::filesystem::remove(path);
    ASSERT_TRUE(draw->SaveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 50000u);
}

// The catalogue's digging levels scroll in their own directions as they are played.
TEST_F(Digging, CatalogueLevelsScrollAsTheyArePlayed) {
    for (const auto& [gid, dir] : {std::pair{78, 1}, std::pair{79, 3}}) {
        SCOPED_TRACE(gid);
        MapData::ReceiveServerGameData({});
        ASSERT_TRUE(ServerDataTable::LoadGameLevelDataFromLocalFile());
        ASSERT_TRUE(ServerDataTable::LoadGameMapDataFromLocalFile());
        LevelRunner r(h);
        r.StartFromCatalogue(gid);
        ASSERT_EQ(MapData::main->diggingScrollDirection, dir);
        ASSERT_TRUE(r.WaitSettled());
        playtest::AutoPlayer p(r, playtest::AutoPlayer::Style::Greedy);
        for (int turn = 0; turn < 6 && r.Result() == playtest::LevelResult::Playing; ++turn) {
            ASSERT_TRUE(p.PlayOneMove());
            ASSERT_TRUE(r.WaitSettled());
            EXPECT_TRUE(r.CountersZero());
            EXPECT_FALSE(r.board().isProcessDigBoard);
            // Every cell of the full board stands where the table says.
            for (int x = 0; x < 9; ++x)
                for (int y = 0; y < 9; ++y) {
                    Slot* s = r.board().GetSlot(x, y);
                    ASSERT_NE(s, nullptr) << x << "," << y;
                    EXPECT_EQ(s->x * 100 + s->y, x * 100 + y);
                }
        }
        EXPECT_GE(MapData::main->currentLineDataIndex, 2);
    }
}

}  // namespace
}  // namespace zoble

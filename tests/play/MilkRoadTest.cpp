// The milk road in play: milk runs from the entrance gate under the pieces, rock candy stops it,
// corners are crossed only beside a cell that has begun filling, rescue friends on the road are
// freed, and reaching the exit moves the level on to its next board with a camera pan.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "board/OtherBlocks.h"
#include "board/Slot.h"
#include "data/PacketGameLevelData.h"
#include "data/PacketGameMapData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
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

// Nine rows of cell tokens (top row first, blank separated) as board text; "." is a piece and "X" a
// piece under rock candy. Their colours never line up, not even after a column has fallen by a cell,
// so nothing clears on its own and the milk goes only where a test opens the way.
std::string Board(const std::vector<std::string>& rows) {
    std::vector<std::string> cells(81, "0");
    for (int row = 0; row < 9 && row < int(rows.size()); ++row) {
        std::istringstream in(rows[std::size_t(row)]);
        std::string t;
        for (int x = 0; x < 9 && in >> t; ++x) {
            const int y = 8 - row;
            // Two cells off the pattern leave the player one move, so the board is never reshuffled.
            const int colour = x == 7 && y == 7 ? 1 : x == 2 && y == 8 ? 3 : (x + 2 * y) % 4;
            const std::string piece = "N" + std::to_string(1 + colour);
            if (t == ".") t = piece;
            if (t == "X") t = piece + ":B1";
            cells[std::size_t((8 - row) * 9 + x)] = t;
        }
    }
    std::string out;
    for (int i = 0; i < 81; ++i) out += (i ? "," : "") + cells[std::size_t(i)];
    return out;
}

struct RoadBoard {
    std::vector<std::string> rows;
    std::string road;  // "xy:xy", "-1-1" for no gate
};

const std::vector<std::string> kOpen(9, ". . . . . . . . .");

void StartRoad(LevelRunner& r, const std::vector<RoadBoard>& boards, const std::string& collect = "N1:500") {
    PacketGameLevelData l;
    l.gid = 1;
    l.map_count = int(boards.size());
    l.game_mode = int(GoalTarget::Tansymoor);
    l.move_count = 20;
    l.collect_data = collect;
    l.star_point_1 = 1000;
    l.star_point_2 = 3000;
    l.star_point_3 = 5000;
    std::vector<PacketGameMapData> maps;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        PacketGameMapData m;
        m.gid = 1;
        m.mid = int(i) + 1;
        m.board_data = Board(boards[i].rows);
        m.road = boards[i].road;
        maps.push_back(m);
    }
    MapData::ReceiveServerGameData({l});
    MapData::ReceiveServerMapData(maps);
    r.StartFromCatalogue(1);
}

bool Filled(LevelRunner& r, int x, int y) {
    Slot* s = r.board().GetSlot(x, y);
    return s && s->IsFilledSweet;
}

int FilledCount(LevelRunner& r) {
    int n = 0;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) n += Filled(r, x, y) ? 1 : 0;
    return n;
}

class MilkRoad : public ::testing::Test {
protected:
    test::Harness h;
};

TEST_F(MilkRoad, RockCandyHoldsTheMilkBackUntilItIsCleared) {
    LevelRunner r(h);
    std::vector<std::string> rows = kOpen;
    rows[4] = "X X X X X X X X X";  // y = 4 across the board
    StartRoad(r, {{rows, "40:-1-1"}});
    ASSERT_TRUE(r.WaitSettled());
    r.Step(150);  // three seconds: far more than the road needs to run through four rows
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_EQ(Filled(r, x, y), y < 4) << x << "," << y;
    EXPECT_TRUE(r.CountersZero());

    // One cell of the band cleared: the milk runs through it and fills the rest of the board.
    r.board().GetSlot(4, 4)->RockCandyRemove();
    ASSERT_TRUE(r.StepUntil([&] { return Filled(r, 4, 8); }, 200));
    r.Step(100);
    for (int x = 0; x < 9; ++x) EXPECT_FALSE(Filled(r, x, 4) && x != 4) << x;
    EXPECT_EQ(FilledCount(r), 81 - 8);
    ASSERT_TRUE(r.WaitSettled());
    EXPECT_TRUE(r.CountersZero());
}

TEST_F(MilkRoad, ARailCellStopsTheMilkLikeRockCandy) {
    LevelRunner r(h);
    std::vector<std::string> rows = kOpen;
    rows[4] = "X X X X . X X X X";  // y = 4: one open cell at (4, 4)
    StartRoad(r, {{rows, "40:-1-1"}});
    // The open cell of the band is a rail cell: the milk may not run through it.
    r.board().GetSlot(4, 4)->isRailRoad = true;
    ASSERT_TRUE(r.WaitSettled());
    r.Step(150);
    EXPECT_FALSE(Filled(r, 4, 4));
    EXPECT_FALSE(Filled(r, 4, 5));
    EXPECT_EQ(FilledCount(r), 36);
    r.board().GetSlot(4, 4)->isRailRoad = false;
    ASSERT_TRUE(r.StepUntil([&] { return Filled(r, 4, 8); }, 300));
}

TEST_F(MilkRoad, ACornerIsCrossedOnlyBesideACellThatHasBegunFilling) {
    LevelRunner r(h);
    // The milk fills the bottom-left cell only. Its corner neighbour (1, 1) lies between two rock
    // candies, so the milk may not cross to it, nor to the open board behind it.
    std::vector<std::string> rows(9, ". . . . . . . . .");
    rows[7] = "X . . . . . . . .";
    rows[8] = ". X . . . . . . .";
    StartRoad(r, {{rows, "00:-1-1"}});
    ASSERT_TRUE(r.WaitSettled());
    r.Step(150);
    EXPECT_TRUE(Filled(r, 0, 0));
    EXPECT_FALSE(Filled(r, 1, 1));
    EXPECT_EQ(FilledCount(r), 1);

    // Clearing one of the two rock candies opens the corner: the straight cell begins filling and
    // the milk goes on diagonally as well as straight.
    r.board().GetSlot(0, 1)->RockCandyRemove();
    ASSERT_TRUE(r.StepUntil([&] { return Filled(r, 1, 1); }, 200));
    r.Step(150);
    EXPECT_EQ(FilledCount(r), 80);  // all but the rock candy at (1, 0)
    EXPECT_FALSE(Filled(r, 1, 0));
}

TEST_F(MilkRoad, FriendsOnTheRoadAreFreedAndAFriendLeftHoldsTheExitBack) {
    LevelRunner r(h);
    std::vector<std::string> first = kOpen;
    first[6] = ". . O5 . . . . . .";           // (2, 2): on the open road
    first[1] = "X X X X X X X X X";            // y = 7 rock candy band
    first[0] = ". . . . . . O5 . .";           // (6, 8): behind the band
    first[2] = ". . . . . . . . .";
    // The exit (8, 4) lies below the band: the road reaches it while the second friend waits.
    StartRoad(r, {{first, "40:84"}, {kOpen, "04:-1-1"}}, "O5:2");
    BoardManager& bm = r.board();
    ASSERT_EQ(bm.remainRescueFriendInBoard, 2);
    ASSERT_TRUE(r.StepUntil([&] { return bm.remainRescueFriendInBoard == 1; }, 400));
    EXPECT_EQ(r.GoalCount(int(CollectBlockType::RescueFriend)), 1);
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().isConnectedOnlyTansymoor; }, 400));
    r.Step(150);
    EXPECT_TRUE(Filled(r, 8, 4));
    EXPECT_FALSE(r.gm().isConnectedTansymoor);  // a friend is left: the board does not finish
    EXPECT_EQ(bm.CurrentMapIndex, 0);
    EXPECT_FALSE(Filled(r, 6, 8));

    // Opening the band frees the last friend; then the road connects and the next board comes.
    bm.GetSlot(6, 7)->RockCandyRemove();
    ASSERT_TRUE(r.StepUntil([&] { return bm.remainRescueFriendInBoard == 0; }, 400));
    ASSERT_TRUE(r.StepUntil([&] { return bm.CurrentMapIndex == 1 && !r.gm().IsMovingNextMap; }, 600));
    EXPECT_EQ(r.GoalCount(int(CollectBlockType::RescueFriend)), 0);
}

TEST_F(MilkRoad, FilledCellsCutOffFromTheGateWalkOnTheirOwn) {
    LevelRunner r(h);
    // The entrance is buried under rock candy: nothing flows from it.
    std::vector<std::string> rows = kOpen;
    rows[8] = "X . . . . . . . .";
    StartRoad(r, {{rows, "00:88"}, {kOpen, "00:-1-1"}});
    ASSERT_TRUE(r.WaitSettled());
    r.Step(60);
    EXPECT_EQ(FilledCount(r), 0);
    // A filled cell that reached the middle of the board without the gate (as a moved board part
    // would bring one) starts a road of its own, which reaches the exit and finishes the board.
    r.board().GetSlot(4, 4)->FillMilk();
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().isConnectedTansymoor; }, 400));
    EXPECT_TRUE(r.gm().isConnectedOnlyTansymoor);
    ASSERT_TRUE(r.StepUntil([&] { return r.board().CurrentMapIndex == 1; }, 600));
}

TEST_F(MilkRoad, TheExitBuildsTheNextBoardBesideTheOldAndPansTheCameraInOneSecond) {
    LevelRunner r(h);
    StartRoad(r, {{kOpen, "40:48"}, {kOpen, "40:-1-1"}});
    BoardManager& bm = r.board();
    ASSERT_TRUE(bm.objTansymoorGateExit);  // the first board has both gates
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const Vector3 cam0 = cam->transform()->position();
    Ref<GameObject> oldGroup = bm.slotGroup;
    const Vector3 group0 = oldGroup->transform()->position();
    Ref<Slot> oldCell = bm.GetSlot(4, 4);

    ASSERT_TRUE(r.StepUntil([&] { return r.gm().isConnectedTansymoor; }, 600));
    ASSERT_TRUE(r.StepUntil([&] { return bm.slotGroup && bm.slotGroup != oldGroup; }, 600));
    // The new board stands one board and one cell (680 units) above the old one: the exit was on top.
    EXPECT_NEAR(bm.slotGroup->transform()->position().y - group0.y, 680.f, 0.01f);
    EXPECT_NEAR(bm.slotGroup->transform()->position().x, group0.x, 0.01f);
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
    EXPECT_TRUE(oldGroup);  // still there while the camera pans
    EXPECT_TRUE(r.gm().IsMovingNextMap);

    // The pan is smooth and lasts one second.
    const double start = Time::time();
    float lastY = cam->transform()->position().y;
    int steps = 0;
    ASSERT_TRUE(r.StepUntil(
        [&] {
            const float y = cam->transform()->position().y;
            EXPECT_GE(y, lastY - 0.01f);
            EXPECT_LE(y - lastY, 60.f);  // no jump
            if (y > lastY) ++steps;
            lastY = y;
            return y >= cam0.y + 680.f - 0.01f;
        },
        200));
    EXPECT_NEAR(Time::time() - start, 1.0, 0.05);
    EXPECT_GE(steps, 25);
    EXPECT_NEAR(cam->transform()->position().x, cam0.x, 0.01f);

    ASSERT_TRUE(r.StepUntil([&] { return !r.gm().IsMovingNextMap; }, 20));
    EXPECT_FALSE(oldGroup);  // the old board is gone
    EXPECT_FALSE(oldCell);
    EXPECT_FALSE(bm.oldSlotGroup);
    EXPECT_EQ(bm.CurrentMapIndex, 1);
    // The last board has its entrance only; its road never finishes it.
    EXPECT_TRUE(bm.objTansymoorGateEnter);
    EXPECT_FALSE(bm.objTansymoorGateExit);
    EXPECT_FALSE(r.gm().isConnectedTansymoor);
    EXPECT_FALSE(r.gm().isConnectedOnlyTansymoor);
    ASSERT_TRUE(r.WaitSettled());
    r.Step(200);
    EXPECT_EQ(FilledCount(r), 81);
    EXPECT_FALSE(r.gm().isConnectedTansymoor);
    EXPECT_EQ(bm.CurrentMapIndex, 1);
    EXPECT_TRUE(r.CountersZero());

    // After the last board nothing more is built.
    Ref<GameObject> lastGroup = bm.slotGroup;
    GlobalScheduler::Start(bm.GoNextMapOrClear());
    r.Step(100);
    EXPECT_EQ(bm.slotGroup, lastGroup);
    EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
}

// Pictures of the road to look at: gates, the straw arrow, milk running and filled cells, a rescue
// friend, and the camera halfway through its pan to the next board.
TEST_F(MilkRoad, TheRoadAndThePanAreDrawn) {
    auto renderer = std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(720, 1280));
    SceneRenderer* draw = renderer.get();
    h.engine().SetRenderer(std::move(renderer));
    LevelRunner r(h);
    std::vector<std::string> rows = kOpen;
    rows[3] = "X X X X . X X X X";
    rows[1] = ". . O5 . . . . . .";
    rows[6] = "X X X X X X X X X";
    StartRoad(r, {{rows, "40:48"}, {kOpen, "40:-1-1"}}, "O5:1,N1:500");
    ASSERT_TRUE(r.WaitSettled());
    ASSERT_TRUE(r.StepUntil([&] { return Filled(r, 8, 1); }, 400));
    const std::string dir = std::string(ZOBLE_BINARY_DIR);
    std::filesystem::remove(dir + "/milk_road_flowing.png");
    ASSERT_TRUE(draw->SaveScreenshot(dir + "/milk_road_flowing.png"));
    r.board().GetSlot(6, 2)->RockCandyRemove();
    ASSERT_TRUE(r.StepUntil([&] { return Filled(r, 4, 5); }, 400));
    r.Step(6);
    ASSERT_TRUE(draw->SaveScreenshot(dir + "/milk_road_running.png"));
    EXPECT_GT(std::filesystem::file_size(dir + "/milk_road_flowing.png"), 50000u);
    // The road reaches the exit and the camera pans up to the next board.
    ASSERT_TRUE(r.StepUntil([&] { return r.gm().IsMovingNextMap && r.board().oldSlotGroup && r.board().slotGroup; }, 800));
    r.Step(12);
    ASSERT_TRUE(draw->SaveScreenshot(dir + "/milk_road_pan.png"));
    ASSERT_TRUE(r.StepUntil([&] { return !r.gm().IsMovingNextMap; }, 200));
    r.Step(30);
    ASSERT_TRUE(draw->SaveScreenshot(dir + "/milk_road_next_board.png"));
}

}  // namespace
}  // namespace zoble

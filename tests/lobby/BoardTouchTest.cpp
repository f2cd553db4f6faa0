// Touches on the board through the pointer path: where a drag is picked up and where it lands.
#include <gtest/gtest.h>

#include "board/BoardManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "play/GameMain.h"
#include "support/app/AppFixture.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// A full 9 x 9 board, whose cell borders fall on whole pixels of the 720 x 1280 canvas (columns at
// x = 173 and 547, rows at y = 463 and 837). Moving the piece of column 4, row 6 (from the top) one row
// down lines up three.
const std::vector<std::string> kFullBoard = {"ROYGBPROY", "YGBPROYGB", "BPROYGBPR", "ROYGBPROY", "YGBPROYGB",
                                             "BPROYGBPR", "ROYGRPROY", "YGRRBOYGB", "BPROYGBPR"};

// A canvas point (y down, as read off a screenshot) as a screen point of the pointer path (y up).
Vector2 Canvas(float x, float y) { return {x, 1280.f - y}; }

// A drag whose pointer is sampled exactly on the border between two cells is still a drag on the board:
// the border belongs to one of the cells, so the swap is made (a move spent) however the drag is sampled.
TEST(BoardTouch, ADragSampledExactlyOnACellBorderSwaps) {
  const struct {
    const char* name;
    int frames;  ///< a drag from y 800 to 874 over this many frames; 10 samples y 837, 9 does not
  } cases[] = {{"sampled on the border", 10}, {"sampled off it", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kFullBoard, 5, "N1:30");
    app.h().Step(5);
    ASSERT_TRUE(app.StartCurrentLevel());
    // Past the wait for a second tap, so the tap that closed the tutorial page holds no piece.
    app.h().Step(60);
    ASSERT_TRUE(app.h().StepUntil([] { return GameMain::main->isTurnResultEnd && GameMain::main->CanIWait(); }, 600));
    const int moves = GameMain::main->MoveCount();
    const Vector2 from = Canvas(360, 800), to = Canvas(360, 874);
    Input::InjectPointerDown(from);
    app.h().Step();
    for (int i = 1; i <= c.frames; ++i) {
      Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(c.frames)));
      app.h().Step();
    }
    Input::InjectPointerUp(to);
    app.h().Step();
    EXPECT_TRUE(app.h().StepUntil([&] { return GameMain::main->MoveCount() == moves - 1; }, 120));
  }
}

}  // namespace
}  // namespace zoble

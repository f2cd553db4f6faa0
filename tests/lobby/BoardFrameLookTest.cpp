// The board's frame as a player sees it: the level scene drawn at its own scale (the board a little larger
// than its units, so every picture of it is stretched), on a board of many shapes at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/BoardManager.h"
#include "engine/Camera.h"
#include "engine/render/Png.h"
#include "leveldata/MapBoardData.h"
#include "support/app/AppFixture.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// Top row first; '#' is no cell. Outer corners, a hole, a one-cell peninsula on the top edge and one at
// its corner, a separate column of four cells at the bottom right, and a lone cell at the bottom left
// that touches the board at one point only.
std::vector<std::string> ShapedRows() {
  std::vector<std::string> rows(9, "RGBYOPRGB");
  for (size_t y = 0; y < rows.size(); ++y)
    std::rotate(rows[y].begin(), rows[y].begin() + static_cast<long>(y % 6), rows[y].end());
  auto cut = [&](int x, int y) { rows[static_cast<size_t>(8 - y)][static_cast<size_t>(x)] = '#'; };
  cut(5, 8), cut(7, 8);                    // peninsulas (6, 8) and (8, 8)
  cut(4, 4);                               // a hole
  for (int y = 0; y <= 3; ++y) cut(7, y);  // the column (8, 0..3) stands apart...
  cut(8, 4);                               // ...from the rest
  cut(1, 0), cut(0, 1);                    // (0, 0) touches (1, 1) at a point
  return rows;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  int DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};
std::ostream& operator<<(std::ostream& o, Rgb c) { return o << c.r << "," << c.g << "," << c.b; }

constexpr Rgb kFrame{0xED, 0xE7, 0xF6};

class BoardFrameLook : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app_ = new AppRun();
    ASSERT_TRUE(app_->BootToLobby());
    AppRun::PutLevel(1, ShapedRows(), 20, "N1:99");
    app_->h().Step(5);
    ASSERT_TRUE(app_->StartCurrentLevel());
    app_->h().Step(20);
    ASSERT_TRUE(app_->Shot(std::string(ZOBLE_BINARY_DIR) + "/screenshots/board_frame_shapes.png"));
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }

  static const Bitmap& Frame() { return app_->LastShot(); }
  static Rgb At(int x, int y) {
    const std::uint32_t v = Frame().At(x, y);
    return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
  }
  // The frame's pixel under a board point, given in units from a cell's centre (x right, y up).
  struct Px {
    int x, y;
  };
  static Px ScreenOf(int cx, int cy, float dx, float dy) {
    const Vector3 w = BoardManager::main->GetSlotPosition(cx, cy) + Vector3(dx, dy, 0);
    const Vector3 s = Camera::main()->WorldToScreenPoint(w);
    return {static_cast<int>(s.x), Frame().height - 1 - static_cast<int>(s.y)};
  }
  static bool Cell(int x, int y) {
    return x >= 0 && y >= 0 && x < 9 && y < 9 && BoardManager::main->boardData->GetSlot(x, y);
  }

  static AppRun* app_;
};
AppRun* BoardFrameLook::app_ = nullptr;

// Where the frame rounds an outer corner, the cell inside it is rounded too: at the cell's very corner the
// background behind the board shows (or the frame's edge), not the cell.
TEST_F(BoardFrameLook, NoCellCornerShowsPastARoundedTurn) {
  ASSERT_GT(Frame().width, 0);
  int corners = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      if (!Cell(x, y)) continue;
      // The corners of this cell that are a point of the board's edge with no other cell around it.
      for (const int sx : {-1, 1})
        for (const int sy : {-1, 1}) {
          if (Cell(x + sx, y) || Cell(x, y + sy) || Cell(x + sx, y + sy)) continue;
          ++corners;
          // Two pixels inside the cell's corner, past the frame's outer edge; the background beside it.
          const Px in = ScreenOf(x, y, sx * 32.f, sy * 32.f);
          const Px out = ScreenOf(x, y, sx * 40.f, sy * 40.f);
          const Rgb c = At(in.x, in.y), back = At(out.x, out.y);
          // The frame's soft edge may lighten it; the cell's translucent navy would darken it.
          EXPECT_LT((back.r + back.g + back.b) - (c.r + c.g + c.b), 30)
              << "cell " << x << "," << y << " corner " << sx << "," << sy << ": " << c
              << " where the background is " << back;
        }
    }
  EXPECT_EQ(corners, 16) << "the rounded corners of this board";
}

// Along every edge of the frame, between its turns: across the line only the frame's colour, and just
// beside it on its outer side what lies there anyway. A piece that ended over its neighbour in another
// shade would show a mark across the line; a turn's run drawn softer than the straight piece it meets, a
// short line of its own beside the frame.
TEST_F(BoardFrameLook, TheFrameRunsUnmarkedFromTurnToTurn) {
  ASSERT_GT(Frame().width, 0);
  BoardManager& b = *BoardManager::main;
  auto straight = [&](int px, int py) {
    const BoardOutlineType t = b.GetOutlineType(px, py);
    return t == BoardOutlineType::HT || t == BoardOutlineType::HB || t == BoardOutlineType::VL ||
           t == BoardOutlineType::VR;
  };
  int samples = 0, marks = 0, beside = 0;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y) {
      if (!Cell(x, y)) continue;
      struct Side {
        int nx, ny;          // outward, in board directions
        int ax, ay, bx, by;  // its two corner points
      };
      for (const Side s : {Side{0, 1, x, y + 1, x + 1, y + 1}, Side{0, -1, x, y, x + 1, y},
                           Side{-1, 0, x, y, x, y + 1}, Side{1, 0, x + 1, y, x + 1, y + 1}}) {
        if (Cell(x + s.nx, y + s.ny)) continue;
        // Positions along the edge from its first point, clear of the curves of the turns at its ends.
        const bool fromTurn = !straight(s.ax, s.ay), toTurn = !straight(s.bx, s.by);
        for (float u = fromTurn ? 21.f : 0.f; u <= (toTurn ? 47.f : 68.f); u += 0.9f) {
          const float along = u - 34;
          const float dx = s.nx != 0 ? s.nx * 34.f : along, dy = s.ny != 0 ? s.ny * 34.f : along;
          const Px c = ScreenOf(x, y, dx, dy);
          const int stepX = s.nx, stepY = -s.ny;  // outward in pixels (y down)
          ++samples;
          bool line = true;
          for (int k = -1; k <= 1; ++k)
            line = line && At(c.x + k * stepX, c.y + k * stepY).DistanceTo(kFrame) <= 9;
          if (!line) {
            ++marks;
            ADD_FAILURE() << "a mark across the frame at cell " << x << "," << y << " side " << s.nx << ","
                          << s.ny << ", " << u << " units along: " << At(c.x, c.y);
            continue;
          }
          int k = 1;
          while (k < 8 && At(c.x + k * stepX, c.y + k * stepY).DistanceTo(kFrame) <= 9) ++k;
          const Rgb edge = At(c.x + k * stepX, c.y + k * stepY),
                    past = At(c.x + (k + 4) * stepX, c.y + (k + 4) * stepY);
          if (edge.DistanceTo(past) > 15) {
            ++beside;
            ADD_FAILURE() << "a line beside the frame at cell " << x << "," << y << " side " << s.nx << ","
                          << s.ny << ", " << u << " units along: " << edge << " next to " << past;
          }
        }
      }
    }
  EXPECT_GT(samples, 1000);
  EXPECT_EQ(marks, 0);
  EXPECT_EQ(beside, 0);
}

}  // namespace
}  // namespace zoble

// The real game drawn by the software renderer: a frame that differs a little from the one before is
// drawn only where it changed (falling pieces, bursts, a rising score, a popup growing in). Every such
// frame must show what drawing it whole shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GameEnums.h"
#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "play/GameMain.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// Draws every frame twice: on a device that draws only what changed, and on one that draws it whole.
class TwoDevices final : public IRenderBackend {
 public:
  TwoDevices() : patched_(RenderDevice::CreateHeadless(720, 1280)), whole_(RenderDevice::CreateHeadless(720, 1280)) {
    whole_.device().SetReplay(false);
  }
  void Render(Engine& e) override {
    whole_.Render(e);
    patched_.Render(e);
    const Bitmap a = patched_.LastFrame(), b = whole_.LastFrame();
    ++frames;
    if (a.rgba != b.rgba) {
      size_t differ = 0;
      for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); i += 4)
        differ += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2] ||
                  a.rgba[i + 3] != b.rgba[i + 3];
      faults.push_back("frame " + std::to_string(e.time().frameCount) + ": " + std::to_string(differ) + " pixels differ");
    }
  }
  size_t Patched() { return patched_.device().PatchedFrames(); }
  int frames = 0;
  std::vector<std::string> faults;

 private:
  SceneRenderer patched_, whole_;
};

TwoDevices* Install(AppRun& app) {
  auto r = std::make_unique<TwoDevices>();
  TwoDevices* two = r.get();
  app.h().engine().SetRenderer(std::move(r));
  return two;
}

// One swap (the red at (4, 1) down) makes the three reds of the goal: the level is won at once.
const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};

TEST(CascadeDraw, LevelOneMidCascadeDrawnWhereItChangedShowsWhatItShowsDrawnWhole) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  ASSERT_TRUE(app.StartCurrentLevel());
  TwoDevices* two = Install(app);
  app.h().Step(5);
  // Three moves of the catalogue's first level, each with the cascade it sets off.
  for (int move = 0; move < 3; ++move) {
    GameMain* g = GameMain::main.get();
    ASSERT_TRUE(g && g->isPlaying);
    const auto moves = g->FindMoves(false);
    ASSERT_FALSE(moves.empty());
    const auto& m = moves[moves.size() / 2];
    app.SwipeCell(m.fromX, m.fromY, m.toX > m.fromX ? Vector2{60, 0} : Vector2{0, 60});
    app.h().StepUntil([] { return GameMain::main && GameMain::main->matching == 0 && GameMain::main->gravity == 0; }, 240);
    app.h().Step(10);
  }
  EXPECT_GE(two->frames, 60);
  EXPECT_GE(two->Patched(), static_cast<size_t>(two->frames) / 2);
  EXPECT_TRUE(two->faults.empty()) << two->faults.size() << " frames differ, the first " << two->faults.front();
}

TEST(CascadeDraw, TheClearPopupGrowingInOverTheLevelShowsWhatItShowsDrawnWhole) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  TwoDevices* two = Install(app);
  app.SwipeCell(4, 1, {0, -60});
  ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000));
  app.h().Step(90);  // the popup grows in, its score counts up and its stars land
  EXPECT_GT(two->Patched(), 20u);
  EXPECT_TRUE(two->faults.empty()) << two->faults.size() << " frames differ, the first " << two->faults.front();
}

}  // namespace
}  // namespace zoble

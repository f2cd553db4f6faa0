// The in-game panel in a running level: score roll and star gauges, the move counter's warning, goal
// icons, thrown purchases and their grant when the level is left early.
#include <gtest/gtest.h>

#include "board/SpawnStringTypes.h"
#include "data/PlayerDataManager.h"
#include "engine/Engine.h"
#include "engine/render/SceneRenderer.h"
#include "play/GameMain.h"
#include "support/app/AppFixture.h"
#include "ui/SceneControlManager.h"
#include "ui/ingame/CPanelGameUI.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

const std::vector<std::string> kBoard = {"BPGYO", "YOBPG", "GYRBP", "RROYG"};

struct InLevel {
  AppRun app;
  CPanelGameUI* panel = nullptr;
  InLevel() {
    EXPECT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kBoard, 12, "N1:3", {100, 200, 300});
    app.h().Step(5);
    EXPECT_TRUE(app.StartCurrentLevel());
    panel = CPanelGameUI::Instance();
  }
  InGameUIOrientationPortrait& body() { return *panel->varPortrait; }
};

// The board is placed between two of the panel's anchors right after the level scene is built, before
// any frame is drawn; headless nothing draws at all. It must land where a window's frame puts it.
TEST(Panel, TheBoardSitsWhereADrawnFrameOfThePanelPutsIt) {
  auto boardAt = [](bool drawn) {
    AppRun app;
    if (drawn)
      app.h().engine().SetRenderer(std::make_unique<SceneRenderer>(RenderDevice::CreateHeadless(720, 1280)));
    EXPECT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kBoard, 12, "N1:3", {100, 200, 300});
    app.h().Step(5);
    EXPECT_TRUE(app.StartCurrentLevel());
    GameObject* slots = AppRun::FindPath("SceneGame/BoardManager/Slots");
    EXPECT_NE(slots, nullptr);
    return slots ? slots->transform()->position() : Vector3{};
  };
  const Vector3 headless = boardAt(false), drawn = boardAt(true);
  EXPECT_NEAR(headless.x, drawn.x, 1e-4f);
  EXPECT_NEAR(headless.y, drawn.y, 1e-4f);
  EXPECT_GT(std::abs(drawn.y), 0.01f) << "the panel's anchors sit off the screen's middle";
}

TEST(Panel, ScoreRollsAndLightsEveryStarPassed) {
  InLevel l;
  ASSERT_NE(l.panel, nullptr);
  EXPECT_EQ(l.body().TextLevel->text(), "Lv. 1");
  l.panel->SetTargetScore(1000);
  l.app.h().Step(20);
  EXPECT_EQ(l.body().TextScore->text(), "1,000");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(l.body().FullStarEffects[i]->activeSelf()) << i;
  EXPECT_EQ(GameMain::main->StarPoint, 3);
  EXPECT_FLOAT_EQ(l.body().starGauges[2]->fillAmount(), 1.f);
}

TEST(Panel, MoveCounterWarnsAtFiveAndFewer) {
  InLevel l;
  l.panel->SetMoveCount(6);
  EXPECT_EQ(l.body().TextMoveCount->text(), "6");
  EXPECT_EQ(l.panel->portraitMoveCountGradient->topColor, MoveCounterLook::Yellow);
  l.app.h().Step(30);
  l.panel->SetMoveCount(5);
  EXPECT_EQ(l.panel->portraitMoveCountGradient->topColor, MoveCounterLook::Orange);
  EXPECT_EQ(l.panel->portraitMoveCountGradient->bottomColor, MoveCounterLook::Red);
  l.app.h().Step(5);
  EXPECT_GT(l.body().TextMoveCount->transform()->localScale().x, 1.2f);  // pulsing
  l.app.h().Step(30);
  EXPECT_NEAR(l.body().TextMoveCount->transform()->localScale().x, 1.f, 1e-3);
}

// The move counter is drawn with a vertical gradient: its digits are yellow at the top and orange at the
// bottom above five moves, orange at the top and red at the bottom at five and fewer.
TEST(Panel, TheMoveCounterIsDrawnInAVerticalGradient) {
  InLevel l;
  GameObject* text = l.body().TextMoveCount->gameObject();
  struct Case {
    int moves;
    int topGreenAbove, bottomGreenBelow;  ///< the green channel tells the colours apart (red is 255 in all)
  } cases[] = {{12, 225, 195}, {3, 140, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    l.panel->SetMoveCount(c.moves);
    l.app.h().Step(40);  // past the warning's pulse
    ASSERT_TRUE(l.app.Shot(std::string(ZOBLE_BINARY_DIR) + "/screenshots/move_counter_" + std::to_string(c.moves) + ".png"));
    const Bitmap& shot = l.app.LastShot();
    const Vector2 at = l.app.ScreenOf(text);
    const int cx = static_cast<int>(at.x), cy = shot.height - static_cast<int>(at.y);  // screen y runs up
    // The fill's pixels: strong red, little blue (the outline and the circle behind are dark).
    std::vector<std::pair<int, int>> fill;  // (row, green)
    for (int y = cy - 40; y <= cy + 40; ++y)
      for (int x = cx - 60; x <= cx + 60; ++x) {
        if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
        const std::uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * shot.width + x) * 4];
        if (p[0] > 200 && p[2] < 90) fill.push_back({y, p[1]});
      }
    ASSERT_GT(fill.size(), 100u);
    int top = fill.front().first, bottom = top;
    for (auto [y, g] : fill) top = std::min(top, y), bottom = std::max(bottom, y);
    const int band = std::max(1, (bottom - top) / 5);
    double topGreen = 0, bottomGreen = 0;
    int topCount = 0, bottomCount = 0;
    for (auto [y, g] : fill) {
      if (y <= top + band) topGreen += g, ++topCount;
      if (y >= bottom - band) bottomGreen += g, ++bottomCount;
    }
    ASSERT_GT(topCount, 0);
    ASSERT_GT(bottomCount, 0);
    EXPECT_GT(topGreen / topCount, c.topGreenAbove);
    EXPECT_LT(bottomGreen / bottomCount, c.bottomGreenBelow);
  }
}

TEST(Panel, GoalIconCountsDownToItsCheck) {
  InLevel l;
  ASSERT_EQ(l.body().dicCollectObjs.size(), 1u);
  InGameUICollectBlock* icon = l.body().dicCollectObjs.begin()->second;
  EXPECT_EQ(icon->TextTargetCount->text(), "3");
  l.panel->UpdateCollect(0, 1);
  EXPECT_EQ(icon->TextTargetCount->text(), "1");
  EXPECT_FALSE(icon->ObjCheck->activeSelf());
  l.panel->UpdateCollect(0, 0);
  EXPECT_TRUE(icon->ObjCheck->activeSelf());
  const std::string shown = icon->TextTargetCount->text();
  // A kind without an icon: no icon is made and the one shown is left as it was.
  l.panel->UpdateCollect(5, 9);
  EXPECT_EQ(l.body().dicCollectObjs.size(), 1u);
  EXPECT_EQ(l.body().dicCollectObjs.count(5), 0u);
  EXPECT_EQ(icon->TextTargetCount->text(), shown);
  EXPECT_TRUE(icon->ObjCheck->activeSelf());
}

TEST(Panel, ThrownBoosterReachesTheStockEvenWhenTheLevelIsLeftFirst) {
  InLevel l;
  auto* pd = PlayerDataManager::Instance();
  const int hammer = static_cast<int>(BoosterType::Hammer);
  const int before = pd->BoosterCount[hammer];
  l.panel->ThrowPurchasedBoosterItemEffect(SpawnStringEffectType::SuccessBuyMagicHammer, hammer, 2, 0, false);
  EXPECT_EQ(GameMain::main->throwingMoveEffectCount, 1);
  l.app.h().Step(5);
  SceneControlManager::Instance()->LoadScene(SceneType::Lobby, SceneChangeEffect::None, Color(0, 0, 0, 0));
  ASSERT_TRUE(l.app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
  EXPECT_EQ(pd->BoosterCount[hammer], before + 2);
}

TEST(Panel, ThrownBoosterThatLandsIsGrantedOnce) {
  InLevel l;
  auto* pd = PlayerDataManager::Instance();
  const int bomb = static_cast<int>(BoosterType::HBomb);
  const int before = pd->BoosterCount[bomb];
  l.panel->ThrowPurchasedBoosterItemEffect(SpawnStringEffectType::SuccessBuyBoosterHBomb, bomb, 1, 0, false);
  l.app.h().Step(150);
  EXPECT_EQ(pd->BoosterCount[bomb], before + 1);
  EXPECT_EQ(GameMain::main->throwingMoveEffectCount, 0);
  SceneControlManager::Instance()->LoadScene(SceneType::Lobby, SceneChangeEffect::None, Color(0, 0, 0, 0));
  ASSERT_TRUE(l.app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
  EXPECT_EQ(pd->BoosterCount[bomb], before + 1);
}

}  // namespace
}  // namespace zoble

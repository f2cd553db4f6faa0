// The road of one level through the real game, driven by pointer events: lobby, start popup, level,
// clear or game-over popup, lobby again, and the progress after a restart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "data/PlayerDataManager.h"
#include "foundation/Utils.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "leveldata/MapData.h"
#include "lobby/SceneLobby.h"
#include "lobby/UIEpisodeItemList.h"
#include "board/BoardManager.h"
#include "engine/Camera.h"
#include "engine/render/Png.h"
#include "engine/ui/Graphic.h"
#include "ui/ingame/InGameUIOrientation.h"
#include "data/GameEnums.h"
#include "play/GameMain.h"
#include "play/PlayHost.h"
#include "play/SceneGame.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/popups/levelflow/PopupGameClearNew.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// One swap (the red at (4, 1) down) makes the three reds of the goal; the board stands in the middle
// columns, so it sits in the middle of the screen.
const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};

std::string FreshDataDir(const char* tag) {
  const auto dir = std::filesystem::temp_directory_path() / (std::string(tag) + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

/// Frames of the road are kept in the build folder for a look.
std::string ShotPath(const char* name) { return std::string(ZOBLE_BINARY_DIR) + "/screenshots/" + name; }

int Popup() { return static_cast<int>(PopupManager::Instance()->CurrentPopupType); }

struct Rgb {
  int r, g, b;
  int DistanceTo(Rgb o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

Rgb PixelAt(const Bitmap& frame, Vector2 canvas) {
  const std::uint32_t v = frame.At(static_cast<int>(canvas.x), static_cast<int>(canvas.y));
  return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
}

/// Where a world point of the board shows on the frame (y down).
Vector2 OnFrame(const Bitmap& frame, Vector3 world) {
  const Vector3 s = Camera::main()->WorldToScreenPoint(world);
  return {s.x, static_cast<float>(frame.height) - s.y};
}

/// The level of kOneSwapBoard in play: its cells show their pieces between the top panel and the booster
/// bar, in the middle of the screen, and every booster icon is drawn on its own button.
void ExpectBoardAndBoosterBarDrawn(const AppRun& app, const Bitmap& frame) {
  ASSERT_GT(frame.width, 0);
  BoardManager* board = BoardManager::main;
  ASSERT_NE(board, nullptr);
  const Vector2 left = OnFrame(frame, board->GetSlotPosition(2, 0));
  const Vector2 right = OnFrame(frame, board->GetSlotPosition(6, 0));
  EXPECT_NEAR((left.x + right.x) / 2, frame.width / 2.f, 4.f);
  for (int y = 0; y < 4; ++y)
    for (int x = 2; x <= 6; ++x) {
      // An empty cell: the translucent navy tile over the level's backdrop at the same height (taken
      // where the row has no cell).
      const Rgb backdrop = PixelAt(frame, OnFrame(frame, board->GetSlotPosition(0, y)));
      const float a = 150.f / 255.f;
      const Rgb background{static_cast<int>(backdrop.r * (1 - a) + 33 * a), static_cast<int>(backdrop.g * (1 - a) + 44 * a),
                           static_cast<int>(backdrop.b * (1 - a) + 112 * a)};
      const Vector2 at = OnFrame(frame, board->GetSlotPosition(x, y));
      EXPECT_TRUE(at.x > 0 && at.x < frame.width && at.y > frame.height * 0.18f && at.y < frame.height * 0.88f)
          << "cell " << x << "," << y << " at " << at.x << "," << at.y;
      EXPECT_GT(PixelAt(frame, at).DistanceTo(background), 120) << "cell " << x << "," << y << " shows no piece";
    }
  // The three reds of the goal.
  for (auto [x, y] : {std::pair{2, 0}, {3, 0}, {4, 1}}) {
    const Rgb c = PixelAt(frame, OnFrame(frame, board->GetSlotPosition(x, y)));
    EXPECT_TRUE(c.r > c.g + 60 && c.r > c.b + 60) << "cell " << x << "," << y << ": " << c.r << "," << c.g << "," << c.b;
  }
  auto* panel = CPanelGameUI::Instance();
  ASSERT_TRUE(panel && panel->varPortrait);
  ASSERT_FALSE(panel->varPortrait->boosterUI.empty());
  bool sawCandyPack = false;
  for (auto& button : panel->varPortrait->boosterUI) {
    ASSERT_TRUE(button);
    auto* icon = button->transform()->Find("Item");
    ASSERT_NE(icon, nullptr);
    // The hint may be shaking one of them by a few units.
    EXPECT_LT(Vector3::Distance(icon->position(), button->transform()->position()), 12.f) << button->name();
    auto* image = icon->gameObject()->GetComponent<Image>();
    if (!image || image->sprite() != "InGame/Booster/CandyPack") continue;
    sawCandyPack = true;
    const Vector2 screen = app.ScreenOf(icon->gameObject());
    const Vector2 at{screen.x, static_cast<float>(frame.height) - screen.y};
    const Rgb c = PixelAt(frame, at);
    EXPECT_TRUE(c.r > c.g + 60) << "candy pack at " << at.x << "," << at.y << ": " << c.r << "," << c.g << "," << c.b;
  }
  EXPECT_TRUE(sawCandyPack);
}

TEST(Road, WinTheFirstLevelAndFindTheNextBallCurrentAfterARestart) {
  const std::string dataDir = FreshDataDir("zoble_road_");
  test::HarnessOptions opt;
  opt.dataDir = dataDir;
  {
    AppRun app(opt);
    ASSERT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
    app.h().Step(5);
    ASSERT_EQ(PlayerDataManager::Instance()->CurrentLevelNo, 1);
    // A locked ball further on opens nothing.
    for (auto& b : FindObjectOfType<SceneLobby>()->Row(1)->listObjLevelBalls)
      if (b && b->name() == "2") app.Tap(b);
    app.h().Step(3);
    EXPECT_EQ(Popup(), -1);

    EXPECT_TRUE(app.Shot(ShotPath("road_lobby.png")));
    ASSERT_TRUE(app.StartCurrentLevel());
    EXPECT_TRUE(app.Shot(ShotPath("road_level.png")));
    ExpectBoardAndBoosterBarDrawn(app, app.LastShot());
    EXPECT_EQ(CPanelGameUI::Instance()->currentMoveCount(), 5);
    app.SwipeCell(4, 1, {0, -60});
    ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000));
    EXPECT_EQ(PlayerDataManager::Instance()->CurrentLevelNo, 2);
    EXPECT_GE(PlayerDataManager::Instance()->dicPlayedLevelStarPoint[1], 1);
    app.h().Step(150);
    // The score has counted up and the stars earned stand with their idle effect.
    auto* clear = dynamic_cast<PopupGameClearNew*>(PopupManager::Instance()->CurrentPopup.get());
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->TextLevel->text(), "Level 1");
    EXPECT_EQ(clear->TextScore->text(), Utils::GetCurrencyNumberString(clear->ShownScore()));
    EXPECT_GT(clear->ShownScore(), 0);
    EXPECT_EQ(clear->StarsShown(), std::max(1, GameMain::main->StarPoint));
    EXPECT_TRUE(app.Shot(ShotPath("road_clear.png")));
    app.Tap(AppRun::FindPath("PopupGameClearNew/Panel/ButtonClose"));
    ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
    app.h().Step(5);
    GameObject* ball = AppRun::CurrentBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->name(), "2");
    EXPECT_TRUE(ball->transform()->Find("Current")->gameObject()->activeSelf());
  }
  AppRun again(opt);
  ASSERT_TRUE(again.BootToLobby());
  again.h().Step(5);
  EXPECT_EQ(PlayerDataManager::Instance()->CurrentLevelNo, 2);
  GameObject* ball = AppRun::CurrentBall();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->name(), "2");
  EXPECT_TRUE(ball->transform()->Find("Current")->gameObject()->activeSelf());
  std::filesystem::remove_all(dataDir);
}

TEST(Road, NextAfterAWinStartsTheNewCurrentLevelInPlace) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
  AppRun::PutLevel(2, kOneSwapBoard, 7, "N1:3");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  app.SwipeCell(4, 1, {0, -60});
  ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000));
  app.h().Step(150);
  app.Tap(AppRun::FindPath("PopupGameClearNew/Panel/ButtonNext"));
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60));
  auto* start = dynamic_cast<PopupGameStart*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->nStartLevel, 2);
  EXPECT_EQ(start->TextLevel->text(), "Level 2");
  // Nothing of the cleared level's panel (its number, score and moves) or of its board stands behind the
  // next one's popup.
  ASSERT_NE(CPanelGameUI::Instance(), nullptr);
  EXPECT_FALSE(CPanelGameUI::Instance()->gameObject()->activeInHierarchy());
  ASSERT_TRUE(BoardManager::main && BoardManager::main->slotGroup);
  EXPECT_FALSE(BoardManager::main->slotGroup->activeInHierarchy());
  app.h().Step(30);
  GameMain* before = GameMain::main;
  app.Tap(AppRun::FindPath("PopupGameStart/Panel/ButtonPlay"));
  ASSERT_TRUE(app.h().StepUntil([&] { return GameMain::main && GameMain::main.get() != before &&
                                            !SceneControlManager::Instance()->IsLoadingScene; },
                                900));
  EXPECT_EQ(MapData::main->gid, 2);
  ASSERT_TRUE(app.h().StepUntil([] { return GameMain::main->isPlaying; }, 900));
  EXPECT_EQ(CPanelGameUI::Instance()->currentMoveCount(), 7);
  EXPECT_EQ(static_cast<int>(SceneControlManager::Instance()->CurrentSceneType), static_cast<int>(SceneType::Game));
}

/// Level 1 with a single move that cannot meet its goal: the move is spent and the level is lost.
void LoseLevelOne(AppRun& app) {
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kOneSwapBoard, 1, "N1:30");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  app.SwipeCell(4, 1, {0, -60});
  ASSERT_TRUE(app.h().StepUntil([] { return Popup() == static_cast<int>(PopupType::PopupGameOver) ||
                                            Popup() == static_cast<int>(PopupType::PopupGameOverCollectInfo); },
                                3000));
  app.h().Step(150);  // the panel has slid in
}

std::string GameOverName() {
  return Popup() == static_cast<int>(PopupType::PopupGameOver) ? "PopupGameOver" : "PopupGameOverCollectInfo";
}

TEST(Road, ContinueForCoinsAddsFiveMovesAndPlayGoesOn) {
  AppRun app;
  LoseLevelOne(app);
  PlayerDataManager::Instance()->SetCoin(9);
  app.Tap(AppRun::FindPath(GameOverName() + "/MainView/ButtonContinue"));
  EXPECT_EQ(PlayerDataManager::Instance()->Coin(), 0);
  EXPECT_EQ(Popup(), -1);
  // The bought moves fly to the counter, then land and the level resumes.
  ASSERT_TRUE(app.h().StepUntil([] { return GameMain::main->MoveCount() == 5; }, 300));
  ASSERT_TRUE(app.h().StepUntil([] { return GameMain::main->isPlaying; }, 300));
  EXPECT_EQ(CPanelGameUI::Instance()->currentMoveCount(), 5);
  EXPECT_EQ(GameMain::main->throwingMoveEffectCount, 0);
  EXPECT_EQ(static_cast<int>(SceneControlManager::Instance()->CurrentSceneType), static_cast<int>(SceneType::Game));
}

TEST(Road, ContinueWithTooFewCoinsKeepsThePopup) {
  AppRun app;
  LoseLevelOne(app);
  PlayerDataManager::Instance()->SetCoin(8);
  const std::string name = GameOverName();
  app.Tap(AppRun::FindPath(name + "/MainView/ButtonContinue"));
  EXPECT_EQ(PlayerDataManager::Instance()->Coin(), 8);
  EXPECT_EQ(GameMain::main->MoveCount(), 0);
  EXPECT_NE(AppRun::FindPath(name), nullptr);  // the coin shop (not in this build) would open over it
}

TEST(Road, DecliningTheContinueReturnsToTheLobby) {
  AppRun app;
  LoseLevelOne(app);
  app.Tap(AppRun::FindPath(GameOverName() + "/MainView/ButtonClose"));
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
  EXPECT_EQ(PlayerDataManager::Instance()->CurrentLevelNo, 1);
  app.h().Step(5);
  ASSERT_NE(AppRun::CurrentBall(), nullptr);
  EXPECT_EQ(AppRun::CurrentBall()->name(), "1");
}

/// The back key in a level opens the quit popup.
void OpenQuitPopup(AppRun& app) {
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  Input::InjectKeyDown(KeyCode::Escape);
  app.h().Step();
  Input::InjectKeyUp(KeyCode::Escape);
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameQuit), 30));
  app.h().Step(150);  // slid in
}

TEST(Road, QuitFromTheLevelReturnsToTheLobby) {
  AppRun app;
  OpenQuitPopup(app);
  app.Tap(AppRun::FindPath("PopupGameQuit/MainView/ButtonQuit"));
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
  EXPECT_EQ(PlayerDataManager::Instance()->CurrentLevelNo, 1);
}

TEST(Road, RetryFromTheLevelStartsItAgain) {
  AppRun app;
  OpenQuitPopup(app);
  GameMain* before = GameMain::main;
  app.Tap(AppRun::FindPath("PopupGameQuit/MainView/ButtonRetry"));
  // The frame after the tap is the reload's black cover, not the torn-down level without its popup.
  ASSERT_TRUE(app.Shot(ShotPath("road_retry.png")));
  for (Vector2 at : {Vector2{360, 60}, Vector2{360, 650}, Vector2{100, 1100}}) {
    const Rgb c = PixelAt(app.LastShot(), at * (app.LastShot().width / 720.f));
    EXPECT_LT(c.r + c.g + c.b, 12) << at.x << "," << at.y << ": " << c.r << "," << c.g << "," << c.b;
  }
  ASSERT_TRUE(app.h().StepUntil([&] { return GameMain::main && GameMain::main.get() != before &&
                                            GameMain::main->isPlaying &&
                                            !SceneControlManager::Instance()->IsLoadingScene; },
                                900));
  EXPECT_EQ(static_cast<int>(SceneControlManager::Instance()->CurrentSceneType), static_cast<int>(SceneType::Game));
  EXPECT_EQ(CPanelGameUI::Instance()->currentMoveCount(), 5);
}

TEST(Road, ClosingTheQuitPopupPlaysOn) {
  AppRun app;
  OpenQuitPopup(app);
  app.Tap(AppRun::FindPath("PopupGameQuit/MainView/ButtonClose"));
  app.h().Step(5);
  EXPECT_EQ(Popup(), -1);
  EXPECT_TRUE(GameMain::main->isPlaying);
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

// The level scene's root is play's scene class: it keeps the level's pool object, starts the level
// from the catalogue with the player's stock read in, and leaves nothing of the level behind.
TEST(Road, TheLevelSceneRootStartsAndTearsDownTheLevel) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
  PlayerDataManager::Instance()->BoosterCount[static_cast<int>(BoosterType::Shuffle)] = 6;
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  auto* scene = FindObjectOfType<SceneGame>();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->ObjPoolGamePlaying);
  EXPECT_EQ(PlayHost::Get().boosterCount[boostertype::Shuffle], 6);
  ASSERT_NE(MapData::main, nullptr);
  EXPECT_EQ(MapData::main->gid, 1);
  Ref<GameObject> pool = scene->ObjPoolGamePlaying;
  ASSERT_NE(BoardManager::main, nullptr);
  Ref<BoardManager> board(BoardManager::main);
  GameMain::main->fillingMilkEffectCount = 2;
  Ref<GameMain> gm(GameMain::main);

  Input::InjectKeyDown(KeyCode::Escape);
  app.h().Step();
  Input::InjectKeyUp(KeyCode::Escape);
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameQuit), 30));
  app.h().Step(150);
  app.Tap(AppRun::FindPath("PopupGameQuit/MainView/ButtonQuit"));
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
  app.h().Step(2);
  EXPECT_FALSE(pool);
  EXPECT_TRUE(!board || !board->slotGroup);
  EXPECT_TRUE(!gm || gm->fillingMilkEffectCount == 0);
}

}  // namespace
}  // namespace zoble

namespace zoble {
namespace {

// A skip hands the result over at once while the bonus pass under way still finishes on the board:
// the clear popup, the panel, the stored best score and the stars all keep the handed-over result.
TEST(Road, ASkippedBonusShowsOneScoreEverywhere) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kOneSwapBoard, 12, "N1:3", {50, 100, 150});
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  app.SwipeCell(4, 1, {0, -60});
  ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000));
  app.h().Step(400);  // the pass under way, its set-off and the count-up all end
  auto* clear = dynamic_cast<PopupGameClearNew*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(clear, nullptr);
  auto* pd = PlayerDataManager::Instance();
  const int stored = pd->dicPlayedLevelScore[1];
  EXPECT_GE(stored, 11 * 10000);
  EXPECT_EQ(clear->ShownScore(), stored);
  EXPECT_EQ(GameMain::main->Score(), stored);
  EXPECT_EQ(CPanelGameUI::Instance()->currentScore(), stored);
  EXPECT_EQ(CPanelGameUI::Instance()->targetScore, stored);
  EXPECT_EQ(clear->StarsShown(), pd->dicPlayedLevelStarPoint[1]);
  EXPECT_EQ(std::max(1, GameMain::main->StarPoint), pd->dicPlayedLevelStarPoint[1]);
}

}  // namespace
}  // namespace zoble

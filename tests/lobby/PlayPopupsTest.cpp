// Popups met during play, driven as a player meets them: the start banner with other popups over it, the
// questions and notices of the result and the lobby, and what stays on screen behind them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "GameServer.h"
#include "data/PlayerDataManager.h"
#include "data/Store.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Controls.h"
#include "engine/render/Png.h"
#include "board/BoardManager.h"
#include "engine/Camera.h"
#include "play/GameMain.h"
#include "services/AdNetwork.h"
#include "services/AdNetworkManager.h"
#include "support/app/AppFixture.h"
#include "ui/Banner.h"
#include "ui/DataHooks.h"
#include "ui/EngineGlue.h"
#include "ui/LocalizingStringManager.h"
#include "ui/PopupCommon.h"
#include "ui/PopupManager.h"
#include "ui/PopupQXGoogleFamiliesPolicy.h"
#include "ui/UIManager.h"
#include "ui/SceneControlManager.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/ingame/InGameUIOrientation.h"
#include "ui/ingame/InGameWidgets.h"
#include "leveldata/MapData.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

// Seven columns, no line of three; the goal is far off so the level stays in play.
const std::vector<std::string> kBoard = {"ROYGBPR", "OYGBPRO", "ROYGBPR", "GBPROYG", "YGRBPOY", "BPROYGB"};

PopupManager& Pm() { return *PopupManager::Instance(); }
int Top() { return static_cast<int>(Pm().CurrentPopupType); }
bool InStack(PopupType type) {
  for (const auto& p : Pm().listOpenedPopupObject)
    if (p && p->m_PopupType == type) return true;
  return false;
}

// From the lobby into the level until its start banner is on top (still sliding in).
bool EnterLevelToBanner(AppRun& app) {
  GameObject* ball = AppRun::CurrentBall();
  if (!ball) return false;
  app.Tap(ball);
  if (!app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60)) return false;
  app.h().Step(30);
  app.Tap(AppRun::FindPath("PopupGameStart/Panel/ButtonPlay"));
  if (!app.WaitScene(static_cast<int>(SceneType::Game), 600)) return false;
  return app.WaitPopup(static_cast<int>(PopupType::PopupGameMessageStart), 60);
}

// A popup the player opens while the start banner runs stays open when the banner ends by its own clock;
// the banner leaves the stack, and the level's start step (here: its tutorial page) runs once.
TEST(PlayPopups, ThePopupOpenedOverTheStartBannerOutlivesTheBannersTimedClose) {
  const struct {
    const char* name;
    PopupType opened;
  } cases[] = {{"settings", PopupType::PopupSetting}, {"booster store", PopupType::PopupInGameItemStore}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kBoard, 20, "N1:99");
    auto* pd = PlayerDataManager::Instance();
    for (int& n : pd->BoosterCount) n = 0;
    store::SetInt("BuyBoosterV2Hammer", 1);
    auto savedNet = DataHooks::Get().CurrentNetStatus;
    DataHooks::Get().CurrentNetStatus = [] { return NetStatus::NetVerified; };
    app.h().Step(5);
    ASSERT_TRUE(EnterLevelToBanner(app));
    app.h().Step(40);
    if (c.opened == PopupType::PopupSetting) {
      app.Tap(AppRun::FindPath("OptionButton"));
    } else {
      auto& body = *CPanelGameUI::Instance()->varPortrait;
      for (size_t i = 0; i < body.boosterTypes.size(); ++i)
        if (body.boosterTypes[i] == static_cast<int>(BoosterType::Hammer)) app.Tap(body.boosterUI[i]);
    }
    ASSERT_TRUE(app.WaitPopup(static_cast<int>(c.opened), 30));
    ASSERT_TRUE(InStack(PopupType::PopupGameMessageStart));

    // Every tutorial page opened over the whole run, by instance.
    std::set<int> tutorials;
    auto watch = [&] {
      for (const auto& p : Pm().listOpenedPopupObject)
        if (p && p->m_PopupType == PopupType::PopupLiteTutorial) tutorials.insert(p->GetInstanceID());
    };
    ASSERT_TRUE(app.h().StepUntil([&] { watch(); return !InStack(PopupType::PopupGameMessageStart); }, 600));
    app.h().Step(2);
    watch();
    EXPECT_TRUE(InStack(c.opened));
    EXPECT_EQ(tutorials.size(), 1u);

    // The player closes what is open, top first, with taps on the close controls; nothing is left over.
    for (int guard = 0; guard < 4 && Pm().IsOpenPopupNow(); ++guard) {
      app.h().Step(40);
      watch();
      const int top = Top();
      Popup* current = Pm().CurrentPopup;
      ASSERT_NE(current, nullptr);
      GameObject* close = nullptr;
      for (const char* path : {"ButtonClose", "Panel/ButtonClose", "Panel/ButtonOK", "MainView/ButtonClose"})
        if (Transform* t = current->transform()->Find(path))
          if (t->gameObject()->activeInHierarchy()) close = t->gameObject();
      ASSERT_NE(close, nullptr) << "popup " << top;
      app.Tap(close);
      app.h().Step(5);
    }
    app.h().Step(300);
    watch();
    EXPECT_FALSE(Pm().IsOpenPopupNow()) << Top();
    EXPECT_FALSE(Pm().IsBackBlockerShown());
    EXPECT_EQ(tutorials.size(), 1u);
    EXPECT_TRUE(GameMain::main && GameMain::main->isPlaying);
    DataHooks::Get().CurrentNetStatus = savedNet;
  }
}

std::string ShotPath(const char* name) { return std::string(ZOBLE_BINARY_DIR) + "/screenshots/" + name; }

// Whether the frame shows plain white, or plain black, at a canvas point.
bool IsShade(const Bitmap& frame, Vector2 canvas, bool white) {
  const float k = static_cast<float>(frame.width) / 720.f;
  const std::uint32_t v = frame.At(static_cast<int>(canvas.x * k), static_cast<int>(canvas.y * k));
  const int c[3] = {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
  for (int x : c)
    if (white ? x < 246 : x > 9) return false;
  return true;
}

// Plays the level's own best move (the one its hint would show) through the pointer path.
bool PlayHintedMove(AppRun& app) {
  if (!app.h().StepUntil([] { return GameMain::main && GameMain::main->bestMove.has_value(); }, 600)) return false;
  const auto m = *GameMain::main->bestMove;
  const Vector3 a = Camera::main()->WorldToScreenPoint(BoardManager::main->GetSlotPosition(m.fromX, m.fromY));
  const Vector3 b = Camera::main()->WorldToScreenPoint(BoardManager::main->GetSlotPosition(m.toX, m.toY));
  Input::InjectPointerDown({a.x, a.y});
  app.h().Step();
  Input::InjectPointerMove({b.x, b.y});
  app.h().Step();
  Input::InjectPointerUp({b.x, b.y});
  app.h().Step();
  return true;
}

// While a digging level scrolls to its next rows, the board is seen sliding and the panel and the booster
// bar stay in sight; only the rest of the screen is masked.
TEST(PlayScreens, TheDiggingScrollShowsTheBoardAndThePanel) {
  AppRun app;
  store::SetInt("LocalGid", 78);
  ASSERT_TRUE(app.BootToLobby());
  ASSERT_TRUE(app.StartCurrentLevel());
  GameObject* mask = CPanelGameUI::Instance()->ObjBGMask;
  ASSERT_NE(mask, nullptr);
  bool masked = false;
  for (int move = 0; move < 25 && !masked; ++move) {
    ASSERT_TRUE(PlayHintedMove(app));
    masked = app.h().StepUntil([&] { return mask->activeInHierarchy() || (GameMain::main->isTurnResultEnd &&
                                                                          GameMain::main->CanIWait()); },
                               1500) &&
             mask->activeInHierarchy();
  }
  ASSERT_TRUE(masked) << "no digging scroll within 25 moves";
  app.h().Step(10);
  ASSERT_TRUE(app.Shot(ShotPath("digging_scroll.png")));
  const Bitmap& frame = app.LastShot();
  const struct {
    const char* what;
    Vector2 at;
    bool maskedOff;  ///< outside the board and the panel: dark
  } places[] = {{"moves circle", {360, 150}, false}, {"board", {360, 650}, false},
                {"booster bar", {520, 1240}, false}, {"margin", {360, 262}, true}};
  for (const auto& p : places) {
    EXPECT_FALSE(IsShade(frame, p.at, true)) << p.what;
    EXPECT_EQ(IsShade(frame, p.at, false), p.maskedOff) << p.what;
  }
}

// One swap makes a line: the piece at (4, 1) moved down.
const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};

// Wins the player's current level (a kOneSwapBoard level) through its end bonus to the clear popup.
bool WinToClearPopup(AppRun& app) {
  if (!app.StartCurrentLevel()) return false;
  app.SwipeCell(4, 1, {0, -60});
  return app.WaitPopupSkippingBonus(static_cast<int>(PopupType::PopupGameClearNew), 3000);
}

// The first clear of a level above 30 asks for a store rating, with its title and its question.
TEST(PlayPopups, TheRatingQuestionHasItsTexts) {
  AppRun app;
  store::SetInt("LocalGid", 31);
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(31, kOneSwapBoard, 5, "N1:3");
  app.h().Step(5);
  ASSERT_TRUE(WinToClearPopup(app));
  app.h().Step(200);
  app.Tap(AppRun::FindPath("PopupGameClearNew/Panel/ButtonNext"));
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupCommonYesNo), 60));
  auto* question = dynamic_cast<PopupCommon*>(Pm().CurrentPopup.get());
  ASSERT_NE(question, nullptr);
  auto* texts = LocalizingStringManager::Instance();
  const std::string title = texts->GetLangValue("POPUP_RATING_TITLE");
  const std::string message = texts->GetLangValue("POPUP_RATING_DESC");
  EXPECT_EQ(title, "Enjoying the game?");
  ASSERT_TRUE(question->TextTitle && question->TextMessage);
  EXPECT_EQ(question->TextTitle->text(), title);
  EXPECT_EQ(question->TextMessage->text(), message);
  app.h().Step(30);
  ASSERT_TRUE(app.Shot(ShotPath("rating_question.png")));
  // Its No leads on to the next level's start popup.
  app.Tap(AppRun::FindPath("PopupCommonYesNo/Panel/ButtonNo"));
  EXPECT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60));
}

// The goal icon of a collect kind on the panel, or nullptr.
InGameUICollectBlock* GoalIcon(int kind) {
  auto* body = CPanelGameUI::Instance()->varPortrait.get();
  if (!body || !body->ObjCollectParent) return nullptr;
  for (auto* icon : body->ObjCollectParent->GetComponentsInChildren<InGameUICollectBlock>())
    if (icon->collectType == kind) return icon;
  return nullptr;
}

// On the milk-road level with friends to rescue on its second board, the rescue goal counts the friends
// waiting on the board in play: once the next board is built it shows them, not the first board's 0.
TEST(PlayScreens, TheRescueGoalCountsTheFriendsOfTheNextBoard) {
  AppRun app;
  store::SetInt("LocalGid", 73);
  ASSERT_TRUE(app.BootToLobby());
  ASSERT_TRUE(app.StartCurrentLevel());
  const int rescue = static_cast<int>(CollectBlockType::RescueFriend);
  InGameUICollectBlock* icon = GoalIcon(rescue);
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->TextTargetCount);
  BoardManager* board = BoardManager::main;
  bool next = false;
  for (int move = 0; move < 28 && !next; ++move) {
    ASSERT_TRUE(PlayHintedMove(app));
    next = app.h().StepUntil([&] { return board->CurrentMapIndex > 0 || (GameMain::main->isTurnResultEnd &&
                                                                         GameMain::main->CanIWait()); },
                             1500) &&
           board->CurrentMapIndex > 0;
    if (!next) next = app.h().StepUntil([&] { return board->CurrentMapIndex > 0; }, 100);
  }
  ASSERT_TRUE(next) << "the first board's road was not finished";
  // Built, and still panning over to it.
  ASSERT_TRUE(app.h().StepUntil([&] { return board->oldSlotGroup && board->slotGroup; }, 300));
  app.h().Step(5);
  EXPECT_GT(board->remainRescueFriendInBoard, 0);
  EXPECT_EQ(icon->TextTargetCount->text(), std::to_string(board->remainRescueFriendInBoard));
  ASSERT_TRUE(app.Shot(ShotPath("next_board_pan.png")));
  const Bitmap& frame = app.LastShot();
  EXPECT_FALSE(IsShade(frame, {360, 150}, true)) << "the panel is white";
  EXPECT_FALSE(IsShade(frame, {360, 150}, false)) << "the panel is masked";
}

void BackKey(AppRun& app) {
  Input::InjectKeyDown(KeyCode::Escape);
  app.h().Step();
  Input::InjectKeyUp(KeyCode::Escape);
  app.h().Step(3);
}

// While the age gate asks for the player's age, the back key is the gate's, which has no close: the
// popup under it and the lobby behind it do not react. Once answered, the key reaches them again.
TEST(LobbyPopups, TheBackKeyWhileTheAgeGateIsUpLeavesTheLobbyAlone) {
  using Quorvane::QX::PopupQXGoogleFamiliesPolicy;
  tools::GameServer::Options o;
  o.tablesDir = ZOBLE_SOURCE_DIR "/assets-src/tables";
  tools::GameServer server(o);
  ASSERT_GT(server.Start(), 0);
  server.SetAgeGateReply(R"({"popup_on_android":1})");
  setenv("ZOBLE_AGE_GATE_URL", server.BaseUrl().c_str(), 1);
  PopupQXGoogleFamiliesPolicy::age = 0;
  PopupQXGoogleFamiliesPolicy::ShowPopup = false;
  {
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    ASSERT_TRUE(app.h().StepUntil([] { return PopupQXGoogleFamiliesPolicy::IsShowing(); }, 600));
    const struct {
      const char* name;
      bool withPopup;
    } cases[] = {{"a popup under the gate", true}, {"the lobby alone under the gate", false}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      Pm().CloseAllPopup(false);
      if (c.withPopup) {
        ASSERT_NE(Pm().Open(PopupType::PopupSetting), nullptr);
      }
      app.h().Step(30);
      const int top = Top();
      const size_t open = Pm().listOpenedPopupObject.size();
      BackKey(app);
      app.h().Step(30);
      EXPECT_EQ(Top(), top);
      EXPECT_EQ(Pm().listOpenedPopupObject.size(), open);
      EXPECT_TRUE(PopupQXGoogleFamiliesPolicy::IsShowing());
    }
    // Answered: the gate is gone and the back key asks the lobby's quit question.
    auto* gate = FindObjectOfType<PopupQXGoogleFamiliesPolicy>();
    ASSERT_NE(gate, nullptr);
    gate->OnInputAgeChanged("12");
    app.Tap(gate->ButtonAccept->gameObject());
    app.h().Step(3);
    EXPECT_FALSE(PopupQXGoogleFamiliesPolicy::IsShowing());
    BackKey(app);
    EXPECT_TRUE(Top() == static_cast<int>(PopupType::PopupAppQuit) ||
                Top() == static_cast<int>(PopupType::PopupAppQuitCrossPromotion))
        << Top();
  }
  unsetenv("ZOBLE_AGE_GATE_URL");
  PopupQXGoogleFamiliesPolicy::ShowPopup = false;  // the next run's gate asks again
  server.Stop();
}

// After a won level the end bonus's "Tap to skip" and the free line-bomb video button are gone: neither
// stands behind the clear popup, whether the bonus ran to its end or was skipped.
TEST(PlayPopups, NothingOfPlayStaysOnScreenBehindTheClearPopup) {
  const struct {
    const char* name;
    bool skip;
  } cases[] = {{"bonus run to its end", false}, {"bonus skipped", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AdNetworkManager::networkFactory = [] { return std::make_unique<ScriptedAdNetwork>(); };
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kOneSwapBoard, 8, "N1:3");
    app.h().Step(5);
    ASSERT_TRUE(app.StartCurrentLevel());
    auto* panel = CPanelGameUI::Instance();
    ASSERT_TRUE(app.h().StepUntil([&] { return panel->ObjButtonAdBooster->activeInHierarchy(); }, 300))
        << "the free line bomb is offered while a video is ready";
    app.SwipeCell(4, 1, {0, -60});
    GameObject* skip = panel->ObjTouchToSkipEndBonusTime;
    ASSERT_TRUE(app.h().StepUntil([&] { return skip->activeInHierarchy(); }, 1500));
    if (c.skip) app.Tap(skip);
    ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameClearNew), 3000));
    app.h().Step(150);
    EXPECT_FALSE(skip->activeInHierarchy());
    EXPECT_FALSE(panel->ObjButtonAdBooster->activeInHierarchy());
    if (!c.skip) {
      ASSERT_TRUE(app.Shot(ShotPath("clear_popup_behind.png")));
    }
    AdNetworkManager::networkFactory = nullptr;
  }
}

// While the update notice shows, the lobby's coin "+" and menu buttons are still theirs: a tap on "+"
// opens what "+" opens and no store page; the notice's own button still opens the store page.
TEST(LobbyPopups, TheUpdateNoticeLeavesTheTopButtonsReachable) {
  std::vector<std::string> opened;
  SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  Pm().CloseAllPopup(false);
  app.h().Step(5);
  Banner* notice = BannerManager::Instance()->Open(BannerType::BannerUpdate);
  ASSERT_NE(notice, nullptr);
  ASSERT_TRUE(app.h().StepUntil([&] { return notice->isShowing; }, 100));
  ASSERT_TRUE(app.Shot(ShotPath("update_notice.png")));
  Button* plus = UIManager::Instance()->CoinCurrencyCamera->GetComponentInChildren<Button>(true);
  ASSERT_NE(plus, nullptr);
  app.Tap(plus->gameObject());
  app.h().Step(5);
  EXPECT_TRUE(opened.empty()) << opened.front();
  EXPECT_TRUE(Pm().IsOpenPopupNow()) << "the coin button opened nothing";
  Pm().CloseAllPopup(false);
  UIManager::Instance()->OffPopupShopCoin();
  app.h().Step(5);
  ASSERT_TRUE(notice->isShowing);
  app.Tap(AppRun::FindPath("ButtonGoToMarket"));
  app.h().Step(2);
  EXPECT_EQ(opened.size(), 1u);
  SetUrlOpener(nullptr);
}

// A board whose pieces no reshuffle can turn into a move ends the level, and the loss popup says why
// instead of "Out of moves".
TEST(PlayPopups, TheLossOfABoardThatCannotMakeAMoveSaysWhy) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, {"RG", "GR"}, 5, "N1:5");
  app.h().Step(5);
  ASSERT_TRUE(EnterLevelToBanner(app));
  // The first level's tutorial page comes after the banner; the player closes it.
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupLiteTutorial), 900));
  app.h().Step(40);
  app.Tap(AppRun::FindPath("PopupLiteTutorial/Panel/ButtonOK"));
  ASSERT_TRUE(app.h().StepUntil([] { return Top() == static_cast<int>(PopupType::PopupGameOver) ||
                                            Top() == static_cast<int>(PopupType::PopupGameOverCollectInfo); },
                                1500));
  app.h().Step(150);
  const std::string over = Top() == static_cast<int>(PopupType::PopupGameOver) ? "PopupGameOver" : "PopupGameOverCollectInfo";
  GameObject* title = AppRun::FindPath(over + "/MainView/TitleBand/Title");
  GameObject* message = AppRun::FindPath(over + "/MainView/Message");
  ASSERT_TRUE(title && message);
  auto* texts = LocalizingStringManager::Instance();
  EXPECT_EQ(title->GetComponent<Text>()->text(), texts->GetLangValue("GAME_OVER_NO_MOVE_TITLE"));
  EXPECT_EQ(message->GetComponent<Text>()->text(), texts->GetLangValue("GAME_OVER_NO_MOVE_DESC"));
  EXPECT_FALSE(texts->GetLangValue("GAME_OVER_NO_MOVE_TITLE").empty());
  ASSERT_TRUE(app.Shot(ShotPath("loss_no_move.png")));
}

}  // namespace
}  // namespace zoble

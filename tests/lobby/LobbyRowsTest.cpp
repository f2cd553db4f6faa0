// The episode list of a large catalogue: only the rows near the view exist, yet every row the player
// scrolls to is there, in its place, with its own texts and look, in the frame it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/lobby/LobbyScene.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "lobby/SceneLobby.h"
#include "lobby/UIEpisodeItemList.h"
#include "net/GameDataLoadManager.h"
#include "support/Harness.h"
#include "support/app/AppFixture.h"
#include "ui/EngineGlue.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble {
namespace {

using namespace zoble::engine;

constexpr float kClosed = 172.f;
constexpr float kOpen = 732.f;

struct BigLobby {
  test::Harness h;
  SceneLobby* lobby = nullptr;

  BigLobby(int maxLevel, int current) {
    content::RegisterLobbyContent();
    auto* pd = PlayerDataManager::Instance();
    h.Step();  // the player data's start step loads the store and the tables first
    ServerDataTable::MAX_LEVEL = maxLevel;
    pd->CurrentLevelNo = current;
    pd->AllLevelCleared = false;
    AddSceneNow("Lobby");
    lobby = FindObjectOfType<SceneLobby>();
    h.Step();
    lobby->StartCoroutine(lobby->OnSceneShow());
    h.Step(3);
  }
  RectTransform* Content() { return lobby->LevelBallScrollRect->content; }
  float ScrollY() { return Content()->anchoredPosition().y; }
  float ViewHeight() { return lobby->LevelBallScrollRect->viewport->rect().height; }
  int RowObjects() {
    int n = 0;
    for (int i = 0; i < Content()->childCount(); ++i)
      if (Content()->GetChild(i)->gameObject()->GetComponent<UIEpisodeItemList>()) ++n;
    return n;
  }
  /// Screen point of a UI object's centre, as the next frame's input step sees it.
  static Vector2 ScreenOf(GameObject* obj) {
    auto* rt = dynamic_cast<RectTransform*>(obj->transform());
    Vector3 c[4];
    rt->GetWorldCorners(c);
    const Vector3 mid = (c[0] + c[2]) * 0.5f;
    return obj->GetComponentInParent<Canvas>()->rootCanvas()->WorldToScreen(mid);
  }
  void Tap(GameObject* obj) { h.Tap(ScreenOf(obj)); }
  /// A finger drag on the list by dy screen pixels (upwards positive) over `frames` frames, then let go.
  /// Held still for `hold` frames before letting go, the list stops where the finger left it.
  void Drag(float dy, int frames, int hold = 0) {
    const Vector2 from{360, dy > 0 ? 320.f : 960.f};
    h.PointerDown(from);
    h.Step();
    for (int i = 1; i <= frames; ++i) {
      h.PointerMove(from + Vector2(0, dy * static_cast<float>(i) / static_cast<float>(frames)));
      h.Step();
    }
    h.Step(hold);
    h.PointerUp(from + Vector2(0, dy));
    h.Step();
  }
};

/// The row the player sees at content depth y, for a list whose only open row is row `openRow` (from 1).
int ExpectedRowAt(float y, int openRow) {
  const float openTop = static_cast<float>(openRow - 1) * kClosed;
  if (y < openTop) return static_cast<int>(y / kClosed) + 1;
  if (y < openTop + kOpen) return openRow;
  return openRow + 1 + static_cast<int>((y - openTop - kOpen) / kClosed);
}

/// Checks every depth of the view shows the right row, built, shown, placed over that depth, with its own
/// number, range and locked look.
void ExpectViewCovered(BigLobby& f, int openRow, int current, const std::string& when) {
  const float top = std::max(0.f, f.ScrollY());
  const float bottom = top + f.ViewHeight();
  for (float y = top; y < bottom; y += kClosed / 4) {
    const int n = ExpectedRowAt(y, openRow);
    if (n > f.lobby->RowCount()) break;
    UIEpisodeItemList* row = f.lobby->BuiltRow(n);
    ASSERT_NE(row, nullptr) << when << ": row " << n << " at depth " << y << " not built";
    ASSERT_TRUE(row->gameObject()->activeInHierarchy()) << when << ": row " << n;
    auto* rt = dynamic_cast<RectTransform*>(row->transform());
    const float rowTop = -rt->anchoredPosition().y;
    EXPECT_LE(rowTop, y + 0.01f) << when << ": row " << n;
    EXPECT_GT(rowTop + row->Height(), y) << when << ": row " << n;
    EXPECT_EQ(row->TextEpisodeNo->text(), "Episode " + std::to_string(n)) << when;
    const std::string range = std::to_string(20 * n - 19) + "~" + std::to_string(20 * n) + " ";
    EXPECT_EQ(row->TextLevelRange->text().substr(0, range.size()), range) << when;
    const bool locked = 20 * n - 19 > current;
    EXPECT_EQ(row->ObjButtonLocked->activeSelf(), locked) << when << ": row " << n;
    EXPECT_EQ(row->ObjButtonNormal->activeSelf(), !locked) << when << ": row " << n;
  }
}

// Flinging down a 10,000-level list and back: at every frame, mid-fling too, the rows in view are built
// and right, while the rows that exist stay a handful; the open first row keeps its balls while it is
// far away and shows them again at the top.
TEST(LobbyRows, RowsComeIntoViewRightAtEveryFrameOfARealDrag) {
  BigLobby f(ServerDataTable::MaxLevelLimit, 1);
  ASSERT_NE(f.lobby, nullptr);
  ASSERT_EQ(f.lobby->RowCount(), 500);
  ExpectViewCovered(f, 1, 1, "at start");
  EXPECT_FLOAT_EQ(f.Content()->sizeDelta().y, 499 * kClosed + kOpen) << "the list is as long as all its rows";

  int most = 0;
  for (int fling = 0; fling < 6; ++fling) {
    f.Drag(640, 4);
    for (int frame = 0; frame < 20; ++frame) {
      ExpectViewCovered(f, 1, 1, "fling " + std::to_string(fling) + " frame " + std::to_string(frame));
      if (HasFatalFailure()) return;
      most = std::max(most, f.RowObjects());
      f.h.Step();
    }
  }
  EXPECT_GT(f.ScrollY(), 40 * kClosed) << "the flings should carry the list far down";
  EXPECT_LE(most, 24) << "row objects made for a 500-row list";
  EXPECT_EQ(f.lobby->BuiltRow(1)->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open)
      << "an open row stays open out of view";

  while (f.ScrollY() > 1) {
    f.Drag(-900, 3);
    f.h.Step(10);
    ExpectViewCovered(f, 1, 1, "back up");
    if (HasFatalFailure()) return;
    // Rows made again above the others still draw in row order (an opening row's balls pass under the
    // row below it).
    for (size_t i = 1; i < f.lobby->listObj.size(); ++i)
      EXPECT_LT(f.lobby->listObj[i - 1]->transform()->GetSiblingIndex(),
                f.lobby->listObj[i]->transform()->GetSiblingIndex());
  }
  f.h.Step(60);
  UIEpisodeItemList* first = f.lobby->BuiltRow(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject(), f.lobby->BaseEpisodeListItem.get());
  EXPECT_EQ(first->listObjLevelBalls.size(), 20u);
  EXPECT_TRUE(first->listObjLevelBalls.front()->activeInHierarchy());
  EXPECT_LE(f.RowObjects(), 24);
}

// A row asked for far from the view is built on the spot; opened there, it stays built and lengthens the
// list, and the rows below it move down by what it grew.
TEST(LobbyRows, ARowFarFromTheViewIsBuiltWhenAskedAndKeptWhileOpen) {
  BigLobby f(ServerDataTable::MaxLevelLimit, 9000);
  EXPECT_EQ(f.lobby->BuiltRow(5), nullptr);
  UIEpisodeItemList* row = f.lobby->Row(5);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->EpisodeNo, 5);
  EXPECT_EQ(row->TextLevelRange->text().substr(0, 7), "81~100 ");
  EXPECT_FALSE(row->Locked());
  EXPECT_EQ(f.lobby->Row(501), nullptr);
  EXPECT_EQ(f.lobby->Row(0), nullptr);

  const float before = f.Content()->sizeDelta().y;
  row->OnPressButton(true);
  f.h.Step(30);
  EXPECT_EQ(f.lobby->BuiltRow(5), row) << "an open row far from the view is kept";
  EXPECT_EQ(row->listObjLevelBalls.size(), 20u);
  EXPECT_FLOAT_EQ(f.Content()->sizeDelta().y, before + (kOpen - kClosed));
  UIEpisodeItemList* current = f.lobby->BuiltRow(450);
  ASSERT_NE(current, nullptr);
  auto* rt = dynamic_cast<RectTransform*>(current->transform());
  EXPECT_FLOAT_EQ(-rt->anchoredPosition().y, 449 * kClosed + (kOpen - kClosed));

  // Closed again, it is put away once the layout runs, and the list is as before.
  row->OnPressButton(false);
  f.h.Step(40);
  EXPECT_EQ(f.lobby->BuiltRow(5), nullptr);
  EXPECT_FLOAT_EQ(f.Content()->sizeDelta().y, before);
}

// Rows made from the template answer their own header: dragged into view, an unlocked row made for the
// view opens with its balls marked for the player, and a locked one stays closed.
TEST(LobbyRows, ARowMadeForTheViewOpensFromItsOwnHeader) {
  BigLobby f(ServerDataTable::MaxLevelLimit, 5000);
  ASSERT_EQ(f.lobby->BuiltRow(248), nullptr) << "two rows above the view";
  f.Drag(-420, 6, 25);
  f.h.Step(60);
  UIEpisodeItemList* row = f.lobby->BuiltRow(248);
  ASSERT_NE(row, nullptr);
  EXPECT_NE(row->gameObject(), f.lobby->BaseEpisodeListItem.get());
  const float top = -dynamic_cast<RectTransform*>(row->transform())->anchoredPosition().y;
  ASSERT_GE(top, f.ScrollY()) << "row 248 should be in view";
  ASSERT_LE(top + kClosed, f.ScrollY() + f.ViewHeight());
  f.Tap(row->transform()->Find("Header")->gameObject());
  EXPECT_EQ(row->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Opening);
  f.h.Step(30);
  EXPECT_EQ(row->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);
  ASSERT_EQ(row->listObjLevelBalls.size(), 20u);
  EXPECT_EQ(row->listObjLevelBalls.front()->name(), "4941");
  EXPECT_TRUE(row->listObjLevelBalls.front()->transform()->Find("Cleared")->gameObject()->activeSelf());

  UIEpisodeItemList* locked = f.lobby->BuiltRow(252);
  ASSERT_NE(locked, nullptr);
  ASSERT_TRUE(locked->Locked());
  f.Tap(locked->transform()->Find("Header")->gameObject());
  f.h.Step(30);
  EXPECT_EQ(locked->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Close);
}

// The promotion's banner row stands before the current level's row (before the last row near the
// catalogue's end, first for a player in the first row), and the rows from there on lie lower by it.
TEST(LobbyRows, TheBannerRowStandsBeforeTheCurrentRowAndPushesTheRowsBelow) {
  constexpr float kBanner = 184.f;
  struct Case { int current; int bannerBefore; };
  for (const Case c : {Case{1, 0}, Case{30, 1}, Case{4321, 216}, Case{9981, 499}, Case{9999, 499}}) {
    BigLobby f(ServerDataTable::MaxLevelLimit, c.current);
    f.lobby->QXCPBannerListItem->SetActive(true);
    f.lobby->CompletedQXCrossProtmotion();
    f.h.Step(2);
    const int currentRow = (c.current - 1) / 20 + 1;
    auto topOf = [](Component* c) { return -dynamic_cast<RectTransform*>(c->transform())->anchoredPosition().y; };
    // Every row above the current one is closed.
    EXPECT_FLOAT_EQ(topOf(f.lobby->QXCPBannerListItem->transform()), c.bannerBefore * kClosed) << c.current;
    UIEpisodeItemList* row = f.lobby->Row(currentRow);
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(topOf(row), (currentRow - 1) * kClosed + (currentRow - 1 >= c.bannerBefore ? kBanner : 0.f))
        << c.current;
    EXPECT_FLOAT_EQ(f.Content()->sizeDelta().y, 500 * kClosed + (kOpen - kClosed) + kBanner) << c.current;
  }
}

// The whole game on a 10,000-level catalogue with the player at level 5000: the lobby comes up with the
// current row open and in view, a tap on the current ball opens its start popup, and the list drags.
TEST(LobbyRows, TheCurrentRowOfAHugeCatalogueIsBuiltInViewAndItsBallStartsTheLevel) {
  apptest::AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  ServerDataTable::MAX_LEVEL = ServerDataTable::MaxLevelLimit;
  PlayerDataManager::Instance()->CurrentLevelNo = 5000;
  GameDataLoadManager::hooks.rebuildLobby();
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby)));
  app.h().Step(10);

  auto* lobby = FindObjectOfType<SceneLobby>();
  ASSERT_NE(lobby, nullptr);
  UIEpisodeItemList* row = lobby->BuiltRow(250);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);
  EXPECT_FLOAT_EQ(lobby->LevelBallScrollRect->content->anchoredPosition().y, 249 * kClosed);
  EXPECT_LE(lobby->listObj.size(), 16u);
  EXPECT_EQ(lobby->BuiltRow(1), nullptr) << "the first row is far above";

  GameObject* ball = apptest::AppRun::CurrentBall();
  ASSERT_NE(ball, nullptr);
  EXPECT_TRUE(ball->transform()->Find("Current")->gameObject()->activeSelf());
  // The ball lies inside the list's view on screen.
  const Vector2 at = app.ScreenOf(ball);
  Vector3 c[4];
  lobby->LevelBallScrollRect->viewport->GetWorldCorners(c);
  Canvas* canvas = lobby->GetComponentInParent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  const Vector2 lo = canvas->rootCanvas()->WorldToScreen(c[0]);
  const Vector2 hi = canvas->rootCanvas()->WorldToScreen(c[2]);
  EXPECT_GT(at.x, lo.x);
  EXPECT_LT(at.x, hi.x);
  EXPECT_GT(at.y, lo.y);
  EXPECT_LT(at.y, hi.y);

  app.Tap(ball);
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60));
  auto* start = dynamic_cast<PopupGameStart*>(PopupManager::Instance()->CurrentPopup.get());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->nStartLevel, 5000);
}

}  // namespace
}  // namespace zoble

/*
 * Runs the lobby scene without a window for a chosen catalogue size and player level, then checks
 * which episode rows exist, which are open or locked, and how their level balls are marked.
 * LobbyFixture sets the player state, creates the scene and starts its show routine; the tests
 * then press rows and balls directly and step frames to let the tweens run. Rows hold 20 levels
 * each, the last one possibly fewer, so row n begins at level 20n - 19. A row has ball objects
 * only while it is open or moving, so a ball is looked up after its row was opened.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"
#include "content/lobby/LobbyScene.h"
#include "data/PlayerDataManager.h"
#include "data/ServerDataTable.h"
#include "engine/Engine.h"
#include "leveldata/MapData.h"

#include <cmath>
#include "lobby/SceneLobby.h"
#include "lobby/UIEpisodeItemList.h"
#include "lobby/UILevelBallButtonEvent.h"
#include "ui/EngineGlue.h"

namespace zoble {
namespace {

using namespace zoble::engine;

/// A lobby built headless for a player state, shown as the scene switcher shows it.
struct LobbyFixture {
  test::Harness h;
  SceneLobby* lobby = nullptr;

  LobbyFixture(int maxLevel, int current, bool allCleared = false) {
    content::RegisterLobbyContent();
    auto* pd = PlayerDataManager::Instance();
    h.Step();  // the player data's start step loads the store and the tables first
    // The state must be in place before the scene is added below, because the rows and the opened
    // episode follow from it.
    ServerDataTable::MAX_LEVEL = maxLevel;
    pd->CurrentLevelNo = current;
    pd->AllLevelCleared = allCleared;
    AddSceneNow("Lobby");
    lobby = FindObjectOfType<SceneLobby>();
    h.Step();
    StartRoutineOnce();
    h.Step(3);
  }
  // Only starts the coroutine; the frames stepped afterwards carry it on to the opened and
  // scrolled list.
  void StartRoutineOnce() { lobby->StartCoroutine(lobby->OnSceneShow()); }
  UIEpisodeItemList* Row(int n) { return lobby->Row(n); }
  // Finds a ball by its object name, which is the level number. Gives null when the row has no
  // such ball, as in a closed row; n itself must be an existing row, since the result of Row is
  // used unchecked.
  GameObject* Ball(int n, int level) {
    for (auto& b : Row(n)->listObjLevelBalls)
      if (b && b->name() == std::to_string(level)) return b;
    return nullptr;
  }
  // Takes a child name or a path such as "Cleared/Star3". A missing child reads as not shown, and
  // only the object's own active flag counts, not its parents'.
  static bool Shown(GameObject* ball, const char* child) {
    Transform* t = ball->transform()->Find(child);
    return t && t->gameObject()->activeSelf();
  }
};

TEST(LobbyScene, OpensAndScrollsToCurrentEpisode) {
  // Level 21 is the first of row 2, and 100 levels make five rows.
  LobbyFixture f(100, 21);
  ASSERT_NE(f.lobby, nullptr);
  EXPECT_EQ(f.lobby->listObj.size(), 5u);
  EXPECT_EQ(f.Row(2)->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);
  EXPECT_EQ(f.Row(1)->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Close);
  EXPECT_FALSE(f.Row(1)->Locked());
  EXPECT_TRUE(f.Row(3)->Locked());
  EXPECT_EQ(f.Row(2)->listObjLevelBalls.size(), 20u);
  // One closed row of height 172 lies above row 2, so this offset puts row 2 at the top of the
  // view.
  EXPECT_FLOAT_EQ(f.lobby->LevelBallScrollRect->content->anchoredPosition().y, 172.f);
  EXPECT_FLOAT_EQ(f.Row(2)->Height(), 732.f);
}

TEST(LobbyScene, BallMarksAndStarsInOpenRow) {
  LobbyFixture f(100, 27);
  PlayerDataManager::Instance()->dicPlayedLevelStarPoint[22] = 3;
  // Row 2 was already opened by the fixture, before the stars were set; closing and reopening it
  // makes its balls again with the new stars. No frame is stepped before the checks, so the balls
  // must be there once the press returns.
  f.Row(2)->ResetClosed();
  f.Row(2)->OnPressButton(true);
  for (int l = 21; l <= 40; ++l) {
    GameObject* b = f.Ball(2, l);
    ASSERT_NE(b, nullptr) << l;
    EXPECT_EQ(LobbyFixture::Shown(b, "Cleared"), l < 27) << l;
    EXPECT_EQ(LobbyFixture::Shown(b, "Current"), l == 27) << l;
    EXPECT_EQ(LobbyFixture::Shown(b, "Disabled"), l > 27) << l;
    EXPECT_EQ(LobbyFixture::Shown(b, "RewardBox"), l == 30 || l == 40) << l;
  }
  EXPECT_TRUE(LobbyFixture::Shown(f.Ball(2, 22), "Cleared/Star3"));
  // Level 21 is cleared but has no star entry, so even its first star stays off.
  EXPECT_FALSE(LobbyFixture::Shown(f.Ball(2, 21), "Cleared/Star1"));
}

TEST(LobbyScene, ShorterLastRowAndPlayerPastTheRows) {
  LobbyFixture f(45, 45);
  EXPECT_EQ(f.lobby->listObj.size(), 3u);
  EXPECT_EQ(f.Row(3)->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);
  EXPECT_EQ(f.Row(3)->listObjLevelBalls.size(), 5u);
  // Level 57 would belong to row 3, but 40 levels make only two rows, so the last row is opened
  // instead.
  LobbyFixture past(40, 57);
  EXPECT_EQ(past.Row(2)->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);
  EXPECT_EQ(past.Row(2)->listObjLevelBalls.size(), 20u);
}

// The shipped catalogue of 79 levels ends in a row of 19: it is shown as a short fourth row, without
// which levels 61 to 79 could not be reached from the map (whole rows only would end the map at 60).
TEST(LobbyScene, TheCataloguesLastShortRowIsShownAndItsCurrentLevelReached) {
  LobbyFixture f(79, 65);
  ASSERT_EQ(f.lobby->listObj.size(), 4u);
  EXPECT_FALSE(f.Row(4)->Locked());
  EXPECT_EQ(f.Row(4)->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);
  ASSERT_EQ(f.Row(4)->listObjLevelBalls.size(), 19u);
  for (int l : {61, 65, 79}) ASSERT_NE(f.Ball(4, l), nullptr) << l;
  EXPECT_TRUE(LobbyFixture::Shown(f.Ball(4, 65), "Current"));
  EXPECT_TRUE(LobbyFixture::Shown(f.Ball(4, 79), "Disabled"));
}

TEST(LobbyScene, RowPressTogglesWithTweenAndIgnoresLockedOrMoving) {
  LobbyFixture f(100, 30);
  auto* row1 = f.Row(1);
  row1->OnPressButton(false);
  EXPECT_EQ(row1->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Opening);
  row1->OnPressButton(false);  // moving: ignored
  EXPECT_EQ(row1->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Opening);
  // Thirty frames are enough for the opening or closing tween to finish.
  f.h.Step(30);
  EXPECT_EQ(row1->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);
  EXPECT_EQ(f.Row(2)->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Open);  // several rows may be open
  row1->OnPressButton(false);
  f.h.Step(30);
  EXPECT_EQ(row1->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Close);
  EXPECT_TRUE(row1->listObjLevelBalls.empty());
  // Row 4 begins at level 61, beyond the player's 30, so it is locked and the press leaves it
  // closed.
  f.Row(4)->OnPressButton(false);
  EXPECT_EQ(f.Row(4)->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Close);
}

// A locked ball or row answers a tap with a short shake and comes back to rest where it was, even when
// tapped again mid-shake; it opens nothing.
TEST(LobbyScene, LockedBallAndRowShakeAndComeBackToRest) {
  LobbyFixture f(100, 30);
  GameObject* ball = f.Ball(2, 35);
  ASSERT_NE(ball, nullptr);
  Transform* t = ball->transform();
  // Taken before the first press, so that both shakes are measured against the true resting place.
  const Vector3 rest = t->localPosition();
  auto* press = ball->GetComponent<UILevelBallButtonEvent>();
  const auto levelBefore = MapData::main;
  press->OnPressLevelBallButton();
  f.h.Step(4);
  EXPECT_GT(std::abs(t->localPosition().x - rest.x), 2.f) << "no shake";
  // A second shake that took the displaced position as its rest would leave the ball off its
  // place; the check after 40 more frames would show that.
  press->OnPressLevelBallButton();  // again while it shakes
  f.h.Step(4);
  EXPECT_GT(std::abs(t->localPosition().x - rest.x), 2.f);
  f.h.Step(40);
  EXPECT_NEAR(t->localPosition().x, rest.x, 0.01f);
  EXPECT_NEAR(t->localPosition().y, rest.y, 0.01f);
  EXPECT_EQ(MapData::main, levelBefore) << "a locked level was made current";

  auto* row = f.Row(4);
  ASSERT_TRUE(row->Locked());
  // The shake moves the header, the parent of the state image, so the header's position is watched
  // and not the row's.
  Transform* header = row->ImageEpisodeState->transform()->parent();
  const Vector3 headerRest = header->localPosition();
  row->OnPressButton(false);
  f.h.Step(4);
  EXPECT_GT(std::abs(header->localPosition().x - headerRest.x), 2.f);
  f.h.Step(40);
  EXPECT_NEAR(header->localPosition().x, headerRest.x, 0.01f);
  EXPECT_EQ(row->tweenState, UIEpisodeItemList::EpisodeItemTweenState::Close);
}

}  // namespace
}  // namespace zoble

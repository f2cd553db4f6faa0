/*
 * Checks several small interface parts: the level rating question, a button that swaps objects
 * with its state, the clips behind the sound table, the tall-screen rule and the page switcher.
 * The tests do not depend on each other. Those that create objects either boot the whole first
 * scene or use a bare harness, and step a frame so that new components can start.
 */
#include "UiFixture.h"

#include "engine/audio/ClipDesc.h"
#include "ui/SoundSFX.h"
#include "ui/Widgets.h"

namespace zoble::uitest {
namespace {

using namespace zoble::engine;

TEST(RealTimeOption, AsksEachListedLevelOnceWhileRatingIsOn) {
  RealTimeOptionData d;
  d.ListRatingLevel = {10, 20};
  EXPECT_FALSE(d.AskLevelRating(10));  // switched off
  d.IsEnableUserLevelRating = true;
  EXPECT_TRUE(d.AskLevelRating(10));
  // The first yes put level 10 in listUserRatedLevel, so it is refused now. Refused calls add
  // nothing: the one made while switched off did not use up the level.
  EXPECT_FALSE(d.AskLevelRating(10));
  EXPECT_FALSE(d.AskLevelRating(11));
  EXPECT_TRUE(d.AskLevelRating(20));
  EXPECT_EQ(d.listUserRatedLevel, (std::vector<int>{10, 20}));
}

TEST_F(UiFixture, StateButtonSwapsItsObjectsAndSkipsAMissingOne) {
  BootToLobby();
  GameObject* go = GameObject::Create("StateButton");
  auto* b = go->AddComponent<ButtonActiveGameobject>();
  GameObject* normal = GameObject::Create("Normal", go->transform());
  // Only the normal object is set, so the button has to change state with nothing to show in its
  // place.
  b->ObjNormalState = normal;
  h.Step();
  EXPECT_EQ(b->transition, Selectable::Transition::None);
  EXPECT_TRUE(normal->activeSelf());
  b->interactable(false);
  h.Step();
  EXPECT_FALSE(normal->activeSelf());
  b->interactable(true);
  h.Step();
  EXPECT_TRUE(normal->activeSelf());
}

TEST_F(UiFixture, EveryClipOfTheSoundTableIsSynthesised) {
  for (int i = 0; i <= 181; ++i) {
    if (const std::string* clip = SoundSFX::ClipName(static_cast<SFXIndex>(i))) {
      EXPECT_NE(ClipSheet::Instance().Find(*clip), nullptr) << *clip;
    }
  }
}

}  // namespace
}  // namespace zoble::uitest

#include "ui/NotchScreen.h"

namespace zoble::uitest {
namespace {

// The ratio is height to width, with 2 included: 2160 / 1080 is exactly 2, one pixel less falls
// short, and 1280 / 720 is about 1.78.
TEST(NotchScreen, TallFromARatioOfTwo) {
  EXPECT_TRUE(SupportNotchScreenCanvasScaler::IsTallScreen(1080, 2160));
  EXPECT_FALSE(SupportNotchScreenCanvasScaler::IsTallScreen(1080, 2159));
  EXPECT_FALSE(SupportNotchScreenCanvasScaler::IsTallScreen(720, 1280));
}

}  // namespace
}  // namespace zoble::uitest

#include "ui/UIServer.h"

namespace zoble::uitest {
namespace {

TEST(PageSwitcher, ShowsThePagesPanelsKeepsQuestionMarkedOnesAndWaitsForClips) {
  test::Harness h;
  GameObject* root = GameObject::Create("UIServer");
  auto* server = root->AddComponent<UIServer>();
  for (const char* name : {"Top", "Bottom", "Popup"}) GameObject::Create(name, root->transform())->AddComponent<CPanel>();
  // A page names the panels it shows and the others are hidden: going from Play to Menu turns
  // Popup on and Bottom off.
  server->pages = {{"Play", {"Top", "Bottom"}}, {"Menu", {"Popup", "?Top"}}};
  server->defaultPage = "Play";
  h.Step();
  auto active = [&](const char* name) { return root->transform()->Find(name)->gameObject()->activeSelf(); };
  EXPECT_EQ(server->currentPage, "Play");
  EXPECT_TRUE(active("Top"));
  EXPECT_FALSE(active("Popup"));

  server->ShowPage("Menu");
  EXPECT_TRUE(active("Top"));  // "?Top" leaves it as it was
  EXPECT_FALSE(active("Bottom"));
  EXPECT_TRUE(active("Popup"));
  EXPECT_EQ(server->previousPage, "Play");

  CPanel::uiAnimation = 1;  // a panel clip runs: no page change
  server->ShowPreviousPage();
  EXPECT_EQ(server->currentPage, "Menu");
  // The count is static, so it must go back to 0 or it would go on blocking page changes. The
  // refused call left previousPage at "Play", so the same call now works.
  CPanel::uiAnimation = 0;
  server->ShowPreviousPage();
  EXPECT_EQ(server->currentPage, "Play");
  EXPECT_FALSE(active("Popup"));
  server->HideAll();
  EXPECT_FALSE(active("Top"));
  EXPECT_EQ(UIServer::main.get(), server);
}

}  // namespace
}  // namespace zoble::uitest

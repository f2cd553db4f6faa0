// What lies over what while a popup is open in a level: the coin bar brought over the popups keeps to a
// place of its own on the level's panel, and the ad banner is dimmed with the rest of the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/PlayerDataManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "lobby/PopupSetting.h"
#include "services/AdNetwork.h"
#include "services/AdNetworkManager.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "ui/ingame/BoosterGuide.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

const std::vector<std::string> kBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};
const std::string kPanel = "UIGame/Portrait/TopInfo/";

// Screen rectangle of a UI object (y up).
Rect ScreenRect(GameObject* go) {
  auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
  if (!rt) return {};
  Vector3 c[4];
  rt->GetWorldCorners(c);
  Canvas* root = go->GetComponentInParent<Canvas>()->rootCanvas();
  const Vector2 a = root->WorldToScreen(c[0]), b = root->WorldToScreen(c[2]);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Contains(const Rect& outer, const Rect& inner) {
  return outer.xMin() <= inner.xMin() && inner.xMax() <= outer.xMax() && outer.yMin() <= inner.yMin() &&
         inner.yMax() <= outer.yMax();
}

// The coin bar over the popups of a level stands in the place of the panel's "Goals" label (which gives
// way) and covers nothing else of the panel's information: the moves circle, the goal icons. Seen over the bonus-level reward popup (after
// its first box) and over the out-of-moves popup.
TEST(OverlayOrder, TheCoinBarOverALevelsPopupsTakesThePlaceOfTheGoalsLabel) {
  struct Case {
    const char* name;
    int moves;
    const char* collect;
    PopupType popup;
  };
  const Case cases[] = {{"bonus reward", 5, "N1:3", PopupType::PopupBonusLevelClearReward},
                        {"out of moves", 1, "N1:99", PopupType::PopupGameOverCollectInfo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    AppRun::PutLevel(1, kBoard, c.moves, c.collect);
    app.h().Step(5);
    ASSERT_TRUE(app.StartCurrentLevel());
    PlayerDataManager::Instance()->isBonusLevelClear = c.popup == PopupType::PopupBonusLevelClearReward;
    app.SwipeCell(4, 1, {0, -60});
    ASSERT_TRUE(app.WaitPopupSkippingBonus(static_cast<int>(c.popup), 3000));
    app.h().Step(40);
    if (c.popup == PopupType::PopupBonusLevelClearReward) {
      app.Tap(AppRun::FindPath("PopupBonusLevelClearReward/Panel/Boxes/1"));
      app.h().Step(10);
    }
    ASSERT_EQ(UIManager::Instance()->CoinLayerDepth(), 13) << "the coin bar is over the popups";
    const Rect bar = ScreenRect(AppRun::FindPath("CoinCurrency/CoinBar"));
    GameObject* label = AppRun::FindPath(kPanel + "CollectInfo/GoalsLabel");
    GameObject* moves = AppRun::FindPath(kPanel + "MoveInfo");
    GameObject* icons = AppRun::FindPath(kPanel + "CollectInfo/CollectParent");
    ASSERT_TRUE(label && moves && icons);
    EXPECT_TRUE(Contains(bar, ScreenRect(label)));
    EXPECT_FALSE(label->GetComponent<Text>()->enabled()) << "the label does not show through the bar";
    EXPECT_FALSE(Overlap(bar, ScreenRect(moves)));
    int shown = 0;
    for (Transform* icon : icons->transform()->children()) {
      if (!icon->gameObject()->activeSelf()) continue;
      ++shown;
      EXPECT_FALSE(Overlap(bar, ScreenRect(icon->Find("Slot")->gameObject())));
    }
    EXPECT_GT(shown, 0);
  }
}

// The settings popup of a level shows the ad banner; the popup's dimmer lies over it as over the booster
// bar under it, so no bright strip stands over the dimmed level.
TEST(OverlayOrder, TheAdBannerIsDimmedUnderALevelsSettingsPopup) {
  AdNetworkManager::networkFactory = [] { return std::make_unique<LocalAdNetwork>(); };
  struct Reset {
    ~Reset() { AdNetworkManager::networkFactory = nullptr; }
  } reset;
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  app.h().Step(60);  // the ad network starts a second after the shell
  AppRun::PutLevel(1, kBoard, 20, "N1:99");
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  ASSERT_TRUE(app.Shot(std::string(ZOBLE_BINARY_DIR) + "/screenshots/level_before_settings.png"));
  UIOptionButton::OpenSettings(UIOptionButton::OptionMenuType::Game);
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupSetting), 100));
  app.h().Step(30);
  ASSERT_TRUE(app.Shot(std::string(ZOBLE_BINARY_DIR) + "/screenshots/level_settings.png"));
  auto* ads = dynamic_cast<LocalAdNetwork*>(AdNetworkManager::Instance()->adNetwork.get());
  ASSERT_TRUE(ads && ads->Banner() && ads->Banner()->activeSelf()) << "the settings popup shows the banner";
  const Bitmap& f = app.LastShot();
  // The banner strip: the bottom 100 pixels. Its label is near white when drawn undimmed.
  int bright = 0;
  for (int y = f.height - 100; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) {
      const std::uint32_t v = f.At(x, y);
      bright += (v >> 24) > 150 && ((v >> 16) & 255) > 150 && ((v >> 8) & 255) > 150;
    }
  EXPECT_EQ(bright, 0);
}

}  // namespace
}  // namespace zoble

// Goal icons as a player sees them: a picture of the piece or obstacle the goal collects (never a
// letter) in the panel, the start banner and the game-over popup, the banner's icons side by side with
// their counts, and a panel row of four goals kept inside its block.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/ingame/GoalIcons.h"
#include "content/ingame/InGameSprites.h"
#include "engine/Engine.h"
#include "engine/render/SpriteDesc.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/MapData.h"
#include "support/app/AppFixture.h"
#include "ui/PopupManager.h"
#include "ui/ingame/CPanelGameUI.h"
#include "ui/popups/levelflow/PopupGameStart.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

const std::vector<std::string> kBoard = {"BPGYO", "YOBPG", "GYRBP", "RROYG"};

bool HasText(const SpriteDesc& d) {
  return std::any_of(d.layers.begin(), d.layers.end(), [](const ShapeLayer& l) { return l.kind == ShapeKind::Text; });
}

TEST(GoalIcons, EveryKindTheBoardDrawsIsAPictureOfItsBoardSprite) {
  test::Harness h;
  content::RegisterInGameSprites();
  auto& sheet = SpriteSheet::Instance();
  // The kinds that play now, and the specials a goal can ask to make.
  const std::set<std::string> pictured = {"N1", "N2", "N3", "N4", "N5", "N6", "J", "B", "B1", "B2", "O1", "O2",
                                          "O2.1", "O2.2", "O2.3", "O11", "O11.1", "O11.6", "N0D", "N0O", "N0B",
                                          "N0H", "N0V", "N0W", "N0L", "O4", "O6", "O7", "N0P", "RB", "O8",
                                          "O5", "N0R"};
  const auto tokens = content::GoalIconTokens();
  for (const std::string& t : pictured) {
    SCOPED_TRACE(t);
    const SpriteDesc* icon = sheet.Find("UI/CollectIcon/" + t);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(HasText(*icon)) << "a lettered badge";
    EXPECT_GE(icon->layers.size(), 1u);
    EXPECT_NE(MapDataCollectBlock::GetCollectBlockTypeFromString(t), CollectBlockType::Null);
  }
  for (const std::string& t : tokens) {
    SCOPED_TRACE(t);
    EXPECT_NE(MapDataCollectBlock::GetCollectBlockTypeFromString(t), CollectBlockType::Null) << "names no collect kind";
  }
  // Icons are fitted into their square: nothing of the picture lies outside it.
  for (const std::string& t : tokens) {
    const SpriteDesc* icon = sheet.Find("UI/CollectIcon/" + t);
    ASSERT_NE(icon, nullptr) << t;
    for (const ShapeLayer& l : icon->layers) {
      EXPECT_GE(l.cx - l.w / 2, -1.f) << t;
      EXPECT_LE(l.cx + l.w / 2, icon->width + 1.f) << t;
      EXPECT_GE(l.cy - l.h / 2, -1.f) << t;
      EXPECT_LE(l.cy + l.h / 2, icon->height + 1.f) << t;
    }
  }
  // A jail goal shows the piece behind the bars: the layers of both board sprites.
  const SpriteDesc* jail = sheet.Find("UI/CollectIcon/O1");
  EXPECT_EQ(jail->layers.size(), sheet.Find("board/piece_R")->layers.size() + sheet.Find("board/jail")->layers.size());
  // A sprite missing from the sheet adds nothing; no sprite at all registers no icon.
  EXPECT_FALSE(content::RegisterGoalIcon("Test/None", {{"board/no_such_sprite"}}));
  EXPECT_FALSE(sheet.Has("UI/CollectIcon/Test/None"));
}

TEST(GoalIcons, StartBannerShowsEachGoalSideBySideWithItsCount) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kBoard, 12, "N1:3,N2:4,N3:5", {100, 200, 300});
  app.h().Step(5);
  app.Tap(AppRun::CurrentBall());
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60));
  app.h().Step(30);
  app.Tap(AppRun::FindPath("PopupGameStart/Panel/ButtonPlay"));
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameMessageStart), 600));
  app.h().Step(80);
  std::vector<CollectBlockOnlyIcon*> icons = FindObjectsOfType<CollectBlockOnlyIcon>();
  ASSERT_EQ(icons.size(), 3u);
  std::sort(icons.begin(), icons.end(), [](auto* a, auto* b) {
    return a->transform()->position().x < b->transform()->position().x;
  });
  const char* counts[] = {"3", "4", "5"};
  const char* sprites[] = {"UI/CollectIcon/N1", "UI/CollectIcon/N2", "UI/CollectIcon/N3"};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(icons[i]->TextCount);
    EXPECT_EQ(icons[i]->TextCount->text(), counts[i]);
    EXPECT_EQ(icons[i]->ImageTarget->sprite(), sprites[i]);
    if (i > 0) {
      const float gap = app.ScreenOf(icons[i]->gameObject()).x - app.ScreenOf(icons[i - 1]->gameObject()).x;
      EXPECT_GT(gap, 100.f) << "icons drawn over each other";
    }
  }
}

TEST(GoalIcons, FourPanelGoalsStayInsideTheGoalBlock) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  AppRun::PutLevel(1, kBoard, 12, "N1:3,N2:4,N3:5,N4:6", {100, 200, 300});
  app.h().Step(5);
  ASSERT_TRUE(app.StartCurrentLevel());
  auto& body = *CPanelGameUI::Instance()->varPortrait;
  ASSERT_EQ(body.dicCollectObjs.size(), 4u);
  RectTransform* block = body.TweenValueCollectInfo.get();
  ASSERT_NE(block, nullptr);
  const float left = app.ScreenOf(block->gameObject()).x - 125, right = left + 250;
  // Each icon's slot is 80 wide at the row's scale.
  const float half = 40 * body.ObjCollectParent->transform()->localScale().x;
  EXPECT_LT(half, 40.f) << "four goals are drawn smaller";
  for (const auto& [kind, icon] : body.dicCollectObjs) {
    const float x = app.ScreenOf(icon->gameObject()).x;
    EXPECT_GE(x - half, left - 0.5f) << kind;
    EXPECT_LE(x + half, right + 0.5f) << kind;
  }
}

}  // namespace
}  // namespace zoble

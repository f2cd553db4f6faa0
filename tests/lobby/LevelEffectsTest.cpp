// What a player sees of the level's own effects: a bought item flying over the panel to its counter and
// landing there with its count, a help piece landing with its burst, the end bonus's banner in the
// player's words with its finale, and the rescue gingermen lying under their tiles and stirring when the
// level's idle queue wakes them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/BoardEngine.h"
#include "board/Decorations.h"
#include "data/PlayerDataManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/render/SpriteDesc.h"
#include "engine/ui/Graphic.h"
#include "leveldata/MapData.h"
#include "play/Booster.h"
#include "play/GameMain.h"
#include "support/app/AppFixture.h"
#include "ui/LocalizingStringManager.h"
#include "ui/PopupManager.h"
#include "ui/SceneControlManager.h"
#include "ui/ingame/CPanelGameUI.h"

namespace zoble {
namespace {

using namespace zoble::engine;
using apptest::AppRun;

const std::vector<std::string> kOneSwapBoard = {"##BPGYO##", "##YOBPG##", "##GYRBP##", "##RROYG##"};
const std::vector<std::string> kBoard = {"BPGYOBPGY", "YOBPGYOBP", "GYRBPGYRB", "RROYGRROY", "BPGYOBPGY"};

PlayerDataManager& Pd() { return *PlayerDataManager::Instance(); }

struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const Bitmap& frame, Vector2 screen) {
  const std::uint32_t v = frame.At(static_cast<int>(screen.x), static_cast<int>(frame.height - screen.y));
  return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
}

// Whether some pixel on the rings from `from` to `to` pixels around a screen point passes `test`.
bool AnyPixelAround(const Bitmap& frame, Vector2 at, int from, int to, bool (*test)(Rgb)) {
  for (int r = from; r <= to; r += 2)
    for (int k = 0; k < 8; ++k) {
      const float a = 0.785398f * float(k) + 0.39f;
      const Vector2 p{at.x + float(r) * std::cos(a), at.y + float(r) * std::sin(a)};
      if (p.x < 0 || p.y < 0 || p.x >= frame.width || p.y >= frame.height) continue;
      if (test(PixelAt(frame, p))) return true;
    }
  return false;
}

GameObject* Shown(const char* name) {
  GameObject* go = GameObject::Find(name);
  return go && go->activeInHierarchy() ? go : nullptr;
}

// The words a banner sprite was drawn with.
std::string WordsOf(const std::string& sprite) {
  const SpriteDesc* d = SpriteSheet::Instance().Find(sprite);
  if (!d) return {};
  for (const ShapeLayer& l : d->layers)
    if (l.kind == ShapeKind::Text) return l.text;
  return {};
}

TEST(LevelEffects, BoughtMovesFlyOverThePanelAndLandOnTheCounterWithTheirCountAndHelpPiecesBurst) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  // A level without a tutorial page, whose popup would dim the panel.
  AppRun::PutLevel(3, kBoard, 12, "N1:99");
  Pd().CurrentLevelNo = 3;
  Pd().SaveCurrentLevel();
  for (int& c : Pd().BoosterCount) c = 0;
  Pd().BoosterCount[static_cast<int>(BoosterType::PrePlusMove)] = 1;
  Pd().BoosterCount[static_cast<int>(BoosterType::PreHBomb)] = 1;
  app.h().Step(5);
  app.Tap(AppRun::CurrentBall());
  ASSERT_TRUE(app.WaitPopup(static_cast<int>(PopupType::PopupGameStart), 60));
  app.h().Step(40);
  for (int slot : {0, 1}) app.Tap(AppRun::FindPath("PopupGameStart/Panel/PreBoosters/PreBooster" + std::to_string(slot)));
  app.Tap(AppRun::FindPath("PopupGameStart/Panel/ButtonPlay"));
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Game), 600));

  ASSERT_TRUE(app.h().StepUntil([] { return Shown("Eff_Success_Buy_Move") != nullptr; }, 1500));
  CPanelGameUI* panel = CPanelGameUI::Instance();
  GameObject* counter = panel->varPortrait->throwingTarget.get();
  ASSERT_NE(counter, nullptr);
  GameObject* flight = Shown("Eff_Success_Buy_Move");
  // It flies on the panel, so it passes over the counters instead of under them.
  EXPECT_TRUE(flight->transform()->IsChildOf(panel->transform()));
  Transform* item = flight->transform()->Find("Item");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(app.h().StepUntil(
      [&] { return Vector2::Distance(app.ScreenOf(item->gameObject()), app.ScreenOf(counter)) < 40; }, 200));
  ASSERT_TRUE(app.Shot(::testing::TempDir() + "bought_moves_over_counter.png"));
  // The move counter is violet with yellow digits: the green disc of the bought moves shows over it.
  EXPECT_TRUE(AnyPixelAround(app.LastShot(), app.ScreenOf(item->gameObject()), 24, 30, [](Rgb c) {
    return c.g > c.r + 40 && c.g > c.b + 20;
  }));

  const int before = GameMain::main->MoveCount();
  ASSERT_TRUE(app.h().StepUntil([&] { return GameMain::main->MoveCount() == before + 3; }, 200));
  app.h().Step(2);
  GameObject* count = Shown("Eff_text_add_stuffs");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->transform()->parent(), counter->transform());
  auto* text = count->GetComponentInChildren<Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "+3");
  EXPECT_GT(text->color().a, 0.5f);
  GameObject* ring = Shown("Eff_move_booster");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->transform()->parent(), counter->transform());

  // The pre-level line bomb lands on its cell with its burst.
  ASSERT_TRUE(app.h().StepUntil([] { return Shown("Eff_DB_booster") != nullptr; }, 600));
  GameObject* burst = Shown("Eff_DB_booster");
  app.h().Step(8);
  ASSERT_TRUE(app.Shot(::testing::TempDir() + "booster_burst.png"));
  const Vector3 s = Camera::main()->WorldToScreenPoint(burst->transform()->position());
  EXPECT_TRUE(AnyPixelAround(app.LastShot(), {s.x, s.y}, 16, 120, [](Rgb c) { return c.r > 200 && c.g > 150 && c.b < 120; }))
      << "no golden burst on the bomb's cell";
}

TEST(LevelEffects, TheEndBonusOpensWithItsBannerInThePlayersWordsAndItsFinale) {
  for (SystemLanguage lang : {SystemLanguage::English, SystemLanguage::Korean}) {
    SCOPED_TRACE(static_cast<int>(lang));
    AppRun app;
    ASSERT_TRUE(app.BootToLobby());
    FindObjectOfType<LocalizingStringManager>()->Load(lang);
    AppRun::PutLevel(1, kOneSwapBoard, 5, "N1:3");
    app.h().Step(5);
    ASSERT_TRUE(app.StartCurrentLevel());
    app.SwipeCell(4, 1, {0, -60});
    ASSERT_TRUE(app.h().StepUntil([] { return Shown("Eff_txt_sweet_party") != nullptr; }, 600));
    GameObject* banner = Shown("Eff_txt_sweet_party");
    Transform* words = banner->transform()->Find("Text");
    ASSERT_NE(words, nullptr);
    const std::string expected = FindObjectOfType<LocalizingStringManager>()->GetLangValue("GAME_BONUS_TIME");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(WordsOf(words->gameObject()->GetComponent<SpriteRenderer>()->sprite()), expected);
    app.h().Step(3);
    EXPECT_NE(Shown("Eff_Finale"), nullptr);
    // Over the board, at its full size, opaque while it holds.
    app.h().Step(15);
    EXPECT_NEAR(banner->transform()->localScale().x, 1.f, 0.05f);
    EXPECT_GT(banner->GetComponent<SpriteRenderer>()->color().a, 0.9f);
  }
}

// The rescue level of the catalogue: its gingermen are drawn under their tiles as the goal icon's figure,
// and the idle queue that the level's goal asks for makes them stir.
TEST(LevelEffects, RescueGingermenLieUnderTheirTilesAndTheIdleQueueStirsThem) {
  AppRun app;
  ASSERT_TRUE(app.BootToLobby());
  auto* pd = PlayerDataManager::Instance();
  pd->CurrentLevelNo = 76;
  pd->SaveCurrentLevel();
  SceneControlManager::Instance()->RemoveCurrentScene();
  SceneControlManager::Instance()->LoadScene(SceneType::Lobby, SceneChangeEffect::None, Color(0, 0, 0, 0));
  ASSERT_TRUE(app.WaitScene(static_cast<int>(SceneType::Lobby), 600));
  app.h().Step(60);
  while (PopupManager::Instance()->CurrentPopup) {
    PopupManager::Instance()->CurrentPopup->OnEventClose();
    app.h().Step(40);
  }
  ASSERT_TRUE(app.StartCurrentLevel());
  ASSERT_EQ(MapData::main->gid, 76);
  const auto figures = FindObjectsOfType<AnimationGingermanUnderTile>();
  ASSERT_FALSE(figures.empty());
  for (AnimationGingermanUnderTile* f : figures) {
    auto* r = f->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite().rfind("board/gingerman_figure_", 0), 0u) << r->sprite();
  }
  ASSERT_TRUE(app.h().StepUntil(
      [&] {
        for (AnimationGingermanUnderTile* f : FindObjectsOfType<AnimationGingermanUnderTile>())
          if (auto* w = f->GetComponent<boardfx::IdleWiggle>(); w && w->played > 0) return true;
        return false;
      },
      600));
}

}  // namespace
}  // namespace zoble

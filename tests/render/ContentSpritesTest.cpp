/*
 * Registers the game's own sprites and clips, then walks the names in the shared sheets, so a new
 * entry is checked without being listed here. Sprites are drawn together in one frame and then
 * checked for placeholders; clips are synthesised and compared with one another. Names with a test
 * prefix are passed over.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "content/sounds/Clips.h"
#include "content/sprites/Sprites.h"
#include "engine/audio/ClipDesc.h"
#include "engine/render/Png.h"

using namespace zoble::engine;
using zoble::test::UiScene;

// Draws every base sprite with a caption on one canvas, checks none is a placeholder, and keeps the frame
// as a PNG in the build folder to look at.
TEST(ContentSprites, BaseSheetDrawsLegiblyWithoutPlaceholders) {
  zoble::content::RegisterBaseSprites();
  UiScene s;
  Image* bg = s.Box("bg", s.canvas->transform(), {0, 0}, {720, 1280}, Color::white());
  bg->sprite("BG/Level");
  std::vector<std::string> names;
  // `rfind(prefix, 0) == 0` asks whether the name starts with the prefix.
  for (const std::string& n : SpriteSheet::Instance().Names())
    if (n.rfind("Test/", 0) != 0 && n != "BG/Level" && n != "BG/Lobby") names.push_back(n);
  const int cols = 6;
  for (size_t i = 0; i < names.size(); ++i) {
    // Six columns 120 apart, filled row by row downwards: sprite 7 is in column 1, row 1, at x =
    // -180, y = 442.
    float x = -300.f + 120.f * (i % cols), y = 560.f - 118.f * (i / cols);
    Image* img = s.Box(names[i], s.canvas->transform(), {x, y}, {80, 80}, Color::white());
    img->sprite(names[i]);
    img->preserveAspect(true);
    if (names[i].rfind("UI/Panel", 0) == 0 || names[i].rfind("UI/Button", 0) == 0) img->type(Image::Type::Sliced);
    GameObject* cap = UiScene::Ui("cap", s.canvas->transform(), {x, y - 50}, {118, 20});
    Text* t = cap->AddComponent<Text>();
    t->text(names[i]);
    t->fontSize(12);
    t->alignment(TextAnchor::MiddleCenter);
    t->horizontalOverflow(HorizontalWrapMode::Overflow);
  }
  GameObject* title = UiScene::Ui("title", s.canvas->transform(), {0, -560}, {680, 120});
  Text* t = title->AddComponent<Text>();
  // Puts colour markup, three East Asian scripts and a line break in one text; nothing asserts on
  // them, so they are judged in the saved picture.
  t->text("Level <color=#ffd54fff>12</color> 레벨 关卡 レベル\nClear the jelly!");
  t->fontSize(40);
  t->font("Bold");
  t->alignment(TextAnchor::MiddleCenter);
  title->AddComponent<Outline>()->effectDistance = {2, -2};
  s.Frame();
  for (const std::string& n : names) EXPECT_FALSE(s.renderer->device().Sprite(n).placeholder) << n;
  Bitmap frame = s.renderer->LastFrame();
  EXPECT_TRUE(WritePng(std::string(ZOBLE_BINARY_DIR) + "/render_gallery.png", frame));
}

TEST(ContentClips, EveryClipSynthesisesToADistinctSound) {
  zoble::content::RegisterClips();
  std::vector<std::vector<std::int16_t>> seen;
  int count = 0;
  for (const std::string& n : ClipSheet::Instance().Names()) {
    if (n.rfind("test-", 0) == 0) continue;
    Pcm p = Synthesise(*ClipSheet::Instance().Find(n), 8000);
    ASSERT_GT(p.samples.size(), 100u) << n;
    // Vectors differ by length or by any sample, so only an exact copy of an earlier clip fails.
    for (auto& other : seen) EXPECT_NE(other, p.samples) << n;
    seen.push_back(std::move(p.samples));
    ++count;
  }
  // Without a lower bound, an empty sheet would pass the loop unchecked.
  EXPECT_GE(count, 80);
}

/*
 * Renders small UI scenes and checks the pixels that come out, from draw order, fills and fades to
 * clipping, slicing and text. Most tests place boxes around the centre of a 720 x 1280 screen,
 * step a frame so that changes reach the picture, then read chosen pixels as 0xRRGGBB or scan the
 * last frame. Others look at the drawing device itself and compare texture addresses to tell a
 * kept texture from a new one. Sprites are registered in one shared sheet under names of their
 * own, which images then refer to.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/SpriteDesc.h"

using namespace zoble::engine;
using zoble::test::Rgb;
using zoble::test::UiScene;

namespace {
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1};
}

TEST(UiDraw, LaterSiblingsDrawOverEarlierOnes) {
  UiScene s;
  s.Box("a", s.canvas->transform(), {0, 0}, {200, 200}, kRed);
  // The first box covers x 260..460 and this one 310..510, so 300 lies in the first alone and 400
  // in both.
  Image* b = s.Box("b", s.canvas->transform(), {50, 0}, {200, 200}, kBlue);
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(300, 640)), 0xFF0000u);  // only a
  EXPECT_EQ(Rgb(s.PixelAt(400, 640)), 0x0000FFu);  // both: b on top
  // As first sibling it is drawn before the other box, which then covers it.
  b->transform()->SetAsFirstSibling();
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(400, 640)), 0xFF0000u);
}

TEST(UiDraw, CanvasSortOrderBeatsCreationOrder) {
  UiScene s;
  // The higher canvas is made first, so drawing in creation order would put red on top and fail.
  Canvas* top = s.MakeCanvas("Top", 5);
  s.Box("high", top->transform(), {0, 0}, {100, 100}, kGreen);
  Canvas* low = s.MakeCanvas("Low", 1);
  s.Box("low", low->transform(), {0, 0}, {100, 100}, kRed);
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(360, 640)), 0x00FF00u);
}

TEST(UiDraw, FilledImagesShowTheirFillAmount) {
  // One fill setting with a point that must be painted and a point that must stay background. For
  // the quarter turn from the corner at 260, 540, half the fill is 45 degrees from the upward
  // edge: 270, 730 lies about 3 degrees round and is filled, 450, 550 about 87 and is not.
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    float onX, onY, offX, offY;
  };
  // The box spans x 260..460 and y 540..740 on screen.
  std::vector<Case> cases = {
      {Image::FillMethod::Horizontal, 0, 0.5f, 300, 640, 420, 640},
      {Image::FillMethod::Horizontal, 1, 0.5f, 420, 640, 300, 640},
      {Image::FillMethod::Vertical, 0, 0.5f, 360, 560, 360, 720},
      {Image::FillMethod::Radial360, 0, 0.5f, 300, 640, 420, 640},  // clockwise from the bottom: left half
      {Image::FillMethod::Radial90, 0, 0.5f, 270, 730, 450, 550},  // from the corner, up edge first
  };
  for (const Case& c : cases) {
    // A new scene for each case, so no fill from the one before is left on screen.
    UiScene s;
    Image* img = s.Box("fill", s.canvas->transform(), {0, 0}, {200, 200}, kRed);
    img->type(Image::Type::Filled);
    img->fillMethod(c.method);
    img->fillOrigin(c.origin);
    img->fillAmount(c.amount);
    s.Frame();
    EXPECT_EQ(Rgb(s.PixelAt(c.onX, c.onY)), 0xFF0000u) << static_cast<int>(c.method) << "/" << c.origin;
    EXPECT_EQ(Rgb(s.PixelAt(c.offX, c.offY)), 0x000000u) << static_cast<int>(c.method) << "/" << c.origin;
  }
}

TEST(UiDraw, CanvasGroupAlphaFadesEverythingBelow) {
  UiScene s;
  GameObject* panel = UiScene::Ui("panel", s.canvas->transform(), {0, 0}, {300, 300});
  CanvasGroup* group = panel->AddComponent<CanvasGroup>();
  s.Box("child", panel->transform(), {0, 0}, {100, 100}, Color{1, 1, 1, 1});
  group->alpha(0);
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(360, 640)), 0x000000u);
  group->alpha(0.5f);
  s.Frame();
  std::uint32_t half = Rgb(s.PixelAt(360, 640));
  // The shift takes the red byte: white at half alpha over black is 127.5, and the margin allows
  // for rounding.
  EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
}

TEST(UiDraw, TextIsDrawnInsideItsRectangle) {
  UiScene s;
  GameObject* go = UiScene::Ui("label", s.canvas->transform(), {0, 0}, {400, 100});
  Text* t = go->AddComponent<Text>();
  t->text("Level 12");
  t->fontSize(48);
  t->alignment(TextAnchor::MiddleCenter);
  t->color(Color{1, 1, 0, 1});
  s.Frame();
  Bitmap f = s.renderer->LastFrame();
  int ink = 0, outside = 0;
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x) {
      // The shift drops the alpha byte, so a pixel counts as lit by its colour alone and opaque
      // black does not.
      bool lit = (f.At(x, y) >> 8) != 0;
      // The 400 x 100 rectangle about 360, 640. It is centred in the frame's height, so the test
      // reads the same whether rows count from the top or the bottom.
      bool inRect = x >= 160 && x < 560 && y >= 590 && y < 690;
      if (lit && inRect) ++ink;
      if (lit && !inRect) ++outside;
    }
  // Without a least amount of ink, a text that was not drawn at all would pass the check for
  // pixels outside.
  EXPECT_GT(ink, 500);
  EXPECT_EQ(outside, 0);
}

TEST(UiDraw, UnknownSpriteDrawsAPlaceholder) {
  UiScene s;
  Image* img = s.Box("missing", s.canvas->transform(), {0, 0}, {64, 64}, Color::white());
  img->sprite("No/Such/Sprite");
  s.Frame();
  // The box's corner is at 360 - 32 = 328 and 640 - 32 = 608; one pixel inside it must be the
  // placeholder's magenta.
  EXPECT_EQ(Rgb(s.PixelAt(328 + 1, 608 + 1)), 0xFF00FFu);
}

TEST(UiDraw, SlicedImageKeepsItsBorderAtAnySize) {
  // Shapes are given by centre and size: red fills 0..30 and blue 10..20, just the part inside the
  // border of 10.
  SpriteSheet::Instance().Register(
      SpriteDesc("Test/Frame", 30, 30).Border(10).Add(shape::Rect(15, 15, 30, 30).Fill(Rgba8{255, 0, 0}))
          .Add(shape::Rect(15, 15, 10, 10).Fill(Rgba8{0, 0, 255})));
  UiScene s;
  Image* img = s.Box("frame", s.canvas->transform(), {0, 0}, {300, 100}, Color::white());
  img->sprite("Test/Frame");
  img->type(Image::Type::Sliced);
  s.Frame();
  // Box spans x 210..510, y 590..690: 10-unit red border, blue centre stretched.
  EXPECT_EQ(Rgb(s.PixelAt(214, 640)), 0xFF0000u);
  // This point is 20 in from the left edge. Were the whole picture stretched, the red would be 300
  // / 3 = 100 wide and still cover it.
  EXPECT_EQ(Rgb(s.PixelAt(230, 640)), 0x0000FFu);
  EXPECT_EQ(Rgb(s.PixelAt(360, 685)), 0xFF0000u);
}

// A sliced picture scaled to any size (a popup growing in) is drawn without gaps between its nine pieces:
// every pixel inside its outline is the picture's, at scales and offsets that put the slice edges at
// fractions of a pixel.
TEST(UiDraw, SlicedPiecesMeetWithoutSeamsAtAnyScale) {
  // Border and centre are two reds, 255 and 200, so both pass the threshold of 150 used below
  // while the black background fails it.
  SpriteSheet::Instance().Register(
      SpriteDesc("Test/SeamFrame", 30, 30).Border(10).Add(shape::Rect(15, 15, 30, 30).Fill(Rgba8{255, 0, 0}))
          .Add(shape::Rect(15, 15, 10, 10).Fill(Rgba8{200, 0, 0})));
  struct Case {
    float scale;
    Vector2 offset;
  };
  // At the smallest scale a border of 10 is half a pixel wide and the whole button about 15 x 5
  // pixels.
  const Case cases[] = {{0.05f, {0, 0}},       {0.137f, {0.3f, 0.6f}}, {0.31f, {0.45f, 0.2f}},
                        {0.5f, {0.25f, 0.75f}}, {0.613f, {0.1f, 0.9f}}, {0.777f, {0.5f, 0.5f}},
                        {0.9f, {0.33f, 0.67f}}, {1.f, {0.5f, 0.25f}},   {1.063f, {0.71f, 0.13f}},
                        {1.37f, {0.2f, 0.4f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    UiScene s;
    GameObject* popup = UiScene::Ui("popup", s.canvas->transform(), c.offset, {400, 200});
    // The scale sits on the parent, so it acts on the button's fractional offset and size
    // together.
    popup->transform()->localScale({c.scale, c.scale, 1});
    Image* img = s.Box("button", popup->transform(), {-13.3f, 7.7f}, {301.7f, 97.3f}, Color::white());
    img->sprite("Test/SeamFrame");
    img->type(Image::Type::Sliced);
    s.Frame();
    const Bitmap f = s.renderer->LastFrame();
    auto red = [&](int x, int y) { return (f.At(x, y) >> 24) >= 150; };
    // Bounds start inside out, so a frame without red leaves x0 above x1 and fails the assertion
    // before the holes are counted.
    int x0 = 720, x1 = -1, y0 = 1280, y1 = -1;
    for (int y = 0; y < 1280; ++y)
      for (int x = 0; x < 720; ++x)
        if (red(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    ASSERT_LE(x0, x1);
    int holes = 0;
    // The outline is an upright rectangle, so its bounding box should be solid; a seam shows up as
    // a line of pixels that are not red.
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) holes += !red(x, y);
    EXPECT_EQ(holes, 0) << "pixels of the background inside " << x0 << ".." << x1 << " x " << y0 << ".." << y1;
  }
}

TEST(UiDraw, RectMaskClipsChildren) {
  UiScene s;
  GameObject* view = UiScene::Ui("view", s.canvas->transform(), {0, 0}, {100, 100});
  view->AddComponent<RectMask2D>();
  s.Box("big", view->transform(), {0, 0}, {400, 400}, kGreen);
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(360, 640)), 0x00FF00u);
  // The mask ends at y 690 while the child reaches 840, so this point is inside the child but
  // outside the mask.
  EXPECT_EQ(Rgb(s.PixelAt(360, 720)), 0x000000u);
}

TEST(UiDraw, ASpriteRegisteredAgainIsDrawnAnewAndOthersKeepTheirTextures) {
  auto& sheet = SpriteSheet::Instance();
  sheet.Register(SpriteDesc("Test/Swap", 8, 8).Add(shape::Rect(4, 4, 8, 8).Fill(Rgba8{255, 0, 0})));
  sheet.Register(SpriteDesc("Test/Keep", 8, 8).Add(shape::Rect(4, 4, 8, 8).Fill(Rgba8{0, 255, 0})));
  UiScene s;
  s.Box("a", s.canvas->transform(), {-100, 0}, {50, 50}, Color::white())->sprite("Test/Swap");
  s.Box("b", s.canvas->transform(), {100, 0}, {50, 50}, Color::white())->sprite("Test/Keep");
  s.Frame();
  // Kept as an address to compare after the next frame: equal means the texture was not made
  // again.
  const DeviceTexture* keep = s.renderer->device().Sprite("Test/Keep").texture.get();
  EXPECT_EQ(Rgb(s.PixelAt(260, 640)), 0xFF0000u);
  // The image still holds just the name, and the next frame must show the new picture under it.
  sheet.Register(SpriteDesc("Test/Swap", 8, 8).Add(shape::Rect(4, 4, 8, 8).Fill(Rgba8{0, 0, 255})));
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(260, 640)), 0x0000FFu);
  EXPECT_EQ(s.renderer->device().Sprite("Test/Keep").texture.get(), keep);
}

// Ever new texts (a score rising every frame) stay within the cache's byte limit: the least recently
// drawn go first, the texts of the frame being drawn stay, and a text drawn again soon is not made anew.
TEST(UiDraw, TheTextCacheKeepsItsByteLimitDroppingTheLeastRecentlyDrawn) {
  auto device = RenderDevice::CreateHeadless(720, 1280);
  ASSERT_TRUE(device);
  TextStyle style;
  style.fontSize = 40;
  // The cache holds nothing else yet, so its byte count is the cost of one score text, used as the
  // unit for the limit.
  const size_t one = [&] {
    device->Text("Score 000000", style);
    return device->TextCacheBytes();
  }();
  // Rules out a count too small for real pixels, which would make the limit meaningless: at least
  // 40 x 20 at 4 bytes each.
  ASSERT_GT(one, 40u * 20 * 4);
  device->TextCacheLimit(one * 10);
  const DeviceTexture* kept = device->Text("Moves 20", style).texture.get();
  for (int i = 0; i < 2000; ++i) {
    device->Text("Score " + std::to_string(100000 + i), style);
    // Three new scores come between two draws of this text. With room for about ten, it is not the
    // least recently drawn when space is needed.
    if (i % 3 == 0) {
      EXPECT_EQ(device->Text("Moves 20", style).texture.get(), kept) << i;  // drawn lately: kept
    }
    device->EndFrame();
    EXPECT_LE(device->TextCacheBytes(), device->TextCacheLimit()) << i;
  }
  // Ten score texts fill the limit; the slack is for shorter texts that take fewer bytes.
  EXPECT_LE(device->TextCacheSize(), 12u);
  // One frame drawing more than the limit keeps every text of that frame until it ends.
  std::vector<const RenderDevice::TextEntry*> frame;
  // Entry addresses are held while more are added, so an entry must not move or be dropped within
  // its frame.
  for (int i = 0; i < 30; ++i) frame.push_back(&device->Text("Frame " + std::to_string(i), style));
  // Exactly 30 also means that the texts of earlier frames were let go to make room.
  EXPECT_EQ(device->TextCacheSize(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(&device->Text("Frame " + std::to_string(i), style), frame[static_cast<size_t>(i)]);
  device->EndFrame();
  // With the frame ended its texts may be dropped, and by the time this one is added the limit
  // must hold again.
  device->Text("Next frame", style);
  EXPECT_LE(device->TextCacheBytes(), device->TextCacheLimit());
  // Texts not drawn for a while go even under the limit.
  device->TextCacheLimit(64u << 20);
  // The limit is now 64 MiB, so age alone can empty the cache.
  for (int f = 0; f < 200; ++f) device->EndFrame();
  EXPECT_EQ(device->TextCacheSize(), 0u);
  // The byte count must fall back to zero with the entries, or the limit would be measured against
  // bytes already released.
  EXPECT_EQ(device->TextCacheBytes(), 0u);
}

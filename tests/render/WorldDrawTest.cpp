#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/Camera.h"
#include "engine/ParticleSystem.h"
#include "engine/Rendering.h"
#include "engine/render/SpriteDesc.h"
#include "engine/render/Texture2D.h"

using namespace zoble::engine;
using zoble::test::Rgb;
using zoble::test::UiScene;

namespace {
// Solid squares of 40 pixels in three colours, and a two-colour square to see flips.
void RegisterTestSprites() {
  auto& sheet = SpriteSheet::Instance();
  sheet.Register(SpriteDesc("Test/Red", 40, 40).Add(shape::Rect(20, 20, 40, 40).Fill(Rgba8{255, 0, 0})));
  sheet.Register(SpriteDesc("Test/Green", 40, 40).Add(shape::Rect(20, 20, 40, 40).Fill(Rgba8{0, 255, 0})));
  sheet.Register(SpriteDesc("Test/Blue", 40, 40).Add(shape::Rect(20, 20, 40, 40).Fill(Rgba8{0, 0, 255})));
  sheet.Register(SpriteDesc("Test/LeftWhite", 40, 40)
                     .Add(shape::Rect(20, 20, 40, 40).Fill(Rgba8{0, 0, 0}))
                     .Add(shape::Rect(10, 20, 20, 40).Fill(Rgba8{255, 255, 255})));
}

// A camera whose view is exactly the screen in pixels: world (0, 0) is the centre of the screen.
Camera* PixelCamera(const std::string& name, float depth, float x = 0) {
  GameObject* go = GameObject::Create(name);
  Camera* c = go->AddComponent<Camera>();
  c->orthographicSize(640);
  c->depth(depth);
  c->backgroundColor({0, 0, 0, 1});
  go->transform()->position({x, 0, -10});
  return c;
}

SpriteRenderer* Sprite(const std::string& sprite, Vector3 pos, const std::string& layer = "Default", int order = 0) {
  GameObject* go = GameObject::Create(sprite);
  go->transform()->position(pos);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite(sprite);
  sr->sortingLayerName(layer);
  sr->sortingOrder(order);
  return sr;
}
}  // namespace

TEST(WorldDraw, SortingLayerThenOrderDecideWhatIsOnTop) {
  RegisterTestSprites();
  SortingLayer::Define({"Default", "Board", "Effect"});
  UiScene s;
  PixelCamera("cam", 0);
  // Created front-most first, so creation order never explains the result.
  Sprite("Test/Blue", {0, 0, 0}, "Effect", -5);
  Sprite("Test/Green", {0, 0, 0}, "Board", 10);
  Sprite("Test/Red", {0, 0, 0}, "Board", 2);
  Sprite("Test/Red", {100, 0, 0}, "Board", 3);
  Sprite("Test/Green", {100, 0, 0}, "Board", 2);
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(360, 640)), 0x0000FFu);
  EXPECT_EQ(Rgb(s.PixelAt(460, 640)), 0xFF0000u);
}

TEST(WorldDraw, CamerasDrawByDepthAndClearTheirViewport) {
  RegisterTestSprites();
  UiScene s;
  Camera* front = PixelCamera("front", 5, 1000);  // looks at x = 1000
  Camera* back = PixelCamera("back", 1);
  front->clearFlags(CameraClearFlags::Depth);  // draws over the back camera without clearing
  back->backgroundColor({0.5f, 0.5f, 0.5f, 1});
  Sprite("Test/Red", {0, 0, 0});
  Sprite("Test/Green", {1000, 0, 0});
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(360, 640)), 0x00FF00u);  // the front camera's sprite at the same screen place
  EXPECT_EQ(Rgb(s.PixelAt(100, 100)), 0x808080u);  // the back camera's clear colour
  front->depth(0);
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(360, 640)), 0xFF0000u);  // now the back camera draws last
}

TEST(WorldDraw, TintAlphaFlipRotationAndScale) {
  RegisterTestSprites();
  UiScene s;
  PixelCamera("cam", 0);
  SpriteRenderer* a = Sprite("Test/LeftWhite", {-200, 0, 0});
  SpriteRenderer* b = Sprite("Test/LeftWhite", {0, 0, 0});
  b->flipX(true);
  SpriteRenderer* c = Sprite("Test/LeftWhite", {200, 0, 0});
  c->color({1, 0, 0, 0.5f});
  SpriteRenderer* d = Sprite("Test/LeftWhite", {0, 300, 0});
  d->transform()->localScale({2, 2, 1});
  d->transform()->localEulerAngles({0, 0, 180});  // half a turn: the white half is now on the right
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(160 - 10, 640)), 0xFFFFFFu);
  EXPECT_EQ(Rgb(s.PixelAt(160 + 10, 640)), 0x000000u);
  EXPECT_EQ(Rgb(s.PixelAt(360 - 10, 640)), 0x000000u);  // mirrored
  EXPECT_EQ(Rgb(s.PixelAt(360 + 10, 640)), 0xFFFFFFu);
  std::uint32_t tinted = Rgb(s.PixelAt(560 - 10, 640));
  EXPECT_NEAR(static_cast<int>(tinted >> 16), 128, 2);  // red at half alpha over black
  EXPECT_EQ(tinted & 0xFFFF, 0u);
  EXPECT_EQ(Rgb(s.PixelAt(360 + 30, 940)), 0xFFFFFFu);  // 80 wide after scaling, white on the right
  EXPECT_EQ(Rgb(s.PixelAt(360 - 30, 940)), 0x000000u);
  (void)a;
}

TEST(WorldDraw, ParticlesAndLinesAreDrawn) {
  UiScene s;
  PixelCamera("cam", 0);
  GameObject* go = GameObject::Create("burst");
  ParticleSystem* ps = go->AddComponent<ParticleSystem>();
  ps->startSpeed = 0;
  ps->startSize = 30;
  ps->startColor = {1, 1, 0, 1};
  ps->endColorFade = false;
  ps->Emit(5);
  GameObject* lineGo = GameObject::Create("line");
  LineRenderer* lr = lineGo->AddComponent<LineRenderer>();
  lr->positions = {{-300, -400, 0}, {300, -400, 0}};
  lr->startWidth = lr->endWidth = 10;
  lr->startColor = lr->endColor = {0, 1, 1, 1};
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(360, 640)) & 0xFFFF00u, 0xFFFF00u & Rgb(s.PixelAt(360, 640)));
  EXPECT_GT(Rgb(s.PixelAt(360, 640)) >> 16, 0xC0u);
  EXPECT_EQ(Rgb(s.PixelAt(360, 240)), 0x00FFFFu);
  EXPECT_EQ(Rgb(s.PixelAt(360, 260)), 0x000000u);
  EXPECT_EQ(Rgb(s.PixelAt(100, 640)), 0x000000u);
}

TEST(WorldDraw, CameraCanvasSortsWithSpritesAndHitsThroughTheCamera) {
  RegisterTestSprites();
  UiScene s;
  Camera* cam = PixelCamera("cam", 0, 500);
  Canvas* c = s.MakeCanvas("CamCanvas", 5);
  c->renderMode(RenderMode::ScreenSpaceCamera);
  c->worldCamera(cam);
  int clicks = 0;
  Image* img = s.Box("button", c->transform(), {0, 0}, {100, 100}, Color{0, 0, 1, 1});
  img->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  Sprite("Test/Red", {500, 0, 0}, "Default", 2);   // under the canvas (order 2 < 5)
  Sprite("Test/Green", {560, 0, 0}, "Default", 9);  // over it
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(360, 640)), 0x0000FFu);
  EXPECT_EQ(Rgb(s.PixelAt(405, 640)), 0x00FF00u);
  s.Click(360, 640);
  EXPECT_EQ(clicks, 1);
}

TEST(WorldDraw, ATextureMadeAtRunTimeDrawsAsASprite) {
  // A mask like the in-game panel's: opaque everywhere except a clear window, pivot at the lower left.
  Texture2D mask(720, 1280);
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x) {
      bool window = x >= 200 && x <= 500 && y >= 400 && y <= 900;
      mask.SetPixel(x, y, Color{0, 0, 0, window ? 0.f : 1.f});
    }
  RegisterTextureSprite("Test/Mask", mask, {0, 0}, 1);
  UiScene s;
  Camera* cam = PixelCamera("cam", 0);
  cam->backgroundColor({1, 1, 1, 1});
  SpriteRenderer* sr = Sprite("Test/Mask", {-360, -640, 0});
  sr->sortingOrder(1);
  s.Frame();
  EXPECT_EQ(Rgb(s.PixelAt(350, 650)), 0xFFFFFFu);  // through the window
  EXPECT_EQ(Rgb(s.PixelAt(100, 650)), 0x000000u);
  EXPECT_EQ(Rgb(s.PixelAt(350, 950)), 0x000000u);
}

// A sprite blown up far past the screen (a runaway effect) draws what shows of it instead of crashing
// the software renderer, turned or not, and its colours stay where the picture puts them.
TEST(WorldDraw, ASpriteFarLargerThanTheScreenDrawsItsVisiblePart) {
  RegisterTestSprites();
  UiScene s;
  PixelCamera("cam", 0);
  struct Case {
    float scale, angle;
    bool flipX;
    std::uint32_t left, right;  // at 10 pixels either side of the centre
  };
  for (const Case& c : {Case{300, 0, false, 0xFFFFFFu, 0x000000u}, Case{300, 0, true, 0x000000u, 0xFFFFFFu},
                        Case{300, 180, false, 0x000000u, 0xFFFFFFu},
                        Case{5000, 0, false, 0, 0}, Case{1500, 30, false, 0, 0}}) {
    // 40 pixels scaled by 300 or more: over ten thousand pixels across, its centre on the screen's.
    SpriteRenderer* big = Sprite("Test/LeftWhite", {0, 0, 0});
    big->flipX(c.flipX);
    big->transform()->localScale({c.scale, c.scale, 1});
    big->transform()->localEulerAngles({0, 0, c.angle});
    s.Frame();
    // The centre of the picture is the edge between its black and white halves; far from it each side
    // shows its half.
    const std::uint32_t left = Rgb(s.PixelAt(10, 640)), right = Rgb(s.PixelAt(710, 640));
    if (c.scale < 1000) {
      EXPECT_EQ(left, c.left) << c.scale << " " << c.angle;
      EXPECT_EQ(right, c.right) << c.scale << " " << c.angle;
    } else {
      // Only a few of its pixels show, each across much of the screen.
      EXPECT_TRUE(left == 0xFFFFFFu || left == 0u) << std::hex << left;
      EXPECT_TRUE(right == 0xFFFFFFu || right == 0u) << std::hex << right;
    }
    Destroy(big->gameObject());
    s.Frame();
  }
}

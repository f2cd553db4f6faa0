// What the drawing device keeps of what it drew, and for how long: sprite textures made on first draw,
// shared where their pixels are equal and released when no longer drawn; pictures kept at a stretched
// size only while drawn at it steadily; texts of a few frames (a text scaling in) let go soon.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/Png.h"

#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteDesc.h"

using namespace zoble::engine;

namespace {

constexpr int kW = 120, kH = 100;

void Frame(RenderDevice& d, const std::vector<std::string>& sprites) {
  d.BeginFrame(Rgba8{0, 0, 0, 255});
  float x = 0;
  for (const std::string& name : sprites) {
    const SpriteAsset& a = d.Sprite(name);
    d.DrawTexture(*a.texture, SDL_Rect{0, 0, a.width, a.height}, SDL_FRect{x, 0, 20, 20}, 0, {0, 0}, false, false,
                  Rgba8{255, 255, 255, 255});
    x += 20;
  }
  d.Present();
  d.EndFrame();
}

SpriteDesc Disc(const std::string& name, Rgba8 colour, int size = 16) {
  SpriteDesc d(name, size, size);
  d.Add(shape::Circle(size / 2.f, size / 2.f, size / 2.f - 1).Fill(colour));
  return d;
}

}  // namespace

TEST(TextureLifetime, SpritesAreMadeWhenDrawnSharedWhereEqualAndReleasedWhenNoLongerDrawn) {
  auto& sheet = SpriteSheet::Instance();
  const Rgba8 red{230, 40, 40}, blue{40, 40, 230};
  sheet.Register(Disc("Life/RedA", red));
  sheet.Register(Disc("Life/RedB", red));  // the same picture under another name
  SpriteDesc pivoted = Disc("Life/RedC", red);
  pivoted.Pivot(0, 1).Border(3);  // the same pixels: only how it is placed differs
  sheet.Register(pivoted);
  sheet.Register(Disc("Life/Blue", blue));
  sheet.Register(Disc("Life/BigRed", red, 24));
  auto d = RenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->SpriteCount(), 0u);  // nothing is made before it is drawn

  struct Case {
    std::vector<std::string> drawn;
    size_t sprites, textures;
  };
  for (const Case& c : {Case{{"Life/RedA"}, 1, 1}, Case{{"Life/RedA", "Life/RedB"}, 2, 1},
                        Case{{"Life/RedA", "Life/RedB", "Life/RedC"}, 3, 1},
                        Case{{"Life/RedA", "Life/Blue"}, 4, 2}, Case{{"Life/BigRed"}, 5, 3}}) {
    Frame(*d, c.drawn);
    EXPECT_EQ(d->SpriteCount(), c.sprites) << c.drawn.back();
    EXPECT_EQ(d->SpriteTextureCount(), c.textures) << c.drawn.back();
  }
  EXPECT_EQ(d->Sprite("Life/RedA").texture, d->Sprite("Life/RedC").texture);
  EXPECT_EQ(d->Sprite("Life/RedC").pivotX, 0.f);  // shared pixels, its own placing
  EXPECT_EQ(d->Sprite("Life/RedC").borderLeft, 3);
  EXPECT_EQ(d->SpriteBytes(), (16u * 16 * 2 + 24 * 24) * 4);

  // Ten seconds of frames drawing only the blue disc: the others' screen has gone.
  const Bitmap before = [&] {
    Frame(*d, {"Life/RedA"});
    return d->ReadPixels();
  }();
  for (int f = 0; f < 600; ++f) Frame(*d, {"Life/Blue"});
  EXPECT_EQ(d->SpriteCount(), 1u);
  EXPECT_EQ(d->SpriteTextureCount(), 1u);
  // Drawn again, a released sprite is made anew with the same pixels.
  Frame(*d, {"Life/RedA"});
  EXPECT_EQ(d->SpriteCount(), 2u);
  EXPECT_EQ(d->ReadPixels().rgba, before.rgba);
}

TEST(TextureLifetime, OnlyPicturesDrawnAtOneSizeForSeveralFramesAreKeptStretched) {
  Bitmap pic;
  pic.width = pic.height = 8;
  pic.rgba.assign(8 * 8 * 4, 0);
  for (size_t i = 0; i < pic.rgba.size(); ++i) pic.rgba[i] = static_cast<std::uint8_t>(i * 29 + (i % 4 == 3 ? 100 : 0));
  struct Case {
    const char* name;
    // The sizes drawn in each frame.
    std::vector<std::vector<int>> frames;
    size_t keptBytes;
  };
  std::vector<Case> cases = {
      {"steady", {{40}, {40}, {40}, {40}}, 40 * 40 * 4},
      {"steady for two frames only", {{40}, {40}, {}, {40}}, 0},
      {"growing", {}, 0},
      {"two growing a frame apart", {}, 0},
      {"two steady sizes", {{40, 50}, {40, 50}, {40, 50}}, (40 * 40 + 50 * 50) * 4},
  };
  for (int f = 0; f < 60; ++f) cases[2].frames.push_back({20 + f});
  for (int f = 0; f < 60; ++f) cases[3].frames.push_back({20 + f, 20 + f - 1});
  for (const Case& c : cases) {
    auto d = RenderDevice::CreateHeadless(kW, kH);
    ASSERT_TRUE(d);
    auto tex = d->MakeTexture(pic);
    for (const std::vector<int>& sizes : c.frames) {
      d->BeginFrame(Rgba8{0, 0, 0, 255});
      for (int s : sizes)
        d->DrawTexture(*tex, SDL_Rect{0, 0, 8, 8}, SDL_FRect{1, 1, static_cast<float>(s), static_cast<float>(s)}, 0,
                       {0, 0}, false, false, Rgba8{255, 255, 255, 255});
      d->Present();
      d->EndFrame();
    }
    EXPECT_EQ(d->ScaledBytes(), c.keptBytes) << c.name;
  }
}

TEST(TextureLifetime, KeptStretchedPicturesOfAScreenGoneMakeRoomForTheNewOnes) {
  // Two pictures of 3.2 MB each at their drawn size: the byte limit holds one. The one of the screen
  // that has gone makes room for the one drawn now.
  constexpr int kSide = 1100;
  auto d = RenderDevice::CreateHeadless(kSide, kSide);
  ASSERT_TRUE(d);
  Bitmap pic;
  pic.width = pic.height = 10;
  pic.rgba.assign(10 * 10 * 4, 200);
  for (size_t i = 0; i < pic.rgba.size(); i += 4) pic.rgba[i] = static_cast<std::uint8_t>(i);  // not one colour
  auto first = d->MakeTexture(pic), second = d->MakeTexture(pic);
  const auto frames = [&](const DeviceTexture& t, int n) {
    for (int f = 0; f < n; ++f) {
      d->BeginFrame(Rgba8{0, 0, 0, 255});
      d->DrawTexture(t, SDL_Rect{0, 0, 10, 10}, SDL_FRect{5, 5, 1000, 800}, 0, {0, 0}, false, false,
                     Rgba8{255, 255, 255, 200});
      d->Present();
      d->EndFrame();
    }
  };
  frames(*first, 4);
  EXPECT_EQ(d->ScaledBytes(), 1000u * 800 * 4);
  frames(*second, 4);
  EXPECT_EQ(d->ScaledBytes(), 1000u * 800 * 4);
  EXPECT_EQ(d->ScaledCount(), 1u);  // the first one's copy went
  // What is drawn now is drawn from its kept copy: the frame repeats with no stretching.
  const Bitmap before = d->ReadPixels();
  frames(*second, 1);
  EXPECT_EQ(d->ReadPixels().rgba, before.rgba);
}

TEST(TextureLifetime, AFrameWrittenAsPngRowByRowIsTheFrameReadBack) {
  auto d = RenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(d);
  d->BeginFrame(Rgba8{10, 20, 30, 255});
  d->FillRect(SDL_FRect{5, 7, 50, 40}, Rgba8{250, 100, 0, 140});
  d->FillRect(SDL_FRect{30, 20, 80, 70}, Rgba8{0, 200, 90, 255});
  const std::string path = ::testing::TempDir() + "/frame-rows.png";
  ASSERT_TRUE(d->WriteFramePng(path));
  std::ifstream f(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  Bitmap back;
  ASSERT_TRUE(DecodePng(bytes, back));
  const Bitmap want = d->ReadPixels();
  EXPECT_EQ(back.width, want.width);
  EXPECT_EQ(back.height, want.height);
  EXPECT_EQ(back.rgba, want.rgba);
  std::remove(path.c_str());
}

TEST(TextureLifetime, ATextDrawnInAFewFramesOnlyGoesSoonAndOneDrawnLongerStays) {
  auto d = RenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(d);
  TextStyle style;
  style.fontSize = 30;
  // A text scaling in: a new size every other frame, then its final size from then on.
  for (int f = 0; f < 40; ++f) {
    TextStyle growing = style;
    growing.fontSize = 10 + f / 2.f;
    d->Text("Level 1", growing);
    d->Text("Goals", style);
    d->EndFrame();
  }
  EXPECT_LE(d->TextCacheSize(), 1u + 6u);  // the last few sizes, and the steady text
  for (int f = 0; f < 100; ++f) {
    d->Text("Goals", style);
    d->EndFrame();
  }
  EXPECT_EQ(d->TextCacheSize(), 1u);
  // A text drawn in more frames than that is kept, until it has not been drawn for a while.
  for (int f = 0; f < 5; ++f) {
    d->Text("Moves", style);
    d->EndFrame();
  }
  for (int f = 0; f < 60; ++f) d->EndFrame();
  EXPECT_EQ(d->TextCacheSize(), 2u);
  for (int f = 0; f < 100; ++f) d->EndFrame();
  EXPECT_EQ(d->TextCacheSize(), 0u);
}

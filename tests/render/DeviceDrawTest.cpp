// The drawing device takes short cuts on the software renderer (fills for one-colour pictures, copies
// without blending for opaque ones, its own blended fill, its own blend of tinted pictures, stretched
// pictures stretched whole and then copied, frames drawn only where they changed). Each must leave
// exactly the pixels SDL's own blended copy or fill leaves, which is what these tests compare against.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

using namespace zoble::engine;

namespace {

constexpr int kW = 96, kH = 80;

Bitmap Picture(int w, int h, bool uniform, std::uint8_t alpha) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &b.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = uniform ? 200 : static_cast<std::uint8_t>(x * 37 + y * 11);
      p[1] = uniform ? 90 : static_cast<std::uint8_t>(x * 5 + y * 29);
      p[2] = uniform ? 30 : static_cast<std::uint8_t>(255 - x * 13);
      p[3] = alpha;
    }
  return b;
}

// A busy background in every channel, alpha included, so that any difference in blending shows.
void Background(RenderDevice& d) {
  Bitmap bg = Picture(kW, kH, false, 255);
  for (size_t i = 3; i < bg.rgba.size(); i += 4) bg.rgba[i] = static_cast<std::uint8_t>(i * 7);
  auto t = d.MakeTexture(bg);
  const SDL_Rect all{0, 0, kW, kH};
  SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(d.Renderer(), t->texture, &all, &all);
}

struct Case {
  std::string name;
  bool uniform;
  std::uint8_t alpha;  // of the picture's pixels
  Rgba8 tint;
  SDL_FRect dst;
  bool clip;
  bool fill;  // a filled rectangle of the tint instead of a picture
  bool manyAlphas = false;  // the picture's pixels of every alpha from 0 to 255 instead of `alpha`
  int frames = 4;  // drawn over this many frames (from the third on, a stretched one is kept stretched)
};

}  // namespace

TEST(DeviceDraw, ShortCutsLeaveTheSamePixelsAsSdlsOwnBlending) {
  const std::vector<Case> cases = {
      {"one colour, translucent tint, stretched", true, 255, {255, 255, 255, 158}, {-3.5f, 2.7f, 90.2f, 70.9f}, false, false},
      {"one colour, coloured tint", true, 255, {10, 200, 90, 255}, {5, 5, 40, 30}, false, false},
      {"one colour translucent, tinted", true, 150, {255, 128, 255, 200}, {10.6f, -4, 50, 95}, true, false},
      {"one colour translucent, untinted", true, 150, {255, 255, 255, 255}, {10, 10, 30, 30}, false, false},
      {"opaque picture, own size", false, 255, {255, 255, 255, 255}, {7, 9, 24, 20}, false, false},
      {"opaque picture, stretched over the edge", false, 255, {255, 255, 255, 255}, {-20.3f, 30.6f, 130, 61}, true, false},
      {"opaque picture, tinted", false, 255, {90, 255, 40, 255}, {3, 3, 50, 44}, false, false},
      {"opaque picture, faded", false, 255, {255, 255, 255, 99}, {3, 3, 50, 44}, false, false},
      {"translucent picture", false, 120, {255, 255, 255, 255}, {3, 3, 60, 44}, false, false},
      {"blended fill", false, 0, {20, 40, 250, 97}, {-2.5f, 11.9f, 70.3f, 200}, false, true},
      {"blended fill, clipped", false, 0, {250, 250, 250, 1}, {0, 0, kW, kH}, true, true},
      {"opaque fill", false, 0, {250, 10, 10, 255}, {4.2f, 5.8f, 30.5f, 20.5f}, true, true},
      {"pixels of every alpha, tinted and faded, own size", false, 255, {200, 120, 255, 170}, {6.6f, -3.2f, 24, 20}, false, false, true},
      {"pixels of every alpha, tinted, own size, clipped", false, 255, {90, 255, 160, 255}, {30.2f, 20.9f, 24, 20}, true, false, true},
      {"translucent picture, faded, stretched inside the clip", false, 140, {255, 255, 255, 180}, {14, 10, 40, 30}, true, false},
      {"pixels of every alpha, tinted, stretched over the edge and clipped", false, 255, {255, 200, 100, 230}, {-9.5f, 50.2f, 61, 47}, true, false, true},
      {"pixels of every alpha, shrunk and faded", false, 255, {255, 255, 255, 77}, {40, 33, 17, 11}, false, false, true},
      {"translucent picture, faded, stretched and cut by the clip", false, 140, {255, 255, 255, 120}, {20.5f, 20, 60, 40}, true, false, false, 1},
  };
  const SDL_Rect clip{12, 8, 50, 41};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mine = RenderDevice::CreateHeadless(kW, kH);
    auto sdl = RenderDevice::CreateHeadless(kW, kH);
    ASSERT_TRUE(mine && sdl);
    Background(*mine);
    Background(*sdl);
    if (c.clip) {
      mine->SetClip(clip);
      SDL_RenderSetClipRect(sdl->Renderer(), &clip);
    }
    if (c.fill) {
      mine->FillRect(c.dst, c.tint);
      SDL_SetRenderDrawBlendMode(sdl->Renderer(), SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(sdl->Renderer(), c.tint.r, c.tint.g, c.tint.b, c.tint.a);
      SDL_RenderFillRectF(sdl->Renderer(), &c.dst);
    } else {
      Bitmap pic = Picture(24, 20, c.uniform, c.alpha);
      if (c.manyAlphas)
        for (size_t i = 3; i < pic.rgba.size(); i += 4) pic.rgba[i] = static_cast<std::uint8_t>(i / 4 * 255 / (24 * 20 - 1));
      auto a = mine->MakeTexture(pic);
      auto b = sdl->MakeTexture(pic);
      EXPECT_EQ(a->uniform, c.uniform);
      EXPECT_EQ(a->opaque, c.alpha == 255 && !c.manyAlphas);
      const SDL_Rect src{0, 0, pic.width, pic.height};
      // Over four frames: from the third on, a stretched picture is drawn from the copy kept at its size.
      for (int frame = 0; frame < c.frames; ++frame) {
        mine->DrawTexture(*a, src, c.dst, 0, {0, 0}, false, false, c.tint);
        SDL_SetTextureBlendMode(b->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(b->texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(b->texture, c.tint.a);
        SDL_RenderCopyF(sdl->Renderer(), b->texture, &src, &c.dst);
        mine->EndFrame();
      }
    }
    const Bitmap got = mine->ReadPixels(), want = sdl->ReadPixels();
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    size_t differ = 0, first = got.rgba.size();
    for (size_t i = 0; i < got.rgba.size(); ++i)
      if (got.rgba[i] != want.rgba[i]) {
        ++differ;
        first = std::min(first, i);
      }
    EXPECT_EQ(differ, 0u) << "first at pixel " << first / 4 % kW << "," << first / 4 / kW;
  }
}

namespace {

// A frame of a small scene: a busy background, a stretched opaque picture, a faded dimmer, some
// translucent pictures, a clipped fill and triangles. `change` moves one step, chosen by `at`.
void DrawScene(RenderDevice& d, const std::vector<std::shared_ptr<DeviceTexture>>& pics, int at, float change) {
  d.BeginFrame(Rgba8{10, 20, 30, 255});
  const SDL_Rect src{0, 0, 24, 20};
  d.DrawTexture(*pics[0], src, SDL_FRect{-4, -4, kW + 8.f, kH + 8.f}, 0, {0, 0}, false, false, Rgba8{255, 255, 255, 255});
  for (int i = 0; i < 6; ++i) {
    const float dx = i == at ? change : 0;
    d.DrawTexture(*pics[1], src, SDL_FRect{5.f + i * 12 + dx, 8.f + i * 7, 30, 26}, 0, {0, 0}, false, false,
                  Rgba8{255, 255, 255, 200});
  }
  d.FillRect(SDL_FRect{0, 0, kW, kH}, Rgba8{0, 0, 0, 150});
  d.SetClip(SDL_Rect{10, 10, 60, 50});
  d.FillRect(SDL_FRect{0, at == 7 ? change : 0, 70, 30}, Rgba8{200, 100, 0, 90});
  d.ClearClip();
  const Rgba8 white{255, 255, 255, 255};
  d.DrawTriangles(pics[1].get(), {{20, 20, 0, 0, white}, {60, 25 + (at == 8 ? change : 0), 1, 0, white}, {30, 70, 0, 1, white}}, {});
  d.DrawTexture(*pics[1], src, SDL_FRect{40, 30, 24, 20}, 30, {12, 10}, false, false, white);
}

}  // namespace

TEST(DeviceDraw, AFrameRepeatingTheOneBeforeIsPutBackWithTheSamePixels) {
  auto replaying = RenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(replaying);
  const auto make = [](RenderDevice& d) {
    return std::vector<std::shared_ptr<DeviceTexture>>{d.MakeTexture(Picture(24, 20, false, 255)),
                                                       d.MakeTexture(Picture(24, 20, false, 140))};
  };
  const auto pics = make(*replaying);
  // Which step moves in each frame, and by how much: none, the same frame again, a change late, early,
  // in a clipped fill, in triangles, then back to the frames before.
  const std::vector<std::pair<int, float>> frames = {{-1, 0}, {-1, 0}, {-1, 0}, {5, 3}, {5, 3}, {0, 2},  {0, 2},
                                                     {7, 4},  {7, 4},  {8, 5},  {8, 5}, {-1, 0}, {-1, 0}, {3, 1}};
  for (size_t f = 0; f < frames.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f));
    DrawScene(*replaying, pics, frames[f].first, frames[f].second);
    const Bitmap got = replaying->ReadPixels();
    replaying->Present();
    replaying->EndFrame();
    // The same frame drawn on a device that has drawn nothing before.
    auto fresh = RenderDevice::CreateHeadless(kW, kH);
    DrawScene(*fresh, make(*fresh), frames[f].first, frames[f].second);
    const Bitmap want = fresh->ReadPixels();
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    EXPECT_TRUE(got.rgba == want.rgba);
  }
  // The short cut was taken: frames were put back from a copy, and the copy was taken more than once.
  EXPECT_GE(replaying->ReplayedFrames(), 6u);
  EXPECT_GE(replaying->Snapshots(), 2u);
}

TEST(DeviceDraw, TextsAtManySizesShareOneOpenFacePerFaceAndDrawAsIfOpenedAtTheirSize) {
  Fonts& fonts = Fonts::Instance();
  TextStyle st;
  st.fontSize = 31;
  st.outlineWidth = 2;
  const TextImage first = fonts.Render("Level cleared! 120", st);
  ASSERT_GT(first.image.width, 10);
  const size_t open = fonts.OpenFaceCount();
  // A popup growing in draws its texts at every size on the way.
  for (int size = 8; size <= 90; ++size) {
    st.fontSize = size;
    const TextImage t = fonts.Render("Level cleared! 120", st);
    EXPECT_GT(t.image.width, 0) << size;
  }
  st.fontSize = 31;
  st.fontStyle = FontStyle::Bold;
  fonts.Render("Level cleared! 120", st);
  EXPECT_LE(fonts.OpenFaceCount(), open + 2);  // the bold face and its outline, not one per size
  st.fontStyle = FontStyle::Normal;
  const TextImage again = fonts.Render("Level cleared! 120", st);
  EXPECT_EQ(again.image.width, first.image.width);
  EXPECT_EQ(again.image.height, first.image.height);
  EXPECT_TRUE(again.image.rgba == first.image.rgba);
}

TEST(DeviceDraw, APictureGrownFarPastTheScreenStretchesOnlyWhatShows) {
  // A translucent picture 60 times its size, mostly off the screen: drawn from the texels under the
  // screen only, it lands within a few levels of SDL's stretch of the whole.
  auto mine = RenderDevice::CreateHeadless(kW, kH);
  auto sdl = RenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(mine && sdl);
  Background(*mine);
  Background(*sdl);
  const Bitmap pic = Picture(24, 20, false, 170);
  auto a = mine->MakeTexture(pic);
  auto b = sdl->MakeTexture(pic);
  const SDL_Rect src{0, 0, 24, 20};
  const SDL_FRect dst{-700.5f, -300.25f, 24 * 60.f, 20 * 60.f};
  const Rgba8 tint{255, 255, 255, 230};
  mine->DrawTexture(*a, src, dst, 0, {0, 0}, false, false, tint);
  SDL_SetTextureAlphaMod(b->texture, tint.a);
  SDL_RenderCopyF(sdl->Renderer(), b->texture, &src, &dst);
  const Bitmap got = mine->ReadPixels(), want = sdl->ReadPixels();
  ASSERT_EQ(got.rgba.size(), want.rgba.size());
  int worst = 0;
  for (size_t i = 0; i < got.rgba.size(); ++i) worst = std::max(worst, std::abs(got.rgba[i] - want.rgba[i]));
  EXPECT_LE(worst, 12) << "worst";
  auto bare = RenderDevice::CreateHeadless(kW, kH);
  Background(*bare);
  EXPECT_FALSE(got.rgba == bare->ReadPixels().rgba);  // the picture was drawn
}

namespace {

// One thing drawn in a frame of a busy scene, and how it moves between frames.
constexpr int kSceneW = 300, kSceneH = 220;

struct Thing {
  enum Kind { Copy, Stretched, Turned, Mirrored, Fill, Triangles } kind;
  int picture;
  SDL_FRect at;
  Rgba8 tint;
  bool clipped;
};

void DrawThings(RenderDevice& d, const std::vector<std::shared_ptr<DeviceTexture>>& pics, const std::vector<Thing>& things) {
  d.BeginFrame(Rgba8{30, 60, 90, 255});
  const SDL_Rect src{0, 0, 24, 20};
  d.DrawTexture(*pics[0], src, SDL_FRect{0, 0, kSceneW, kSceneH}, 0, {0, 0}, false, false, Rgba8{255, 255, 255, 255});
  for (const Thing& t : things) {
    if (t.clipped) d.SetClip(SDL_Rect{28, 16, 210, 150});
    const DeviceTexture& pic = *pics[static_cast<size_t>(t.picture)];
    switch (t.kind) {
      case Thing::Copy: d.DrawTexture(pic, src, SDL_FRect{t.at.x, t.at.y, 24, 20}, 0, {0, 0}, false, false, t.tint); break;
      case Thing::Stretched: d.DrawTexture(pic, src, t.at, 0, {0, 0}, false, false, t.tint); break;
      case Thing::Turned: d.DrawTexture(pic, src, t.at, 25 + t.at.x, {t.at.w / 2, t.at.h / 2}, false, false, t.tint); break;
      case Thing::Mirrored: d.DrawTexture(pic, src, t.at, 0, {0, 0}, true, false, t.tint); break;
      case Thing::Fill: d.FillRect(t.at, t.tint); break;
      case Thing::Triangles:
        d.DrawTriangles(&pic, {{t.at.x, t.at.y, 0, 0, t.tint}, {t.at.x + t.at.w, t.at.y + 3, 1, 0, t.tint},
                               {t.at.x + 4, t.at.y + t.at.h, 0, 1, t.tint}}, {});
        break;
    }
    d.ClearClip();
  }
}

}  // namespace

TEST(DeviceDraw, AFrameDrawnOnlyWhereItChangedHasThePixelsOfTheWholeFrame) {
  // Some things of a busy scene move, grow, fade, come or go at every frame, as pieces fall and
  // effects play; the device draws such a frame only around the changes. A device that draws every
  // frame whole gives the pixels it must have.
  auto patched = RenderDevice::CreateHeadless(kSceneW, kSceneH);
  auto whole = RenderDevice::CreateHeadless(kSceneW, kSceneH);
  ASSERT_TRUE(patched && whole);
  whole->SetReplay(false);
  const auto make = [](RenderDevice& d) {
    return std::vector<std::shared_ptr<DeviceTexture>>{d.MakeTexture(Picture(24, 20, false, 255)),
                                                       d.MakeTexture(Picture(24, 20, false, 140)),
                                                       d.MakeTexture(Picture(24, 20, true, 255)),
                                                       // not kept stretched: drawn stretched at every frame
                                                       d.MakeTexture(Picture(24, 20, false, 170), false)};
  };
  const auto patchedPics = make(*patched), wholePics = make(*whole);
  std::mt19937 rng(21);
  const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const auto fresh = [&]() {
    Thing t{static_cast<Thing::Kind>(pick(6)), pick(4),
            SDL_FRect{pick(kSceneW + 20) - 20 + pick(10) / 10.f, pick(kSceneH + 20) - 20 + pick(10) / 4.f, 8.f + pick(50), 6.f + pick(40)},
            Rgba8{255, 255, 255, 255}, pick(4) == 0};
    if (pick(3) == 0) t.tint = Rgba8{static_cast<std::uint8_t>(pick(256)), 255, static_cast<std::uint8_t>(pick(256)),
                                     static_cast<std::uint8_t>(1 + pick(255))};
    if (t.kind == Thing::Fill) t.tint.a = static_cast<std::uint8_t>(pick(2) ? 255 : 1 + pick(254));
    return t;
  };
  std::vector<Thing> things;
  for (int i = 0; i < 40; ++i) things.push_back(fresh());
  for (int frame = 0; frame < 120; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    DrawThings(*patched, patchedPics, things);
    DrawThings(*whole, wholePics, things);
    const Bitmap got = patched->ReadPixels(), want = whole->ReadPixels();
    patched->Present();
    patched->EndFrame();
    whole->Present();
    whole->EndFrame();
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    size_t differ = 0, first = got.rgba.size();
    for (size_t i = 0; i < got.rgba.size(); ++i)
      if (got.rgba[i] != want.rgba[i]) {
        ++differ;
        first = std::min(first, i);
      }
    ASSERT_EQ(differ, 0u) << "first at pixel " << first / 4 % kSceneW << "," << first / 4 / kSceneW;
    // The next frame: one to three things move by a fraction of a pixel or a few, grow or fade; now
    // and then one goes or a new one comes; every tenth frame nothing changes.
    if (frame % 10 == 9) continue;
    for (int n = 1 + pick(3); n > 0; --n) {
      Thing& t = things[static_cast<size_t>(pick(static_cast<int>(things.size())))];
      switch (pick(4)) {
        case 0: t.at.y += 0.5f + pick(6); break;
        case 1: t.at.x += pick(5) - 2 + 0.25f; break;
        case 2: t.at.w += 1.5f; t.at.h += 1; break;
        default: t.tint.a = static_cast<std::uint8_t>(std::max(1, t.tint.a - 20)); break;
      }
    }
    if (pick(5) == 0) things.erase(things.begin() + pick(static_cast<int>(things.size())));
    if (pick(5) == 0) things.insert(things.begin() + pick(static_cast<int>(things.size()) + 1), fresh());
  }
  EXPECT_GE(patched->PatchedFrames(), 80u);  // the short cut was taken
  EXPECT_EQ(whole->PatchedFrames() + whole->ReplayedFrames(), 0u);
}

TEST(DeviceDraw, AChangeAtTheEdgeOfAnOpaquePictureIsDrawnWithWhatLiesBesideIt) {
  // Steps under an opaque picture are not drawn again where it covers all that changed; just beside
  // its edge they are, or a translucent step drawn over both would be blended twice.
  auto patched = RenderDevice::CreateHeadless(kW, kH);
  auto whole = RenderDevice::CreateHeadless(kW, kH);
  ASSERT_TRUE(patched && whole);
  whole->SetReplay(false);
  const auto patchedPic = patched->MakeTexture(Picture(24, 20, false, 255));
  const auto wholePic = whole->MakeTexture(Picture(24, 20, false, 255));
  const auto draw = [](RenderDevice& d, const DeviceTexture& pic, int frame) {
    d.BeginFrame(Rgba8{30, 60, 90, 255});
    d.FillRect(SDL_FRect{0, 0, kW, kH}, Rgba8{200, 40, 40, 255});
    d.DrawTexture(pic, SDL_Rect{0, 0, 24, 20}, SDL_FRect{10, 10, 24, 20}, 0, {0, 0}, false, false, Rgba8{255, 255, 255, 255});
    d.FillRect(SDL_FRect{9, 12, 1, 1}, Rgba8{0, 255, 0, 128});  // the same at every frame, beside the picture
    d.FillRect(SDL_FRect{10, 12, 1, 1}, Rgba8{static_cast<std::uint8_t>(frame * 40), 0, 255, 128});  // on it, changing
  };
  for (int frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    draw(*patched, *patchedPic, frame);
    draw(*whole, *wholePic, frame);
    EXPECT_TRUE(patched->ReadPixels().rgba == whole->ReadPixels().rgba);
    patched->EndFrame();
    whole->EndFrame();
  }
  EXPECT_GE(patched->PatchedFrames(), 3u);
}

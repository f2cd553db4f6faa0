// The headless device stands in for a window: what it draws must be what a window shows, down to
// the bytes of a screenshot. A window's framebuffer has no alpha channel, so a screenshot is opaque
// however many translucent layers were blended into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

using namespace zoble::engine;

namespace {

constexpr int kW = 64, kH = 48;

Bitmap Translucent(std::uint8_t alpha) {
  Bitmap b;
  b.width = 16;
  b.height = 16;
  b.rgba.resize(16 * 16 * 4);
  for (size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = static_cast<std::uint8_t>(i * 3);
    b.rgba[i + 1] = 120;
    b.rgba[i + 2] = static_cast<std::uint8_t>(255 - i);
    b.rgba[i + 3] = alpha;
  }
  return b;
}

}  // namespace

TEST(HeadlessScreen, StaysOpaqueUnderTranslucentLayersAsAWindowDoes) {
  // Each kind of blended drawing, layered several times over the same pixels: SDL's blender rounds
  // the alpha it would store a little under opaque, and layers make it drift further.
  struct Layer {
    std::string name;
    std::uint8_t pictureAlpha;
    Rgba8 tint;
    bool fill;
  };
  const std::vector<Layer> layers = {
      {"half-transparent picture", 128, {255, 255, 255, 255}, false},
      {"nearly opaque picture", 250, {255, 255, 255, 255}, false},
      {"opaque picture faded by its tint", 255, {255, 200, 100, 90}, false},
      {"translucent picture faded again", 60, {255, 255, 255, 200}, false},
      {"blended fill", 255, {30, 60, 200, 140}, true},
  };
  auto d = RenderDevice::CreateHeadless(kW, kH);
  ASSERT_NE(d, nullptr);
  for (int frame = 0; frame < 2; ++frame) {
    d->BeginFrame({40, 40, 60, 255});
    std::vector<std::shared_ptr<DeviceTexture>> keep;
    for (int pass = 0; pass < 3; ++pass)
      for (const Layer& l : layers) {
        const SDL_FRect dst{2.5f + pass * 3, 1.5f + pass * 2, 50.3f, 40.7f};
        if (l.fill) {
          d->FillRect(dst, l.tint);
          continue;
        }
        keep.push_back(d->MakeTexture(Translucent(l.pictureAlpha)));
        d->DrawTexture(*keep.back(), SDL_Rect{0, 0, 16, 16}, dst, pass * 20.0, {25, 20}, false, false, l.tint);
      }
    const Bitmap shot = d->ReadPixels();
    ASSERT_EQ(shot.rgba.size(), static_cast<size_t>(kW) * kH * 4);
    size_t translucent = 0, firstAt = 0;
    for (size_t i = 3; i < shot.rgba.size(); i += 4)
      if (shot.rgba[i] != 255 && translucent++ == 0) firstAt = i / 4;
    EXPECT_EQ(translucent, 0u) << "frame " << frame << ", first at " << firstAt % kW << "," << firstAt / kW;
    // The layers were drawn: the middle is no longer the clear colour.
    const size_t mid = (static_cast<size_t>(kH / 2) * kW + kW / 2) * 4;
    EXPECT_NE(shot.rgba[mid + 2], 60) << "frame " << frame;
    d->Present();
    d->EndFrame();
  }
}

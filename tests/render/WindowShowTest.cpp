// The software renderer's canvas on a window: drawn at the canvas's size and put on the window by the
// device, stretched when the window is of another size, and brought up to date only where the canvas
// changed. Played on a virtual display: each test runs itself again under xvfb-run, and there draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "support/Harness.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/sdl/SdlPlatform.h"

using namespace zoble::engine;

namespace {

constexpr int kW = 180, kH = 320;  // the canvas

// True in the run on the virtual display; otherwise runs this test there and checks that it passed.
bool OnDisplay(const std::string& test) {
  if (std::getenv("ZOBLE_WINDOW_ON_DISPLAY")) return true;
  std::FILE* which = popen("command -v xvfb-run 2>/dev/null", "r");
  char buf[256] = {};
  const bool found = which && std::fgets(buf, sizeof buf, which) != nullptr;
  if (which) pclose(which);
  if (!found) {
    if (std::getenv("ZOBLE_NO_SKIP")) ADD_FAILURE() << "xvfb-run is not installed";
    else [] { GTEST_SKIP() << "xvfb-run is not installed"; }();
    return false;
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string leaks = std::string("LSAN_OPTIONS=suppressions=") + ZOBLE_SOURCE_DIR + "/tests/engine/window-leaks.supp";
  const std::string cmd = "env -u ZOBLE_RENDERER ZOBLE_WINDOW_ON_DISPLAY=1 SDL_AUDIODRIVER=dummy " + leaks +
                          " xvfb-run -a -s '-screen 0 1024x768x24' " + self + " --gtest_filter=" + test + " 2>&1";
  std::FILE* run = popen(cmd.c_str(), "r");
  if (!run) {
    ADD_FAILURE() << "cannot run " << cmd;
    return false;
  }
  std::string out;
  while (std::fgets(buf, sizeof buf, run)) out += buf;
  EXPECT_EQ(pclose(run), 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  return false;
}

std::unique_ptr<RenderDevice> Window(int w, int h) {
  auto d = RenderDevice::CreateWindowed("window test", w, h, kW, kH, RendererChoice::Software);
  SDL_PumpEvents();
  return d;
}

// A picture with something in every pixel: a gradient, half translucent.
Bitmap Gradient(int w, int h) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &b.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / w);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      p[2] = static_cast<std::uint8_t>((x + y) * 3);
      p[3] = x < w / 2 ? 255 : 160;
    }
  return b;
}

// Frame `k` of a scene where a little moves at each frame, now and then nothing, and once the whole.
void DrawFrame(RenderDevice& d, int k) {
  static const Bitmap picture = Gradient(40, 40);
  const auto tex = d.MakeTexture(picture);
  d.BeginFrame(k == 5 ? Rgba8{90, 20, 20, 255} : Rgba8{20, 30, 90, 255});
  d.FillRect(SDL_FRect{0, 0, kW, 60}, Rgba8{200, 200, 60, 255});
  const SDL_Rect all{0, 0, 40, 40};
  d.DrawTexture(*tex, all, SDL_FRect{10, 80, 40, 40}, 0, {0, 0}, false, false, Rgba8{255, 255, 255, 255});
  const int moved = k == 3 ? 2 : k;  // frame 3 repeats frame 2
  d.DrawTexture(*tex, all, SDL_FRect{60.f + 9 * moved, 140, 63, 63}, 0, {0, 0}, false, false, Rgba8{255, 255, 255, 255});
  d.FillRect(SDL_FRect{5.f + 13 * moved, 290, 11, 11}, Rgba8{250, 250, 250, 255});
  d.FillRect(SDL_FRect{20, 20 + 2.f * moved, 140, 30}, Rgba8{0, 0, 0, 120});
  d.Present();
  d.EndFrame();
}

Rgba8 At(SDL_Surface* s, int x, int y) {
  Uint32 p = 0;
  SDL_LockSurface(s);
  std::memcpy(&p, static_cast<std::uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * 4, 4);
  SDL_UnlockSurface(s);
  Rgba8 c{};
  SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace

// Frame after frame, a window shows what a window opened for the last frame alone shows: nothing
// that changed is left out where only the changed parts went on the window. At the canvas's size
// that is the canvas's own pixels, as headless draws them.
TEST(CanvasOnAWindow, ShowsEachFrameAsAWindowDrawingItAloneWouldAtEverySize) {
  if (!OnDisplay("CanvasOnAWindow.ShowsEachFrameAsAWindowDrawingItAloneWouldAtEverySize")) return;
  zoble::test::Harness h;
  for (const auto& [w, h2] : {std::pair{kW, kH}, {135, 240}, {101, 180}, {200, 240}, {300, 500}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h2));
    auto playing = Window(w, h2);
    ASSERT_NE(playing, nullptr);
    ASSERT_TRUE(playing->ShowsCanvasOnWindow());
    for (int k = 0; k < 8; ++k) {
      DrawFrame(*playing, k);
      auto fresh = Window(w, h2);
      ASSERT_NE(fresh, nullptr);
      DrawFrame(*fresh, k);
      const Bitmap got = playing->ReadPixels(), want = fresh->ReadPixels();
      ASSERT_GT(got.width, 0);
      EXPECT_EQ(got.width, want.width);
      EXPECT_EQ(got.height, want.height);
      EXPECT_TRUE(got.rgba == want.rgba) << "frame " << k;
      if (w == kW) {
        auto headless = RenderDevice::CreateHeadless(kW, kH);
        DrawFrame(*headless, k);
        EXPECT_TRUE(got.rgba == headless->ReadPixels().rgba) << "frame " << k;
      }
    }
    EXPECT_GT(playing->ReplayedFrames() + playing->PatchedFrames(), 0u);
  }
}

// Resized while it runs, smaller, of another shape (letter-boxed, the bars black) and larger than the
// canvas, the window shows the canvas whole at its new size, also when the canvas did not change.
TEST(CanvasOnAWindow, AResizedWindowShowsTheWholeCanvasAtItsNewSize) {
  if (!OnDisplay("CanvasOnAWindow.AResizedWindowShowsTheWholeCanvasAtItsNewSize")) return;
  zoble::test::Harness h;
  auto playing = Window(135, 240);
  ASSERT_NE(playing, nullptr);
  DrawFrame(*playing, 0);
  DrawFrame(*playing, 1);
  struct Case {
    int w, h;
    int barX, barY;  // a window pixel in a bar, or -1 when there are none
    int viewW, viewH;
  };
  for (const Case& c : {Case{200, 240, 10, 120, 135, 240}, Case{90, 300, 45, 10, 90, 160}, Case{360, 640, -1, -1, 360, 640},
                        Case{500, 700, 5, 350, 393, 700}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    SDL_SetWindowSize(playing->Window(), c.w, c.h);
    SDL_PumpEvents();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(playing->Window(), &ww, &wh);
    ASSERT_EQ(ww, c.w);
    ASSERT_EQ(wh, c.h);
    DrawFrame(*playing, 1);  // the same frame as before: the canvas itself is not drawn again
    auto fresh = Window(c.w, c.h);
    DrawFrame(*fresh, 1);
    const Bitmap got = playing->ReadPixels(), want = fresh->ReadPixels();
    EXPECT_EQ(got.width, c.viewW);
    EXPECT_EQ(got.height, c.viewH);
    EXPECT_TRUE(got.rgba == want.rgba);
    if (c.barX >= 0) {
      const Rgba8 bar = At(SDL_GetWindowSurface(playing->Window()), c.barX, c.barY);
      EXPECT_EQ(bar.r + bar.g + bar.b, 0);
    }
    DrawFrame(*playing, 2);
    auto next = Window(c.w, c.h);
    DrawFrame(*next, 2);
    EXPECT_TRUE(playing->ReadPixels().rgba == next->ReadPixels().rgba);
  }
}

// A pointer on a window that shows the canvas stretched lands where the canvas shows under it.
TEST(CanvasOnAWindow, PointerPositionsAreMappedOntoTheCanvasThroughTheLetterBox) {
  if (!OnDisplay("CanvasOnAWindow.PointerPositionsAreMappedOntoTheCanvasThroughTheLetterBox")) return;
  zoble::test::Harness h;
  auto device = Window(135, 240);
  ASSERT_NE(device, nullptr);
  SDL_Window* window = device->Window();
  h.engine().SetPlatform(std::make_unique<SdlPlatform>(window, kW, kH, device->ShowsCanvasOnWindow()));
  struct Case {
    int w, h, x, y;
    float cx, cy;  // on the canvas, y up
  };
  for (const Case& c : {Case{135, 240, 67, 120, 89, 160}, Case{135, 240, 0, 0, 0, 320}, Case{135, 240, 134, 239, 178, 2},
                        Case{200, 240, 32 + 67, 120, 89, 160}, Case{kW, kH, 17, 33, 17, 287}, Case{360, 640, 100, 100, 50, 270}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.x) + "," + std::to_string(c.y));
    SDL_SetWindowSize(window, c.w, c.h);
    SDL_PumpEvents();
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = c.x;
    e.button.y = c.y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    h.Step(1);
    EXPECT_FLOAT_EQ(Input::mousePosition().x, c.cx);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, c.cy);
  }
}

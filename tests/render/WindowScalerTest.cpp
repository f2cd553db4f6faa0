// The stretch of the canvas onto a window of another size: any part of the output made alone is what
// the whole gives there, a change of the canvas reaches no output pixel outside what Covering names,
// and one colour stays that colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/WindowScaler.h"

using namespace zoble::engine;

namespace {

struct Canvas {
  int w, h;
  std::vector<std::uint32_t> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_) {
    std::uint32_t s = 12345;
    for (auto& p : px) p = s = s * 1664525u + 1013904223u;
  }
};

std::vector<std::uint32_t> Whole(WindowScaler& s, const Canvas& c) {
  std::vector<std::uint32_t> out(static_cast<size_t>(s.OutWidth()) * s.OutHeight());
  s.Scale(c.px.data(), c.w * 4, out.data(), s.OutWidth() * 4, SDL_Rect{0, 0, s.OutWidth(), s.OutHeight()});
  return out;
}

// Canvas 180 x 320 onto windows smaller (down to a third, where pixels are mixed one by one), of an
// odd size, and larger.
const std::pair<int, int> kOutputs[] = {{135, 240}, {101, 180}, {61, 108}, {162, 288}, {179, 318}, {400, 711}};

}  // namespace

TEST(WindowScaler, APartMadeAloneIsWhatTheWholeGivesThere) {
  const Canvas c(180, 320);
  for (const auto& [ow, oh] : kOutputs) {
    SCOPED_TRACE(std::to_string(ow) + "x" + std::to_string(oh));
    WindowScaler s;
    s.Resize(c.w, c.h, ow, oh);
    const std::vector<std::uint32_t> whole = Whole(s, c);
    // Parts at every alignment, of widths from one pixel up, at the edges and inside.
    for (const SDL_Rect part : {SDL_Rect{0, 0, 1, 1}, SDL_Rect{1, 2, 3, 5}, SDL_Rect{2, 7, 7, 9}, SDL_Rect{3, 1, 13, 4},
                                SDL_Rect{ow - 5, oh - 3, 5, 3}, SDL_Rect{ow / 3, oh / 2, ow / 2, 17}, SDL_Rect{0, 0, ow, 1},
                                SDL_Rect{ow - 1, 0, 1, oh}, SDL_Rect{5, 5, ow - 9, oh - 10}}) {
      std::vector<std::uint32_t> alone(static_cast<size_t>(part.w) * part.h, 0xDEADBEEFu);
      s.Scale(c.px.data(), c.w * 4, alone.data(), part.w * 4, part);
      for (int y = 0; y < part.h; ++y)
        for (int x = 0; x < part.w; ++x)
          ASSERT_EQ(alone[static_cast<size_t>(y) * part.w + x], whole[static_cast<size_t>(part.y + y) * ow + part.x + x])
              << "part " << part.x << "," << part.y << " " << part.w << "x" << part.h << " at " << x << "," << y;
    }
  }
}

TEST(WindowScaler, ACanvasChangeReachesOnlyTheOutputPixelsCoveringNames) {
  for (const auto& [ow, oh] : kOutputs) {
    SCOPED_TRACE(std::to_string(ow) + "x" + std::to_string(oh));
    for (const SDL_Rect changed : {SDL_Rect{0, 0, 1, 1}, SDL_Rect{179, 319, 1, 1}, SDL_Rect{50, 60, 1, 1}, SDL_Rect{10, 200, 37, 3},
                                   SDL_Rect{0, 100, 180, 1}, SDL_Rect{91, 0, 2, 320}}) {
      Canvas c(180, 320);
      WindowScaler s;
      s.Resize(c.w, c.h, ow, oh);
      const std::vector<std::uint32_t> before = Whole(s, c);
      for (int y = changed.y; y < changed.y + changed.h; ++y)
        for (int x = changed.x; x < changed.x + changed.w; ++x) c.px[static_cast<size_t>(y) * c.w + x] ^= 0x00FFFFFFu;
      const std::vector<std::uint32_t> after = Whole(s, c);
      const SDL_Rect cover = s.Covering(changed);
      int differing = 0;
      for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
          if (before[static_cast<size_t>(y) * ow + x] == after[static_cast<size_t>(y) * ow + x]) continue;
          ++differing;
          const SDL_Point p{x, y};
          ASSERT_TRUE(SDL_PointInRect(&p, &cover)) << "output " << x << "," << y << " changed outside " << cover.x << ","
                                                  << cover.y << " " << cover.w << "x" << cover.h;
        }
      // A whole row or column of the canvas shows in a window no smaller than half of it; a single
      // pixel may fall between samples, and so may a line in a smaller window.
      if ((changed.w == 180 || changed.h == 320) && 2 * ow >= 180) {
        EXPECT_GT(differing, 0);
      }
    }
  }
}

TEST(WindowScaler, OneColourStaysThatColour) {
  Canvas c(180, 320);
  for (auto& p : c.px) p = 0xFF7F01FEu;
  for (const auto& [ow, oh] : kOutputs) {
    WindowScaler s;
    s.Resize(c.w, c.h, ow, oh);
    for (std::uint32_t p : Whole(s, c)) ASSERT_EQ(p, 0xFF7F01FEu) << ow << "x" << oh;
  }
}

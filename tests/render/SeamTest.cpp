// The pieces of a sliced picture meet without a gap or an overlap on the output's pixels, in a window
// smaller than the canvas too, where the software output truncates each rectangle's place and size.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/DrawHelpers.h"

namespace zoble::engine {
namespace {

// What the software output makes of a drawing-unit rectangle: place and size each scaled and truncated.
struct Span {
  int from, size;
};
Span Truncated(float x, float w, float s) { return {static_cast<int>(x * s), static_cast<int>(w * s)}; }

TEST(Seams, SlicedPiecesMeetOnTheOutputsPixelsAtEveryWindowScale) {
  // Window scales of the canvas: at its own size, a 1920 x 1080 screen's window, a laptop's, a tall one.
  for (float s : {1.f, 970.f / 1280.f, 0.6f, 0.5625f, 1.35f}) {
    for (bool truncating : {true, false}) {
      SCOPED_TRACE(testing::Message() << "scale " << s << (truncating ? " software" : " accelerated"));
      // A row of pieces on fractional edges, as a scaled panel's slice edges fall.
      std::vector<float> edges;
      for (float x = 37.3f; x < 700; x += 25.77f) edges.push_back(x);
      std::vector<Span> spans;
      Span rows{};
      for (size_t i = 0; i + 1 < edges.size(); ++i) {
        DeviceQuad q{{{edges[i], 600.4f}, {edges[i], 520.2f}, {edges[i + 1], 520.2f}, {edges[i + 1], 600.4f}}};
        SnapToOutputPixels(q, {s, s}, truncating);
        const float x = std::min(q.p[0].x, q.p[2].x), w = std::fabs(q.p[2].x - q.p[0].x);
        if (truncating) {
          spans.push_back(Truncated(x, w, s));
        } else {
          // A float output draws where the edges are: each on a whole output pixel.
          EXPECT_NEAR(x * s, std::round(x * s), 1e-3f);
          EXPECT_NEAR((x + w) * s, std::round((x + w) * s), 1e-3f);
          spans.push_back({static_cast<int>(std::lround(x * s)), static_cast<int>(std::lround(w * s))});
        }
        // Every piece of the row covers the same output rows.
        const float y = std::min(q.p[0].y, q.p[1].y), h = std::fabs(q.p[1].y - q.p[0].y);
        const Span r = Truncated(y, h, s);
        if (i == 0) rows = r;
        EXPECT_EQ(r.from, rows.from);
        EXPECT_EQ(r.size, rows.size);
      }
      for (size_t i = 0; i + 1 < spans.size(); ++i)
        EXPECT_EQ(spans[i].from + spans[i].size, spans[i + 1].from) << "between pieces " << i << " and " << i + 1;
    }
  }
}

}  // namespace
}  // namespace zoble::engine

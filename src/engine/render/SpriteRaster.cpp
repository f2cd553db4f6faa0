/*
 * Turns a sprite description into RGBA bytes by measuring, for each pixel centre, a signed
 * distance to each shape (negative inside) and turning it into coverage. RasteriseSpriteRows
 * prepares the layers once, then blends them back to front into premultiplied floats, one band of
 * rows at a time, and hands each band out as straight-alpha bytes. Text layers go by a glyph mask
 * instead of a distance. RasteriseSprite collects the same rows into one bitmap, and a description
 * with a ready picture skips the drawing altogether.
 */
#include "engine/render/SpriteRaster.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zoble::engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct V2 {
  float x, y;
};
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(Dot(a, a)); }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// std::lround of a channel value (0 and up): halves away from zero, to the same byte, without the call.
// v - i is exact, as v and its whole part are within a factor of two of each other.
inline std::uint8_t RoundByte(float v) {
  const int i = static_cast<int>(v);
  return static_cast<std::uint8_t>(i + (v - static_cast<float>(i) >= 0.5f ? 1 : 0));
}
// Eases from 0 at e0 to 1 at e1, flat at both ends. The edges must differ, which holds for the
// shadow because it is drawn only with a positive blur.
inline float Smooth(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// Measures to a box shrunk by the corner radius, then takes the radius off again, which rounds the
// corners. The radius is capped at half the shorter side. For a 20 x 10 box without rounding, (13,
// 0) gives 3 and the centre gives -5.
float SdBox(V2 p, float hw, float hh, float r) {
  r = std::min(r, std::min(hw, hh));
  float qx = std::fabs(p.x) - (hw - r), qy = std::fabs(p.y) - (hh - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float SdEllipse(V2 p, float rx, float ry) {
  // An ellipse without area reports a huge distance, so it gets no coverage.
  if (rx <= 0 || ry <= 0) return 1e9f;
  if (std::fabs(rx - ry) < 1e-3f) return Len(p) - rx;
  float k0 = std::sqrt((p.x / rx) * (p.x / rx) + (p.y / ry) * (p.y / ry));
  float k1 = std::sqrt((p.x / (rx * rx)) * (p.x / (rx * rx)) + (p.y / (ry * ry)) * (p.y / (ry * ry)));
  // Near the centre the quotient below would divide by almost zero; the shorter radius is the
  // depth there.
  if (k1 < 1e-6f) return -std::min(rx, ry);
  // Scales the ellipse equation by its gradient. That is exact on the axes and otherwise an
  // estimate that is best close to the rim. With radii 20 and 10, (30, 0) gives k0 1.5 and k1
  // 0.075, hence 10.
  return k0 * (k0 - 1) / k1;
}

float SdPolygon(V2 p, const std::vector<V2>& v) {
  if (v.size() < 3) return 1e9f;
  float d = Dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    V2 e = v[j] - v[i];
    V2 w = p - v[i];
    float ee = Dot(e, e);
    // Clamping keeps the nearest point on the edge itself, and a zero-length edge from a repeated
    // vertex counts as a point instead of dividing by zero.
    float t = ee > 0 ? Clamp01(Dot(w, e) / ee) : 0;
    V2 b{w.x - e.x * t, w.y - e.y * t};
    d = std::min(d, Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Flips the sign for each edge that a horizontal ray from p crosses, so an odd count ends up
    // negative, meaning inside. The winding direction doesn't matter, and a path that overlaps
    // itself is filled by the even-odd rule.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

/// A layer prepared for per-pixel evaluation: its vertex list (if any) and its inverse rotation.
struct Prepared {
  // Borrowed from the description's layer list, which must stay unchanged while this is in use.
  const ShapeLayer* L;
  std::vector<V2> verts;
  float cosR = 1, sinR = 0;
  Bitmap mask;  // Text layers
  float reach = 0;  // how far from the centre any effect can reach
  V2 lo{0, 0}, hi{0, 0};  // the box around the vertices, in the layer's own turned frame
};

// Whether a point lies so far outside the box around a polygon's vertices that its distance to the
// polygon, as SdPolygon works it out, is surely above `d`. SdPolygon's distance is a true one and the
// polygon lies in the box; the pixel of margin covers the rounding of both.
inline bool SurelyFartherThan(const Prepared& P, V2 q, float d) {
  // The gap to the box along each axis, 0 where the point lies within its span. q must already be
  // in the layer's turned frame, like lo and hi.
  const float dx = std::max(std::max(P.lo.x - q.x, q.x - P.hi.x), 0.f);
  const float dy = std::max(std::max(P.lo.y - q.y, q.y - P.hi.y), 0.f);
  const float m = d + 1;
  return dx > m || dy > m || dx * dx + dy * dy > m * m;
}

std::vector<V2> RegularVerts(float r, int n, float innerRatio, bool star) {
  std::vector<V2> v;
  int count = star ? n * 2 : n;
  for (int i = 0; i < count; ++i) {
    // Starts at -90 degrees, which is up because y grows downwards. A star of 5 tips gets 10
    // vertices 36 degrees apart, with the odd ones pulled in to the inner radius.
    float a = -kPi / 2 + i * 2 * kPi / count;
    float rr = (star && (i % 2 == 1)) ? r * innerRatio : r;
    v.push_back({rr * std::cos(a), rr * std::sin(a)});
  }
  return v;
}

std::vector<V2> LeafVerts(float w, float h) {
  std::vector<V2> v;
  const int n = 48;
  for (int i = 0; i < n; ++i) {
    float t = 2 * kPi * i / n;
    // The sine product peaks at about 0.7698, so the division makes the widest point exactly reach
    // w / 2. The width falls to zero at t = 0, which is the tip at the top.
    float x = std::sin(t) * std::sin(t / 2) / 0.7698f;
    float y = -std::cos(t);
    v.push_back({x * w / 2, y * h / 2});
  }
  return v;
}

std::vector<V2> ArrowVerts(float w, float h) {
  // sw is half the shaft's width, so a 100 wide arrow has a 44 wide shaft.
  float sw = w * 0.22f, headTop = h * 0.05f;
  return {{-sw, -h / 2}, {sw, -h / 2}, {sw, headTop}, {w / 2, headTop}, {0, h / 2}, {-w / 2, headTop}, {-sw, headTop}};
}

float Distance(const Prepared& P, V2 q) {
  const ShapeLayer& L = *P.L;
  switch (L.kind) {
    case ShapeKind::Rect: return SdBox(q, L.w / 2, L.h / 2, L.radius);
    case ShapeKind::Ellipse: return SdEllipse(q, L.w / 2, L.h / 2);
    case ShapeKind::Ring: {
      float t = L.inner;
      // Folds the distance around the band's middle line, which lies t / 2 inside the outer edge.
      // With an outer radius of 20 and t 4, the line is at 18, and radii 16 and 20 both give 0.
      return std::fabs(SdEllipse(q, L.w / 2 - t / 2, L.h / 2 - t / 2)) - t / 2;
    }
    case ShapeKind::Crescent: {
      float a = SdEllipse(q, L.w / 2, L.h / 2);
      float b = SdEllipse({q.x - L.inner * L.w, q.y - L.inner * L.h}, L.w / 2, L.h / 2);
      // The larger of the two keeps only points inside the first ellipse and outside the shifted
      // one.
      return std::max(a, -b);
    }
    case ShapeKind::Cross: {
      // Half the bar's thickness: a size of 40 with a share of 0.3 gives 6, so bars 12 thick. The
      // smaller distance then joins the two bars.
      float bar = L.inner * std::min(L.w, L.h) / 2;
      return std::min(SdBox(q, L.w / 2, bar, 0), SdBox(q, bar, L.h / 2, 0));
    }
    case ShapeKind::Text: return 1e9f;
    default: return SdPolygon(q, P.verts);
  }
}

// A band of rows of the sprite being drawn: rows y0 .. y0 + h - 1.
struct Accum {
  std::vector<float> px;  // premultiplied RGBA floats
  int w, h;
  int y0 = 0;
  // Source-over blending on premultiplied values. y is a row of the whole sprite, not of the band,
  // and nothing is checked here, so callers must keep x and y within the band.
  void Over(int x, int y, Rgba8 c, float cov) {
    const float* unit = UnitTable();
    float a = unit[c.a] * cov;
    if (a <= 0) return;
    float* d = &px[(static_cast<size_t>(y - y0) * w + x) * 4];
    float k = 1 - a;
    d[0] = unit[c.r] * a + d[0] * k;
    d[1] = unit[c.g] * a + d[1] * k;
    d[2] = unit[c.b] * a + d[2] * k;
    d[3] = a + d[3] * k;
  }
  // v / 255.f for every byte, worked out once: the same quotients without a division per channel.
  static const float* UnitTable() {
    static const auto table = [] {
      std::array<float, 256> t{};
      for (int i = 0; i < 256; ++i) t[i] = static_cast<float>(i) / 255.f;
      return t;
    }();
    return table.data();
  }
};

Rgba8 Mix(Rgba8 a, Rgba8 b, float t) {
  t = Clamp01(t);
  // Between x and y, so never below 0.
  auto m = [t](std::uint8_t x, std::uint8_t y) { return RoundByte(x + (y - x) * t); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba8 PaintAt(const ShapeLayer& L, V2 q) {
  switch (L.fill.kind) {
    case Paint::Kind::Solid: return L.fill.from;
    // Maps the box's own height to 0..1 from its top at -h / 2 to its bottom at h / 2, in the
    // turned frame, so the gradient turns with the shape.
    case Paint::Kind::VerticalGradient: return Mix(L.fill.from, L.fill.to, L.h > 0 ? q.y / L.h + 0.5f : 0);
    case Paint::Kind::HorizontalGradient: return Mix(L.fill.from, L.fill.to, L.w > 0 ? q.x / L.w + 0.5f : 0);
    case Paint::Kind::RadialGradient: {
      float rx = std::max(L.w / 2, 1e-3f), ry = std::max(L.h / 2, 1e-3f);
      return Mix(L.fill.from, L.fill.to, std::sqrt((q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry)));
    }
  }
  return L.fill.from;
}

void DrawTextLayer(Accum& acc, const Prepared& P) {
  const ShapeLayer& L = *P.L;
  const Bitmap& m = P.mask;
  if (m.width == 0) return;
  int ox = static_cast<int>(std::lround(L.cx - m.width / 2.f));
  int oy = static_cast<int>(std::lround(L.cy - m.height / 2.f));
  auto maskAt = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= m.width || y >= m.height) return 0;
    return m.rgba[(static_cast<size_t>(y) * m.width + x) * 4 + 3] / 255.f;
  };
  int ow = static_cast<int>(std::ceil(L.outlineWidth));
  // Visits only mask rows that land in this band, plus ow rows on either side, since the outline
  // of text grows outwards from the glyphs.
  const int yFrom = std::max(-ow, acc.y0 - oy), yTo = std::min(m.height + ow, acc.y0 + acc.h - oy);
  for (int y = yFrom; y < yTo; ++y) {
    for (int x = -ow; x < m.width + ow; ++x) {
      int X = ox + x, Y = oy + y;
      if (X < 0 || Y < acc.y0 || X >= acc.w || Y >= acc.y0 + acc.h) continue;
      if (ow > 0) {
        float best = 0;
        // Widens the glyphs by taking the strongest mask alpha within about ow pixels. For ow 1
        // the limit is 2, so diagonal neighbours count too. The glyph itself is blended afterwards
        // and covers the middle.
        for (int dy = -ow; dy <= ow; ++dy)
          for (int dx = -ow; dx <= ow; ++dx)
            if (dx * dx + dy * dy <= ow * ow + ow) best = std::max(best, maskAt(x + dx, y + dy));
        acc.Over(X, Y, L.outline, best);
      }
      float a = maskAt(x, y);
      if (a > 0 && L.filled) acc.Over(X, Y, L.fill.from, a);
    }
  }
}

}  // namespace

// Calls rows from top to bottom with a start row, a row count and the bytes. For drawn sprites the
// bytes lie in one buffer that the next band overwrites, so a callback that needs them later must
// copy them.
void RasteriseSpriteRows(const SpriteDesc& desc, const GlyphMaskFn& glyphs, const SpriteRowsFn& rows, int bandRows) {
  const int W = std::max(desc.width, 1), H = std::max(desc.height, 1);
  if (desc.image) {
    const Bitmap& img = *desc.image;
    // A picture with fewer bytes than its size calls for yields no rows at all.
    if (img.width > 0 && img.height > 0 && img.rgba.size() >= static_cast<size_t>(img.width) * img.height * 4)
      for (int y = 0; y < img.height; y += std::max(bandRows, 1))
        rows(y, std::min(std::max(bandRows, 1), img.height - y), img.rgba.data() + static_cast<size_t>(y) * img.width * 4);
    return;
  }
  // Each layer made ready once (its outline, its turn, a text's glyphs); then the sprite is drawn a
  // band of rows at a time, every pixel by the same sums as if drawn whole.
  std::vector<Prepared> layers;
  layers.reserve(desc.layers.size());
  for (const ShapeLayer& L : desc.layers) {
    Prepared P{&L, {}, 1, 0, {}, 0};
    // Negative because the sample point is turned back, not the shape turned forward. At rotation
    // 90 a point to the right of the centre maps to (0, -1), the shape's top, so the tip shows on
    // the right: clockwise.
    float rad = -L.rotation * kPi / 180.f;
    P.cosR = std::cos(rad);
    P.sinR = std::sin(rad);
    switch (L.kind) {
      // The lower limits here and for stars keep at least three vertices, which SdPolygon needs to
      // measure anything.
      case ShapeKind::Polygon: P.verts = RegularVerts(std::min(L.w, L.h) / 2, std::max(L.points, 3), 1, false); break;
      case ShapeKind::Star: P.verts = RegularVerts(std::min(L.w, L.h) / 2, std::max(L.points, 2), L.inner, true); break;
      case ShapeKind::Diamond: P.verts = {{0, -L.h / 2}, {L.w / 2, 0}, {0, L.h / 2}, {-L.w / 2, 0}}; break;
      case ShapeKind::Triangle: P.verts = {{0, -L.h / 2}, {L.w / 2, L.h / 2}, {-L.w / 2, L.h / 2}}; break;
      case ShapeKind::Leaf: P.verts = LeafVerts(L.w, L.h); break;
      case ShapeKind::ArrowDown: P.verts = ArrowVerts(L.w, L.h); break;
      case ShapeKind::Custom:
        for (auto& pt : L.path) P.verts.push_back({pt.first, pt.second});
        break;
      case ShapeKind::Text:
        if (glyphs) P.mask = glyphs(L.text, L.fontSize, L.bold);
        break;
      default: break;
    }
    if (!P.verts.empty()) {
      P.lo = P.hi = P.verts.front();
      for (const V2& v : P.verts) {
        P.lo = {std::min(P.lo.x, v.x), std::min(P.lo.y, v.y)};
        P.hi = {std::max(P.hi.x, v.x), std::max(P.hi.y, v.y)};
      }
    }
    // Half the diagonal covers the box at any rotation, 2 more leaves room for soft edges, and
    // glow and shadow add their own spread. A plain 30 x 40 shape reaches 27.
    P.reach = std::sqrt(L.w * L.w + L.h * L.h) / 2 + 2 + L.glowRadius +
              (L.shadowBlur > 0 ? L.shadowBlur + std::max(std::fabs(L.shadowX), std::fabs(L.shadowY)) : 0);
    layers.push_back(std::move(P));
  }
  bandRows = std::max(bandRows, 1);
  Accum acc{{}, W, 0, 0};
  std::vector<std::uint8_t> out;
  for (int band = 0; band < H; band += bandRows) {
    acc.y0 = band;
    acc.h = std::min(bandRows, H - band);
    acc.px.assign(static_cast<size_t>(W) * acc.h * 4, 0.f);
    for (const Prepared& P : layers) {
      const ShapeLayer& L = *P.L;
      if (L.kind == ShapeKind::Text) {
        DrawTextLayer(acc, P);
        continue;
      }
      // The reach box is cut to the sprite and the current band, which is what keeps Over's index
      // in range.
      int x0 = std::max(0, static_cast<int>(std::floor(L.cx - P.reach)));
      int x1 = std::min(acc.w - 1, static_cast<int>(std::ceil(L.cx + P.reach)));
      int y0 = std::max(acc.y0, static_cast<int>(std::floor(L.cy - P.reach)));
      int y1 = std::min(acc.y0 + acc.h - 1, static_cast<int>(std::ceil(L.cy + P.reach)));
      const float stripePitch = L.stripes > 0 ? (L.stripesVertical ? L.w : L.h) / L.stripes : 0;
      const float stripeW = L.stripeWidth > 0 ? L.stripeWidth : stripePitch / 3;
      // A polygon (three vertices or more, as SdPolygon needs) skips the pixels nothing of it reaches:
      // its shadow's and glow's reach where it has them, else half a pixel past its edge.
      const bool polygon = P.verts.size() >= 3 && L.kind != ShapeKind::Text;
      const float shadowReach = L.shadowBlur / 2, ownReach = std::max(L.glowRadius, 0.5f);
      // An upright vertical gradient has one colour along a row (q.y is d.y there): made once a row.
      const bool rowPaint = L.fill.kind == Paint::Kind::VerticalGradient && P.sinR == 0;
      for (int y = y0; y <= y1; ++y) {
        const Rgba8 rowColour = rowPaint ? PaintAt(L, {0, (y + 0.5f - L.cy) * P.cosR}) : Rgba8{};
        for (int x = x0; x <= x1; ++x) {
          V2 d{x + 0.5f - L.cx, y + 0.5f - L.cy};
          // Turns the offset of the pixel's centre into the layer's own frame, where the
          // distances, gradients and stripes are worked out.
          V2 q{d.x * P.cosR - d.y * P.sinR, d.x * P.sinR + d.y * P.cosR};
          if (polygon && SurelyFartherThan(P, q, ownReach)) {
            if (L.shadowBlur <= 0) continue;
            // The shadow is the same shape moved, so a pixel far from the shape may still be in
            // its shadow and needs this second test. The offset is applied before the turn, so the
            // shadow falls the same way at any rotation.
            V2 ds{d.x - L.shadowX, d.y - L.shadowY};
            V2 qs{ds.x * P.cosR - ds.y * P.sinR, ds.x * P.sinR + ds.y * P.cosR};
            if (SurelyFartherThan(P, qs, shadowReach)) continue;
          }
          if (L.shadowBlur > 0) {
            V2 ds{d.x - L.shadowX, d.y - L.shadowY};
            V2 qs{ds.x * P.cosR - ds.y * P.sinR, ds.x * P.sinR + ds.y * P.cosR};
            float dsd = Distance(P, qs);
            // Full strength from half the blur inside the moved edge, half strength on the edge,
            // and gone half the blur outside it.
            acc.Over(x, y, L.shadow, 1 - Smooth(-L.shadowBlur / 2, L.shadowBlur / 2, dsd));
          }
          float dist = Distance(P, q);
          // The glow also runs one pixel under the edge, so the partly covered edge pixels blend
          // with it instead of with what lies behind. Outside it fades by the square: 5 pixels out
          // with a radius of 10 gives 0.25.
          if (L.glowRadius > 0 && dist > -1) {
            float t = dist <= 0 ? 1 : 1 - Clamp01(dist / L.glowRadius);
            acc.Over(x, y, L.glow, t * t);
          }
          // Spreads the edge over one pixel: a centre on the edge gives 0.5, and half a pixel
          // inside gives 1.
          float cov = Clamp01(0.5f - dist);
          if (cov <= 0) continue;
          // Coverage of the shape shrunk by the outline's width, which keeps the stripes off the
          // outline.
          float inner = L.outlineWidth > 0 ? Clamp01(0.5f - (dist + L.outlineWidth)) : cov;
          if (L.filled) acc.Over(x, y, rowPaint ? rowColour : PaintAt(L, q), cov);
          if (L.stripes > 0 && stripePitch > 0) {
            float u = (L.stripesVertical ? q.x + L.w / 2 : q.y + L.h / 2);
            float f = std::fmod(u, stripePitch);
            // std::fmod keeps the sign of u, so pixels just before the box's edge are brought back
            // into 0..pitch.
            if (f < 0) f += stripePitch;
            // Each stripe sits in the middle of its pitch. A height of 30 with 3 stripes gives a
            // pitch of 10 and, by default, stripes about 3.3 thick centred at 5, 15 and 25.
            float bandDist = std::fabs(f - stripePitch / 2) - stripeW / 2;
            acc.Over(x, y, L.stripeColor, Clamp01(0.5f - bandDist) * inner);
          }
          // Comes to cov - inner, the band between the two edges. With a width of 2, a distance of
          // -1 gives 1 - 0, all outline, and -3 gives 1 - 1, none. It is drawn last, over fill and
          // stripes.
          if (L.outlineWidth > 0) acc.Over(x, y, L.outline, std::max(0.f, cov - inner) / std::max(cov, 1e-4f) * cov);
        }
      }
    }
    out.resize(acc.px.size());
    const Rgba8 none{0, 0, 0, 0};
    const Rgba8& m = desc.hasMatte ? desc.matte : none;
    const std::uint8_t matte[3] = {m.r, m.g, m.b};
    for (size_t i = 0; i < acc.px.size(); i += 4) {
      float a = acc.px[i + 3];
      if (a <= 1e-5f) {  // nothing drawn here: every channel rounds to 0, but for a matte's colour
        out[i] = matte[0], out[i + 1] = matte[1], out[i + 2] = matte[2], out[i + 3] = 0;
        continue;
      }
      out[i + 3] = RoundByte(Clamp01(a) * 255);
      for (int c = 0; c < 3; ++c)
        out[i + c] = desc.hasMatte && out[i + 3] == 0 ? matte[c] : RoundByte(Clamp01(acc.px[i + c] / a) * 255);
    }
    rows(band, acc.h, out.data());
  }
}

Bitmap RasteriseSprite(const SpriteDesc& desc, const GlyphMaskFn& glyphs) {
  if (desc.image) return *desc.image;
  Bitmap img;
  img.width = std::max(desc.width, 1);
  img.height = std::max(desc.height, 1);
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  const size_t stride = static_cast<size_t>(img.width) * 4;
  RasteriseSpriteRows(desc, glyphs, [&](int y0, int rows, const std::uint8_t* rgba) {
    // Asking for one band of the full height means a single call, but the offset by y0 places any
    // split correctly.
    std::copy(rgba, rgba + stride * static_cast<size_t>(rows), img.rgba.begin() + static_cast<std::ptrdiff_t>(stride * y0));
  }, img.height);
  return img;
}

Bitmap PlaceholderImage(int width, int height) {
  Bitmap img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * width + x) * 4];
      bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
      // A two-pixel frame around 8 x 8 cells that alternate between magenta and opaque black: at
      // row 3, x 8 falls in a black cell and x 20 in a magenta one.
      bool magenta = frame || (((x / 8) + (y / 8)) % 2 == 0);
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace zoble::engine

/*
 * Builds the values that describe sprites and keeps them by name. The colour helpers return new
 * colours, and the shape functions fill a ShapeLayer through Make, leaving the fields they don't
 * set at the struct's defaults. SpriteSheet stamps each registration from one rising counter, so a
 * reader can compare stamps to see which sprite was replaced.
 */
#include "engine/render/SpriteDesc.h"

#include <algorithm>
#include <cmath>

namespace zoble::engine {

Rgba8 Hex(const std::string& text) {
  std::string s = text;
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  if (s.size() != 6 && s.size() != 8) return {255, 0, 255, 255};
  // All digits are checked before parsing, since std::stoi throws on text with no leading hex
  // digit.
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {255, 0, 255, 255};
  auto byte = [&](int i) { return static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)); };
  return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : std::uint8_t(255)};
}

Rgba8 Shade(Rgba8 c, float f) {
  // Clamping comes before the narrowing cast, so 200 at factor 1.5 gives 255 and not a wrapped
  // 300.
  auto m = [f](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * f), 0L, 255L)); };
  return {m(c.r), m(c.g), m(c.b), c.a};
}

Rgba8 Lighten(Rgba8 c, float t) {
  // Moves each channel by a share of its distance to 255: 100 at t 0.5 gives 177.5, rounded to
  // 178.
  auto m = [t](std::uint8_t v) { return static_cast<std::uint8_t>(std::lround(v + (255 - v) * std::clamp(t, 0.f, 1.f))); };
  return {m(c.r), m(c.g), m(c.b), c.a};
}

Rgba8 WithAlpha(Rgba8 c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

namespace shape {
static ShapeLayer Make(ShapeKind k, float cx, float cy, float w, float h) {
  ShapeLayer l;
  l.kind = k;
  l.cx = cx;
  l.cy = cy;
  l.w = w;
  l.h = h;
  return l;
}
ShapeLayer Rect(float cx, float cy, float w, float h, float radius) {
  ShapeLayer l = Make(ShapeKind::Rect, cx, cy, w, h);
  l.radius = radius;
  return l;
}
ShapeLayer Circle(float cx, float cy, float r) { return Make(ShapeKind::Ellipse, cx, cy, 2 * r, 2 * r); }
ShapeLayer Ellipse(float cx, float cy, float w, float h) { return Make(ShapeKind::Ellipse, cx, cy, w, h); }
// The box holds the outer edge, and the band's thickness is taken inwards from it.
ShapeLayer Ring(float cx, float cy, float r, float thickness) {
  ShapeLayer l = Make(ShapeKind::Ring, cx, cy, 2 * r, 2 * r);
  l.inner = thickness;
  return l;
}
ShapeLayer Polygon(float cx, float cy, float r, int corners) {
  ShapeLayer l = Make(ShapeKind::Polygon, cx, cy, 2 * r, 2 * r);
  l.points = corners;
  return l;
}
ShapeLayer Star(float cx, float cy, float r, int tips, float innerRatio) {
  ShapeLayer l = Make(ShapeKind::Star, cx, cy, 2 * r, 2 * r);
  l.points = tips;
  l.inner = innerRatio;
  return l;
}
ShapeLayer Diamond(float cx, float cy, float w, float h) { return Make(ShapeKind::Diamond, cx, cy, w, h); }
ShapeLayer Leaf(float cx, float cy, float w, float h) { return Make(ShapeKind::Leaf, cx, cy, w, h); }
ShapeLayer Crescent(float cx, float cy, float w, float h, float shift) {
  ShapeLayer l = Make(ShapeKind::Crescent, cx, cy, w, h);
  l.inner = shift;
  return l;
}
ShapeLayer Triangle(float cx, float cy, float w, float h) { return Make(ShapeKind::Triangle, cx, cy, w, h); }
ShapeLayer ArrowDown(float cx, float cy, float w, float h) { return Make(ShapeKind::ArrowDown, cx, cy, w, h); }
ShapeLayer Cross(float cx, float cy, float size, float bar) {
  ShapeLayer l = Make(ShapeKind::Cross, cx, cy, size, size);
  l.inner = bar;
  return l;
}
// The box stays 0 x 0 because the rasteriser centres the text by the size of its glyph mask.
ShapeLayer Text(float cx, float cy, const std::string& text, float fontSize, Rgba8 colour, bool bold) {
  ShapeLayer l = Make(ShapeKind::Text, cx, cy, 0, 0);
  l.text = text;
  l.fontSize = fontSize;
  l.fill = Paint::Solid(colour);
  l.bold = bold;
  return l;
}
ShapeLayer Path(float cx, float cy, std::vector<std::pair<float, float>> points) {
  ShapeLayer l = Make(ShapeKind::Custom, cx, cy, 0, 0);
  float r = 0;
  // The box is a square around the centre that holds the farthest coordinate, as the rasteriser
  // takes its drawing reach from it. Points (-10, 4) and (6, 12) give r 12 and a 24 x 24 box.
  for (auto& p : points) r = std::max(r, std::max(std::fabs(p.first), std::fabs(p.second)));
  l.w = l.h = 2 * r;
  l.path = std::move(points);
  return l;
}
}  // namespace shape

SpriteSheet& SpriteSheet::Instance() {
  static SpriteSheet sheet;
  return sheet;
}

void SpriteSheet::Register(SpriteDesc desc) {
  // Copied first, because desc is moved from on the next line and the name is needed again for the
  // stamp.
  std::string name = desc.name;
  descs_[name] = std::move(desc);
  versions_[name] = ++version_;
}

std::uint64_t SpriteSheet::VersionOf(const std::string& name) const {
  auto it = versions_.find(name);
  return it == versions_.end() ? 0 : it->second;
}

void SpriteSheet::RegisterImage(const std::string& name, Bitmap image, float pivotX, float pivotY, float ppu) {
  // The size is read here, before the picture is moved into shared ownership below.
  SpriteDesc d(name, image.width, image.height);
  d.pivotX = pivotX;
  d.pivotY = pivotY;
  d.pixelsPerUnit = ppu;
  d.image = std::make_shared<const Bitmap>(std::move(image));
  Register(std::move(d));
}

// The pointer refers to the map's own entry: registering other names leaves it valid, registering
// this name again changes what it shows, and Clear leaves it dangling.
const SpriteDesc* SpriteSheet::Find(const std::string& name) const {
  auto it = descs_.find(name);
  return it == descs_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteSheet::Names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : descs_) out.push_back(k);
  return out;
}

void SpriteSheet::Clear() {
  descs_.clear();
  versions_.clear();
  // The counter goes on rising instead of restarting, so a sprite registered after a clear can't
  // get a stamp that was handed out before it.
  ++version_;
  ++generation_;
}

}  // namespace zoble::engine

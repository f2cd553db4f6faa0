#pragma once
// Procedural sprite descriptions: a sprite is a small canvas of layered shapes, each with a fill, an outline,
// stripes, a glow or a soft shadow. Content code registers descriptions by name; the renderer rasterises them
// into textures once and addresses them by that name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Png.h"

namespace zoble::engine {

/// An 8-bit straight-alpha colour.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr Rgba8() = default;
  constexpr Rgba8(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Rgba8&) const = default;
};

/// "#rrggbb" or "#rrggbbaa" (the '#' optional); opaque magenta for a malformed text.
Rgba8 Hex(const std::string& text);
/// The colour with each channel multiplied by factor (below 1 darker, above 1 lighter), alpha kept.
Rgba8 Shade(Rgba8 c, float factor);
/// The colour mixed towards white by t in [0, 1].
Rgba8 Lighten(Rgba8 c, float t);
/// The colour with another alpha.
Rgba8 WithAlpha(Rgba8 c, std::uint8_t a);

/// How a shape's inside is painted.
struct Paint {
  enum class Kind { Solid, VerticalGradient, HorizontalGradient, RadialGradient };
  Kind kind = Kind::Solid;
  Rgba8 from{255, 255, 255, 255};  ///< solid colour; top / left / centre of a gradient
  Rgba8 to{255, 255, 255, 255};    ///< bottom / right / rim of a gradient

  static Paint Solid(Rgba8 c) { return {Kind::Solid, c, c}; }
  static Paint Vertical(Rgba8 top, Rgba8 bottom) { return {Kind::VerticalGradient, top, bottom}; }
  static Paint Horizontal(Rgba8 left, Rgba8 right) { return {Kind::HorizontalGradient, left, right}; }
  static Paint Radial(Rgba8 centre, Rgba8 rim) { return {Kind::RadialGradient, centre, rim}; }
};

enum class ShapeKind {
  Rect,       ///< w x h box, `radius` rounds the corners
  Ellipse,    ///< w x h ellipse (a circle when w == h)
  Ring,       ///< ellipse outline band of thickness `inner` (pixels)
  Polygon,    ///< regular polygon with `points` corners, first corner up
  Star,       ///< star with `points` tips; `inner` is the inner radius as a share of the outer
  Diamond,    ///< rhombus touching the box's edge midpoints
  Leaf,       ///< teardrop with its tip up
  Crescent,   ///< ellipse minus the same ellipse moved by (`inner` x w, `inner` x h): a highlight
  Triangle,   ///< isosceles triangle, tip up (rotate it for other directions)
  ArrowDown,  ///< a block arrow pointing down
  Cross,      ///< a plus sign, bar thickness `inner` as a share of the size
  Text,       ///< `text` drawn with the UI font at `fontSize`, centred in the box (digits, letters)
  Custom,     ///< `points` list given in `path` (pixels relative to the centre, y down)
};

/// One layer of a sprite. Coordinates are sprite pixels with y down; (cx, cy) is the centre of the shape's box.
struct ShapeLayer {
  ShapeKind kind = ShapeKind::Rect;
  float cx = 0, cy = 0, w = 0, h = 0;
  float radius = 0;     ///< corner radius of Rect
  float inner = 0.5f;   ///< kind-specific: star inner ratio, ring thickness, crescent shift, cross bar share
  int points = 5;       ///< corners of Polygon, tips of Star
  float rotation = 0;   ///< degrees, clockwise
  bool filled = true;
  Paint fill;
  float outlineWidth = 0;  ///< drawn inside the shape's edge
  Rgba8 outline{0, 0, 0, 255};
  int stripes = 0;  ///< number of stripes across the shape
  bool stripesVertical = false;
  float stripeWidth = 0;  ///< pixels; 0 gives a third of the pitch
  Rgba8 stripeColor{255, 255, 255, 255};
  float glowRadius = 0;  ///< a halo fading out over this many pixels outside the edge
  Rgba8 glow{255, 255, 255, 160};
  float shadowBlur = 0;  ///< a soft shadow below the shape, offset by (shadowX, shadowY)
  float shadowX = 0, shadowY = 3;
  Rgba8 shadow{0, 0, 0, 90};
  std::string text;  ///< for Text
  float fontSize = 0;
  bool bold = true;
  std::vector<std::pair<float, float>> path;  ///< for Custom

  // Fluent setters so content descriptions read as one expression.
  ShapeLayer& Fill(Rgba8 c) { fill = Paint::Solid(c); filled = true; return *this; }
  ShapeLayer& Fill(Paint p) { fill = p; filled = true; return *this; }
  ShapeLayer& NoFill() { filled = false; return *this; }
  ShapeLayer& Outline(float width, Rgba8 c) { outlineWidth = width; outline = c; return *this; }
  ShapeLayer& Stripes(int count, bool vertical, Rgba8 c, float width = 0) {
    stripes = count; stripesVertical = vertical; stripeColor = c; stripeWidth = width; return *this;
  }
  ShapeLayer& Glow(float r, Rgba8 c) { glowRadius = r; glow = c; return *this; }
  ShapeLayer& Shadow(float blur, float dx, float dy, Rgba8 c) {
    shadowBlur = blur; shadowX = dx; shadowY = dy; shadow = c; return *this;
  }
  ShapeLayer& Rotate(float degrees) { rotation = degrees; return *this; }
  ShapeLayer& Radius(float r) { radius = r; return *this; }
  ShapeLayer& Inner(float v) { inner = v; return *this; }
  ShapeLayer& Points(int n) { points = n; return *this; }
};

/// Shape constructors (centre and size in sprite pixels).
namespace shape {
ShapeLayer Rect(float cx, float cy, float w, float h, float radius = 0);
ShapeLayer Circle(float cx, float cy, float r);
ShapeLayer Ellipse(float cx, float cy, float w, float h);
ShapeLayer Ring(float cx, float cy, float r, float thickness);
ShapeLayer Polygon(float cx, float cy, float r, int corners);
ShapeLayer Star(float cx, float cy, float r, int tips = 5, float innerRatio = 0.45f);
ShapeLayer Diamond(float cx, float cy, float w, float h);
ShapeLayer Leaf(float cx, float cy, float w, float h);
ShapeLayer Crescent(float cx, float cy, float w, float h, float shift = 0.25f);
ShapeLayer Triangle(float cx, float cy, float w, float h);
ShapeLayer ArrowDown(float cx, float cy, float w, float h);
ShapeLayer Cross(float cx, float cy, float size, float bar = 0.3f);
ShapeLayer Text(float cx, float cy, const std::string& text, float fontSize, Rgba8 colour, bool bold = true);
ShapeLayer Path(float cx, float cy, std::vector<std::pair<float, float>> points);
}  // namespace shape

/// A named sprite: canvas size, pivot, nine-slice border and its layers, drawn back to front.
struct SpriteDesc {
  std::string name;
  int width = 64, height = 64;
  float pivotX = 0.5f, pivotY = 0.5f;  ///< share of the size from the left and from the bottom
  float pixelsPerUnit = 1;             ///< world units per sprite pixel are 1 / pixelsPerUnit
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;  ///< nine-slice insets in pixels
  std::vector<ShapeLayer> layers;
  std::shared_ptr<const Bitmap> image;  ///< a ready picture (masks made at run time); layers are then ignored
  /// The colour that pixels no shape covers carry under their zero alpha (black unless set). A picture
  /// stretched with the linear filter mixes its edge pixels with these: a sprite of one colour that
  /// names it here fades out at its edges in that colour instead of darkening towards black.
  bool hasMatte = false;
  Rgba8 matte{0, 0, 0, 0};

  SpriteDesc() = default;
  SpriteDesc(std::string n, int w, int h) : name(std::move(n)), width(w), height(h) {}
  SpriteDesc& Add(ShapeLayer layer) { layers.push_back(std::move(layer)); return *this; }
  SpriteDesc& Border(int l, int b, int r, int t) { borderLeft = l; borderBottom = b; borderRight = r; borderTop = t; return *this; }
  SpriteDesc& Border(int all) { return Border(all, all, all, all); }
  SpriteDesc& Pivot(float x, float y) { pivotX = x; pivotY = y; return *this; }
  SpriteDesc& PixelsPerUnit(float ppu) { pixelsPerUnit = ppu; return *this; }
  SpriteDesc& Matte(Rgba8 c) { hasMatte = true; matte = c; return *this; }
};

/// The process-wide registry of sprite descriptions. Content registers into it before the renderer starts;
/// registering a name again replaces the earlier description.
class SpriteSheet {
 public:
  static SpriteSheet& Instance();

  void Register(SpriteDesc desc);
  /// Registers a picture made at run time as a sprite (pivot as a share from the left and the bottom).
  void RegisterImage(const std::string& name, Bitmap image, float pivotX = 0.5f, float pivotY = 0.5f,
                     float pixelsPerUnit = 1);
  /// The description of `name`, or nullptr.
  const SpriteDesc* Find(const std::string& name) const;
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  std::vector<std::string> Names() const;
  /// Raised on every change.
  std::uint64_t Version() const { return version_; }
  /// The change at which `name` was last registered (0: never), so renderers redraw only replaced sprites.
  std::uint64_t VersionOf(const std::string& name) const;
  /// Raised by Clear: every texture made before it is stale.
  std::uint64_t Generation() const { return generation_; }
  void Clear();

 private:
  std::map<std::string, SpriteDesc> descs_;
  std::map<std::string, std::uint64_t> versions_;
  std::uint64_t version_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace zoble::engine

/*
 * Composes sprite descriptions from vector shapes: each builder creates a SpriteDesc of the given
 * pixel size, adds its layers from back to front and returns it by value, leaving registration to
 * the caller. Positions and extents are mostly fractions of that size, so the proportions hold
 * when it changes. Plain, line and area pieces share one body routine, which combines Fill and
 * PieceShape, so a change there alters all three.
 */
#include "content/sprites/SpriteKit.h"

namespace zoble::content::kit {

using engine::Hex;
using engine::Lighten;
using engine::Paint;
using engine::Shade;
using engine::WithAlpha;
namespace shape = engine::shape;

Rgba8 Fill(PieceColour c) {
  switch (c) {
    case PieceColour::Red: return Hex("#E53935");
    case PieceColour::Orange: return Hex("#FB8C00");
    case PieceColour::Yellow: return Hex("#FDD835");
    case PieceColour::Green: return Hex("#43A047");
    case PieceColour::Blue: return Hex("#1E88E5");
    case PieceColour::Purple: return Hex("#8E24AA");
  }
  return Hex("#FFFFFF");
}

const char* ColourName(PieceColour c) {
  static const char* names[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
  // The enum value is the index and is not range-checked, so the array must keep the order and
  // length of PieceColour.
  return names[static_cast<int>(c)];
}

ShapeLayer PieceShape(PieceColour c, float cx, float cy, float s) {
  switch (c) {
    case PieceColour::Red: return shape::Circle(cx, cy, s / 2);
    case PieceColour::Orange: return shape::Rect(cx, cy, s * 0.9f, s * 0.9f, s * 0.22f);
    // A five-point star reaches a full radius above its centre but only about 0.81 of it below, so
    // the centre is moved down slightly to make the star look centred among the other shapes.
    case PieceColour::Yellow: return shape::Star(cx, cy + s * 0.04f, s * 0.56f, 5, 0.5f);
    case PieceColour::Green: return shape::Leaf(cx, cy, s * 0.8f, s);
    case PieceColour::Blue: return shape::Diamond(cx, cy, s * 0.9f, s * 1.05f);
    case PieceColour::Purple: return shape::Polygon(cx, cy, s * 0.54f, 6).Rotate(30);
  }
  return shape::Circle(cx, cy, s / 2);
}

namespace {
void AddPieceBody(SpriteDesc& d, PieceColour c, float size) {
  const float cx = size / 2, cy = size / 2, s = size * 0.8f;
  const Rgba8 fill = Fill(c);
  d.Add(PieceShape(c, cx, cy, s).Fill(Paint::Vertical(Lighten(fill, 0.15f), Shade(fill, 0.85f)))
            .Outline(2 * size / 68, Shade(fill, 0.6f))
            .Shadow(4, 0, 3, Rgba8{0, 0, 0, 80}));
  d.Add(shape::Crescent(cx - s * 0.14f, cy - s * 0.16f, s * 0.42f, s * 0.3f, 0.18f).Fill(Rgba8{255, 255, 255, 150}));
}
}  // namespace

SpriteDesc Piece(const std::string& name, PieceColour c, int size) {
  SpriteDesc d(name, size, size);
  AddPieceBody(d, c, static_cast<float>(size));
  return d;
}

SpriteDesc LineBomb(const std::string& name, PieceColour c, bool horizontal, int size) {
  SpriteDesc d(name, size, size);
  AddPieceBody(d, c, static_cast<float>(size));
  const float s = size * 0.5f;
  // Without a fill, this layer adds only the stripes and the piece's colour shows between them.
  d.Add(shape::Rect(size / 2.f, size / 2.f, s, s).NoFill()
            .Stripes(3, !horizontal, Rgba8{255, 255, 255, 230}, size * 0.06f));
  return d;
}

SpriteDesc AreaBomb(const std::string& name, PieceColour c, int size) {
  SpriteDesc d(name, size, size);
  const Rgba8 fill = Fill(c);
  d.Add(shape::Ring(size / 2.f, size / 2.f, size * 0.46f, size * 0.08f).Fill(Lighten(fill, 0.3f))
            .Glow(size * 0.06f, WithAlpha(Lighten(fill, 0.6f), 200)));
  SpriteDesc inner("", size, size);
  // The body routine centres on half the size it is given, so at 68 the reduced body of 55.76 has
  // its centre at 27.88. Moving each layer by 0.09 of the size, 6.12, brings it to 34, the centre
  // of the ring. The unnamed description only holds these layers until they are copied.
  AddPieceBody(inner, c, size * 0.82f);
  for (ShapeLayer l : inner.layers) {
    l.cx += size * 0.09f;
    l.cy += size * 0.09f;
    d.Add(l);
  }
  return d;
}

SpriteDesc Rainbow(const std::string& name, int size) {
  SpriteDesc d(name, size, size);
  const float cx = size / 2.f, cy = size / 2.f, r = size * 0.4f;
  d.Add(shape::Circle(cx, cy, r).Fill(Paint::Radial(Hex("#4A3B5C"), Hex("#1B1424")))
            .Outline(2, Hex("#0D0A12")).Shadow(4, 0, 3, Rgba8{0, 0, 0, 80}));
  const float spots[][2] = {{-0.45f, -0.35f}, {0.3f, -0.5f}, {0.55f, 0.05f}, {0.2f, 0.5f},
                            {-0.35f, 0.45f}, {-0.6f, 0.05f}, {0.0f, -0.05f}, {0.05f, 0.25f}};
  // Spot positions are in units of the ball's radius and stay inside its edge. The count must
  // match the table; with eight spots and six colours, the last two are red and orange again.
  for (int i = 0; i < 8; ++i)
    d.Add(shape::Circle(cx + spots[i][0] * r, cy + spots[i][1] * r, r * 0.13f).Fill(Fill(static_cast<PieceColour>(i % 6))));
  d.Add(shape::Crescent(cx - r * 0.3f, cy - r * 0.35f, r * 0.9f, r * 0.6f, 0.18f).Fill(Rgba8{255, 255, 255, 90}));
  return d;
}

SpriteDesc Panel(const std::string& name, int w, int h, int radius) {
  SpriteDesc d(name, w, h);
  const int pad = 6;
  d.Add(shape::Rect(w / 2.f, h / 2.f, w - 2.f * pad, h - 2.f * pad, static_cast<float>(radius))
            .Fill(Paint::Vertical(Hex("#FFFFFF"), Hex("#ECE6F6")))
            .Outline(4, Hex("#9A8BC0"))
            .Shadow(6, 0, 3, Rgba8{40, 20, 60, 70}));
  // The border has to cover the whole rounded corner or stretching would distort it. With the
  // defaults the corner ends at 6 + 24 = 30 px and the border is 32, which leaves a 32 px middle
  // in a 96 px panel.
  d.Border(radius + pad + 2);
  return d;
}

SpriteDesc PillButton(const std::string& name, Rgba8 colour, int w, int h) {
  SpriteDesc d(name, w, h);
  const int pad = 4;
  d.Add(shape::Rect(w / 2.f, h / 2.f, w - 2.f * pad, h - 2.f * pad, (h - 2.f * pad) / 2)
            .Fill(Paint::Vertical(Lighten(colour, 0.2f), Shade(colour, 0.88f)))
            .Outline(3, Shade(colour, 0.6f))
            .Shadow(4, 0, 2, Rgba8{0, 0, 0, 70}));
  d.Add(shape::Rect(w / 2.f, h * 0.32f, w - 2.f * pad - h * 0.5f, h * 0.18f, h * 0.09f).Fill(Rgba8{255, 255, 255, 70}));
  // The end caps are as wide as half the height, so the default 120 by 64 face keeps 56 px in the
  // middle to stretch sideways. The top and bottom borders together take the full height.
  d.Border(h / 2, h / 2, h / 2, h / 2);
  return d;
}

SpriteDesc Background(const std::string& name, Rgba8 top, Rgba8 bottom, int w, int h) {
  SpriteDesc d(name, w, h);
  d.Add(shape::Rect(w / 2.f, h / 2.f, static_cast<float>(w), static_cast<float>(h)).Fill(Paint::Vertical(top, bottom)));
  const float circles[][3] = {{0.2f, 0.18f, 0.28f}, {0.85f, 0.42f, 0.22f}, {0.3f, 0.78f, 0.34f}, {0.9f, 0.9f, 0.2f}};
  // Radii are fractions of the width alone, which keeps the circles round on a tall canvas. The
  // fade to zero alpha makes their edges soft.
  for (auto& c : circles)
    d.Add(shape::Circle(w * c[0], h * c[1], w * c[2]).Fill(Paint::Radial(Rgba8{255, 255, 255, 60}, Rgba8{255, 255, 255, 0})));
  return d;
}

SpriteDesc CellTile(const std::string& name, std::uint8_t alpha, int size) {
  SpriteDesc d(name, size, size);
  d.Add(shape::Rect(size / 2.f, size / 2.f, static_cast<float>(size), static_cast<float>(size)).Fill(Rgba8{26, 35, 94, alpha}));
  return d;
}

SpriteDesc Label(const std::string& name, const std::string& text, int size, Rgba8 colour) {
  // Width is estimated at 0.7 of the size per byte of text, plus a margin: one digit at 48 gives
  // 33 + 16 = 49 px. Characters of several bytes widen the sprite further, and empty text falls
  // back to `size`.
  const int w = std::max(size, static_cast<int>(size * 0.7f * text.size()) + size / 3);
  SpriteDesc d(name, w, size + size / 4);
  ShapeLayer t = shape::Text(w / 2.f, (size + size / 4) / 2.f, text, size * 0.9f, colour, true);
  t.Outline(std::max(2.f, size / 16.f), Rgba8{40, 30, 60, 255});
  d.Add(t);
  return d;
}

SpriteDesc StarIcon(const std::string& name, bool lit, int size) {
  SpriteDesc d(name, size, size);
  Rgba8 fill = lit ? Hex("#FFC107") : Hex("#9E9E9E");
  d.Add(shape::Star(size / 2.f, size * 0.53f, size * 0.46f, 5, 0.48f)
            .Fill(Paint::Vertical(Lighten(fill, 0.3f), fill)).Outline(2, Shade(fill, 0.65f)));
  return d;
}

SpriteDesc LockIcon(const std::string& name, int size) {
  SpriteDesc d(name, size, size);
  const float s = static_cast<float>(size);
  d.Add(shape::Ring(s / 2, s * 0.38f, s * 0.24f, s * 0.09f).Fill(Hex("#B0BEC5")));
  // Added after the ring so that the body hides the lower part of the shackle.
  d.Add(shape::Rect(s / 2, s * 0.64f, s * 0.62f, s * 0.46f, s * 0.08f).Fill(Paint::Vertical(Hex("#FFD54F"), Hex("#FFA000")))
            .Outline(2, Hex("#8D6E00")));
  d.Add(shape::Circle(s / 2, s * 0.62f, s * 0.06f).Fill(Hex("#5D4037")));
  return d;
}

SpriteDesc WhiteSquare(const std::string& name, int size) {
  SpriteDesc d(name, size, size);
  d.Add(shape::Rect(size / 2.f, size / 2.f, static_cast<float>(size), static_cast<float>(size)).Fill(Rgba8{255, 255, 255}));
  // At the default size of 8 the border is 3, leaving 2 px in the middle to stretch; sizes below 4
  // would leave no positive border.
  d.Border(size / 2 - 1);
  return d;
}

}  // namespace zoble::content::kit

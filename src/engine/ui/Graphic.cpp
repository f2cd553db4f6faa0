/*
 * Turns UI graphics into draw items and answers their size and hit questions. Each Populate reads
 * the rectangle of its RectTransform, builds one or more UIDrawItems in local coordinates and adds
 * them to the list; without a RectTransform it adds nothing. Image chooses between a plain quad, a
 * cropped or radial fill and a bordered nine-piece layout. Text uses StyleAt both for drawing and
 * for measuring, so preferred sizes come from the same settings as the drawn text.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/render/SpriteDesc.h"
#include "engine/ui/Canvas.h"

namespace zoble::engine {

// Sizes and borders are converted from pixels to units: 200 pixels at 2 pixels per unit become
// 100. An unknown name returns the defaults, without known being set here.
SpriteInfo GetSpriteInfo(const std::string& name) {
  SpriteInfo info;
  if (const SpriteDesc* d = SpriteSheet::Instance().Find(name)) {
    // A zero or negative density falls back to 1, which keeps the divisions below valid.
    float ppu = d->pixelsPerUnit > 0 ? d->pixelsPerUnit : 1;
    info.width = d->width / ppu;
    info.height = d->height / ppu;
    info.borderLeft = d->borderLeft / ppu;
    info.borderBottom = d->borderBottom / ppu;
    info.borderRight = d->borderRight / ppu;
    info.borderTop = d->borderTop / ppu;
    info.pixelsPerUnit = ppu;
    info.known = true;
  }
  return info;
}

// Gives nullptr when the object's transform is not a RectTransform, so callers check the result.
RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

// The whole rectangle counts as hit; the picture's transparent parts are not looked at.
bool Graphic::RaycastLocal(Vector2 local) const {
  RectTransform* rt = rectTransform();
  return rt && rt->rect().Contains(local);
}

void Graphic::SetNativeSize() {
  RectTransform* rt = rectTransform();
  float w = preferredWidth(), h = preferredHeight();
  // A negative preferred size means there is none to apply, and the rectangle stays as it is.
  if (!rt || w < 0 || h < 0) return;
  // The anchors are brought together first so that sizeDelta is the size itself and not an
  // addition to a stretched span.
  rt->anchorMax(rt->anchorMin());
  rt->sizeDelta({w, h});
}

// An override texture wins over the sprite and reports its width in pixels, while a sprite reports
// units.
float Image::preferredWidth() const {
  if (overrideTexture) return static_cast<float>(overrideTexture->width());
  return sprite_.empty() ? 0 : GetSpriteInfo(sprite_).width;
}
float Image::preferredHeight() const {
  if (overrideTexture) return static_cast<float>(overrideTexture->height());
  return sprite_.empty() ? 0 : GetSpriteInfo(sprite_).height;
}

namespace {

// Where a ray from c at angle a (radians) leaves the rectangle r.
Vector2 RayToRect(Vector2 c, float a, const Rect& r) {
  // The nearest side in the ray's direction gives the distance t. From the centre of a 100 by 40
  // rectangle, 45 degrees reaches the top at t = 28.3, before the right side at 70.7. Components
  // near zero are ignored: cos of 90 degrees is slightly off zero in floats, and a ray running up
  // the left edge would otherwise stop at t = 0.
  float dx = std::cos(a), dy = std::sin(a);
  float t = 1e9f;
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
  if (t > 1e8f) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

// Builds a triangle fan for a partly filled image: the centre first, then edge points in order of
// angle. Angles are in degrees, 0 pointing right and growing counter-clockwise.
void RadialFan(const Rect& r, Image::FillMethod m, int origin, bool clockwise, float amount, UIDrawItem& item) {
  const float deg = Mathf::Deg2Rad;
  Vector2 c = r.center();
  float start = 0, total = 360;
  // Brings any origin into 0 to 3, negatives included: 5 becomes 1 and -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  if (m == Image::FillMethod::Radial360) {
    // Origins 0 to 3 start at the bottom, right, top and left.
    static const float starts[4] = {-90, 0, 90, 180};
    start = starts[origin];
    total = 360;
  } else if (m == Image::FillMethod::Radial180) {
    static const float starts[4] = {180, 90, 0, -90};
    // A half turn pivots on the middle of a side. Origin 0 sits at the bottom and spans 0 to 180
    // degrees.
    const Vector2 centres[4] = {{c.x, r.yMin()}, {r.xMin(), c.y}, {c.x, r.yMax()}, {r.xMax(), c.y}};
    start = starts[origin];
    c = centres[origin];
    total = 180;
  } else {
    static const float starts[4] = {90, 0, -90, 180};
    // A quarter turn pivots on a corner. Origin 0 is the bottom left and spans 0 to 90 degrees.
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    start = starts[origin];
    c = corners[origin];
    total = 90;
  }
  // Clockwise covers [start - sweep, start]; counter-clockwise [start - total, start - total + sweep].
  float sweep = total * amount;
  // For Radial360 from the top (start 90) with amount 0.25, clockwise gives 0 to 90, the upper
  // right quarter; counter-clockwise gives -270 to -180, the upper left.
  float a0 = clockwise ? start - sweep : start - total;
  float a1 = clockwise ? start : start - total + sweep;
  std::vector<float> angles;
  // One step for each 6 degrees, at least two: a sweep of 90 makes 15 steps and 16 angles.
  const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 6)));
  for (int i = 0; i <= steps; ++i) angles.push_back(a0 + (a1 - a0) * i / steps);
  // The rectangle's corners seen from the centre keep the edge straight through them.
  const Vector2 cs[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (const Vector2& k : cs) {
    // In a quarter fill the centre is itself a corner, and no direction leads from a point to
    // itself.
    if ((k - c).sqrMagnitude() < 1e-6f) continue;
    float a = std::atan2(k.y - c.y, k.x - c.x) / deg;
    // atan2 answers within -180 to 180, but the range can reach down to -450, so whole turns are
    // tried. For a square filled clockwise from the bottom by half, the range is -270 to -90 and
    // the top left corner at 135 matches as -225.
    for (int wrap = -2; wrap <= 2; ++wrap) {
      float aw = a + wrap * 360;
      if (aw > a0 && aw < a1) angles.push_back(aw);
    }
  }
  // The corner angles were appended after the even steps; unsorted, the fan would fold over
  // itself.
  std::sort(angles.begin(), angles.end());
  item.fan.push_back(c);
  for (float a : angles) item.fan.push_back(RayToRect(c, a * deg, r));
  // Texture coordinates follow each point's place in the rectangle, so the picture is cut by the
  // fan and not bent to it. A side of zero length gives 0.
  for (auto& p : item.fan)
    item.fanUv.push_back({r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? (p.y - r.y) / r.height : 0});
}

}  // namespace

void Image::Populate(UIDrawList& list) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  UIDrawItem base;
  base.color = color_ * tint_;
  if (overrideTexture) {
    base.kind = UIDrawItem::Kind::Texture;
    base.texture = overrideTexture;
  } else if (!sprite_.empty()) {
    base.kind = UIDrawItem::Kind::Sprite;
    base.sprite = sprite_;
  } else {
    base.kind = UIDrawItem::Kind::Solid;
  }
  if (preserveAspect_ && type_ == Type::Simple && base.kind != UIDrawItem::Kind::Solid) {
    float pw = preferredWidth(), ph = preferredHeight();
    if (pw > 0 && ph > 0) {
      // The smaller scale makes the picture fit both ways, and the pivot shares out the space
      // left. A 50 by 50 sprite in a 200 by 100 rectangle gets s = 2, is 100 wide, and moves right
      // by 50 with pivot x 0.5.
      float s = std::min(r.width / pw, r.height / ph);
      Rect fit{r.x + (r.width - pw * s) * rt->pivot().x, r.y + (r.height - ph * s) * rt->pivot().y, pw * s, ph * s};
      r = fit;
    }
  }
  if (type_ == Type::Filled) {
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
      UIDrawItem it = base;
      bool h = fillMethod_ == FillMethod::Horizontal;
      bool fromFar = fillOrigin_ == 1;
      float f = fillAmount_;
      if (h) {
        // Rectangle and uv are cut by the same share, so the picture is cropped and not squeezed.
        // A quarter filled from the far side of a 200 wide rectangle starts at 150, with u from
        // 0.75.
        it.local = {fromFar ? r.x + r.width * (1 - f) : r.x, r.y, r.width * f, r.height};
        it.uv = {fromFar ? 1 - f : 0, 0, f, 1};
      } else {
        it.local = {r.x, fromFar ? r.y + r.height * (1 - f) : r.y, r.width, r.height * f};
        it.uv = {0, fromFar ? 1 - f : 0, 1, f};
      }
      list.Add(std::move(it));
      return;
    }
    UIDrawItem it = base;
    it.local = r;
    // A complete radial fill is the plain rectangle, so no fan is needed.
    if (fillAmount_ >= 1) {
      list.Add(std::move(it));
      return;
    }
    RadialFan(r, fillMethod_, fillOrigin_, fillClockwise_, fillAmount_, it);
    list.Add(std::move(it));
    return;
  }
  if ((type_ == Type::Sliced || type_ == Type::Tiled) && base.kind == UIDrawItem::Kind::Sprite) {
    SpriteInfo si = GetSpriteInfo(sprite_);
    // Without borders there is nothing to slice, and the image falls through to the single quad at
    // the end. The size tests also protect the divisions by width and height below.
    if (si.borderLeft + si.borderRight + si.borderTop + si.borderBottom > 0 && si.width > 0 && si.height > 0) {
      float l = si.borderLeft, rgt = si.borderRight, b = si.borderBottom, t = si.borderTop;
      // Borders wider than the rectangle shrink together so the corners still meet.
      if (l + rgt > r.width && l + rgt > 0) { float k = r.width / (l + rgt); l *= k; rgt *= k; }
      // With a bottom border of 30 and a top of 10 in a height of 20, k is 0.5 and they become 15
      // and 5.
      if (b + t > r.height && b + t > 0) { float k = r.height / (b + t); b *= k; t *= k; }
      // Edges on a grid of 1/256 unit: each piece's far edge (its x plus its width) is then exactly the
      // next piece's near edge, so both land on the same pixel when drawn.
      const auto grid = [](float v) { return std::round(v * 256.f) / 256.f; };
      const float xs[4] = {grid(r.x), grid(r.x + l), grid(r.xMax() - rgt), grid(r.xMax())};
      const float ys[4] = {grid(r.y), grid(r.y + b), grid(r.yMax() - t), grid(r.yMax())};
      // Uses the sprite's own borders, not the shrunk ones, so a squeezed corner still shows its
      // whole picture. Width 100 with borders 10 and 20 cuts at 0.1 and 0.8.
      const float us[4] = {0, si.borderLeft / si.width, 1 - si.borderRight / si.width, 1};
      const float vs[4] = {0, si.borderBottom / si.height, 1 - si.borderTop / si.height, 1};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          if (i == 1 && j == 1 && !fillCenter_) continue;
          // Pieces with no area are left out, such as the middle column when the borders take up
          // the full width.
          if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
          UIDrawItem it = base;
          it.local = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
          it.uv = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
          it.snapToPixels = true;
          list.Add(std::move(it));
        }
      return;
    }
  }
  base.local = r;
  list.Add(std::move(base));
}

void RawImage::Populate(UIDrawList& list) const {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UIDrawItem it;
  // Without a texture the rectangle is drawn in plain colour.
  it.kind = texture ? UIDrawItem::Kind::Texture : UIDrawItem::Kind::Solid;
  it.texture = texture;
  it.local = rt->rect();
  it.uv = uvRect;
  it.color = color_ * tint_;
  list.Add(std::move(it));
}

namespace {
// Clamps before scaling, so out-of-range colours can't wrap round in the byte; 0.5 becomes 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255)); }
Rgba8 ToRgba(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
}  // namespace

// Sizes are multiplied by scale to get pixels: Populate passes the screen scale, while the
// preferred sizes pass 1 to stay in units.
TextStyle Text::StyleAt(float scale) const {
  TextStyle st;
  st.fontSize = std::max(1, static_cast<int>(std::lround(EffectiveFontSize() * scale)));
  st.fontStyle = (fontStyle_ == FontStyle::Bold || font_ == "Bold") ? FontStyle::Bold : FontStyle::Normal;
  st.preferCjk = font_ == "CJK";
  Color c = color_;
  st.colour = ToRgba({c.r, c.g, c.b, 1});  // alpha is applied when drawing, so fades reuse the texture
  if (auto* g = GetComponent<TextGradient>(); g && g->enabled()) {
    st.gradient = true;
    st.colour = ToRgba({g->topColor.r, g->topColor.g, g->topColor.b, 1});
    st.gradientBottom = ToRgba({g->bottomColor.r, g->bottomColor.g, g->bottomColor.b, 1});
  }
  st.alignment = alignment_;
  st.lineSpacing = lineSpacing_;
  st.richText = richText_;
  RectTransform* rt = rectTransform();
  // At least 1, because a wrap width of 0 stands for no wrapping.
  if (rt && hOverflow_ == HorizontalWrapMode::Wrap) st.wrapWidth = std::max(1, static_cast<int>(rt->rect().width * scale));
  for (Shadow* s : GetComponents<Shadow>()) {
    if (!s->enabled()) continue;
    // Outline is a kind of Shadow, so the loop meets both and must tell them apart here. With
    // several enabled of one kind, the last one's values stay.
    if (dynamic_cast<Outline*>(s)) {
      st.outlineWidth = std::max(1, static_cast<int>(std::lround(std::fabs(s->effectDistance.x) * scale)));
      st.outlineColour = ToRgba(s->effectColor);
    } else {
      st.shadowX = static_cast<int>(std::lround(s->effectDistance.x * scale));
      // The y sign is flipped: a distance of (1, -1) at scale 2 gives a shadow offset of (2, 2).
      st.shadowY = static_cast<int>(std::lround(-s->effectDistance.y * scale));
      st.shadowColour = ToRgba(s->effectColor);
    }
  }
  return st;
}

int Text::EffectiveFontSize() const {
  if (!bestFit_) return fontSize_;
  RectTransform* rt = rectTransform();
  if (!rt) return fontSize_;
  Rect r = rt->rect();
  TextStyle st;
  st.fontStyle = (fontStyle_ == FontStyle::Bold || font_ == "Bold") ? FontStyle::Bold : FontStyle::Normal;
  st.preferCjk = font_ == "CJK";
  st.richText = richText_;
  st.lineSpacing = lineSpacing_;
  st.wrapWidth = hOverflow_ == HorizontalWrapMode::Wrap ? std::max(1, static_cast<int>(r.width)) : 0;
  // Tries sizes from the largest down and measures the text at each, which costs more the wider
  // the range is. With 40 and 10 it tests 40 to 11, then returns 10 unmeasured even if that
  // overflows.
  for (int size = resizeTextMaxSize; size > resizeTextMinSize; --size) {
    st.fontSize = size;
    int w, h;
    Fonts::Instance().Measure(text_, st, w, h);
    // Wrapped text is judged by height alone, since its width is already bounded by wrapWidth.
    if (h <= r.height && (st.wrapWidth > 0 || w <= r.width)) return size;
  }
  return resizeTextMinSize;
}

void Text::Populate(UIDrawList& list) const {
  RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  UIDrawItem it;
  it.kind = UIDrawItem::Kind::Text;
  it.text = text_;
  it.style = StyleAt(list.screenScale);
  it.local = rt->rect();
  it.color = color_ * tint_;
  list.Add(std::move(it));
}

float Text::preferredWidth() const {
  TextStyle st = StyleAt(1);
  // Wrapping is switched off to learn the width the text would take unbroken.
  st.wrapWidth = 0;
  int w, h;
  Fonts::Instance().Measure(text_, st, w, h);
  return static_cast<float>(w);
}

float Text::preferredHeight() const {
  // Wrapping stays on here, so the height depends on the rectangle's current width; set the width
  // before asking.
  TextStyle st = StyleAt(1);
  int w, h;
  Fonts::Instance().Measure(text_, st, w, h);
  return static_cast<float>(h);
}

}  // namespace zoble::engine

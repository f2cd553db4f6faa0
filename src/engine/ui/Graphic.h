#pragma once
// Drawable UI elements: the Graphic base, images (simple, sliced, filled), raw images, texts and the
// outline and shadow effects that texts read.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Text.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace zoble::engine {

class Canvas;
class UIDrawList;

/// Base of everything a canvas draws. Its rectangle is the object's RectTransform.
class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void color(Color c) { color_ = c; }
  /// Whether pointer ray casts can hit it.
  bool raycastTarget() const { return raycastTarget_; }
  void raycastTarget(bool v) { raycastTarget_ = v; }
  /// A multiplier set by controls for their pressed/highlighted/disabled looks (kept apart from color).
  Color tint() const { return tint_; }
  void tint(Color c) { tint_ = c; }
  RectTransform* rectTransform() const;
  /// The nearest canvas above (or on) this object.
  Canvas* canvas() const;
  /// Whether a local point lies on the graphic (the rectangle by default).
  virtual bool RaycastLocal(Vector2 local) const;
  /// Adds the graphic's quads to the draw list (canvas pass).
  virtual void Populate(UIDrawList& list) const {}
  /// The size the content would like (layouts read it); -1 for none.
  virtual float preferredWidth() const { return -1; }
  virtual float preferredHeight() const { return -1; }
  /// Sets the rectangle to the preferred size.
  void SetNativeSize();

 protected:
  Color color_ = Color::white();
  Color tint_ = Color::white();
  bool raycastTarget_ = true;
};

/// A sprite drawn into the rectangle.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  /// Origins: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 corners BottomLeft 0,
  /// TopLeft 1, TopRight 2, BottomRight 3; Radial180 Bottom 0, Left 1, Top 2, Right 3; Radial360 Bottom 0,
  /// Right 1, Top 2, Left 3.
  const std::string& sprite() const { return sprite_; }
  void sprite(std::string name) { sprite_ = std::move(name); }
  /// A picture made at run time instead of a named sprite (it wins when set).
  std::shared_ptr<Texture2D> overrideTexture;
  Type type() const { return type_; }
  void type(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void fillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void fillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }
  int fillOrigin() const { return fillOrigin_; }
  void fillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void fillClockwise(bool v) { fillClockwise_ = v; }
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool v) { preserveAspect_ = v; }
  bool fillCenter() const { return fillCenter_; }
  void fillCenter(bool v) { fillCenter_ = v; }

  void Populate(UIDrawList& list) const override;
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  std::string sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
  bool fillCenter_ = true;
};

/// A texture drawn into the rectangle with a UV rectangle.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0, 0, 1, 1};
  void Populate(UIDrawList& list) const override;
  float preferredWidth() const override { return texture ? static_cast<float>(texture->width()) : -1; }
  float preferredHeight() const override { return texture ? static_cast<float>(texture->height()) : -1; }
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

/// A text in the rectangle, aligned by `alignment`; lines wrap at the rectangle's width unless
/// horizontalOverflow is Overflow.
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  virtual void text(std::string t) { text_ = std::move(t); }
  /// "Regular", "Bold" or "CJK" (the CJK-capable face); any other name uses Regular.
  const std::string& font() const { return font_; }
  void font(std::string f) { font_ = std::move(f); }
  int fontSize() const { return fontSize_; }
  void fontSize(int s) { fontSize_ = s; }
  FontStyle fontStyle() const { return fontStyle_; }
  void fontStyle(FontStyle s) { fontStyle_ = s; }
  TextAnchor alignment() const { return alignment_; }
  void alignment(TextAnchor a) { alignment_ = a; }
  float lineSpacing() const { return lineSpacing_; }
  void lineSpacing(float v) { lineSpacing_ = v; }
  bool supportRichText() const { return richText_; }
  void supportRichText(bool v) { richText_ = v; }
  HorizontalWrapMode horizontalOverflow() const { return hOverflow_; }
  void horizontalOverflow(HorizontalWrapMode m) { hOverflow_ = m; }
  VerticalWrapMode verticalOverflow() const { return vOverflow_; }
  void verticalOverflow(VerticalWrapMode m) { vOverflow_ = m; }
  /// Shrinks the size (down to resizeTextMinSize) until the text fits the rectangle.
  bool resizeTextForBestFit() const { return bestFit_; }
  void resizeTextForBestFit(bool v) { bestFit_ = v; }
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// The style this text is drawn with at a given scale from canvas units to screen pixels.
  TextStyle StyleAt(float scale) const;
  void Populate(UIDrawList& list) const override;
  float preferredWidth() const override;
  float preferredHeight() const override;
  /// Font size after best fit for the current rectangle.
  int EffectiveFontSize() const;

 private:
  std::string text_;
  std::string font_ = "Regular";
  int fontSize_ = 24;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1;
  bool richText_ = true;
  HorizontalWrapMode hOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode vOverflow_ = VerticalWrapMode::Truncate;
  bool bestFit_ = false;
};

/// A vertical two-colour fill of a text on the same object: its glyphs from topColor at the top to
/// bottomColor at the bottom, in place of the text's own colour (whose alpha still fades it).
class TextGradient : public Component {
 public:
  Color topColor{1, 1, 1, 1};
  Color bottomColor{0, 0, 0, 1};
};

/// A drop shadow under a text on the same object.
class Shadow : public Component {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vector2 effectDistance{1, -1};
};

/// An outline around a text on the same object; its width is the x of effectDistance.
class Outline : public Shadow {
 public:
  Outline() { effectDistance = {1, -1}; }
};

}  // namespace zoble::engine

/*
 * Builds UI objects in code, each one a new GameObject that is given a rect transform before
 * anything else. MakeRect is the base of the images, texts and buttons: it places the rectangle,
 * and the caller then adds graphics to that object. AddImage leaves an image catching clicks,
 * while MakeImage and MakeText switch that off. Caption, CaptionLabel and MenuLabel create
 * nothing; they only fill in looks that MakeText and MakeButton read later.
 */
#include "foundation/UiBuild.h"

namespace zoble::uikit {

using namespace zoble::engine;

GameObject* MakeCanvas(const std::string& name, int sortingOrder, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  EnsureRectTransform(go);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode(RenderMode::ScreenSpaceOverlay);
  canvas->sortingOrder(sortingOrder);
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->referenceResolution = Vector2(720, 1280);
  scaler->matchWidthOrHeight = 0.5f;
  go->AddComponent<GraphicRaycaster>();
  return go;
}

RectTransform* MakeRect(Transform* parent, const std::string& name, Vector2 size, Vector2 pos,
                        Vector2 anchor) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = EnsureRectTransform(go);
  // With both anchors on one point the parent's size adds nothing, so sizeDelta is the full size
  // of the rectangle.
  rt->anchorMin(anchor);
  rt->anchorMax(anchor);
  rt->sizeDelta(size);
  rt->anchoredPosition(pos);
  return rt;
}

RectTransform* MakeStretch(Transform* parent, const std::string& name, float left, float bottom, float right,
                           float top) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = EnsureRectTransform(go);
  rt->anchorMin(Vector2(0, 0));
  rt->anchorMax(Vector2(1, 1));
  rt->offsetMin(Vector2(left, bottom));
  // offsetMax is measured from the parent's top right corner, so insets go in negated: right 20
  // and top 10 give (-20, -10).
  rt->offsetMax(Vector2(0 - right, 0 - top));  // 0 - x: no inset gives +0, not -0
  return rt;
}

Image* AddImage(GameObject* go, const std::string& sprite, Color color, bool sliced) {
  auto* img = go->AddComponent<Image>();
  img->sprite(sprite);
  img->color(color);
  if (sliced) img->type(Image::Type::Sliced);
  return img;
}

Image* MakeImage(Transform* parent, const std::string& name, const std::string& sprite, Vector2 size,
                 Vector2 pos, Vector2 anchor) {
  RectTransform* rt = MakeRect(parent, name, size, pos, anchor);
  Image* img = AddImage(rt->gameObject(), sprite, Color::white(), true);
  img->raycastTarget(false);
  return img;
}

TextLook Caption(int fontSize, Color color, bool bold) {
  TextLook look;
  look.fontSize = fontSize;
  look.bold = bold;
  look.color = color;
  look.outline = kCaptionOutline;
  look.overflowOneLine = true;
  return look;
}

Text* MakeText(Transform* parent, const std::string& name, const std::string& text, Vector2 size, Vector2 pos,
               const TextLook& look, Vector2 anchor) {
  RectTransform* rt = MakeRect(parent, name, size, pos, anchor);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text(text);
  t->fontSize(look.fontSize);
  t->font(look.bold ? "Bold" : "Regular");
  t->fontStyle(look.bold ? FontStyle::Bold : FontStyle::Normal);
  t->alignment(look.alignment);
  t->color(look.color);
  t->raycastTarget(false);
  // Short captions may run past their box; texts with line breaks or long sentences wrap in it.
  if (look.overflowOneLine && text.find('\n') == std::string::npos && size.x < 560)
    t->horizontalOverflow(HorizontalWrapMode::Overflow);
  // A look with a fully transparent outline gets no Outline component at all.
  if (look.outline.a > 0) {
    auto* o = rt->gameObject()->AddComponent<Outline>();
    o->effectColor = look.outline;
    o->effectDistance = Vector2(2, -2);
  }
  return t;
}

ButtonLabel CaptionLabel(std::string text, int fontSize) { return {std::move(text), Caption(fontSize), {}}; }

ButtonLabel MenuLabel(std::string text, float buttonHeight) {
  TextLook look;
  // The cast drops the fraction: a height of 90 gives 37.8, so font size 37.
  look.fontSize = static_cast<int>(buttonHeight * 0.42f);
  look.bold = true;
  look.outline = kMenuOutline;
  return {std::move(text), look, {16, 8}};
}

Button* MakeButton(Transform* parent, const std::string& name, const std::string& sprite, Vector2 size,
                   Vector2 pos, Vector2 anchor, std::optional<ButtonLabel> label,
                   std::function<void()> onClick) {
  RectTransform* rt = MakeRect(parent, name, size, pos, anchor);
  // AddImage is used rather than MakeImage because this image has to keep catching the clicks for
  // the button.
  Image* img = AddImage(rt->gameObject(), sprite, Color::white(), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic(img);
  // An empty function is not registered, since calling an empty std::function throws.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  // The inset is taken off the whole size, not off each side: a 200 x 90 button with a MenuLabel
  // gets a 184 x 82 text box. The text ignores clicks, so they reach the button's image beneath
  // it.
  if (label) MakeText(rt, "Label", label->text, size - label->inset, {0, 2}, label->look);
  return button;
}

}  // namespace zoble::uikit

/*
 * Assembles UI objects from a game object, a rect transform and the components that draw or take
 * input. MakeRect is the base of MakeText and MakeButton; a button is a rectangle with a sliced
 * image and, as a child, an optional text. The builders keep no state and return a pointer to what
 * they added, so a caller can adjust it or build further on it.
 */
#include "content/ui/UiBuild.h"

namespace zoble::content::ui {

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

// Both anchors sit at the parent's centre, so sizeDelta is the real size and does not follow the
// parent when that is resized.
RectTransform* MakeRect(Transform* parent, const std::string& name, float x, float y, float w, float h) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = EnsureRectTransform(go);
  rt->anchorMin(Vector2(0.5f, 0.5f));
  rt->anchorMax(Vector2(0.5f, 0.5f));
  rt->sizeDelta(Vector2(w, h));
  rt->anchoredPosition(Vector2(x, y));
  return rt;
}

// With the anchors on opposite corners, sizeDelta is the difference from the parent's size, so
// zero means exactly as large as the parent.
RectTransform* MakeStretch(Transform* parent, const std::string& name) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = EnsureRectTransform(go);
  rt->anchorMin(Vector2(0, 0));
  rt->anchorMax(Vector2(1, 1));
  rt->sizeDelta(Vector2(0, 0));
  rt->anchoredPosition(Vector2(0, 0));
  return rt;
}

Image* AddImage(GameObject* go, const std::string& sprite, Color color, bool sliced) {
  auto* img = go->AddComponent<Image>();
  img->sprite(sprite);
  img->color(color);
  if (sliced) img->type(Image::Type::Sliced);
  return img;
}

Text* MakeText(Transform* parent, const std::string& name, const std::string& text, float x, float y, float w, float h,
               int fontSize, bool bold, Color color, TextAnchor anchor, bool outline) {
  RectTransform* rt = MakeRect(parent, name, x, y, w, h);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text(text);
  t->fontSize(fontSize);
  t->font(bold ? "Bold" : "Regular");
  t->fontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  t->alignment(anchor);
  t->color(color);
  // Text lets pointer hits through, so a label does not take the press meant for its button.
  t->raycastTarget(false);
  if (outline) {
    auto* o = rt->gameObject()->AddComponent<Outline>();
    o->effectColor = Color(0.15f, 0.1f, 0.25f, 1);
    o->effectDistance = Vector2(2, -2);
  }
  return t;
}

Button* MakeButton(Transform* parent, const std::string& name, const std::string& sprite, const std::string& label,
                   float x, float y, float w, float h, std::function<void()> onClick) {
  RectTransform* rt = MakeRect(parent, name, x, y, w, h);
  Image* img = AddImage(rt->gameObject(), sprite, Color::white(), true);
  auto* button = rt->gameObject()->AddComponent<Button>();
  button->targetGraphic(img);
  if (onClick) button->onClick.AddListener(std::move(onClick));
  // The font size follows the height: h = 64 gives 26.88, cut to 26, in a box 56 high. An empty
  // label adds no child.
  if (!label.empty())
    MakeText(rt, "Label", label, 0, 2, w - 16, h - 8, static_cast<int>(h * 0.42f), true, Color::white(),
             TextAnchor::MiddleCenter, true);
  return button;
}

}  // namespace zoble::content::ui

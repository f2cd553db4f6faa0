/*
 * Creates UI objects in layers: Rect makes a placed object, Image and Label add a graphic to it,
 * and ImageButton and PillButton build on those. Graphics ignore presses by default, and only
 * ImageButton turns them on for its own image. CanvasRoot stands apart and makes the parentless
 * root such a tree can hang from.
 */
#include "content/ingame/UiBuild.h"

#include "engine/ui/Canvas.h"

namespace zoble::content::build {

using namespace zoble::engine;

RectTransform* Rect(Transform* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 pos) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = EnsureRectTransform(go);
  // With both anchors on one point, sizeDelta is the object's real size and not a difference from
  // its parent's.
  rt->anchorMin(anchor);
  rt->anchorMax(anchor);
  rt->sizeDelta(size);
  rt->anchoredPosition(pos);
  return rt;
}

RectTransform* Stretch(Transform* parent, const std::string& name, float l, float b, float r, float t) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = EnsureRectTransform(go);
  rt->anchorMin({0, 0});
  rt->anchorMax({1, 1});
  rt->offsetMin({l, b});
  // Insets count inwards, while offsetMax is measured from the parent's upper right corner, hence
  // the signs: r = 10 becomes -10.
  rt->offsetMax({-r, -t});
  return rt;
}

// Inside this namespace the plain name Image means this function, so the class has to be written
// engine::Image.
engine::Image* Image(Transform* parent, const std::string& name, const std::string& sprite, Vector2 size, Vector2 pos,
                     Vector2 anchor) {
  auto* rt = Rect(parent, name, anchor, size, pos);
  auto* img = rt->gameObject()->AddComponent<engine::Image>();
  img->sprite(sprite);
  img->type(engine::Image::Type::Sliced);
  img->raycastTarget(false);
  return img;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, int fontSize, Vector2 size,
            Vector2 pos, Color color, bool bold, Vector2 anchor) {
  auto* rt = Rect(parent, name, anchor, size, pos);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text(text);
  t->fontSize(fontSize);
  t->fontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  t->alignment(TextAnchor::MiddleCenter);
  t->color(color);
  t->raycastTarget(false);
  // One-line labels may run past their box; texts with line breaks or long sentences wrap in it.
  t->horizontalOverflow(text.find('\n') == std::string::npos && size.x < 560 ? HorizontalWrapMode::Overflow
                                                                              : HorizontalWrapMode::Wrap);
  auto* o = rt->gameObject()->AddComponent<Outline>();
  o->effectColor = Color(0.18f, 0.1f, 0.3f, 0.9f);
  o->effectDistance = {2, -2};
  return t;
}

Button* ImageButton(Transform* parent, const std::string& name, const std::string& sprite, Vector2 size, Vector2 pos,
                    Vector2 anchor) {
  engine::Image* img = Image(parent, name, sprite, size, pos, anchor);
  // Undoes the default set in Image; without it the button would get no presses.
  img->raycastTarget(true);
  auto* b = img->gameObject()->AddComponent<Button>();
  b->targetGraphic(img);
  return b;
}

Button* PillButton(Transform* parent, const std::string& name, const std::string& sprite, const std::string& label,
                   Vector2 size, Vector2 pos, Vector2 anchor, int fontSize) {
  Button* b = ImageButton(parent, name, sprite, size, pos, anchor);
  // The label covers the whole button but ignores presses, so they reach the image beneath.
  Label(b->transform(), "Label", label, fontSize, size, {0, 2});
  return b;
}

GameObject* CanvasRoot(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  EnsureRectTransform(go);
  auto* canvas = go->AddComponent<Canvas>();
  canvas->renderMode(RenderMode::ScreenSpaceOverlay);
  canvas->sortingOrder(sortingOrder);
  go->AddComponent<GraphicRaycaster>();
  auto* scaler = go->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {720, 1280};
  // Weighs width and height equally when the screen's shape differs from the reference.
  scaler->matchWidthOrHeight = 0.5f;
  return go;
}

}  // namespace zoble::content::build

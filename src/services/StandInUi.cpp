#include "services/StandInUi.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace zoble::standin {

using namespace zoble::engine;

Kit::Kit(const std::string& name, int sortingOrder) {
  root = GameObject::Create(name);
  DontDestroyOnLoad(root);
  EnsureRectTransform(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode(RenderMode::ScreenSpaceOverlay);
  canvas->sortingOrder(sortingOrder);
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = Vector2(720, 1280);
  scaler->matchWidthOrHeight = 0.5f;
  root->AddComponent<GraphicRaycaster>();
}

Image* Kit::Dimmer(float alpha) {
  GameObject* go = GameObject::Create("Dimmer", root->transform());
  RectTransform* rt = EnsureRectTransform(go);
  rt->anchorMin(Vector2(0, 0));
  rt->anchorMax(Vector2(1, 1));
  rt->sizeDelta(Vector2(0, 0));
  auto* img = go->AddComponent<Image>();
  img->color(Color(0, 0, 0, alpha));
  return img;
}

RectTransform* Kit::Rect(Transform* parent, const std::string& name, float x, float y, float w, float h) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = EnsureRectTransform(go);
  rt->anchorMin(Vector2(0.5f, 0.5f));
  rt->anchorMax(Vector2(0.5f, 0.5f));
  rt->sizeDelta(Vector2(w, h));
  rt->anchoredPosition(Vector2(x, y));
  return rt;
}

RectTransform* Kit::Panel(float w, float h, Color color) {
  RectTransform* rt = Rect(root->transform(), "Panel", 0, 0, w, h);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite("UI/Panel");
  img->type(Image::Type::Sliced);
  img->color(color);
  return rt;
}

Text* Kit::Label(Transform* parent, const std::string& text, float x, float y, float w, float h, int fontSize,
                 bool bold, Color color) {
  RectTransform* rt = Rect(parent, "Label", x, y, w, h);
  auto* t = rt->gameObject()->AddComponent<Text>();
  t->text(text);
  t->fontSize(fontSize);
  t->font(bold ? "Bold" : "Regular");
  t->fontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  t->alignment(TextAnchor::MiddleCenter);
  t->color(color);
  t->raycastTarget(false);
  return t;
}

Button* Kit::Button(Transform* parent, const std::string& name, const std::string& label, const std::string& sprite, float x,
                    float y, float w, float h, std::function<void()> onClick) {
  RectTransform* rt = Rect(parent, name, x, y, w, h);
  auto* img = rt->gameObject()->AddComponent<Image>();
  img->sprite(sprite);
  img->type(Image::Type::Sliced);
  auto* button = rt->gameObject()->AddComponent<engine::Button>();
  button->targetGraphic(img);
  if (onClick) button->onClick.AddListener(std::move(onClick));
  Label(rt, label, 0, 2, w - 12, h - 8, static_cast<int>(h * 0.4f), true, Color::white());
  return button;
}

}  // namespace zoble::standin

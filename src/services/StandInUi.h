#pragma once
// A few builders for the screens of the platform stand-ins (store dialog, ad panels, banner strip):
// each is its own overlay canvas above every game layer, so it works in any scene.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace zoble::standin {

struct Kit {
  engine::GameObject* root = nullptr;

  /// A new overlay canvas of the 720 x 1280 logical screen, kept across scene loads.
  Kit(const std::string& name, int sortingOrder);
  /// A full-screen shade that also takes every tap behind the stand-in.
  engine::Image* Dimmer(float alpha);
  /// A rounded panel centred on the screen.
  engine::RectTransform* Panel(float w, float h, engine::Color color = engine::Color::white());
  engine::RectTransform* Rect(engine::Transform* parent, const std::string& name, float x, float y, float w, float h);
  engine::Text* Label(engine::Transform* parent, const std::string& text, float x, float y, float w, float h,
                      int fontSize, bool bold, engine::Color color = {0.24f, 0.16f, 0.36f, 1});
  engine::Button* Button(engine::Transform* parent, const std::string& name, const std::string& label,
                         const std::string& sprite, float x, float y, float w, float h, std::function<void()> onClick);
};

}  // namespace zoble::standin

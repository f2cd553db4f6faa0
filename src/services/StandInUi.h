#pragma once
// The screens of the platform stand-ins (store dialog, ad panels, banner strip) are built with the UI kit;
// these are the parts they share: each is its own overlay canvas above every game layer, kept across scene
// loads, so it works in any scene, and its texts have a plain look of their own.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/UiBuild.h"

namespace zoble::standin {

/// The ink of the stand-ins' texts on a light panel.
inline constexpr engine::Color kInk{0.24f, 0.16f, 0.36f, 1};

struct Kit {
  engine::GameObject* root = nullptr;

  /// A new overlay canvas of the 720 x 1280 logical screen, kept across scene loads.
  Kit(const std::string& name, int sortingOrder);
  /// A full-screen shade that also takes every tap behind the stand-in.
  engine::Image* Dimmer(float alpha);
  /// A rounded panel centred on the screen.
  engine::RectTransform* Panel(float w, float h, engine::Color color = engine::Color::white());
};

/// A stand-in's text: centred, without an outline.
uikit::TextLook Look(int fontSize, bool bold, engine::Color color = kInk);
/// A stand-in button's label: bold white, sized by the button's height.
uikit::ButtonLabel ButtonText(std::string text, float buttonHeight);

}  // namespace zoble::standin

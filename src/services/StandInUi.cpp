#include "services/StandInUi.h"

#include "engine/Engine.h"

namespace zoble::standin {

using namespace zoble::engine;
using namespace zoble::uikit;

Kit::Kit(const std::string& name, int sortingOrder) {
  root = MakeCanvas(name, sortingOrder);
  DontDestroyOnLoad(root);
}

Image* Kit::Dimmer(float alpha) {
  return AddImage(MakeStretch(root->transform(), "Dimmer")->gameObject(), "", Color(0, 0, 0, alpha));
}

RectTransform* Kit::Panel(float w, float h, Color color) {
  RectTransform* rt = MakeRect(root->transform(), "Panel", {w, h});
  AddImage(rt->gameObject(), "UI/Panel", color, true);
  return rt;
}

TextLook Look(int fontSize, bool bold, Color color) {
  TextLook look;
  look.fontSize = fontSize;
  look.bold = bold;
  look.color = color;
  return look;
}

ButtonLabel ButtonText(std::string text, float buttonHeight) {
  // The font size is 0.4 of the button's height with the fraction cut off: a height of 96 gives
  // 38.4, so 38.
  return {std::move(text), Look(static_cast<int>(buttonHeight * 0.4f), true, Color::white()), {12, 8}};
}

}  // namespace zoble::standin

#pragma once

// The one kit that builds the UI objects of every screen: canvases, rectangles, images, texts and buttons.
// Sizes and positions are in canvas units of the 720 x 1280 logical screen.
#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace zoble::uikit {

/// The middle of the parent, where most objects are anchored.
inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};

/// A full-screen overlay canvas of the logical screen at a sorting order, that takes clicks.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder,
                               engine::Transform* parent = nullptr);
/// A rectangle of `size` anchored at one point of its parent (anchorMin = anchorMax = `anchor`) and placed
/// at `pos` from that point.
engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, engine::Vector2 size,
                                engine::Vector2 pos = {}, engine::Vector2 anchor = kCentre);
/// A rectangle stretched over its parent, inset from its left, bottom, right and top edges.
engine::RectTransform* MakeStretch(engine::Transform* parent, const std::string& name, float left = 0,
                                   float bottom = 0, float right = 0, float top = 0);
/// Adds an image to an object; like every image, it catches clicks.
engine::Image* AddImage(engine::GameObject* go, const std::string& sprite,
                        engine::Color color = engine::Color::white(), bool sliced = false);
/// A sliced image on a rectangle of its own that lets clicks through to what lies below.
engine::Image* MakeImage(engine::Transform* parent, const std::string& name, const std::string& sprite,
                         engine::Vector2 size, engine::Vector2 pos = {}, engine::Vector2 anchor = kCentre);

/// How a text looks.
struct TextLook {
  int fontSize = 24;
  bool bold = false;
  engine::Color color = engine::Color::white();
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
  /// The colour of its dark outline; none when fully transparent.
  engine::Color outline = engine::Color::clear();
  /// A text of one line in a box narrower than 560 runs past its box instead of wrapping.
  bool overflowOneLine = false;
};
/// The outline of the game screens' captions (lobby, panel, level flow) ...
inline constexpr engine::Color kCaptionOutline{0.18f, 0.1f, 0.3f, 0.9f};
/// ... and the opaque one of the menus' texts (popups, shop, settings, editor).
inline constexpr engine::Color kMenuOutline{0.15f, 0.1f, 0.25f, 1};
/// The look of the game screens' captions: centred and outlined; one-liners may run past their box.
TextLook Caption(int fontSize, engine::Color color = engine::Color::white(), bool bold = true);
/// A text of `size` placed at `pos` from its anchor; it lets clicks through.
engine::Text* MakeText(engine::Transform* parent, const std::string& name, const std::string& text,
                       engine::Vector2 size, engine::Vector2 pos, const TextLook& look,
                       engine::Vector2 anchor = kCentre);

/// What a button says: a text in a box of the button's size less `inset`, two units above its middle.
struct ButtonLabel {
  std::string text;
  TextLook look;
  engine::Vector2 inset{};
};
/// The label of the game screens' buttons: a caption over the whole face.
ButtonLabel CaptionLabel(std::string text, int fontSize = 34);
/// The label of the menus' buttons: bold white, outlined, sized by the button's height.
ButtonLabel MenuLabel(std::string text, float buttonHeight);
/// A button on a sliced image. With a label, it carries it as a child text "Label"; `onClick`, when given,
/// is its first listener.
engine::Button* MakeButton(engine::Transform* parent, const std::string& name, const std::string& sprite,
                           engine::Vector2 size, engine::Vector2 pos = {}, engine::Vector2 anchor = kCentre,
                           std::optional<ButtonLabel> label = std::nullopt,
                           std::function<void()> onClick = nullptr);

}  // namespace zoble::uikit

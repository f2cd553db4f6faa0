#pragma once
// Helpers that build UI objects for the lobby, in-game panel and level-flow templates.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace zoble::content::build {

/// A UI object with a rect transform: anchored at `anchor` (min = max), sized and placed.
engine::RectTransform* Rect(engine::Transform* parent, const std::string& name, engine::Vector2 anchor,
                            engine::Vector2 size, engine::Vector2 pos = {});
/// A UI object stretched over its parent with insets (left, bottom, right, top).
engine::RectTransform* Stretch(engine::Transform* parent, const std::string& name, float l = 0, float b = 0,
                               float r = 0, float t = 0);
engine::Image* Image(engine::Transform* parent, const std::string& name, const std::string& sprite,
                     engine::Vector2 size, engine::Vector2 pos = {}, engine::Vector2 anchor = {0.5f, 0.5f});
/// A text with a dark outline, centred in its box.
engine::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int fontSize,
                    engine::Vector2 size, engine::Vector2 pos = {}, engine::Color color = engine::Color::white(),
                    bool bold = true, engine::Vector2 anchor = {0.5f, 0.5f});
/// A button on a pill image with a centred label.
engine::Button* PillButton(engine::Transform* parent, const std::string& name, const std::string& sprite,
                           const std::string& label, engine::Vector2 size, engine::Vector2 pos = {},
                           engine::Vector2 anchor = {0.5f, 0.5f}, int fontSize = 34);
/// A button on an image without a label.
engine::Button* ImageButton(engine::Transform* parent, const std::string& name, const std::string& sprite,
                            engine::Vector2 size, engine::Vector2 pos = {}, engine::Vector2 anchor = {0.5f, 0.5f});
/// A screen-space canvas root scaled to the 720 x 1280 canvas.
engine::GameObject* CanvasRoot(const std::string& name, int sortingOrder);

}  // namespace zoble::content::build

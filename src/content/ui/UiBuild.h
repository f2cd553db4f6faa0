#pragma once

// Small builders for UI objects of the content: canvases, rectangles, images, texts and buttons.
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace zoble::content::ui {

/// A full-screen overlay canvas of the 720 x 1280 logical screen at a sorting order.
engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder, engine::Transform* parent = nullptr);
/// A rectangle of size (w, h) centred at (x, y) from the parent's centre.
engine::RectTransform* MakeRect(engine::Transform* parent, const std::string& name, float x, float y, float w, float h);
/// A rectangle stretched over the whole parent.
engine::RectTransform* MakeStretch(engine::Transform* parent, const std::string& name);
engine::Image* AddImage(engine::GameObject* go, const std::string& sprite, engine::Color color = engine::Color::white(),
                        bool sliced = false);
engine::Text* MakeText(engine::Transform* parent, const std::string& name, const std::string& text, float x, float y,
                       float w, float h, int fontSize, bool bold, engine::Color color,
                       engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter, bool outline = false);
/// A pill button with a white bold label; `onClick` is added as its listener.
engine::Button* MakeButton(engine::Transform* parent, const std::string& name, const std::string& sprite,
                           const std::string& label, float x, float y, float w, float h,
                           std::function<void()> onClick = nullptr);

}  // namespace zoble::content::ui

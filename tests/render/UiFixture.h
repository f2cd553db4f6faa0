#pragma once
#include <memory>
#include <string>

#include "support/Harness.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace zoble::test {

/// A headless engine drawing with the software renderer, with one overlay canvas of 720 x 1280.
struct UiScene {
  Harness harness;
  engine::SceneRenderer* renderer = nullptr;
  engine::Canvas* canvas = nullptr;

  UiScene() {
    auto r = std::make_unique<engine::SceneRenderer>(engine::RenderDevice::CreateHeadless(720, 1280));
    renderer = r.get();
    harness.engine().SetRenderer(std::move(r));
    canvas = MakeCanvas("Canvas", 0);
  }

  engine::Canvas* MakeCanvas(const std::string& name, int order) {
    auto* go = engine::GameObject::Create(name);
    engine::EnsureRectTransform(go);
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder(order);
    go->AddComponent<engine::CanvasScaler>();
    go->AddComponent<engine::GraphicRaycaster>();
    return c;
  }

  /// A child with a centred rectangle at `pos` (canvas units from the parent's centre) of `size`.
  static engine::GameObject* Ui(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                                engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = engine::EnsureRectTransform(go);
    rt->sizeDelta(size);
    rt->anchoredPosition(pos);
    return go;
  }

  engine::Image* Box(const std::string& name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                     engine::Color c) {
    auto* img = Ui(name, parent, pos, size)->AddComponent<engine::Image>();
    img->color(c);
    return img;
  }

  /// Draws one frame and gives the pixel at a screen point (y up), as 0xRRGGBBAA.
  std::uint32_t PixelAt(float x, float y) {
    engine::Bitmap frame = renderer->LastFrame();
    return frame.At(static_cast<int>(x), 1279 - static_cast<int>(y));
  }
  void Frame(int n = 1) { harness.Step(n); }

  // Pointer input in screen pixels (y up), injected as the platform does; each call runs one frame.
  void Down(float x, float y, engine::PointerButton b = engine::PointerButton::Left) {
    engine::Input::InjectPointerDown({x, y}, static_cast<int>(b));
    Frame();
  }
  void Move(float x, float y) {
    engine::Input::InjectPointerMove({x, y});
    Frame();
  }
  void Up(float x, float y, engine::PointerButton b = engine::PointerButton::Left) {
    engine::Input::InjectPointerUp({x, y}, static_cast<int>(b));
    Frame();
  }
  void Click(float x, float y) {
    Down(x, y);
    Up(x, y);
  }
  void Type(const std::string& text) {
    engine::Input::InjectText(text);
    Frame();
  }
  void Key(engine::KeyCode k) {
    engine::Input::InjectKeyDown(k);
    engine::Input::InjectKeyUp(k);
    Frame();
  }
};

inline std::uint32_t Rgb(std::uint32_t px) { return px >> 8; }

}  // namespace zoble::test

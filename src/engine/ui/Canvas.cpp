/*
 * Root canvases are sized and placed so that one canvas unit covers scaleFactor screen pixels,
 * either directly in screen pixels or in front of a camera. The scaler works out that factor from
 * the screen size, and placement applies it before reading it. The point conversions follow the
 * root's render mode and so depend on that placement.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPass.h"

namespace zoble::engine {

void Canvas::Awake() {
  EnsureRectTransform(gameObject());
  UIInputModule::Instance();  // a UI exists: make sure pointer events reach it
  InstallCanvasLayoutStep();
}

// A canvas that comes or goes changes which canvases are roots and what they place.
void Canvas::OnEnable() { CanvasEnabled(this, true); }
void Canvas::OnDisable() { CanvasEnabled(this, false); }

// Disabled canvases above do not count, so a canvas with only those over it is a root.
bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

// Climbs to the top without stopping at the first match, so the outermost enabled canvas wins; the
// result is never null.
Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

// Null does not always mean overlay: a camera or world-space root without a camera also gives
// null, so callers check the render mode as well.
Camera* Canvas::DrawingCamera() const {
  const Canvas* root = rootCanvas();
  if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  return root->worldCamera_;
}

void Canvas::UpdateRootPlacement() {
  if (!isRootCanvas()) return;
  auto* rt = dynamic_cast<RectTransform*>(transform());
  if (!rt) return;
  // Has to come before scaleFactor_ is read below, or the canvas would be placed with the previous
  // scale.
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Apply();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const float s = scaleFactor_;
  if (renderMode_ == RenderMode::WorldSpace) return;
  rt->anchorMin({0, 0});
  rt->anchorMax({0, 0});
  rt->pivot({0.5f, 0.5f});
  // The size is in canvas units and the local scale brings it back to pixels: a 1080 x 1920 screen
  // at scale 1.5 gives 720 x 1280.
  rt->sizeDelta({W / s, H / s});
  Camera* cam = worldCamera_;
  if (renderMode_ == RenderMode::ScreenSpaceCamera && cam) {
    // The canvas fills the camera's view at planeDistance in front of it.
    float unitsPerPixel = UICamera::WorldUnitsPerPixel(cam);
    Vector3 cp = UICamera::Position(cam);
    Vector2 centre = UICamera::ViewCentreOffset(cam);
    rt->localPosition({cp.x + centre.x, cp.y + centre.y, cp.z + planeDistance_});
    rt->localEulerAngles({0, 0, 0});
    // Canvas units become pixels through s, and pixels become world units through unitsPerPixel.
    rt->localScale({s * unitsPerPixel, s * unitsPerPixel, 1});
  } else {
    rt->localPosition({W / 2, H / 2, 0});
    rt->localEulerAngles({0, 0, 0});
    rt->localScale({s, s, 1});
  }
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  Camera* cam = DrawingCamera();
  if (!cam) {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::WorldSpace) return UICamera::MainWorldToScreen(world);
    // An overlay root is placed in screen pixels, so its world x and y already are the screen
    // point.
    return {world.x, world.y};
  }
  return UICamera::WorldToScreen(cam, world);
}

Vector3 Canvas::ScreenToWorld(Vector2 screen) const {
  Camera* cam = DrawingCamera();
  if (!cam) {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::WorldSpace) return UICamera::MainScreenToWorld(screen);
    return {screen.x, screen.y, 0};
  }
  return UICamera::ScreenToWorld(cam, screen);
}

float CanvasScaler::ComputeScale(float w, float h) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  // Keeps zero and negative sizes away from the divisions and from log2 below.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    default: {
      // Interpolated in log space so that matching halfway between width and height is symmetric.
      float m = Mathf::Clamp01(matchWidthOrHeight);
      // With sx 2, sy 0.5 and m 0.5 the logarithms 1 and -1 cancel and the scale is 1, where a
      // plain average would give 1.25.
      float l = std::log2(sx) * (1 - m) + std::log2(sy) * m;
      return std::pow(2.f, l);
    }
  }
}

// Does nothing without a canvas on the same object or without a current engine. The scale setter
// does not mark the layout dirty; OnEnable does that itself.
void CanvasScaler::Apply() {
  if (Canvas* c = GetComponent<Canvas>()) {
    if (!Engine::CurrentOrNull()) return;
    c->scaleFactor(ComputeScale(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())));
  }
}

}  // namespace zoble::engine

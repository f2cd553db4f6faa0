/*
 * Converts points between screen pixels and world space for the UI, and tests screen points
 * against rectangles. With a null camera, world units and pixels are taken as equal: x and y pass
 * through, and z is dropped or set to 0. The rectangle tests go from the screen through the root
 * canvas into the world, then into the rectangle's own space.
 */
#include "engine/ui/UICamera.h"

#include "engine/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace zoble::engine {

float UICamera::WorldUnitsPerPixel(Camera* cam) { return cam ? cam->WorldUnitsPerPixel() : 1; }
Vector3 UICamera::Position(Camera* cam) { return cam ? cam->transform()->position() : Vector3{}; }
Vector2 UICamera::ViewCentreOffset(Camera*) { return {}; }
Vector2 UICamera::WorldToScreen(Camera* cam, Vector3 w) {
  if (!cam) return {w.x, w.y};
  Vector3 s = cam->WorldToScreenPoint(w);
  return {s.x, s.y};
}
Vector3 UICamera::ScreenToWorld(Camera* cam, Vector2 s) {
  if (!cam) return {s.x, s.y, 0};
  return cam->ScreenToWorldPoint({s.x, s.y, 0});
}
Vector2 UICamera::MainWorldToScreen(Vector3 w) { return WorldToScreen(Camera::main(), w); }
Vector3 UICamera::MainScreenToWorld(Vector2 s) { return ScreenToWorld(Camera::main(), s); }

bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen, Vector2& local) {
  if (!rect) return false;
  Canvas* c = rect->gameObject()->GetComponentInParent<Canvas>();
  if (!c) return false;
  Vector3 world = c->rootCanvas()->ScreenToWorld(screen);
  Vector3 l = rect->InverseTransformPoint(world);
  local = {l.x, l.y};
  return true;
}

// The conversion must succeed before Contains runs, since a false result leaves local unset.
bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect->rect().Contains(local);
}

}  // namespace zoble::engine

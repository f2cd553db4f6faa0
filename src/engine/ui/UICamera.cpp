#include "engine/ui/UICamera.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace zoble::engine {

// Until cameras exist every canvas maps world to screen one to one.
float UICamera::WorldUnitsPerPixel(Camera*) { return 1; }
Vector3 UICamera::Position(Camera*) { return {}; }
Vector2 UICamera::ViewCentreOffset(Camera*) { return {}; }
Vector2 UICamera::WorldToScreen(Camera*, Vector3 w) { return {w.x, w.y}; }
Vector3 UICamera::ScreenToWorld(Camera*, Vector2 s) { return {s.x, s.y, 0}; }
Vector2 UICamera::MainWorldToScreen(Vector3 w) { return {w.x, w.y}; }
Vector3 UICamera::MainScreenToWorld(Vector2 s) { return {s.x, s.y, 0}; }

bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen, Vector2& local) {
  if (!rect) return false;
  Canvas* c = rect->gameObject()->GetComponentInParent<Canvas>();
  if (!c) return false;
  Vector3 world = c->rootCanvas()->ScreenToWorld(screen);
  Vector3 l = rect->InverseTransformPoint(world);
  local = {l.x, l.y};
  return true;
}

bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, local) && rect->rect().Contains(local);
}

}  // namespace zoble::engine

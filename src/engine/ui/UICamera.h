#pragma once
// What the UI needs of the engine's cameras: screen and world conversions.
#include "engine/Math.h"

namespace zoble::engine {

class Camera;

struct UICamera {
  static float WorldUnitsPerPixel(Camera* cam);
  static Vector3 Position(Camera* cam);
  /// Offset from the camera position to the centre of the screen in world units (viewport rects).
  static Vector2 ViewCentreOffset(Camera* cam);
  static Vector2 WorldToScreen(Camera* cam, Vector3 world);
  static Vector3 ScreenToWorld(Camera* cam, Vector2 screen);
  /// Through the main camera (world-space canvases); identity when there is none.
  static Vector2 MainWorldToScreen(Vector3 world);
  static Vector3 MainScreenToWorld(Vector2 screen);
};

/// A screen point (pixels, y up) in the local space of a rectangle, through its canvas; false when the
/// rectangle has no canvas.
class RectTransform;
bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screen, Vector2& local);
/// Whether a screen point lies in a rectangle.
bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screen);

}  // namespace zoble::engine

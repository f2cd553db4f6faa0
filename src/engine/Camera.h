#pragma once
// Orthographic 2D cameras and their screen, viewport and world conversions.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zoble::engine {

/// How a camera clears before drawing.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

/// An orthographic camera looking down +z from its transform's position (rotation is not used).
/// Screen points are in pixels from the bottom-left; viewport points are 0..1 within the camera's rect.
class Camera : public Component {
 public:
  /// The camera tagged "MainCamera", else the first enabled camera; nullptr when there is none.
  static Camera* main();
  /// Every enabled camera, by depth (then creation order).
  static std::vector<Camera*> allCameras();

  /// Half the view height in world units.
  float orthographicSize() const { return orthographicSize_; }
  void orthographicSize(float s) { orthographicSize_ = s; }
  /// Always true (the engine is 2D).
  bool orthographic() const { return true; }
  /// Drawing order among cameras (lower first).
  float depth() const { return depth_; }
  void depth(float d) { depth_ = d; }
  /// Normalised viewport rectangle on the screen (0, 0, 1, 1 = full screen).
  Rect rect() const { return rect_; }
  void rect(Rect r) { rect_ = r; }
  /// The viewport in pixels.
  Rect pixelRect() const;
  /// Viewport width in pixels.
  int pixelWidth() const;
  /// Viewport height in pixels.
  int pixelHeight() const;
  /// Width / height of the viewport.
  float aspect() const;
  /// Clear colour.
  Color backgroundColor() const { return backgroundColor_; }
  void backgroundColor(Color c) { backgroundColor_ = c; }
  /// How the camera clears.
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void clearFlags(CameraClearFlags f) { clearFlags_ = f; }
  /// Bit mask of the object layers it draws (all by default).
  int cullingMask() const { return cullingMask_; }
  void cullingMask(int m) { cullingMask_ = m; }

  /// World point to screen pixels (z: distance in front of the camera).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Screen pixels to a world point (z of the input: distance in front of the camera).
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// World point to viewport (0..1).
  Vector3 WorldToViewportPoint(Vector3 world) const;
  /// Viewport (0..1) to a world point.
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  /// Screen pixels to viewport.
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  /// Viewport to screen pixels.
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  /// World units per screen pixel.
  float WorldUnitsPerPixel() const;

 private:
  float orthographicSize_ = 5;
  float depth_ = 0;
  Rect rect_{0, 0, 1, 1};
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  int cullingMask_ = -1;
};

}  // namespace zoble::engine

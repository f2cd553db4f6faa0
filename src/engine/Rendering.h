#pragma once
// Drawing data components (no drawing here: the drawing backend reads them): renderers with sorting,
// sprite renderers, line and trail renderers, and the sorting layer table.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zoble::engine {

/// The sorting layers in drawing order (back to front). "Default" always exists.
class SortingLayer {
 public:
  /// Replaces the layer list (content does this at start-up); "Default" is added first when missing.
  static void Define(const std::vector<std::string>& namesBackToFront);
  /// The layer's place in drawing order (0 for "Default" and unknown names unless defined otherwise).
  static int GetLayerValueFromName(const std::string& name);
  /// The id of a layer (its place in the list; unknown names give the id of "Default").
  static int NameToID(const std::string& name) { return GetLayerValueFromName(name); }
  /// The name of a layer id ("Default" for an unknown id).
  static std::string IDToName(int id);
  /// The defined layer names in order.
  static const std::vector<std::string>& layers();
};

/// Base of everything drawn in the 2D world: sorting layer and order within it.
class Renderer : public Component {
 public:
  /// Sorting layer name ("Default").
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  /// Sets the sorting layer by name.
  void sortingLayerName(std::string n) { sortingLayerName_ = std::move(n); }
  /// Place of the sorting layer in drawing order.
  int sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName_); }
  /// Order within the layer (higher is drawn later, on top).
  int sortingOrder() const { return sortingOrder_; }
  /// Sets the order within the layer.
  void sortingOrder(int o) { sortingOrder_ = o; }
  /// Enabled and the object active: it would be drawn.
  bool isVisible() const { return isActiveAndEnabled(); }

 private:
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
};

/// How a sprite fills its draw size.
enum class SpriteDrawMode { Simple, Sliced, Tiled };

/// Draws a sprite (by name) at the object's transform.
class SpriteRenderer final : public Renderer {
 public:
  /// The sprite's name (empty: nothing drawn).
  const std::string& sprite() const { return sprite_; }
  /// Shows a sprite by name.
  void sprite(std::string name) { sprite_ = std::move(name); }
  /// Tint colour (white: the sprite's own colours).
  Color color() const { return color_; }
  /// Sets the tint colour.
  void color(Color c) { color_ = c; }
  /// Mirrored horizontally.
  bool flipX() const { return flipX_; }
  void flipX(bool v) { flipX_ = v; }
  /// Mirrored vertically.
  bool flipY() const { return flipY_; }
  void flipY(bool v) { flipY_ = v; }
  /// Draw size in world units; zero means the sprite's own size.
  Vector2 size() const { return size_; }
  void size(Vector2 s) { size_ = s; }
  /// How the sprite fills its draw size.
  SpriteDrawMode drawMode() const { return drawMode_; }
  void drawMode(SpriteDrawMode m) { drawMode_ = m; }

 private:
  std::string sprite_;
  Color color_ = Color::white();
  bool flipX_ = false, flipY_ = false;
  Vector2 size_{};
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
};

/// A polyline with widths and colours along it.
class LineRenderer : public Renderer {
 public:
  /// The points (world or local space, see useWorldSpace).
  std::vector<Vector3> positions;
  float startWidth = 1, endWidth = 1;
  Color startColor = Color::white(), endColor = Color::white();
  bool useWorldSpace = true;
  bool loop = false;
  /// Number of points.
  int positionCount() const { return static_cast<int>(positions.size()); }
  /// Resizes the point list.
  void positionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  /// Sets one point (ignored when out of range).
  void SetPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
  }
  /// One point (zero when out of range).
  Vector3 GetPosition(int i) const { return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vector3{}; }
};

/// A fading trail behind a moving object: it records the object's world positions.
class TrailRenderer : public Renderer {
 public:
  /// Seconds a point stays.
  float time = 0.5f;
  float startWidth = 1, endWidth = 0;
  Color startColor = Color::white(), endColor = Color(1, 1, 1, 0);
  /// Whether new points are recorded.
  bool emitting = true;
  /// Least distance between recorded points.
  float minVertexDistance = 0.1f;
  /// A recorded point with the time it was recorded (scaled time).
  struct Point {
    Vector3 position;
    float time;
  };
  /// The recorded points, oldest first.
  const std::vector<Point>& points() const { return points_; }
  /// Forgets every point.
  void Clear() { points_.clear(); }

 protected:
  void LateUpdate() override;

 private:
  std::vector<Point> points_;
};

}  // namespace zoble::engine

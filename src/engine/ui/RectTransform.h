#pragma once
// The UI's transform: a rectangle placed relative to its parent's rectangle by anchors, pivot, size and
// anchored position. It replaces the plain Transform when added to an object.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace zoble::engine {

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() { rect_ = true; }
  RectTransform(const RectTransform& o);

  Vector2 anchorMin() const { return anchorMin_; }
  void anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void anchorMax(Vector2 v);
  /// Point of the rectangle that the position refers to, as a share of its size (0.5, 0.5 is the centre).
  Vector2 pivot() const { return pivot_; }
  void pivot(Vector2 v);
  /// Size added to the span between the anchors.
  Vector2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(Vector2 v);
  /// Position of the pivot relative to the anchors' reference point.
  Vector2 anchoredPosition() const;
  void anchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void anchoredPosition3D(Vector3 v);
  /// Lower-left corner relative to the lower-left anchor, and upper-right relative to the upper-right one.
  Vector2 offsetMin() const;
  void offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void offsetMax(Vector2 v);

  /// The rectangle in local space (origin at the pivot); the canvases are laid out first when a
  /// rectangle changed since their last layout.
  Rect rect() const;
  /// Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Sets the anchors to one edge of the parent and the rectangle inset from it.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  /// Corners in world space: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vector3 out[4]) const;
  /// Corners in local space, same order.
  void GetLocalCorners(Vector3 out[4]) const;

  /// The parent's rectangle (zero-sized at the origin when the parent is not a RectTransform).
  Rect ParentRect() const;
  /// Keeps the anchored position when the parent's rectangle changed since the last call (the canvas
  /// layout calls it top-down).
  void SyncToParent();

 private:
  Vector2 AnchorReference() const;
  Rect RectNow() const;     // rect() as things stand, without a layout first
  void SizeChanged();       // children and layouts read this rectangle
  Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 lastRef_{};
  bool refKnown_ = false;
};

/// The RectTransform of an object, adding one when it has a plain Transform.
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace zoble::engine

#pragma once
// 2D point picking: box and circle colliders and queries against them (no physics simulation).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zoble::engine {

/// Base of the 2D colliders.
class Collider2D : public Component {
 public:
  /// Centre offset in local space.
  Vector2 offset() const { return offset_; }
  void offset(Vector2 o) { offset_ = o; }
  /// Trigger flag (kept for content; queries see triggers too).
  bool isTrigger() const { return isTrigger_; }
  void isTrigger(bool t) { isTrigger_ = t; }
  /// Whether a world point lies inside.
  virtual bool OverlapPoint(Vector2 world) const = 0;

 private:
  Vector2 offset_{};
  bool isTrigger_ = false;
};

/// A rectangle collider (size in local units, turned and scaled with the transform).
class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void size(Vector2 s) { size_ = s; }
  bool OverlapPoint(Vector2 world) const override;

 private:
  Vector2 size_{1, 1};
};

/// A circle collider (radius in local units, scaled by the larger of the x and y scales).
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void radius(float r) { radius_ = r; }
  bool OverlapPoint(Vector2 world) const override;

 private:
  float radius_ = 0.5f;
};

/// A hit of a 2D query.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  explicit operator bool() const { return collider != nullptr; }
};

/// Queries against the enabled colliders of active objects.
class Physics2D {
 public:
  /// The collider at a world point: the one nearest the camera (smallest world z), the latest created on
  /// ties; nullptr when none. layerMask selects object layers by bit.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = -1);
  /// Every collider at a world point, nearest the camera first.
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = -1);
  /// A ray cast of zero length at a point (the usual touch pick): like OverlapPoint, as a hit.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 0, int layerMask = -1);
};

}  // namespace zoble::engine

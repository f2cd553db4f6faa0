#pragma once
// (Included through engine/Transform.h or engine/GameObject.h.)
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// The engine is 2D: world placement composes parents' position, rotation about z and scale. Rotations
// about x and y are stored and tweened like any Euler angle but do not turn children or drawing.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace zoble::engine {

namespace detail {
/// Set when something a canvas layout reads (a rectangle's size, anchors or pivot, a UI object's parent
/// or activation, a canvas) changed since the canvases were last laid out. While it is set, reading a
/// rect transform's world placement lays the canvases out first, so a position read right after
/// building or resizing is the one the next frame shows.
inline bool canvasLayoutDirty = false;
/// Lays the canvases out when canvasLayoutDirty is set and no layout or build is under way (engine/ui).
void LayoutCanvasesIfDirty();
/// Queues a rect transform whose subtree must be laid out again (its size, parent or activation
/// changed), and sets canvasLayoutDirty.
void QueueCanvasLayout(Transform* t);
struct CanvasLayoutQueue;
}  // namespace detail

/// The transform every GameObject has (its first component). Classes derived from it (the UI's rect
/// transform) replace the plain transform when added with AddComponent, keeping placement and hierarchy.
class Transform : public Component {
 public:
  Transform() = default;
  /// Copies the local placement only (not the parent or children).
  Transform(const Transform& o);
  ~Transform() override;

  /// Position relative to the parent.
  Vector3 localPosition() const { return localPosition_; }
  /// Sets the position relative to the parent.
  void localPosition(Vector3 v);
  /// World position.
  Vector3 position() const {
    const Affine& m = LocalToWorld();
    return {m.tx, m.ty, m.tz};
  }
  /// Sets the world position.
  void position(Vector3 v);
  /// Euler angles (degrees) relative to the parent.
  Vector3 localEulerAngles() const { return localEuler_; }
  /// Sets the Euler angles relative to the parent.
  void localEulerAngles(Vector3 v);
  /// World Euler angles (the parents' z angles summed; x and y are local).
  Vector3 eulerAngles() const;
  /// Sets the world Euler angles.
  void eulerAngles(Vector3 v);
  /// Scale relative to the parent.
  Vector3 localScale() const { return localScale_; }
  /// Sets the scale relative to the parent.
  void localScale(Vector3 v);
  /// World scale (the product of the scales up the hierarchy).
  Vector3 lossyScale() const;

  /// The object's right (local x) axis in world space.
  Vector3 right() const;
  /// The object's up (local y) axis in world space.
  Vector3 up() const;

  /// A local point to world space.
  Vector3 TransformPoint(Vector3 local) const;
  /// A world point to local space.
  Vector3 InverseTransformPoint(Vector3 world) const;
  /// A local direction to world space (rotation only).
  Vector3 TransformDirection(Vector3 local) const;
  /// A world direction to local space (rotation only).
  Vector3 InverseTransformDirection(Vector3 world) const;
  /// Moves by a world-space offset.
  void Translate(Vector3 offset);
  /// Adds Euler angles (degrees) to the local rotation.
  void Rotate(Vector3 euler);

  /// The parent transform, or nullptr at the root of a scene.
  Transform* parent() const { return parent_; }
  /// Sets the parent keeping the world placement (like SetParent(p, true)).
  void parent(Transform* p) { SetParent(p, true); }
  /// Sets the parent; with worldPositionStays the world placement is kept, else the local one.
  /// A parent below this transform (a cycle) is refused with an error.
  void SetParent(Transform* p, bool worldPositionStays = true);
  /// The topmost ancestor (this when it has no parent).
  Transform* root() const;
  /// Number of children.
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child by index (nullptr when out of range).
  Transform* GetChild(int index) const;
  /// Index among the parent's children (or among the scene's root objects).
  int GetSiblingIndex() const;
  /// Moves to the given index among its siblings (clamped).
  void SetSiblingIndex(int index);
  /// Moves to the first place among its siblings.
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  /// Moves to the last place among its siblings.
  void SetAsLastSibling();
  /// Whether this is p or lies below p.
  bool IsChildOf(const Transform* p) const;
  /// Finds a descendant by name; "a/b" walks through children by name.
  Transform* Find(const std::string& path) const;
  /// The children in order.
  const std::vector<Transform*>& children() const { return children_; }

  /// World transform of a point: scale, rotate about z, translate, up the hierarchy (engine internal).
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // 2x2 matrix [a c; b d] acting on (x, y)
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;  // z is scaled and offset, never rotated
  };
  /// The local-to-world transform (engine internal; drawing backends use it). Inline for the common
  /// case of a kept matrix: world positions are asked for many times a frame.
  /// Changes whenever the world placement may have changed since it was last read: a component that
  /// keeps what it computed from a placement tests this to know it need not compute it again.
  unsigned worldVersion() const { return worldVersion_; }
  const Affine& LocalToWorld() const {
    if (rect_ && detail::canvasLayoutDirty) detail::LayoutCanvasesIfDirty();
    if (worldStale_) ComputeWorld();
    return world_;
  }

 protected:
  /// Set by the rect transform: its placement follows the canvas layout.
  bool rect_ = false;

 private:
  friend class GameObject;
  friend class Engine;
  friend struct detail::CanvasLayoutQueue;
  bool layoutQueued_ = false;  // in the canvas layout's queue
  void AdoptFrom(Transform& old);  // take over placement and hierarchy when a derived transform replaces it
  void DetachFromParent();

  Vector3 localPosition_{};
  Vector3 localEuler_{};
  Vector3 localScale_{1, 1, 1};
  // The local placement as a matrix, kept until the placement changes (its sine and cosine are the
  // costly part of every world-position query).
  mutable Affine localAffine_{};
  mutable bool localAffineStale_ = true;
  const Affine& LocalAffine() const;
  // The local-to-world matrix, kept until this transform or an ancestor moves or is reparented.
  // A transform with a kept matrix has ancestors with kept matrices, so marking stops at a stale one.
  mutable Affine world_{};
  mutable bool worldStale_ = true;
  unsigned worldVersion_ = 0;  // counts the times the kept matrix went stale
  void ComputeWorld() const;
  void PlacementChanged();        // own placement changed
  void PositionChanged();         // own position changed (rotation and scale did not)
  void WorldChanged();            // world placement of this and everything below may have changed
  void WorldChangedWholeTree();   // the same, without relying on the stale marks below
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace zoble::engine

/*
 * Works out a UI rectangle from its parent's rectangle, the anchors, the pivot and the size, and
 * stores its place as the base Transform's local position. The anchored position is not stored: it
 * is the local position minus a reference point, and lastRef_ remembers the point that the local
 * position was last computed from. Setters that change the size or anchors queue a canvas layout,
 * and SyncToParent then shifts the local position when the parent's rectangle has moved the
 * reference.
 */
#include "engine/ui/RectTransform.h"

namespace zoble::engine {

// The reference is copied along with the position, so the copy reports the same anchored position
// until it is synced or set under its own parent.
RectTransform::RectTransform(const RectTransform& o)
    : Transform(o),
      anchorMin_(o.anchorMin_),
      anchorMax_(o.anchorMax_),
      pivot_(o.pivot_),
      sizeDelta_(o.sizeDelta_),
      lastRef_(o.lastRef_),
      refKnown_(o.refKnown_) {
  rect_ = true;
}

void RectTransform::SizeChanged() { detail::QueueCanvasLayout(this); }

// Reads the parent through RectNow rather than rect(), so calling this during a layout does not
// start another.
Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<RectTransform*>(parent())) return p->RectNow();
  return Rect{};
}

// The point between the anchors at the pivot's share. With anchors 0.25 and 0.75, pivot 0 and a
// parent from -100 with width 200, x is -100 + 0.25 * 200 = -50.
Vector2 RectTransform::AnchorReference() const {
  Rect pr = ParentRect();
  Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
            anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
  return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

void RectTransform::SyncToParent() {
  Vector2 ref = AnchorReference();
  // The first call only records the reference; there is no earlier one to measure a shift from.
  if (!refKnown_) {
    lastRef_ = ref;
    refKnown_ = true;
    return;
  }
  if (ref == lastRef_) return;
  Vector3 lp = localPosition();
  Transform::localPosition({lp.x + ref.x - lastRef_.x, lp.y + ref.y - lastRef_.y, lp.z});
  lastRef_ = ref;
}

void RectTransform::anchorMin(Vector2 v) {
  // Read before the anchor changes, since writing it back afterwards moves the local position to
  // the new reference.
  Vector2 ap = anchoredPosition();
  if (!(v == anchorMin_)) SizeChanged();
  anchorMin_ = v;
  anchoredPosition(ap);
}
void RectTransform::anchorMax(Vector2 v) {
  Vector2 ap = anchoredPosition();
  if (!(v == anchorMax_)) SizeChanged();
  anchorMax_ = v;
  anchoredPosition(ap);
}
void RectTransform::pivot(Vector2 v) {
  // Like the common UI toolkits: changing the pivot keeps the anchored position, so the rectangle moves.
  Vector2 ap = anchoredPosition();
  if (!(v == pivot_)) SizeChanged();
  pivot_ = v;
  anchoredPosition(ap);
}
void RectTransform::sizeDelta(Vector2 v) {
  if (v == sizeDelta_) return;
  sizeDelta_ = v;
  SizeChanged();
}

Vector2 RectTransform::anchoredPosition() const {
  Vector3 lp = localPosition();
  // The local position still belongs to the last reference, so a parent resized but not yet synced
  // does not alter the result.
  Vector2 ref = refKnown_ ? lastRef_ : AnchorReference();
  return {lp.x - ref.x, lp.y - ref.y};
}

void RectTransform::anchoredPosition(Vector2 v) {
  Vector2 ref = AnchorReference();
  lastRef_ = ref;
  refKnown_ = true;
  Vector3 lp = localPosition();
  Transform::localPosition({ref.x + v.x, ref.y + v.y, lp.z});
}

Vector3 RectTransform::anchoredPosition3D() const {
  Vector2 a = anchoredPosition();
  return {a.x, a.y, localPosition().z};
}

void RectTransform::anchoredPosition3D(Vector3 v) {
  anchoredPosition({v.x, v.y});
  Vector3 lp = localPosition();
  Transform::localPosition({lp.x, lp.y, v.z});
}

Rect RectTransform::rect() const {
  if (detail::canvasLayoutDirty) detail::LayoutCanvasesIfDirty();
  return RectNow();
}

Rect RectTransform::RectNow() const {
  Rect pr = ParentRect();
  // Stretched anchors make sizeDelta a difference: parent width 200, anchors 0 to 1 and sizeDelta
  // -20 give 180. Nothing clamps a negative result.
  float w = (anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x;
  float h = (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector2 RectTransform::offsetMin() const {
  Vector2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() const {
  Vector2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}
void RectTransform::offsetMin(Vector2 v) {
  // The opposite corner is read first so that it stays put. Moving x from -50 to -20 with the
  // other corner at 50 and pivot 0.5 gives size 70 and position 15.
  Vector2 mx = offsetMax();
  sizeDelta(Vector2{mx.x - v.x, mx.y - v.y});
  anchoredPosition({v.x + sizeDelta_.x * pivot_.x, v.y + sizeDelta_.y * pivot_.y});
}
void RectTransform::offsetMax(Vector2 v) {
  Vector2 mn = offsetMin();
  sizeDelta(Vector2{v.x - mn.x, v.y - mn.y});
  anchoredPosition({mn.x + sizeDelta_.x * pivot_.x, mn.y + sizeDelta_.y * pivot_.y});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect pr = ParentRect();
  Vector2 d = sizeDelta_;
  // Takes off what the anchors already span: for size 250 across half of a 400 wide parent,
  // sizeDelta becomes 50.
  if (axis == Axis::Horizontal) d.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
  else d.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
  sizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  bool horizontal = edge == Edge::Left || edge == Edge::Right;
  bool far = edge == Edge::Right || edge == Edge::Top;
  float anchor = far ? 1.f : 0.f;
  Vector2 ap = anchoredPosition();
  SizeChanged();
  if (horizontal) {
    // With both anchors on one edge the span is zero, so sizeDelta is the whole size.
    anchorMin_.x = anchorMax_.x = anchor;
    sizeDelta_.x = size;
    // Far edges count inwards as negative: inset 10, size 100 and pivot 0.5 give -10 - 50 = -60.
    ap.x = far ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
  } else {
    anchorMin_.y = anchorMax_.y = anchor;
    sizeDelta_.y = size;
    ap.y = far ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
  }
  anchoredPosition(ap);
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
  Rect r = rect();
  out[0] = {r.xMin(), r.yMin(), 0};
  out[1] = {r.xMin(), r.yMax(), 0};
  out[2] = {r.xMax(), r.yMax(), 0};
  out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
  // Comes first because it may run a pending layout, which can move the transforms used below.
  GetLocalCorners(out);
  for (int i = 0; i < 4; ++i) out[i] = TransformPoint(out[i]);
}

RectTransform* EnsureRectTransform(GameObject* go) {
  if (!go) return nullptr;
  if (auto* rt = dynamic_cast<RectTransform*>(go->transform())) return rt;
  return go->AddComponent<RectTransform>();
}

}  // namespace zoble::engine

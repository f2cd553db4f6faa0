/*
 * Stores each object's local position, Euler angles and scale, and derives world placement from
 * them on demand through two kept matrices, one local and one local-to-world. Setters only mark
 * matrices stale, downwards through the children; the next read rebuilds them. World setters
 * convert their value into the parent's terms and store it locally, so the local values are the
 * single source of truth. Hierarchy changes keep three things in step: the parent link, the
 * parent's child list and, for objects without a parent, the scene's root list.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace zoble::engine {
namespace {

// The columns (a, b) and (c, d) are where the local x and y axes end up, scaled first and then
// rotated. With z at 90 degrees and scale (2, 3), they are about (0, 2) and (-3, 0).
Transform::Affine MakeLocalAffine(Vector3 pos, Vector3 euler, Vector3 scale) {
  float r = euler.z * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Transform::Affine m;
  m.a = cs * scale.x;
  m.b = sn * scale.x;
  m.c = -sn * scale.y;
  m.d = cs * scale.y;
  m.tx = pos.x;
  m.ty = pos.y;
  m.sz = scale.z;
  m.tz = pos.z;
  return m;
}

// Gives the matrix that applies l first and then p. With a parent at (10, 0) turned by 90 degrees
// and a child at local (5, 0), the child's offset comes out at about (10, 5).
Transform::Affine Compose(const Transform::Affine& p, const Transform::Affine& l) {
  Transform::Affine m;
  m.a = p.a * l.a + p.c * l.b;
  m.b = p.b * l.a + p.d * l.b;
  m.c = p.a * l.c + p.c * l.d;
  m.d = p.b * l.c + p.d * l.d;
  m.tx = p.a * l.tx + p.c * l.ty + p.tx;
  m.ty = p.b * l.tx + p.d * l.ty + p.ty;
  m.sz = p.sz * l.sz;
  m.tz = p.sz * l.tz + p.tz;
  return m;
}

// Exactly the same placement (a setter called with the value it has leaves the kept matrices alone:
// content often sets the same placement every frame).
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

Vector3 Apply(const Transform::Affine& m, Vector3 v) {
  return {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty, m.sz * v.z + m.tz};
}

Vector3 ApplyInverse(const Transform::Affine& m, Vector3 w) {
  float det = m.a * m.d - m.b * m.c;
  float x = w.x - m.tx, y = w.y - m.ty;
  Vector3 out;
  // A scale of zero on x or y makes the matrix impossible to invert, so the division is skipped.
  if (std::fabs(det) > 1e-12f) {
    out.x = (m.d * x - m.c * y) / det;
    out.y = (-m.b * x + m.a * y) / det;
  }
  out.z = m.sz != 0 ? (w.z - m.tz) / m.sz : 0.f;
  return out;
}

Vector3 RotateZ(Vector3 v, float degrees) {
  float r = degrees * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * v.x - sn * v.y, sn * v.x + cs * v.y, v.z};
}

float SafeDiv(float a, float b) { return b != 0 ? a / b : 0.f; }

}  // namespace

// The flags and kept matrices are not copied: the new transform starts with both matrices stale
// and with no parent or children.
Transform::Transform(const Transform& o)
    : Component(o), localPosition_(o.localPosition_), localEuler_(o.localEuler_), localScale_(o.localScale_) {}

Transform::~Transform() = default;

void Transform::localPosition(Vector3 v) {
  if (Same(v, localPosition_)) return;
  localPosition_ = v;
  PositionChanged();
}
void Transform::localEulerAngles(Vector3 v) {
  if (Same(v, localEuler_)) return;
  localEuler_ = v;
  PlacementChanged();
}
void Transform::localScale(Vector3 v) {
  if (Same(v, localScale_)) return;
  localScale_ = v;
  PlacementChanged();
}

const Transform::Affine& Transform::LocalAffine() const {
  if (localAffineStale_) {
    localAffine_ = MakeLocalAffine(localPosition_, localEuler_, localScale_);
    localAffineStale_ = false;
  }
  return localAffine_;
}

void Transform::PlacementChanged() {
  localAffineStale_ = true;
  WorldChanged();
}

void Transform::PositionChanged() {
  // The kept matrix's rotation and scale part (its sine and cosine) still hold; the offset is the position.
  if (!localAffineStale_) {
    // If the matrix is stale there is nothing to patch, as the next LocalAffine call builds it
    // from the new position anyway.
    localAffine_.tx = localPosition_.x;
    localAffine_.ty = localPosition_.y;
    localAffine_.tz = localPosition_.z;
  }
  WorldChanged();
}

void Transform::WorldChanged() {
  // A stale transform has only stale descendants, so the walk can end here. It also means that
  // several moves without a read in between raise the version once.
  if (worldStale_) return;
  worldStale_ = true;
  ++worldVersion_;
  for (Transform* c : children_) c->WorldChanged();
}

// Needed after adoption: this transform can already be stale while the children it took over still
// hold fresh matrices, and WorldChanged would stop before reaching them.
void Transform::WorldChangedWholeTree() {
  worldStale_ = true;
  ++worldVersion_;
  for (Transform* c : children_) c->WorldChangedWholeTree();
}

void Transform::ComputeWorld() const {
  // The call is made for its side effect of refreshing the ancestors; its result is not used, as
  // the loop below composes the local matrices from here up to the root.
  if (parent_) parent_->LocalToWorld();  // ancestors first, so marking can stop at a stale one
  Affine m = LocalAffine();
  for (const Transform* p = parent_; p; p = p->parent_) m = Compose(p->LocalAffine(), m);
  world_ = m;
  worldStale_ = false;
}

void Transform::position(Vector3 v) {
  const Vector3 local = parent_ ? parent_->InverseTransformPoint(v) : v;
  if (Same(local, localPosition_)) return;
  localPosition_ = local;
  PositionChanged();
}

Vector3 Transform::eulerAngles() const {
  Vector3 e = localEuler_;
  // Only z is inherited, in line with the matrices, which ignore x and y rotation.
  for (const Transform* p = parent_; p; p = p->parent_) e.z += p->localEuler_.z;
  return e;
}

void Transform::eulerAngles(Vector3 v) {
  // With a parent at 30 degrees in total, asking for 90 stores a local z of 60.
  float parentZ = parent_ ? parent_->eulerAngles().z : 0.f;
  localEuler_ = {v.x, v.y, v.z - parentZ};
  PlacementChanged();
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // A plain product per axis that leaves rotation out, so under a turned child of an unevenly
  // scaled parent it can differ from the matrix.
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Vector3 Transform::right() const { return TransformDirection({1, 0, 0}); }
Vector3 Transform::up() const { return TransformDirection({0, 1, 0}); }

Vector3 Transform::TransformPoint(Vector3 local) const { return Apply(LocalToWorld(), local); }
Vector3 Transform::InverseTransformPoint(Vector3 world) const { return ApplyInverse(LocalToWorld(), world); }
// Uses the summed angle instead of the matrix, so neither scale nor position affects the result
// and the length is kept.
Vector3 Transform::TransformDirection(Vector3 local) const { return RotateZ(local, eulerAngles().z); }
Vector3 Transform::InverseTransformDirection(Vector3 world) const { return RotateZ(world, -eulerAngles().z); }

void Transform::Translate(Vector3 offset) { position(position() + offset); }
void Transform::Rotate(Vector3 euler) {
  localEuler_ += euler;
  PlacementChanged();
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

bool Transform::IsChildOf(const Transform* p) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == p) return true;
  return false;
}

// Leaves the object in neither a child list nor the root list, so the caller has to put it into
// one of them afterwards.
void Transform::DetachFromParent() {
  GameObject* go = gameObject();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    WorldChanged();
  } else if (go) {
    Engine::Current().RootRemoved(go);
  }
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  if (p == parent_) return;
  // IsChildOf is also true for the transform itself, so making it its own parent is refused here
  // too.
  if (p && p->IsChildOf(this)) {
    Debug::LogError("SetParent: '" + name() + "' cannot become a child of its own descendant");
    return;
  }
  GameObject* go = gameObject();
  Scene* oldScene = go ? go->scene() : nullptr;
  // Must be read before detaching, while the old ancestors still define the world placement.
  Vector3 wpos = position(), weuler = eulerAngles(), wscale = lossyScale();
  DetachFromParent();
  if (p) {
    parent_ = p;
    p->children_.push_back(this);
    // A former root was not marked stale by the detach, and without worldPositionStays nothing
    // later would do it.
    WorldChanged();
  } else if (go) {
    Engine::Current().RootAdded(go, oldScene ? oldScene : &Engine::Current().activeScene());
  }
  if (worldPositionStays) {
    if (parent_) {
      // The world values are turned back into local ones under the new parent: a world scale of 6
      // under a parent scale of 2 becomes 3, and a parent scale of 0 gives 0. Skew from an
      // unevenly scaled, rotated parent cannot be stored in these three values, so only position,
      // summed angle and scale product are carried over.
      localPosition_ = parent_->InverseTransformPoint(wpos);
      localEuler_ = {weuler.x, weuler.y, weuler.z - parent_->eulerAngles().z};
      Vector3 ps = parent_->lossyScale();
      localScale_ = {SafeDiv(wscale.x, ps.x), SafeDiv(wscale.y, ps.y), SafeDiv(wscale.z, ps.z)};
    } else {
      localPosition_ = wpos;
      localEuler_ = weuler;
      localScale_ = wscale;
    }
    PlacementChanged();
  }
  if (rect_) detail::QueueCanvasLayout(this);  // its parent's rectangle is now the one it follows
  if (go) Engine::Current().ActiveChanged(go);
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
  }
  GameObject* go = gameObject();
  Scene* s = go ? go->scene() : nullptr;
  if (!s) return 0;
  auto it = std::find(s->roots_.begin(), s->roots_.end(), go);
  return it == s->roots_.end() ? 0 : static_cast<int>(it - s->roots_.begin());
}

namespace {
template <class T>
void MoveWithin(std::vector<T*>& v, T* item, int index) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it == v.end()) return;
  // The index counts places after the item has been taken out: moving A to 1 in A, B, C gives B,
  // A, C. An index past the end puts it last.
  v.erase(it);
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    MoveWithin(parent_->children_, this, index);
    return;
  }
  GameObject* go = gameObject();
  if (Scene* s = go ? go->scene() : nullptr) MoveWithin(s->roots_, go, index);
}

// Any index beyond the list works, since it is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    // Empty parts are skipped, so "/a//b" is walked like "a/b", and an empty path ends at the
    // start and gives nullptr.
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject() && c->gameObject()->name() == part) {
        // The first child with the name is taken for good: if the rest of the path fails below it,
        // a later sibling of the same name is not tried.
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

void Transform::AdoptFrom(Transform& old) {
  localPosition_ = old.localPosition_;
  localEuler_ = old.localEuler_;
  localScale_ = old.localScale_;
  PlacementChanged();
  parent_ = old.parent_;
  // Takes over the old transform's slot, so the order among siblings does not change. A root needs
  // no such step, because the scene's list holds the GameObject rather than its transform.
  if (parent_) std::replace(parent_->children_.begin(), parent_->children_.end(), &old, this);
  children_ = std::move(old.children_);
  old.children_.clear();
  old.parent_ = nullptr;
  for (Transform* c : children_) c->parent_ = this;
  WorldChangedWholeTree();
  if (rect_) detail::QueueCanvasLayout(this);
}

}  // namespace zoble::engine

/*
 * Answers point and ray queries by testing the enabled colliders one by one, with no spatial
 * index. OverlapPointAll gathers and orders the hits, OverlapPoint takes the first of them, and
 * Raycast calls OverlapPoint at samples along the ray. Each sample repeats the whole search, so
 * long rays cost more.
 */
#include "engine/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Transform.h"

namespace zoble::engine {

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
  // The point is taken into local space, so the half-size test holds for turned and scaled boxes.
  Vector3 local = transform()->InverseTransformPoint(Vector3(world.x, world.y, transform()->position().z));
  Vector2 d{local.x - offset().x, local.y - offset().y};
  return std::fabs(d.x) <= size_.x / 2 && std::fabs(d.y) <= size_.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
  Vector3 c = transform()->TransformPoint(Vector3(offset().x, offset().y, 0));
  Vector3 s = transform()->lossyScale();
  float r = radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
  float dx = world.x - c.x, dy = world.y - c.y;
  return dx * dx + dy * dy <= r * r;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  std::vector<Collider2D*> hits;
  for (Collider2D* c : FindObjectsOfType<Collider2D>()) {
    if (!c->isActiveAndEnabled()) continue;
    if (!(layerMask & (1 << (c->gameObject()->layer() & 31)))) continue;
    if (c->OverlapPoint(point)) hits.push_back(c);
  }
  // Nearest the camera first; among equals the latest created (drawn last, on top).
  std::reverse(hits.begin(), hits.end());
  // The sort must be stable to keep the reversed order among colliders of equal z.
  std::stable_sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
    return a->transform()->position().z < b->transform()->position().z;
  });
  return hits;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto hits = OverlapPointAll(point, layerMask);
  return hits.empty() ? nullptr : hits.front();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  RaycastHit2D hit;
  // Only the zero-length pick is needed; a longer ray samples along its length.
  int steps = distance > 0 && direction.sqrMagnitude() > 0 ? static_cast<int>(std::ceil(distance / 0.05f)) : 0;
  Vector2 dir = direction.normalized();
  // Samples lie at most 0.05 apart: a distance of 0.12 gives 3 steps, testing 0, 0.04, 0.08 and
  // 0.12. With 0 steps only the origin is tested.
  for (int i = 0; i <= steps; ++i) {
    Vector2 p = origin + dir * (distance * static_cast<float>(i) / static_cast<float>(std::max(steps, 1)));
    if (Collider2D* c = OverlapPoint(p, layerMask)) {
      hit.collider = c;
      hit.point = p;
      return hit;
    }
  }
  return hit;
}

}  // namespace zoble::engine

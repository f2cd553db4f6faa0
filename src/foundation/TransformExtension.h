#pragma once
#include "engine/Transform.h"

namespace zoble {

/// One-axis setters of a transform's position.
class TransformExtension {
 public:
  /// Sets only the world x.
  static void SetPositionX(engine::Transform* t, float x) {
    if (t == nullptr) return;
    engine::Vector3 p = t->position();
    p.x = x;
    t->position(p);
  }
  /// Sets only the local x.
  static void SetLocalPositionX(engine::Transform* t, float x) {
    if (t == nullptr) return;
    engine::Vector3 p = t->localPosition();
    p.x = x;
    t->localPosition(p);
  }
};

}  // namespace zoble

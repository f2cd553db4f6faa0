#include "engine/render/ColorTargets.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

namespace zoble::engine {

bool GetTargetColour(GameObject* go, Color& out) {
  if (!go) return false;
  if (auto* g = go->GetComponent<Graphic>()) {
    out = g->color();
    return true;
  }
  return false;
}

bool SetTargetColour(GameObject* go, Color c) {
  if (!go) return false;
  if (auto* g = go->GetComponent<Graphic>()) {
    g->color(c);
    return true;
  }
  return false;
}

}  // namespace zoble::engine

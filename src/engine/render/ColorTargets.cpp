/*
 * Reads and writes one colour per object through whichever component draws it. Both functions look
 * for a Graphic before a SpriteRenderer, so a colour read and later set reaches the same component
 * when both exist.
 */
#include "engine/render/ColorTargets.h"

#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/ui/Graphic.h"

namespace zoble::engine {

bool GetTargetColour(GameObject* go, Color& out) {
  if (!go) return false;
  if (auto* g = go->GetComponent<Graphic>()) {
    out = g->color();
    return true;
  }
  if (auto* s = go->GetComponent<SpriteRenderer>()) {
    out = s->color();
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
  if (auto* s = go->GetComponent<SpriteRenderer>()) {
    s->color(c);
    return true;
  }
  return false;
}

}  // namespace zoble::engine

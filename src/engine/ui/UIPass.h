#pragma once
// The canvas pass: once per frame it lays out every canvas tree and lists, in drawing order, the graphics
// with their effective alpha, clip rectangle and ray-cast flags. Drawing and ray casting both read it.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace zoble::engine {

class Camera;

struct UIGraphicEntry {
  Graphic* graphic = nullptr;
  float alpha = 1;          ///< product of the canvas groups above
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;                ///< screen rectangle (pixels, y up) when clipped
  int depth = 0;            ///< position in the drawing order of its canvas
  bool draw = true;         ///< false for a mask graphic that is hidden
};

/// One drawing unit: a root canvas, or a nested canvas that overrides sorting.
struct UICanvasBatch {
  Canvas* canvas = nullptr;      ///< the canvas that sorts this batch
  Canvas* root = nullptr;        ///< the root canvas (placement)
  Camera* camera = nullptr;      ///< drawing camera, or none for overlay
  int sortingOrder = 0;
  std::string sortingLayer;
  int creation = 0;              ///< order found, to keep sorting stable
  std::vector<UIGraphicEntry> graphics;
};

/// Lays out every active canvas and lists the batches: camera batches first by camera, then overlay
/// batches by sorting order (ties in the order found).
std::vector<UICanvasBatch> CollectCanvasBatches();

/// Whether a screen point lies in the entry's clip rectangle (true when not clipped).
inline bool InClip(const UIGraphicEntry& e, Vector2 p) { return !e.clipped || e.clip.Contains(p); }

}  // namespace zoble::engine

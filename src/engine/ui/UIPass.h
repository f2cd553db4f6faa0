#pragma once
// Canvas layout and the canvas pass.
//
// Layout is a step of the frame (after LateUpdate, before drawing; headless too): each root canvas is
// placed for the screen, then content sizes, anchors and layout groups are worked out. Only what can
// have changed is redone: the subtree of each rectangle whose size, anchors, pivot, parent or
// activation changed (they queue themselves), the whole trees when a canvas came or went, and always
// the layout groups and size fitters, which read texts and settings that change without notice. Between frames, reading a rect transform's
// world placement or rectangle lays a dirty layout out first (not while a tree is being built: it is
// laid out once, when read after its build), and pointer ray casts lay out before they hit-test.
//
// The canvas pass lists, in drawing order, the graphics with their effective alpha, clip rectangle and
// ray-cast flags. Drawing and ray casting both read it.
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

/// Lays the canvases out now (the frame's layout step): places every active root canvas, then lays out
/// whole trees when the layout is dirty, else the layout groups and size fitters only.
void LayoutCanvases();
/// How many layouts of trees (whole, or the subtrees that changed) the running engine has done: the
/// cost to watch; a frame where no rectangle changed does none.
long CanvasLayoutPasses();
/// Installs the frame's layout step in the running engine (once; canvases do it when they wake).
void InstallCanvasLayoutStep();
/// Layout groups and size fitters tell the layout step when they are enabled and disabled (engine
/// internal).
void RegisterLayoutController(Component* c);
void UnregisterLayoutController(Component* c);
/// Canvases tell it too (engine internal).
void CanvasEnabled(Canvas* c, bool enabled);
/// Notes a change the layout reads that no rectangle setter reports: the whole trees are laid out.
void MarkCanvasLayoutDirty();

/// Lists the batches of every active canvas (laying out first if the layout is dirty): camera batches
/// first by camera, then overlay batches by sorting order (ties in the order found).
std::vector<UICanvasBatch> CollectCanvasBatches();

/// Whether a screen point lies in the entry's clip rectangle (true when not clipped).
inline bool InClip(const UIGraphicEntry& e, Vector2 p) { return !e.clipped || e.clip.Contains(p); }

}  // namespace zoble::engine

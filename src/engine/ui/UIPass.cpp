/*
 * Keeps canvas layouts current and flattens the canvas trees into sorted batches of graphics.
 * Changes arrive as queued subtrees or as a flag for the whole trees, and LayoutCanvases consumes
 * both, called by the frame hook or on demand through LayoutCanvasesIfDirty. The lists of canvases
 * and controllers belong to the current engine, while the queue and its flags are static.
 * CollectCanvasBatches settles a dirty layout first, then walks each enabled root canvas with
 * Visit.
 */
#include "engine/ui/UIPass.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Controls.h"

namespace zoble::engine {

namespace detail {
// Subtrees waiting for a layout, and whether the whole trees wait (a canvas came or went).
struct CanvasLayoutQueue {
  static inline std::vector<Ref<Transform>> queued;
  static inline bool whole = false;
  // The flag on the transform keeps it in the list once without a search, so flag and list have to
  // change together.
  static void Add(Transform* t) {
    canvasLayoutDirty = true;
    if (t->layoutQueued_) return;
    t->layoutQueued_ = true;
    queued.emplace_back(t);
  }
  // The queued subtrees that lie in a root canvas's tree under no other queued one (alive, active).
  static std::vector<Transform*> Take() {
    std::vector<Transform*> tops;
    for (const Ref<Transform>& r : queued) {
      Transform* t = r.get();
      if (!t || !t->layoutQueued_) continue;
      bool covered = false, inCanvas = false;
      // The walk goes up to the top because both a queued ancestor and the canvas may lie at any
      // height. If a panel and its child are both queued, only the panel is returned, as its
      // layout recurses into the child.
      for (Transform* p = t; p; p = p->parent()) {
        if (p != t && p->layoutQueued_) covered = true;
        if (Canvas* c = p->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) inCanvas = true;
      }
      if (!covered && inCanvas && t->gameObject()->activeInHierarchy()) tops.push_back(t);
    }
    // Clearing waits until here because the loop above reads layoutQueued_ on ancestors.
    Clear();
    return tops;
  }
  static void Clear() {
    // A flag left set after the list is emptied would make Add return early, and that transform
    // would not be queued again.
    for (const Ref<Transform>& r : queued)
      if (Transform* t = r.get()) t->layoutQueued_ = false;
    queued.clear();
    whole = false;
  }
};

void QueueCanvasLayout(Transform* t) { CanvasLayoutQueue::Add(t); }
}  // namespace detail

namespace {

// Stops a layout from starting inside another one when the passes read rectangles that are still
// marked dirty.
bool g_layoutRunning = false;

// Enabled layout groups and size fitters of one engine, and its layout step.
struct CanvasLayoutState {
  // Below zero until InstallCanvasLayoutStep stores the hook's id.
  int hook = -1;
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<Component>> controllers;
  long treeLayouts = 0;
};

CanvasLayoutState& LayoutState() { return Engine::Current().Service<CanvasLayoutState>(); }

// Visit takes this by value, so what a group or mask changes reaches its own subtree but not its
// siblings.
struct VisitState {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

// The box starts inverted so that the first corner replaces all four limits. A rotated rectangle
// yields the upright box around it; corners spanning (10, 20) to (110, 70) give {10, 20, 100, 50}.
Rect ScreenBounds(RectTransform* rt, Canvas* root) {
  Vector3 c[4];
  rt->GetWorldCorners(c);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : c) {
    Vector2 s = root->WorldToScreen(w);
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that don't meet give a size of zero, not a negative one: x ranges 0 to 10 and 20 to
// 30 give x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Sizes first (children before parents), then positions (parents before children).
void FitSizes(Transform* t) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (Transform* c : t->children()) FitSizes(c);
  if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Fit();
}

void Arrange(Transform* t) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  // Each level is finished before the one below: the rectangle syncs to its parent, its group
  // places the children, and then the children are visited.
  if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->SyncToParent();
  if (auto* lg = go->GetComponent<LayoutGroup>(); lg && lg->enabled()) lg->Arrange();
  for (Transform* c : t->children()) Arrange(c);
}

bool IsLayoutController(GameObject* go) {
  if (auto* g = go->GetComponent<LayoutGroup>(); g && g->enabled()) return true;
  if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) return true;
  return false;
}

// Whether a layout group or fitter lies in an active root canvas's tree with no other one above it
// (a whole-tree layout reaches exactly those trees; one above lays this one out with itself).
bool TopmostControllerInCanvas(Transform* t) {
  bool inRoot = false;
  for (Transform* p = t->parent(); p; p = p->parent()) {
    GameObject* go = p->gameObject();
    if (IsLayoutController(go)) return false;
    // Each enabled canvas higher up overwrites the answer, so the outermost one above t decides.
    if (Canvas* c = go->GetComponent<Canvas>(); c && c->enabled()) inRoot = c->isRootCanvas();
  }
  if (Canvas* own = t->gameObject()->GetComponent<Canvas>(); own && own->enabled() && own->isRootCanvas())
    inRoot = true;
  return inRoot;
}

// Records graphics parent first, so a panel's graphic at depth 0 is followed by its first child's
// at depth 1. The depth counter belongs to one batch, while creation runs on across all batches.
void Visit(Transform* t, VisitState st, Canvas* root, UICanvasBatch* batch, std::vector<UICanvasBatch>& out,
           int& depth, int& creation, bool isRoot) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (!isRoot) {
    if (Canvas* nested = go->GetComponent<Canvas>(); nested && nested->enabled() && nested->overrideSorting()) {
      UICanvasBatch b;
      b.canvas = nested;
      b.root = root;
      b.camera = root->DrawingCamera();
      b.sortingOrder = nested->sortingOrder();
      b.sortingLayer = nested->sortingLayerName();
      b.creation = creation++;
      out.push_back(std::move(b));
      size_t index = out.size() - 1;
      int d = 0;
      // The nested batch collects into its own slot; `out` may grow meanwhile, so pass by index.
      VisitState s2 = st;
      std::vector<UICanvasBatch> inner;
      UICanvasBatch tmp = std::move(out[index]);
      // Passing true for isRoot keeps the call from finding the same nested canvas again and
      // recursing forever. Alpha, ray-cast and clip state carry over from the canvas above, but
      // depth restarts at 0.
      Visit(t, s2, root, &tmp, inner, d, creation, true);
      out[index] = std::move(tmp);
      for (auto& ib : inner) out.push_back(std::move(ib));
      return;
    }
  }
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // With 0.5 from above and 0.4 here, the result is 0.2, or 0.4 when parent groups are ignored.
    // Ignoring them also lets a subtree block ray casts under a group that does not.
    if (g->ignoreParentGroups()) {
      st.alpha = g->alpha();
      st.blocks = g->blocksRaycasts();
    } else {
      st.alpha *= g->alpha();
      st.blocks = st.blocks && g->blocksRaycasts();
    }
  }
  bool hideOwnGraphic = false;
  Mask* mask = go->GetComponent<Mask>();
  RectMask2D* rmask = go->GetComponent<RectMask2D>();
  if (mask && mask->enabled()) hideOwnGraphic = !mask->showMaskGraphic;
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    UIGraphicEntry e;
    e.graphic = g;
    e.alpha = st.alpha;
    e.blocksRaycasts = st.blocks;
    e.clipped = st.clipped;
    e.clip = st.clip;
    e.depth = depth++;
    // A hidden mask graphic is still listed and takes a depth, so readers must check this flag
    // before drawing.
    e.draw = !hideOwnGraphic;
    batch->graphics.push_back(e);
  }
  // The clip changes after the object's own graphics are recorded, so a mask clips its descendants
  // and not itself. Nested masks narrow the clip to their common area.
  if ((mask && mask->enabled()) || (rmask && rmask->enabled())) {
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
      Rect r = ScreenBounds(rt, root);
      st.clip = st.clipped ? Intersect(st.clip, r) : r;
      st.clipped = true;
    }
  }
  for (Transform* c : t->children()) Visit(c, st, root, batch, out, depth, creation, false);
}

}  // namespace

void LayoutCanvases() {
  Engine* e = Engine::CurrentOrNull();
  if (!e || e->tearingDown()) {
    detail::CanvasLayoutQueue::Clear();
    detail::canvasLayoutDirty = false;
    return;
  }
  if (g_layoutRunning) return;
  g_layoutRunning = true;
  // Whatever the passes below change (a fitted size, a group's children) is laid out by them.
  struct Done {
    ~Done() {
      // Being in a destructor, this also runs on the early return of the whole-tree branch. A
      // guard left set would block every later layout.
      g_layoutRunning = false;
      detail::CanvasLayoutQueue::Clear();
      detail::canvasLayoutDirty = false;
    }
  } done;
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& r : LayoutState().canvases)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
  // Placing a root for a new screen or scale changes its size, which queues its tree.
  for (Canvas* c : roots) c->UpdateRootPlacement();
  if (detail::CanvasLayoutQueue::whole) {
    // Queued subtrees need no pass of their own here, since the walk from the roots reaches those
    // under active root canvases.
    detail::CanvasLayoutQueue::Clear();
    ++LayoutState().treeLayouts;
    for (Canvas* c : roots) {
      FitSizes(c->transform());
      Arrange(c->transform());
    }
    return;
  }
  // Sizes first (children before parents), then positions, as for whole trees.
  const std::vector<Transform*> queued = detail::CanvasLayoutQueue::Take();
  // Counts once per pass however many subtrees were queued; the controller pass below is not
  // counted.
  if (!queued.empty()) ++LayoutState().treeLayouts;
  for (Transform* t : queued) {
    FitSizes(t);
    Arrange(t);
  }
  std::vector<Transform*> tops;
  for (const Ref<Component>& r : LayoutState().controllers) {
    Component* k = r.get();
    if (!k || !k->isActiveAndEnabled()) continue;
    Transform* t = k->transform();
    // The search drops duplicates, as an object with both a group and a fitter is listed twice.
    // Controllers below another one are left to the topmost one's recursion.
    if (std::find(tops.begin(), tops.end(), t) == tops.end() && TopmostControllerInCanvas(t)) tops.push_back(t);
  }
  for (Transform* t : tops) {
    FitSizes(t);
    Arrange(t);
  }
}

long CanvasLayoutPasses() { return Engine::CurrentOrNull() ? LayoutState().treeLayouts : 0; }

void InstallCanvasLayoutStep() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  CanvasLayoutState& s = LayoutState();
  // The stored id makes repeated calls add a single hook per engine.
  if (s.hook < 0) s.hook = e->AddFrameHook(FramePhase::Layout, [] { LayoutCanvases(); });
}

void RegisterLayoutController(Component* c) {
  if (!Engine::CurrentOrNull()) return;
  auto& list = LayoutState().controllers;
  // Removes dead references along with any earlier entry for c, so registering twice leaves one
  // entry.
  std::erase_if(list, [c](const Ref<Component>& r) { return !r || r.get() == c; });
  list.emplace_back(c);
  // The whole-tree flag is not needed, because LayoutCanvases goes through the controllers even
  // when nothing is queued.
  detail::canvasLayoutDirty = true;
}

void CanvasEnabled(Canvas* c, bool enabled) {
  detail::canvasLayoutDirty = detail::CanvasLayoutQueue::whole = true;
  if (!Engine::CurrentOrNull()) return;
  auto& list = LayoutState().canvases;
  std::erase_if(list, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
  if (enabled) list.emplace_back(c);
}

void MarkCanvasLayoutDirty() { detail::canvasLayoutDirty = detail::CanvasLayoutQueue::whole = true; }

void UnregisterLayoutController(Component* c) {
  if (!Engine::CurrentOrNull()) return;
  auto& list = LayoutState().controllers;
  std::erase_if(list, [c](const Ref<Component>& r) { return !r || r.get() == c; });
  detail::canvasLayoutDirty = true;
}

namespace detail {
void LayoutCanvasesIfDirty() {
  if (!canvasLayoutDirty || g_layoutRunning) return;
  Engine* e = Engine::CurrentOrNull();
  // While a tree is being built the dirty flag stays set, so the first read afterwards still
  // triggers the layout.
  if (!e || e->building() || e->tearingDown()) return;
  LayoutCanvases();
}
}  // namespace detail

std::vector<UICanvasBatch> CollectCanvasBatches() {
  std::vector<UICanvasBatch> out;
  if (!Engine::CurrentOrNull()) return out;
  detail::LayoutCanvasesIfDirty();
  int creation = 0;
  for (Canvas* c : FindObjectsOfType<Canvas>()) {
    if (!c->enabled() || !c->isRootCanvas()) continue;
    UICanvasBatch b;
    b.canvas = c;
    b.root = c;
    b.camera = c->DrawingCamera();
    b.sortingOrder = c->sortingOrder();
    b.sortingLayer = c->sortingLayerName();
    b.creation = creation++;
    out.push_back(std::move(b));
    size_t index = out.size() - 1;
    std::vector<UICanvasBatch> nested;
    UICanvasBatch tmp = std::move(out[index]);
    int depth = 0;
    Visit(c->transform(), VisitState{}, c, &tmp, nested, depth, creation, true);
    out[index] = std::move(tmp);
    for (auto& n : nested) out.push_back(std::move(n));
  }
  // A camera batch of order 5 comes before an overlay batch of order 0. At equal order the
  // creation number decides, which puts a nested canvas after its root.
  std::stable_sort(out.begin(), out.end(), [](const UICanvasBatch& a, const UICanvasBatch& b) {
    bool ao = a.camera == nullptr, bo = b.camera == nullptr;
    if (ao != bo) return !ao;  // camera batches (drawn with their camera) before overlay ones
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.creation < b.creation;
  });
  return out;
}

}  // namespace zoble::engine

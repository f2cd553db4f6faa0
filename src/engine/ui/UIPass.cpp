#include "engine/ui/UIPass.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Controls.h"

namespace zoble::engine {

namespace {

struct VisitState {
  float alpha = 1;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
};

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
  if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->SyncToParent();
  if (auto* lg = go->GetComponent<LayoutGroup>(); lg && lg->enabled()) lg->Arrange();
  for (Transform* c : t->children()) Arrange(c);
}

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
      Visit(t, s2, root, &tmp, inner, d, creation, true);
      out[index] = std::move(tmp);
      for (auto& ib : inner) out.push_back(std::move(ib));
      return;
    }
  }
  for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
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
    e.draw = !hideOwnGraphic;
    batch->graphics.push_back(e);
  }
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

std::vector<UICanvasBatch> CollectCanvasBatches() {
  std::vector<UICanvasBatch> out;
  if (!Engine::CurrentOrNull()) return out;
  int creation = 0;
  for (Canvas* c : FindObjectsOfType<Canvas>()) {
    if (!c->enabled() || !c->isRootCanvas()) continue;
    c->UpdateRootPlacement();
    FitSizes(c->transform());
    Arrange(c->transform());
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
  std::stable_sort(out.begin(), out.end(), [](const UICanvasBatch& a, const UICanvasBatch& b) {
    bool ao = a.camera == nullptr, bo = b.camera == nullptr;
    if (ao != bo) return !ao;  // camera batches (drawn with their camera) before overlay ones
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.creation < b.creation;
  });
  return out;
}

}  // namespace zoble::engine

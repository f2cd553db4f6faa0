/*
 * Draws one frame at a time on the device it owns. Render collects the canvas batches, settles the
 * clear colour, draws the world, puts the remaining canvases on top, saves the screenshots due,
 * then presents and ends the frame. DrawCanvasBatch turns UI graphics into device drawing for
 * Render's overlay pass. A file-level pointer follows the renderer last built or last rendered
 * with.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/render/DrawHelpers.h"
#include "engine/ui/UIPass.h"

namespace zoble::engine {

namespace {
SceneRenderer* g_current = nullptr;
}

SceneRenderer* CurrentSceneRenderer() { return g_current; }

SceneRenderer::SceneRenderer(std::unique_ptr<RenderDevice> device) : device_(std::move(device)) { g_current = this; }

SceneRenderer::~SceneRenderer() {
  // Cleared only while it still points here, so destroying an older renderer leaves a newer one
  // registered.
  if (g_current == this) g_current = nullptr;
}

void SceneRenderer::ScreenshotAt(long frame, std::string path) { shots_.emplace(frame, std::move(path)); }

bool SceneRenderer::SaveScreenshot(const std::string& path) {
  if (!device_->WriteFramePng(path)) {
    Debug::LogError("screenshot not written: " + path);
    return false;
  }
  written_.push_back(path);
  Debug::Log("screenshot written: " + path);
  return true;
}

void SceneRenderer::Render(Engine& engine) {
  g_current = this;
  RenderDevice& d = *device_;
  std::vector<UICanvasBatch> batches = CollectCanvasBatches();
  // When the first camera clears the whole screen to a colour, that clear is the frame's clear.
  Rgba8 clear = clearColour;
  Camera* fullClear = FirstFullScreenClear(d, clear);
  d.BeginFrame(clear);
  DrawWorld(*this, engine, batches, fullClear);
  // Camera canvases were drawn with their cameras; what is left are the overlay canvases.
  for (const UICanvasBatch& b : batches)
    if (!b.camera || !IsCameraLive(b.camera)) DrawCanvasBatch(b);
  d.ClearClip();
  long frame = engine.time().frameCount;
  auto range = shots_.equal_range(frame);
  // Several paths may share one frame number. Erasing the range afterwards makes each request fire
  // once, even when its write failed.
  for (auto it = range.first; it != range.second; ++it) SaveScreenshot(it->second);
  shots_.erase(range.first, range.second);
  d.Present();
  d.EndFrame();
}

void SceneRenderer::DrawCanvasBatch(const UICanvasBatch& b) {
  RenderDevice& d = *device_;
  const float H = static_cast<float>(d.Height());
  for (const UIGraphicEntry& e : b.graphics) {
    Graphic* g = e.graphic;
    if (!e.draw || e.alpha <= 0) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    if (e.clipped) {
      // The clip has y up and the device has y down, so its top edge becomes H - yMax: with H 600
      // and a yMax of 300, the rectangle starts at row 300.
      SDL_Rect c{static_cast<int>(std::floor(e.clip.x)), static_cast<int>(std::floor(H - e.clip.yMax())),
                 static_cast<int>(std::ceil(e.clip.width)), static_cast<int>(std::ceil(e.clip.height))};
      d.SetClip(c);
    } else {
      d.ClearClip();
    }
    Canvas* root = b.root;
    auto toDevice = [&](Vector2 local) {
      Vector2 s = root->WorldToScreen(rt->TransformPoint({local.x, local.y, 0}));
      return SDL_FPoint{s.x, H - s.y};
    };
    SDL_FPoint o = toDevice({0, 0}), ux = toDevice({1, 0}), uy = toDevice({0, 1});
    // The signed area of one mapped local unit square; its root is the pixels per unit, whatever
    // the turn or flip. A scale of 2 gives -4 here, as y flips, and a screenScale of 2.
    float det = (ux.x - o.x) * (uy.y - o.y) - (ux.y - o.y) * (uy.x - o.x);
    UIDrawList list;
    list.screenScale = std::sqrt(std::fabs(det));
    if (list.screenScale <= 1e-6f) continue;
    g->Populate(list);
    for (UIDrawItem& it : list.items) {
      Color c = it.color;
      c.a *= e.alpha;
      DrawUIItem(*this, it, c, toDevice, list.screenScale, g->tint());
    }
  }
  d.ClearClip();
}

}  // namespace zoble::engine

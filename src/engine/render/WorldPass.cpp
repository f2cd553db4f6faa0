/*
 * Draws the world for each live camera: renderers and the canvas batches tied to that camera go
 * into one list, sorted back to front, so a canvas can lie between sprites. World points pass
 * through the camera to screen coordinates, whose y runs up, and are turned over against the
 * device height H. Lines and trails are first reduced to points, widths and colours, then share
 * one strip builder. A caller may take the first camera's full-screen clear out of the pass and
 * hand that camera back to be skipped.
 */
#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Rendering.h"
#include "engine/render/DrawHelpers.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIPass.h"

namespace zoble::engine {

bool IsCameraLive(Camera* cam) {
  if (!cam || !cam->isActiveAndEnabled()) return false;
  return true;
}

namespace {

// One entry of a camera's draw list. Either `renderer` or `batch` is set, not both. `batch` points
// into the caller's vector, which must stay unchanged while the list is in use.
struct Drawable {
  int layer = 0;
  int order = 0;
  float z = 0;
  int index = 0;
  Renderer* renderer = nullptr;
  const UICanvasBatch* batch = nullptr;
};

// Screen y counts up from the bottom and device y down from the top: with H = 720, y = 700 becomes
// 20.
SDL_FPoint ToDevice(Camera* cam, Vector3 world, float H) {
  Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, H - s.y};
}

// Works in the sprite's local units and lets the transform place each corner, so rotation and
// scale need no separate handling. A picture 100 pixels wide at 50 pixels per unit is 2 units
// wide.
void DrawSprite(SceneRenderer& r, Camera* cam, SpriteRenderer* sr, float H) {
  if (sr->sprite().empty()) return;
  RenderDevice& d = r.device();
  const SpriteAsset& a = d.Sprite(sr->sprite());
  if (!a.texture || !a.texture->texture) return;
  const float ppu = a.pixelsPerUnit > 0 ? a.pixelsPerUnit : 1;
  float w = a.width / ppu, h = a.height / ppu;
  Vector2 size = sr->size();
  const bool custom = size.x != 0 || size.y != 0;
  if (custom) {
    w = size.x;
    h = size.y;
  }
  Transform* t = sr->transform();
  // The pivot is a fraction of the size: 0.5 on a width of 2 puts the left edge at -1, so the
  // transform's origin falls on the pivot.
  const float x0 = -a.pivotX * w, y0 = -a.pivotY * h;
  Color c = sr->color();
  Rgba8 tint = ToRgba8(c);
  if (tint.a == 0) return;
  auto corner = [&](float x, float y) { return ToDevice(cam, t->TransformPoint({x, y, 0}), H); };
  auto quad = [&](float qx0, float qy0, float qx1, float qy1, SDL_Rect src) {
    // A flipped sprite draws its picture mirrored inside the same rectangle.
    float ax0 = sr->flipX() ? x0 + w - (qx1 - x0) : qx0, ax1 = sr->flipX() ? x0 + w - (qx0 - x0) : qx1;
    // Each piece also moves to the opposite side: in a sprite from -1 to 1, a piece from -1 to
    // -0.5 lands on 0.5 to 1. The swapped corners below then mirror its pixels, so a sliced sprite
    // flips as a whole.
    float ay0 = sr->flipY() ? y0 + h - (qy1 - y0) : qy0, ay1 = sr->flipY() ? y0 + h - (qy0 - y0) : qy1;
    DeviceQuad q;
    if (!sr->flipX() && !sr->flipY()) {
      q = {{corner(ax0, ay0), corner(ax0, ay1), corner(ax1, ay1), corner(ax1, ay0)}};
    } else {
      float lx = sr->flipX() ? ax1 : ax0, rx = sr->flipX() ? ax0 : ax1;
      float by = sr->flipY() ? ay1 : ay0, ty = sr->flipY() ? ay0 : ay1;
      q = {{corner(lx, by), corner(lx, ty), corner(rx, ty), corner(rx, by)}};
    }
    DrawQuad(d, a.texture.get(), src, q, tint);
  };
  // Without a custom size the pieces would land just where the whole picture puts them, so one
  // quad is enough.
  const bool sliced = sr->drawMode() != SpriteDrawMode::Simple && custom &&
                      (a.borderLeft + a.borderRight + a.borderTop + a.borderBottom) > 0;
  if (!sliced) {
    quad(x0, y0, x0 + w, y0 + h, SDL_Rect{0, 0, a.width, a.height});
    return;
  }
  float bl = a.borderLeft / ppu, br = a.borderRight / ppu, bb = a.borderBottom / ppu, bt = a.borderTop / ppu;
  // Borders wider than the sprite shrink in proportion: 0.5 and 0.5 in a width of 0.8 become 0.4
  // each, and the middle column shrinks to nothing.
  if (bl + br > w && bl + br > 0) { float k = w / (bl + br); bl *= k; br *= k; }
  if (bb + bt > h && bb + bt > 0) { float k = h / (bb + bt); bb *= k; bt *= k; }
  const float xs[4] = {x0, x0 + bl, x0 + w - br, x0 + w};
  const float ys[4] = {y0, y0 + bb, y0 + h - bt, y0 + h};
  const int sx[4] = {0, a.borderLeft, a.width - a.borderRight, a.width};
  // Runs from the bottom up to match `ys`: height 32 with borders of 8 below and 4 above gives 32,
  // 24, 4, 0, so the bottom row of pieces reads texture rows 24 to 32.
  const int sy[4] = {a.height, a.height - a.borderBottom, a.borderTop, 0};  // texture rows run down
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips pieces with no area on the sprite or in the texture, such as those of a border of 0.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j] || sx[i + 1] <= sx[i] || sy[j] <= sy[j + 1]) continue;
      quad(xs[i], ys[j], xs[i + 1], ys[j + 1], SDL_Rect{sx[i], sy[j + 1], sx[i + 1] - sx[i], sy[j] - sy[j + 1]});
    }
}

// Builds a ribbon with two vertices per point, half a width to either side. `widths` and `colours`
// must have an entry for each point, as they are indexed alike.
void DrawStrip(RenderDevice& d, Camera* cam, const std::vector<Vector3>& pts, const std::vector<float>& widths,
               const std::vector<Color>& colours, float H) {
  if (pts.size() < 2) return;
  const float pxPerUnit = 1.f / std::max(cam->WorldUnitsPerPixel(), 1e-6f);
  std::vector<DrawVertex> v;
  std::vector<int> idx;
  std::vector<SDL_FPoint> dp;
  for (auto& p : pts) dp.push_back(ToDevice(cam, p, H));
  for (size_t i = 0; i < dp.size(); ++i) {
    // The direction runs from the previous point to the next, so both segments at a bend share one
    // edge and no gap opens; an end point stands in for its missing neighbour.
    SDL_FPoint a = dp[i > 0 ? i - 1 : i], b = dp[i + 1 < dp.size() ? i + 1 : i];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // Coinciding neighbours have no direction; a fixed normal avoids dividing by zero.
    float nx = len > 0 ? -dy / len : 0, ny = len > 0 ? dx / len : 1;
    float half = widths[i] * pxPerUnit / 2;
    Rgba8 c = ToRgba8(colours[i]);
    v.push_back({dp[i].x + nx * half, dp[i].y + ny * half, 0, 0, c});
    v.push_back({dp[i].x - nx * half, dp[i].y - ny * half, 0, 0, c});
    // Each point after the first closes a segment with two triangles: for i = 1 they are 0, 1, 2
    // and 1, 3, 2.
    if (i > 0) {
      int k = static_cast<int>(i) * 2;
      idx.insert(idx.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
    }
  }
  d.DrawTriangles(nullptr, v, idx);
}

void DrawLine(SceneRenderer& r, Camera* cam, LineRenderer* lr, float H) {
  std::vector<Vector3> pts;
  for (const Vector3& p : lr->positions) pts.push_back(lr->useWorldSpace ? p : lr->transform()->TransformPoint(p));
  // Repeating the first point draws the closing segment; that copy gets the end width and colour.
  if (lr->loop && pts.size() > 2) pts.push_back(pts.front());
  std::vector<float> w;
  std::vector<Color> c;
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    // Width and colour advance by point number, not by distance: five points give 0, 0.25, 0.5,
    // 0.75 and 1.
    float t = n > 1 ? static_cast<float>(i) / (n - 1) : 0;
    w.push_back(Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, t));
    c.push_back(Color::LerpUnclamped(lr->startColor, lr->endColor, t));
  }
  DrawStrip(r.device(), cam, pts, w, c, H);
}

void DrawTrail(SceneRenderer& r, Camera* cam, TrailRenderer* tr, float H) {
  const auto& points = tr->points();
  if (points.size() < 2 || tr->time <= 0) return;
  const float now = Time::time();
  std::vector<Vector3> pts;
  std::vector<float> w;
  std::vector<Color> c;
  // Newest point first, so the trail starts wide at the object.
  for (size_t k = points.size(); k-- > 0;) {
    // A point laid 0.5 s ago in a trail lasting 2 s has age 0.25; the clamp holds older points at
    // the end values.
    float age = Mathf::Clamp01((now - points[k].time) / tr->time);
    pts.push_back(points[k].position);
    w.push_back(Mathf::LerpUnclamped(tr->startWidth, tr->endWidth, age));
    c.push_back(Color::LerpUnclamped(tr->startColor, tr->endColor, age));
  }
  DrawStrip(r.device(), cam, pts, w, c, H);
}

void DrawParticles(SceneRenderer& r, Camera* cam, ParticleSystem* ps, float H) {
  if (ps->particles().empty()) return;
  RenderDevice& d = r.device();
  const SpriteAsset& a = d.Sprite(ps->sprite.empty() ? std::string(kParticleDotSprite) : ps->sprite);
  if (!a.texture || !a.texture->texture) return;
  const float pxPerUnit = 1.f / std::max(cam->WorldUnitsPerPixel(), 1e-6f);
  const float ppu = a.pixelsPerUnit > 0 ? a.pixelsPerUnit : 1;
  // A particle's size is its width in world units; the sprite keeps its proportions.
  const float aspect = a.width > 0 ? static_cast<float>(a.height) / a.width : 1;
  (void)ppu;
  for (const Particle& p : ps->particles()) {
    Rgba8 tint = ToRgba8(p.color);
    if (tint.a == 0 || p.size <= 0) continue;
    Vector3 s = cam->WorldToScreenPoint(p.position);
    float w = p.size * pxPerUnit, h = w * aspect;
    SDL_FRect dst{s.x - w / 2, H - s.y - h / 2, w, h};
    // The angle is negated because turning the y axis over reverses the sense of rotation.
    d.DrawTexture(*a.texture, SDL_Rect{0, 0, a.width, a.height}, dst, -p.rotation, {w / 2, h / 2}, false, false, tint);
  }
}

}  // namespace

// Only the first live camera counts: if it doesn't clear, or its rectangle leaves part of the
// output uncovered, the answer is null and `colour` stays untouched.
Camera* FirstFullScreenClear(RenderDevice& d, Rgba8& colour) {
  for (Camera* cam : Camera::allCameras()) {
    if (!IsCameraLive(cam)) continue;
    if (cam->clearFlags() != CameraClearFlags::SolidColor && cam->clearFlags() != CameraClearFlags::Skybox) return nullptr;
    Rect pr = cam->pixelRect();
    if (pr.x > 0 || pr.y > 0 || pr.xMax() < d.Width() || pr.yMax() < d.Height()) return nullptr;
    Color bg = cam->backgroundColor();
    bg.a = 1;
    colour = ToRgba8(bg);
    return cam;
  }
  return nullptr;
}

void DrawWorld(SceneRenderer& r, Engine& engine, const std::vector<UICanvasBatch>& batches, Camera* skipClear) {
  RenderDevice& d = r.device();
  const float H = static_cast<float>(d.Height());
  std::vector<Camera*> cams = Camera::allCameras();
  if (cams.empty()) return;
  std::vector<Renderer*> renderers = FindObjectsOfType<Renderer>();
  for (Camera* cam : cams) {
    if (!IsCameraLive(cam)) continue;
    Rect pr = cam->pixelRect();
    // The device rectangle starts at the camera's top edge: with H = 720, a camera over the lower
    // 360 rows starts at y = 360.
    SDL_Rect clip{static_cast<int>(std::floor(pr.x)), static_cast<int>(std::floor(H - pr.yMax())),
                  static_cast<int>(std::ceil(pr.width)), static_cast<int>(std::ceil(pr.height))};
    // The clip of the previous camera's entries is still set here and would cut off this camera's
    // fill.
    d.ClearClip();
    if (cam != skipClear &&
        (cam->clearFlags() == CameraClearFlags::SolidColor || cam->clearFlags() == CameraClearFlags::Skybox)) {
      Color bg = cam->backgroundColor();
      bg.a = 1;
      d.FillRect(SDL_FRect{static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                           static_cast<float>(clip.h)},
                 ToRgba8(bg));
    }
    std::vector<Drawable> list;
    int index = 0;
    const int mask = cam->cullingMask();
    for (Renderer* rd : renderers) {
      // Counted before the filters, so hiding a renderer doesn't renumber the others. Batches
      // count on from here and so draw after renderers that tie with them on the other keys.
      ++index;
      if (!rd->isVisible()) continue;
      int layerBit = rd->gameObject()->layer();
      // The range test keeps the shift defined; a layer outside 0 to 31 isn't filtered by the
      // mask.
      if (layerBit >= 0 && layerBit < 32 && !(mask & (1 << layerBit))) continue;
      Drawable dr;
      dr.layer = rd->sortingLayerValue();
      dr.order = rd->sortingOrder();
      dr.z = rd->transform()->position().z;
      dr.index = index;
      dr.renderer = rd;
      list.push_back(dr);
    }
    for (const UICanvasBatch& b : batches) {
      if (b.camera != cam) continue;
      Drawable dr;
      dr.layer = SortingLayer::GetLayerValueFromName(b.sortingLayer);
      dr.order = b.sortingOrder;
      dr.z = b.root->transform()->position().z;
      dr.index = ++index;
      dr.batch = &b;
      list.push_back(dr);
    }
    // Back to front: sorting layer, order in layer, then farther (larger z) first, then creation order.
    std::stable_sort(list.begin(), list.end(), [](const Drawable& a, const Drawable& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.z != b.z) return a.z > b.z;
      return a.index < b.index;
    });
    for (const Drawable& dr : list) {
      // Set again for each entry, so that a clip changed while drawing one can't carry over to the
      // next.
      d.SetClip(clip);
      if (dr.batch) {
        r.DrawCanvasBatch(*dr.batch);
        continue;
      }
      if (auto* sr = dynamic_cast<SpriteRenderer*>(dr.renderer)) DrawSprite(r, cam, sr, H);
      else if (auto* lr = dynamic_cast<LineRenderer*>(dr.renderer)) DrawLine(r, cam, lr, H);
      else if (auto* tr = dynamic_cast<TrailRenderer*>(dr.renderer)) DrawTrail(r, cam, tr, H);
      else if (auto* ps = dynamic_cast<ParticleSystem*>(dr.renderer)) DrawParticles(r, cam, ps, H);
    }
  }
  d.ClearClip();
  (void)engine;
}

}  // namespace zoble::engine

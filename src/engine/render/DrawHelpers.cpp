#include "engine/render/DrawHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"

namespace zoble::engine {

Rgba8 ToRgba8(Color c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void DrawQuad(RenderDevice& d, const DeviceTexture* tex, SDL_Rect src, const DeviceQuad& q, Rgba8 tint) {
  const SDL_FPoint& p0 = q.p[0];
  const SDL_FPoint& p1 = q.p[1];
  const SDL_FPoint& p2 = q.p[2];
  const SDL_FPoint& p3 = q.p[3];
  const bool aligned = std::fabs(p0.y - p3.y) < 0.01f && std::fabs(p0.x - p1.x) < 0.01f;
  if (aligned) {
    SDL_FRect dst{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x), std::fabs(p2.y - p0.y)};
    if (dst.w <= 0 || dst.h <= 0) return;
    if (!tex) {
      d.FillRect(dst, tint);
      return;
    }
    bool flipX = p2.x < p0.x;
    bool flipY = p1.y > p0.y;
    d.DrawTexture(*tex, src, dst, 0, {dst.w / 2, dst.h / 2}, flipX, flipY, tint);
    return;
  }
  SDL_FPoint ex{p3.x - p0.x, p3.y - p0.y}, ey{p1.x - p0.x, p1.y - p0.y};
  float w = std::sqrt(ex.x * ex.x + ex.y * ex.y), h = std::sqrt(ey.x * ey.x + ey.y * ey.y);
  if (w <= 0 || h <= 0) return;
  if (!tex) {
    std::vector<DrawVertex> v = {{p0.x, p0.y, 0, 0, tint}, {p1.x, p1.y, 0, 0, tint}, {p2.x, p2.y, 0, 0, tint},
                                 {p3.x, p3.y, 0, 0, tint}};
    d.DrawTriangles(nullptr, v, {0, 1, 2, 0, 2, 3});
    return;
  }
  // A quarter turn keeps the sides on the axes: the software renderer takes such triangles for a plain
  // rectangle and drops the turn, so a quarter-turned picture is drawn as a rotated copy.
  const float cross = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(p0.x - p3.x) < 0.01f && std::fabs(p0.y - p1.y) < 0.01f) {
    const SDL_FPoint c{(p0.x + p2.x) / 2, (p0.y + p2.y) / 2};
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    const double angle = std::atan2(ex.y, ex.x) * 180.0 / 3.14159265358979323846;
    d.DrawTexture(*tex, src, dst, angle, {w / 2, h / 2}, false, cross > 0, tint);
    return;
  }
  // Rotated or skewed: two textured triangles (the software renderer's rotated copy makes a temporary
  // rotated surface per call, which is several times slower).
  const float u0 = static_cast<float>(src.x) / tex->width, u1 = static_cast<float>(src.x + src.w) / tex->width;
  const float v0 = static_cast<float>(src.y) / tex->height, v1 = static_cast<float>(src.y + src.h) / tex->height;
  std::vector<DrawVertex> v = {{p0.x, p0.y, u0, v1, tint}, {p1.x, p1.y, u0, v0, tint}, {p2.x, p2.y, u1, v0, tint},
                               {p3.x, p3.y, u1, v1, tint}};
  d.DrawTriangles(tex, v, {0, 1, 2, 0, 2, 3});
}

void SnapToOutputPixels(DeviceQuad& q, SDL_FPoint scale, bool truncating) {
  // Upright: every edge to its nearest whole pixel of the output (the window's pixels, which a window
  // smaller than the canvas has fewer of), the same for both pieces that share it. The software output
  // truncates a rectangle's place and its size each on its own; the near edge lies a quarter pixel in and
  // the far one half a pixel, so both truncate onto the edge's pixel and neighbours neither part nor overlap.
  const auto snap = [truncating](float v, float s, bool far) {
    const float k = std::floor(v * s + 0.5f);
    return (truncating ? k + (far ? 0.5f : 0.25f) : k) / s;
  };
  const float x0 = std::min(q.p[0].x, q.p[2].x), x1 = std::max(q.p[0].x, q.p[2].x);
  const float y0 = std::min(q.p[0].y, q.p[2].y), y1 = std::max(q.p[0].y, q.p[2].y);
  const float nx0 = snap(x0, scale.x, false), nx1 = snap(x1, scale.x, true);
  const float ny0 = snap(y0, scale.y, false), ny1 = snap(y1, scale.y, true);
  for (SDL_FPoint& p : q.p) {
    p.x = p.x == x0 ? nx0 : nx1;
    p.y = p.y == y0 ? ny0 : ny1;
  }
}

namespace {
SDL_Rect SrcFromUv(const DeviceTexture& t, const Rect& uv) {
  int x0 = static_cast<int>(std::lround(uv.x * t.width));
  int x1 = static_cast<int>(std::lround((uv.x + uv.width) * t.width));
  int y0 = static_cast<int>(std::lround((1 - uv.y - uv.height) * t.height));
  int y1 = static_cast<int>(std::lround((1 - uv.y) * t.height));
  return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}
}  // namespace

void DrawUIItem(SceneRenderer& r, const UIDrawItem& it, Color colour,
                const std::function<SDL_FPoint(Vector2)>& toDevice, float screenScale, Color tint) {
  RenderDevice& d = r.device();
  const DeviceTexture* tex = nullptr;
  std::shared_ptr<DeviceTexture> hold;
  Rect local = it.local;
  Rgba8 mod = ToRgba8(colour);
  switch (it.kind) {
    case UIDrawItem::Kind::Sprite: tex = d.Sprite(it.sprite).texture.get(); break;
    case UIDrawItem::Kind::Texture: {
      if (!it.texture) break;
      hold = d.TextureFor(*it.texture);
      tex = hold.get();
      break;
    }
    case UIDrawItem::Kind::Text: {
      const RenderDevice::TextEntry& e = d.Text(it.text, it.style);
      if (!e.texture || !e.texture->texture) return;
      tex = e.texture.get();
      float s = screenScale > 0 ? screenScale : 1;
      float w = e.texture->width / s, h = e.texture->height / s, pad = e.meta.padding / s;
      int ha = static_cast<int>(it.style.alignment) % 3, va = static_cast<int>(it.style.alignment) / 3;
      float x = ha == 0 ? local.x - pad : (ha == 1 ? local.center().x - w / 2 : local.xMax() - w + pad);
      float top = va == 0 ? local.yMax() + pad : (va == 1 ? local.center().y + h / 2 : local.yMin() - pad + h);
      local = {x, top - h, w, h};
      mod = ToRgba8({tint.r, tint.g, tint.b, colour.a});
      break;
    }
    case UIDrawItem::Kind::Solid: break;
  }
  if (it.kind != UIDrawItem::Kind::Solid && !tex) return;
  if (!it.fan.empty()) {
    std::vector<DrawVertex> v;
    std::vector<int> idx;
    for (size_t i = 0; i < it.fan.size(); ++i) {
      SDL_FPoint p = toDevice(it.fan[i]);
      Vector2 uv = it.fanUv[i];
      v.push_back({p.x, p.y, uv.x, 1 - uv.y, mod});
    }
    for (size_t i = 1; i + 1 < it.fan.size(); ++i) {
      idx.push_back(0);
      idx.push_back(static_cast<int>(i));
      idx.push_back(static_cast<int>(i + 1));
    }
    d.DrawTriangles(tex, v, idx);
    return;
  }
  DeviceQuad q{{toDevice({local.xMin(), local.yMin()}), toDevice({local.xMin(), local.yMax()}),
                toDevice({local.xMax(), local.yMax()}), toDevice({local.xMax(), local.yMin()})}};
  if (it.snapToPixels && std::fabs(q.p[0].y - q.p[3].y) < 0.01f && std::fabs(q.p[0].x - q.p[1].x) < 0.01f)
    SnapToOutputPixels(q, d.OutputScale(), d.IsSoftware());
  SDL_Rect src = tex ? (it.kind == UIDrawItem::Kind::Text ? SDL_Rect{0, 0, tex->width, tex->height} : SrcFromUv(*tex, it.uv))
                     : SDL_Rect{0, 0, 1, 1};
  DrawQuad(d, tex, src, q, mod);
}

}  // namespace zoble::engine

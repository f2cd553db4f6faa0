#pragma once
// Shared drawing steps of the scene renderer: quads in device pixels, UI items, the world pass.
#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/Math.h"
#include "engine/render/RenderDevice.h"

namespace zoble::engine {

class Engine;
class SceneRenderer;
class Camera;
struct UIDrawItem;
struct UICanvasBatch;

/// Corners of a quad in device pixels: lower-left, upper-left, upper-right, lower-right of its source.
struct DeviceQuad {
  SDL_FPoint p[4];
};

Rgba8 ToRgba8(Color c);
/// Puts an upright quad's edges on whole output pixels (`scale` output pixels per device unit). Quads that
/// share an edge land on the same pixel there, also on an output that truncates each rectangle's place
/// and size (`truncating`, the software renderer), so sliced pictures show no seams in a smaller window.
void SnapToOutputPixels(DeviceQuad& q, SDL_FPoint scale, bool truncating);
/// Draws a texture part (src in texture pixels) onto a quad; solid colour when tex is null.
void DrawQuad(RenderDevice& d, const DeviceTexture* tex, SDL_Rect src, const DeviceQuad& q, Rgba8 tint);
/// Draws one UI item; toDevice maps the graphic's local points to device pixels.
void DrawUIItem(SceneRenderer& r, const UIDrawItem& item, Color colour,
                const std::function<SDL_FPoint(Vector2)>& toDevice, float screenScale, Color tint);
/// Draws every camera by depth with its sprites, particles, lines and camera canvases. `skipClear` is
/// a camera whose clear the frame's clear already did.
void DrawWorld(SceneRenderer& r, Engine& engine, const std::vector<UICanvasBatch>& batches, Camera* skipClear);
/// The first camera to draw, when it clears the whole screen to a colour (its colour in `colour`).
Camera* FirstFullScreenClear(RenderDevice& d, Rgba8& colour);
/// Whether a camera is enabled and active (its canvases are drawn with it).
bool IsCameraLive(Camera* cam);

}  // namespace zoble::engine

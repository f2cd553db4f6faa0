/*
 * Keeps the sorting layer order, records trail points and converts points between world, viewport
 * and screen space for orthographic cameras. The layer list is one static shared by the whole
 * process, and a layer's index is both its id and its drawing order. Screen conversions go through
 * the viewport, where 0 to 1 spans the camera's pixel rectangle.
 */
#include "engine/Rendering.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Transform.h"

namespace zoble::engine {

namespace {
std::vector<std::string>& Layers() {
  static std::vector<std::string> layers{"Default"};
  return layers;
}
}  // namespace

void SortingLayer::Define(const std::vector<std::string>& names) {
  auto& l = Layers();
  l = names;
  // {"Back", "Front"} becomes Default 0, Back 1, Front 2; a list that names "Default" keeps it
  // where it stands.
  if (std::find(l.begin(), l.end(), "Default") == l.end()) l.insert(l.begin(), "Default");
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  auto& l = Layers();
  auto it = std::find(l.begin(), l.end(), name);
  if (it != l.end()) return static_cast<int>(it - l.begin());
  // Found without fail, since the initial list and Define both keep "Default" in it.
  auto def = std::find(l.begin(), l.end(), "Default");
  return static_cast<int>(def - l.begin());
}

const std::vector<std::string>& SortingLayer::layers() { return Layers(); }

std::string SortingLayer::IDToName(int id) {
  auto& l = Layers();
  return id >= 0 && id < static_cast<int>(l.size()) ? l[static_cast<size_t>(id)] : "Default";
}

void TrailRenderer::LateUpdate() {
  float now = Time::time();
  // Old points expire even while not emitting, so a trail that was switched off still fades out.
  std::erase_if(points_, [&](const Point& p) { return now - p.time > time; });
  if (!emitting) return;
  Vector3 pos = transform()->position();
  if (points_.empty() || Vector3::Distance(points_.back().position, pos) >= minVertexDistance)
    points_.push_back({pos, now});
}

// ---- Camera -----------------------------------------------------------------------------------------

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->enabled()) out.push_back(c);
  // Stable, so cameras of equal depth keep the order in which they were found.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

// rect_ holds fractions of the screen: {0.5, 0, 0.5, 1} on 800 by 600 gives {400, 0, 400, 600}.
Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}
int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }
float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.f;
}

float Camera::WorldUnitsPerPixel() const {
  Rect r = pixelRect();
  return r.height > 0 ? 2 * orthographicSize_ / r.height : 0.f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  Vector3 c = transform()->position();
  float h = 2 * orthographicSize_, wd = h * aspect();
  return {(w.x - c.x) / wd + 0.5f, (w.y - c.y) / h + 0.5f, w.z - c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  Vector3 c = transform()->position();
  float h = 2 * orthographicSize_, wd = h * aspect();
  return {c.x + (v.x - 0.5f) * wd, c.y + (v.y - 0.5f) * h, c.z + v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

}  // namespace zoble::engine

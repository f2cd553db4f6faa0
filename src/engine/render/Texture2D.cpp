/*
 * Stores a picture's rows from the top while callers count y from the bottom, and gives it a new
 * version on Apply; writing pixels alone leaves the version unchanged.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteDesc.h"

namespace zoble::engine {

// Versions are unique across all pictures, so a cache keyed by address never mistakes a new picture
// for a freed one at the same address.
std::uint64_t Texture2D::NextVersion() {
  static std::uint64_t counter = 0;
  return ++counter;
}

void Texture2D::Apply() { version_ = NextVersion(); }

// Negative sizes become 0, and the pixels start out fully transparent.
Texture2D::Texture2D(int w, int h) {
  image_.width = std::max(0, w);
  image_.height = std::max(0, h);
  image_.rgba.assign(static_cast<size_t>(image_.width) * image_.height * 4, 0);
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  // Flips the row: with a height of 4, y = 0 lands in stored row 3. GetPixel must flip in the same
  // way.
  std::uint8_t* p = &image_.rgba[(static_cast<size_t>(image_.height - 1 - y) * image_.width + x) * 4];
  // Clamped first, so values outside 0 to 1 cannot wrap around in the byte; 0.5 gives 128.
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  p[0] = b(c.r);
  p[1] = b(c.g);
  p[2] = b(c.b);
  p[3] = b(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return {};
  const std::uint8_t* p = &image_.rgba[(static_cast<size_t>(image_.height - 1 - y) * image_.width + x) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void RegisterTextureSprite(const std::string& name, const Texture2D& texture, Vector2 pivot, float pixelsPerUnit) {
  SpriteSheet::Instance().RegisterImage(name, texture.image(), pivot.x, pivot.y, pixelsPerUnit);
}

}  // namespace zoble::engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/render/Png.h"

namespace zoble::engine {

/// A picture made at run time (raw images, masks). Change pixels, then Apply() so drawing picks them up.
class Texture2D {
 public:
  Texture2D(int width, int height);
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  void SetPixel(int x, int y, Color c);  ///< y counts from the bottom row
  Color GetPixel(int x, int y) const;
  /// Marks the pixels changed.
  void Apply();
  std::uint64_t version() const { return version_; }
  const Bitmap& image() const { return image_; }
  Bitmap& image() { return image_; }

 private:
  Bitmap image_;
  std::uint64_t version_ = NextVersion();
  static std::uint64_t NextVersion();
};

/// Makes a sprite named `name` from the texture's current pixels (pivot as a share from the lower-left
/// corner, `pixelsPerUnit` pixels per world unit); drawing finds it by name like any other sprite.
void RegisterTextureSprite(const std::string& name, const Texture2D& texture, Vector2 pivot = {0.5f, 0.5f},
                           float pixelsPerUnit = 1);

}  // namespace zoble::engine

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zoble::engine {

/// An RGBA image with 8 bits per channel, rows top to bottom, no padding.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  /// The pixel at (x, y) as 0xRRGGBBAA; 0 outside the image.
  std::uint32_t At(int x, int y) const;
};

/// Encodes an RGBA image as a PNG file in memory (8-bit RGBA, zlib-compressed).
std::vector<std::uint8_t> EncodePng(const Bitmap& image);

/// Writes the image as a PNG file; false (and a log line) when the file cannot be written.
bool WritePng(const std::string& path, const Bitmap& image);

/// Reads back a PNG written by EncodePng (8-bit RGBA or RGB, no interlace); false for anything else,
/// and for a picture wider or higher than `maxSide` pixels (checked before any pixel memory is taken).
bool DecodePng(const std::vector<std::uint8_t>& bytes, Bitmap& out, int maxSide = 16384);

}  // namespace zoble::engine

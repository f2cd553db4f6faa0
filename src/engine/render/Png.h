#pragma once
#include <cstdint>
#include <functional>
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

/// Fills one row of a picture (`width` RGBA pixels, top row 0); false when it cannot.
using PngRowFn = std::function<bool(int y, std::uint8_t* rgba)>;
/// Writes a picture handed over row by row as a PNG file, as WritePng does (no copy of the whole picture).
bool WritePng(const std::string& path, int width, int height, const PngRowFn& row);

/// Reads back a PNG written by EncodePng (8-bit RGBA or RGB, no interlace); false for anything else,
/// and for a picture wider or higher than `maxSide` pixels (checked before any pixel memory is taken).
bool DecodePng(const std::vector<std::uint8_t>& bytes, Bitmap& out, int maxSide = 16384);

}  // namespace zoble::engine

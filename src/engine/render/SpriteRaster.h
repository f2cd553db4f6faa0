#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/render/Png.h"
#include "engine/render/SpriteDesc.h"

namespace zoble::engine {

/// Produces the coverage of a text (alpha in the A channel, white colour) for Text layers.
using GlyphMaskFn = std::function<Bitmap(const std::string& text, float fontSize, bool bold)>;

/// Rasterises a description into an RGBA image with anti-aliased edges (straight alpha).
/// Text layers need `glyphs`; without it they draw nothing.
Bitmap RasteriseSprite(const SpriteDesc& desc, const GlyphMaskFn& glyphs = {});

/// Receives rows `y0` .. `y0 + rows - 1` of a sprite (straight-alpha RGBA, the sprite's width each).
using SpriteRowsFn = std::function<void(int y0, int rows, const std::uint8_t* rgba)>;
/// Rasterises a description a band of `bandRows` rows at a time, handing each band over as it is done:
/// the pixels RasteriseSprite gives, with memory for one band only (a ready picture is handed over whole).
void RasteriseSpriteRows(const SpriteDesc& desc, const GlyphMaskFn& glyphs, const SpriteRowsFn& rows,
                         int bandRows = 32);

/// The picture drawn for a sprite name that has no description: a magenta and black checker with a frame.
Bitmap PlaceholderImage(int width = 64, int height = 64);

}  // namespace zoble::engine

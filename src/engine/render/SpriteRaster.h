#pragma once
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

/// The picture drawn for a sprite name that has no description: a magenta and black checker with a frame.
Bitmap PlaceholderImage(int width = 64, int height = 64);

}  // namespace zoble::engine

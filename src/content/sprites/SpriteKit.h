#pragma once
// Helpers for writing sprite descriptions in the game's look (see the art direction): pieces with their
// colour-and-shape pairs, specials, panels, pill buttons, backgrounds, board tiles, digits and icons.
// Content files build descriptions with these and register them by name.
#include <string>

#include "engine/render/SpriteDesc.h"

namespace zoble::content::kit {

using engine::Rgba8;
using engine::ShapeLayer;
using engine::SpriteDesc;

/// The six piece colours, in the game's colour order.
enum class PieceColour { Red, Orange, Yellow, Green, Blue, Purple };
Rgba8 Fill(PieceColour c);
const char* ColourName(PieceColour c);
/// The piece's own shape (circle, rounded square, star, leaf, diamond, hexagon) centred in a box of size s.
ShapeLayer PieceShape(PieceColour c, float cx, float cy, float s);

/// A plain piece: shape, darker outline, white highlight crescent, soft drop shadow; ~80 % of `size`.
SpriteDesc Piece(const std::string& name, PieceColour c, int size = 68);
/// The piece with three white stripes across (horizontal) or along (vertical).
SpriteDesc LineBomb(const std::string& name, PieceColour c, bool horizontal, int size = 68);
/// The piece in a glowing ring of its colour with a lighter halo.
SpriteDesc AreaBomb(const std::string& name, PieceColour c, int size = 68);
/// A dark ball speckled with all six colours.
SpriteDesc Rainbow(const std::string& name, int size = 68);

/// A rounded panel, white to pale lilac, 4 px darker border, soft shadow; nine-sliced.
SpriteDesc Panel(const std::string& name, int w = 96, int h = 96, int radius = 24);
/// A pill-shaped button face of a colour; nine-sliced.
SpriteDesc PillButton(const std::string& name, Rgba8 colour, int w = 120, int h = 64);
/// A soft vertical gradient with a few large blurred circles.
SpriteDesc Background(const std::string& name, Rgba8 top, Rgba8 bottom, int w = 360, int h = 640);
/// A translucent navy board cell.
SpriteDesc CellTile(const std::string& name, std::uint8_t alpha, int size = 68);
/// A digit or short label in bold white with a dark outline.
SpriteDesc Label(const std::string& name, const std::string& text, int size = 48, Rgba8 colour = {255, 255, 255, 255});
/// A five-point star (gold when lit, grey otherwise).
SpriteDesc StarIcon(const std::string& name, bool lit, int size = 64);
/// A padlock.
SpriteDesc LockIcon(const std::string& name, int size = 48);
/// A plain white square (solid fills, tinted by colour); nine-sliced.
SpriteDesc WhiteSquare(const std::string& name, int size = 8);

}  // namespace zoble::content::kit

#pragma once
// The game's base sprite sheet: pieces and specials by colour, board tiles, panels, buttons, backgrounds,
// digits and icons. Other content files add their own descriptions next to these (see SpriteKit.h).

namespace zoble::content {

/// Registers the base sprite descriptions with the engine's sprite sheet (idempotent).
void RegisterBaseSprites();

}  // namespace zoble::content

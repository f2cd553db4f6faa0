#pragma once

namespace zoble::content {

/// Registers the procedural sprites of the board: pieces of every kind, cell layers, walls,
/// outlines, obstacles and their effects.
void RegisterBoardSprites();

}  // namespace zoble::content

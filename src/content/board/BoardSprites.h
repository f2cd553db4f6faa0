#pragma once

namespace zoble::content {

/// Registers the procedural sprites of the board: pieces of every kind, cell layers, walls,
/// outlines, obstacles and their effects.
void RegisterBoardSprites();

}  // namespace zoble::content

namespace zoble::content {

/// Registers the pictures of crows, slime, pastry bags, jam bottles, yarn and buttons, dig blocks,
/// pockets and the gingerman.
void RegisterObstacleSprites();

}  // namespace zoble::content

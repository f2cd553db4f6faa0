#pragma once

namespace zoble::content {

/// Registers the board's sprites and every object template the board spawns by name: cells,
/// walls, markers, outlines, pieces of every kind, their creation and crush effects, the score
/// pop-up, the obstacles of the board and the level effects of the "GamePlaying" pool.
void RegisterBoardContent();

}  // namespace zoble::content

namespace zoble::content {

/// Registers the templates of the obstacles that act every turn (crows, pastry bags, slime, jam
/// bottles), of the hit-only kinds (yarn, dig blocks, number chocolate, pockets, rescue friends) and
/// of their effects.
void RegisterObstacleContent();

}  // namespace zoble::content

#pragma once

#include <string>
#include <vector>

namespace zoble::content {

/// A straight run of a turn of the board's frame: its sprite and where it lies from the turn's own point,
/// in board units (y up).
struct OutlineRun {
    std::string sprite;
    float x = 0, y = 0;
};
/// The runs that an outline piece of the type (0 to 17) carries beside its own sprite; none for the
/// straight pieces.
std::vector<OutlineRun> OutlineRuns(int type);

/// Registers the procedural sprites of the board: pieces of every kind, cell layers, walls,
/// outlines, obstacles and their effects.
void RegisterBoardSprites();

}  // namespace zoble::content

namespace zoble::content {

/// Registers the pictures of crows, slime, pastry bags, jam bottles, yarn and buttons, dig blocks,
/// pockets and the gingerman.
void RegisterObstacleSprites();

}  // namespace zoble::content

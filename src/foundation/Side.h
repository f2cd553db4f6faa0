#pragma once

namespace zoble {

/// A neighbour direction on the board; Top is y + 1, Right is x + 1.
enum class Side : int {
  Null = 0,
  Top = 1,
  Bottom = 2,
  Right = 3,
  Left = 4,
  TopRight = 5,
  TopLeft = 6,
  BottomRight = 7,
  BottomLeft = 8,
};

/// Footprint of a rescue overlay, width x height.
enum class RescueGingerManSize : int {
  Null = 0,
  Size1x2 = 1,
  Size2x1 = 2,
  Size2x4 = 3,
  Size4x2 = 4,
  Size3x6 = 5,
  Size6x3 = 6,
  Size4x8 = 7,
  Size8x4 = 8,
};

}  // namespace zoble

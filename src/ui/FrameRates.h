#pragma once

namespace zoble {

// Target frame rates of the game: the normal rate and the rate of a level that idles.
inline constexpr int kFps = 50;
inline constexpr int kLowFps = 30;

}  // namespace zoble

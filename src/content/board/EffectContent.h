#pragma once

namespace zoble::content {

/// Registers the level effects with a picture or text of their own: the bought item's flight and what
/// lands on its counter, the banners, the end bonus's finale, the landing burst of help pieces and
/// pre-level boosters, and the rescue gingermen under their tiles.
void RegisterEffectContent();

}  // namespace zoble::content

#pragma once
// The object templates of the combinations ("SimpleSimpleMixEffect" ... "RainbowVBombMixEffect"):
// each a piece object carrying its combination component. The content registers its looks on top.

namespace zoble {

/// Registers the nine combination templates by their names in the "Blocks" table.
void RegisterCombinationTemplates();

}  // namespace zoble

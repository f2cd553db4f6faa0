#pragma once
// The object templates of the combinations ("SimpleSimpleMixEffect" ... "RainbowVBombMixEffect"):
// each a piece object carrying its combination component. The content registers its looks on top.

namespace zoble {

/// Registers the nine combination templates by their names in the "Blocks" table (names the content
/// registered already are left as they are). The level scene's animation assistant calls it when it
/// starts, beside filling the pair table.
void RegisterCombinationTemplates();

}  // namespace zoble

#pragma once

namespace zoble::content {

/// Registers the in-game panel's and the level-flow popups' sprites, the goal icons under "UI/CollectIcon/"
/// included. Safe to call again.
void RegisterInGameSprites();

}  // namespace zoble::content

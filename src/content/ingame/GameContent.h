#pragma once

namespace zoble::content {

/// Registers the game's own scenes and templates on top of the UI layer's: the lobby, the level scene,
/// the in-game panel and the level-flow popups. Call before the first scene is built.
void RegisterGameContent();

}  // namespace zoble::content

#pragma once

namespace zoble::content {

/// Registers the lobby's sprites: background, episode rows, level balls and their marks. Safe to call again.
void RegisterLobbySprites();

}  // namespace zoble::content

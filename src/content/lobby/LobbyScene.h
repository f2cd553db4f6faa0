#pragma once

namespace zoble::content {

/// Registers the "Lobby" scene and its sprites with the UI layer.
void RegisterLobbyContent();

}  // namespace zoble::content

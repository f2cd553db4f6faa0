#pragma once
// The game's sound clips, synthesised from descriptions: effects by clip name and the two music
// connections "Lobby" and "BGM".

namespace zoble::content {

/// Registers every clip description with the engine's clip sheet (idempotent).
void RegisterClips();

}  // namespace zoble::content

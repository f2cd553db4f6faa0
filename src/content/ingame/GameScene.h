#pragma once

namespace zoble::content {

/// Registers the "GamePool" scene (the pools that live for the whole run) and the "Game" scene: camera,
/// board, play controller, input and animation assistants, the in-game panel and the scene root.
void RegisterGameScenes();

}  // namespace zoble::content

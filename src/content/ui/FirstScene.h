#pragma once

namespace zoble::content {

/// Registers everything the UI layer builds by name: sprites, sound clips, popup templates, the
/// covers and the first scene.
void RegisterUiContent();

/// Builds the first scene into the engine's active scene: the long-lived managers, the popup layer,
/// the coin layer, the modal loading cover, the scene-change cover and the first scene's root.
/// Without `withStartRoot` the start-up root is left out (the editor starts in a scene of its own).
void BuildFirstScene(bool withStartRoot = true);

/// Registers the UI content and builds the first scene into the running engine's first scene; its
/// start step then runs the start-up sequence in the first frame.
void BootFirstScene();

/// Name of the first scene's builder.
inline constexpr const char* kFirstSceneName = "FirstLoad";

}  // namespace zoble::content

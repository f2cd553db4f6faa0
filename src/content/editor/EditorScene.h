#pragma once

namespace zoble::content {

/// Registers the level editor's scene ("MapTool") and its marker sprites.
void RegisterEditorContent();

/// Builds the managers of the first scene and the editor scene as the start scene (the program's
/// --editor start).
void BootEditorScene();

/// Builds the managers of the first scene and the batch level test's start screen as the start scene
/// (the program's --level-test start).
void BootLevelTestScene();

/// Name of the editor scene's builder.
inline constexpr const char* kEditorSceneName = "MapTool";

}  // namespace zoble::content

#pragma once

namespace zoble {

enum class SceneType : int { None = -1, FirstLoad = 0, Title = 1, Lobby = 2, Game = 3, MapTool = 4, LevelTestTool = 5 };

/// How a scene switch covers the screen; the value also indexes the cover's panels.
enum class SceneChangeEffect : int { None = -1, Color = 0 };

}  // namespace zoble

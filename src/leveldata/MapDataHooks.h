#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zoble::engine {
class GameObject;
}

namespace zoble {

class MapDataGeneratorSpecialDrop;

/// The calls the level model makes into the scenes, popups, tables and the level editor. Those
/// subsystems set them when they start; an unset hook does the least that keeps the model sound.
struct MapDataHooks {
  /// Whether the level editor's scene is the current scene. Unset: not the editor.
  std::function<bool()> isEditorScene;
  /// Opens the alarm popup with a title and a message. Unset: the message is only logged.
  std::function<void(const std::string& title, const std::string& message)> openAlarm;
  /// Resets the level being edited and the editor's menus. Unset: nothing.
  std::function<void()> mapDataReset;
  /// Makes the editor change to a level (rebuilding the current level from the catalogue and
  /// refreshing its views). Unset: the current level is rebuilt from the catalogue.
  std::function<void(int gid)> changeLevel;
  /// Loads the level records from the local table file into the catalogue; true when the file had
  /// text. Unset: nothing is loaded.
  std::function<bool()> loadGameLevelDataFromLocalFile;
  /// The weighted drop lists in use by the board in play. Unset: the lists of the board itself.
  std::function<std::vector<std::shared_ptr<MapDataGeneratorSpecialDrop>>()> specialDropListsInUse;
  /// Returns an effect object of a cell group to the level's "GamePlaying" pool. Unset: the object
  /// is destroyed.
  std::function<void(engine::GameObject* effect)> despawnGamePlaying;
  /// A uniform integer in [0, n) for n > 0, from the game's random source.
  std::function<int(int n)> randomBelow;
  /// Receives the model's diagnostic messages. Unset: the engine log.
  std::function<void(const std::string& message)> log;
};

}  // namespace zoble

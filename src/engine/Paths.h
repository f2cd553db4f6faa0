#pragma once
// Folders of the app: packaged read-only resources and the persistent (writable) data folder.
#include <string>

namespace zoble::engine {

/// Folder of the packaged read-only resources: ZOBLE_ASSETS_DIR when set, else the build's assets/.
std::string AssetsDir();

/// The persistent folder, created when missing: the running engine's data folder option, else
/// ZOBLE_DATA_DIR, else $XDG_DATA_HOME/zoble, else ~/.local/share/zoble.
std::string PersistentDataPath();

/// The default persistent folder when no option is given (ZOBLE_DATA_DIR or the XDG location).
std::string DefaultDataDir();

}  // namespace zoble::engine

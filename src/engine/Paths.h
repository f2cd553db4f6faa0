#pragma once
#include <string>

namespace zoble::engine {

/// Folder of the packaged read-only resources: ZOBLE_ASSETS_DIR when set, else the build's assets/.
std::string AssetsDir();

}  // namespace zoble::engine

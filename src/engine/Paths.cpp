/*
 * Resolves folders from the environment, with empty variables counting as unset, and lets the
 * running engine's option override the default for the persistent one.
 */
#include "engine/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Engine.h"

namespace zoble::engine {

std::string AssetsDir() {
  if (const char* env = std::getenv("ZOBLE_ASSETS_DIR"); env && *env) return env;
  return ZOBLE_DEFAULT_ASSETS_DIR;
}

std::string DefaultDataDir() {
  if (const char* env = std::getenv("ZOBLE_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zoble";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zoble";
  return "zoble-data";
}

std::string PersistentDataPath() {
  std::string dir;
  if (Engine* e = Engine::CurrentOrNull()) dir = e->options().dataDir;
  if (dir.empty()) dir = DefaultDataDir();
  // With an error code, a folder that cannot be created raises no filesystem exception; the path
  // is returned even then.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

}  // namespace zoble::engine

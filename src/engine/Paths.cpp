#include "engine/Paths.h"

#include <cstdlib>

namespace zoble::engine {

std::string AssetsDir() {
  if (const char* env = std::getenv("ZOBLE_ASSETS_DIR"); env && *env) return env;
  return ZOBLE_DEFAULT_ASSETS_DIR;
}

}  // namespace zoble::engine

// The fuzz targets link only the level-data sources; the data-folder helper asks for the running
// engine, of which a fuzz run has none.
#include "engine/Engine.h"

namespace zoble::engine {
Engine* Engine::CurrentOrNull() { return nullptr; }
}  // namespace zoble::engine

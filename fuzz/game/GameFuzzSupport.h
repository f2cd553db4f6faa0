#pragma once
// Shared start of the fuzz targets that run the game's own code: a quiet headless engine on a private
// data folder, made once per process.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "leveldata/MapData.h"

namespace zoble::fuzz {

/// A headless engine whose data folder is a fresh temporary folder named after `tag`; nullptr when the
/// folder cannot be made.
inline std::unique_ptr<engine::Engine> BootQuietEngine(const char* tag) {
  engine::Debug::EchoToStderr(false);
  std::string dir = (std::filesystem::temp_directory_path() / (std::string("zoble-fuzz-") + tag + "-XXXXXX")).string();
  if (!mkdtemp(dir.data())) return nullptr;
  engine::EngineOptions options;
  options.headless = true;
  options.dataDir = dir;
  auto engine = std::make_unique<engine::Engine>(options);
  MapData::hooks.log = [](const std::string&) {};
  return engine;
}

}  // namespace zoble::fuzz
